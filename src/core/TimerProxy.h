#pragma once

// An interval timer: reports once when the accumulated time reaches the interval, then starts again
// from zero (the overshoot is dropped, and one call reports at most one expiry).
class TimerProxy {
public:
    TimerProxy(float _spliteTime, float _curTime) : curTime(_curTime), SpliteTime(_spliteTime) {}

    bool Update(float deltatime) {
        const float t = curTime + deltatime;
        if (t >= SpliteTime) {
            curTime = 0.0f;
            return true;
        }
        curTime = t;
        return false;
    }
    float GetCurTime() const { return curTime; }
    void Reset(float _curTime) { curTime = _curTime; }

    float curTime;
    float SpliteTime;
};
