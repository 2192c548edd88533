#pragma once

#include "core/Singleton.h"

// Music, sound and vibration switches, read and written straight through the save; a change is heard
// at once.
class SettingsMgr : public Singleton<SettingsMgr> {
public:
    void Init() {}
    bool OpenMusic() const;
    void SetOpenMusic(bool on);
    bool OpenVibrate() const;
    void SetOpenVibrate(bool on);
    bool OpenSound() const;
    void SetOpenSound(bool on);
};
