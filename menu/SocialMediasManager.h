#pragma once
#include <optional>
#include <string>

#include "Models/SocialMedia.h"
#include "Models/SocialMediaConfigs.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "menu/SocialMediaButton.h"

// The game's pages on Instagram, Telegram and Twitter: three buttons, shown as the
// server's settings say once they are known, each paying a one-time follow reward.
class SocialMediasManager : public engine::Component {
public:
    static constexpr const char* InstagramPageAddress = "https://www.instagram.com/pelmora.game";
    static constexpr const char* TelegramChannelAddress = "https://t.me/pelmora_game";
    static constexpr const char* TwitterPageAddress = "https://twitter.com/pelmora_game";

    // The settings of the player's group (none before the first login).
    static std::optional<Pelmora::Models::SocialMediaConfigs> SocialMediaConfigs();
    static bool IsFollowedInstagram() { return IsFollowed(Pelmora::Models::SocialMedia::Instagram); }
    static bool IsFollowedTelegram() { return IsFollowed(Pelmora::Models::SocialMedia::Telegram); }
    static bool IsFollowedTwitter() { return IsFollowed(Pelmora::Models::SocialMedia::Twitter); }
    static bool IsFollowed(Pelmora::Models::SocialMedia socialMedia);
    static std::string FollowedKey(Pelmora::Models::SocialMedia socialMedia);
    // Set while a follow reward was asked for and its answer has not come: the button still
    // offers the reward, although the page was opened.
    static std::string RewardPendingKey(Pelmora::Models::SocialMedia socialMedia);
    static bool IsRewardPending(Pelmora::Models::SocialMedia socialMedia);
    // Opens the network's page outside the game and notes it as followed.
    static void OpenURL(Pelmora::Models::SocialMedia socialMedia);

    // Set by the scene builder.
    engine::Ref<SocialMediaButton> _instagram;
    engine::Ref<SocialMediaButton> _telegram;
    engine::Ref<SocialMediaButton> _twitter;

private:
    void Start() override;
    engine::Routine InitializeRoutine();
};
