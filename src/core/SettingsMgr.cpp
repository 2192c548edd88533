/*
 * Keeps the three switches in the local save, each on until a value is stored, and has a running
 * SoundMgr reread them after a music or sound change.
 */
#include "core/SettingsMgr.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/SoundMgr.h"

namespace {

void Apply() {
    if (SoundMgr::HasInstance()) SoundMgr::Instance().ApplySettings();
}

} // namespace

bool SettingsMgr::OpenMusic() const {
    return LocalSave::GetBool(SaveKeys::OpenMusic, true);
}

void SettingsMgr::SetOpenMusic(bool on) {
    // Saved before Apply, because SoundMgr reads the switch back through OpenMusic.
    LocalSave::SetBool(SaveKeys::OpenMusic, on);
    Apply();
}

bool SettingsMgr::OpenVibrate() const {
    return LocalSave::GetBool(SaveKeys::OpenVibrate, true);
}

void SettingsMgr::SetOpenVibrate(bool on) {
    LocalSave::SetBool(SaveKeys::OpenVibrate, on);
}

bool SettingsMgr::OpenSound() const {
    return LocalSave::GetBool(SaveKeys::OpenSound, true);
}

void SettingsMgr::SetOpenSound(bool on) {
    LocalSave::SetBool(SaveKeys::OpenSound, on);
    Apply();
}
