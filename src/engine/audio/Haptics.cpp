/*
 * Counts each pulse before the platform split, so desktop runs count the same requests as the
 * browser.
 */
#include "engine/audio/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void Haptics::Pulse(int milliseconds) {
    ++s_pulses;
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate($0);
        },
        milliseconds);
#else
    (void)milliseconds;
#endif
}

} // namespace engine
