#pragma once

namespace engine {

// Short vibration pulses: the browser's navigator.vibrate where the device has it; nothing on the
// desktop. Every pulse asked for is counted.
class Haptics {
public:
    static void Pulse(int milliseconds);
    static int PulseCount() { return s_pulses; }
    static void Reset() { s_pulses = 0; }

private:
    static inline int s_pulses = 0;
};

} // namespace engine
