#pragma once

// An interval timer: reports once when the accumulated time reaches the interval, then starts again
// from zero (the overshoot is dropped, and one call reports at most one expiry).
class TimerProxy {
public:
    TimerProxy(float _splitTime, float _curTime) : curTime(_curTime), SplitTime(_splitTime) {}

    bool Update(float deltatime) {
        const float t = curTime + deltatime;
        if (t >= SplitTime) {
            curTime = 0.0f;
            return true;
        }
        curTime = t;
        return false;
    }
    float GetCurTime() const { return curTime; }
    void Reset(float _curTime) { curTime = _curTime; }

    float curTime;
    float SplitTime;
};
