#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"

// One avatar of the fixed set that ships with the game.
struct AvatarData {
    int32_t ID = 0;
    std::string Sprite;
};

// The player's user name and avatar as the game shows them everywhere, mirrored from the
// server in the store, and the avatar pictures (held by the menu's object of this class,
// which also shows the avatar on the profile button).
class ProfileStaticData : public engine::Component {
public:
    static constexpr const char* UsernameKey = "Username";
    static constexpr const char* AvatarIDKey = "AvatarID";
    static constexpr const char* PlayerIDKey = "PlayerID";
    static constexpr const char* GuestPrefix = "Guest";
    static constexpr int32_t DefaultAvatarID = 1;

    // The stored name, else "Guest" and the player's id.
    static std::string Username();
    // The stored avatar id, else the default avatar.
    static int32_t AvatarID();
    static void SetUsername(const std::string& username);
    static void SetAvatarID(int32_t avatarID);
    // The picture of the first avatar with this id that has one, else the first avatar's
    // (none when the set is empty).
    static std::string GetAvatarSpriteByID(int32_t id);
    static void SetAvatarImageInMenu();
    // The menu's avatar set (empty without the menu).
    static const std::vector<AvatarData>& Avatars();
    // Stores the name and avatar of the older account the player chose at login, which the
    // login keeps until this owner takes them (once).
    static void AdoptReceivedAccount();
    static void ResetStatics() { _instance = nullptr; }

    // Set by the scene builder.
    engine::Ref<engine::Image> _avatarImageInMenu;
    std::vector<AvatarData> _avatars;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static inline ProfileStaticData* _instance = nullptr;
};
