/*
 * Reads and writes the player's name and avatar id in PlayerPrefsManager, and serves the avatar
 * set held by the live instance. The static getters and setters for name and id work without an
 * instance; only the pictures and the menu image need one.
 */
#include "menu/ProfileStaticData.h"

#include "Networking/AuthenticationManager.h"
#include "engine/Runtime.h"
#include "state/PlayerPrefsManager.h"

void ProfileStaticData::Awake() {
    // Set before the adoption, because SetAvatarID refreshes the menu image only when an instance
    // exists.
    _instance = this;
    AdoptReceivedAccount();
}

void ProfileStaticData::Start() { SetAvatarImageInMenu(); }

void ProfileStaticData::OnDestroy() {
    // A newer object may already have registered itself, and its pointer must survive the old
    // one's destruction.
    if (_instance == this) {
        _instance = nullptr;
    }
}

std::string ProfileStaticData::Username() {
    if (PlayerPrefsManager::HasKey(UsernameKey)) {
        return PlayerPrefsManager::GetString(UsernameKey);
    }
    return GuestPrefix + std::to_string(PlayerPrefsManager::GetInt(PlayerIDKey, 0));
}

int32_t ProfileStaticData::AvatarID() { return PlayerPrefsManager::GetInt(AvatarIDKey, DefaultAvatarID); }

void ProfileStaticData::SetUsername(const std::string& username) { PlayerPrefsManager::SetString(UsernameKey, username); }

void ProfileStaticData::SetAvatarID(int32_t avatarID) {
    PlayerPrefsManager::SetInt(AvatarIDKey, avatarID);
    if (_instance) {
        SetAvatarImageInMenu();
    }
}

const std::vector<AvatarData>& ProfileStaticData::Avatars() {
    // Static, so the returned reference stays valid when there is no instance.
    static const std::vector<AvatarData> none;
    return _instance ? _instance->_avatars : none;
}

std::string ProfileStaticData::GetAvatarSpriteByID(int32_t id) {
    const auto& avatars = Avatars();
    for (const auto& avatar : avatars) {
        if (avatar.ID == id && !avatar.Sprite.empty()) {
            return avatar.Sprite;
        }
    }
    return avatars.empty() ? std::string() : avatars.front().Sprite;
}

void ProfileStaticData::SetAvatarImageInMenu() {
    if (_instance && _instance->_avatarImageInMenu) {
        _instance->_avatarImageInMenu->sprite = GetAvatarSpriteByID(AvatarID());
    }
}

void ProfileStaticData::AdoptReceivedAccount() {
    auto& account = AuthenticationManager::ReceivedAccount;
    if (!account) {
        return;
    }
    // A missing or empty name, or an id of 0 or less, leaves the stored value untouched.
    if (account->Username && !account->Username->empty()) {
        SetUsername(*account->Username);
    }
    if (account->AvatarID > 0) {
        SetAvatarID(account->AvatarID);
    }
    // Clearing the account makes a later call return early instead of overwriting newer choices.
    account.reset();
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { ProfileStaticData::ResetStatics(); }};
} // namespace
