/*
 * Each call goes straight to LocalSave and no copy is kept here; both switches read as on when
 * nothing is saved yet.
 */
#include "core/SettingsMgr.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"

bool SettingsMgr::OpenMusic() const {
    return LocalSave::GetBool(SaveKeys::OpenMusic, true);
}

void SettingsMgr::SetOpenMusic(bool on) {
    LocalSave::SetBool(SaveKeys::OpenMusic, on);
}

bool SettingsMgr::OpenVirate() const {
    return LocalSave::GetBool(SaveKeys::OpenVirate, true);
}

void SettingsMgr::SetOpenVirate(bool on) {
    LocalSave::SetBool(SaveKeys::OpenVirate, on);
}
