#pragma once

#include "core/Singleton.h"

// Music and vibration switches, read and written straight through the save.
class SettingsMgr : public Singleton<SettingsMgr> {
public:
    void Init() {}
    bool OpenMusic() const;
    void SetOpenMusic(bool on);
    bool OpenVirate() const;
    void SetOpenVirate(bool on);
};
