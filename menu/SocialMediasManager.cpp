/*
 * Hides the network buttons at start, waits for the login and the server's settings, then
 * initializes each button. It also keeps track of the opened pages in the player prefs: OpenURL
 * writes the followed key and IsFollowed reads it, while SocialMediaButton sets and deletes the
 * pending key named here. A button needs both to tell a claimed reward from one still owed.
 */
#include "menu/SocialMediasManager.h"

#include "Models/EnumNames.h"
#include "Networking/AuthenticationManager.h"
#include "engine/Application.h"
#include "state/PlayerPrefsManager.h"

using namespace engine;
namespace M = Pelmora::Models;

std::optional<M::SocialMediaConfigs> SocialMediasManager::SocialMediaConfigs() {
    const auto& login = AuthenticationManager::ReceivedPlayerData;
    if (login && login->SplitGroup) {
        return login->SplitGroup->SocialMediaConfigs;
    }
    return std::nullopt;
}

std::string SocialMediasManager::FollowedKey(M::SocialMedia socialMedia) {
    return "IsFollowed" + std::string(M::EnumName(socialMedia));
}

std::string SocialMediasManager::RewardPendingKey(M::SocialMedia socialMedia) {
    return "IsFollowRewardPending" + std::string(M::EnumName(socialMedia));
}

bool SocialMediasManager::IsFollowed(M::SocialMedia socialMedia) {
    const std::string key = FollowedKey(socialMedia);
    // Only the exact text "true" counts; a missing key or another text means not followed.
    return PlayerPrefsManager::HasKey(key) && PlayerPrefsManager::GetString(key) == "true";
}

bool SocialMediasManager::IsRewardPending(M::SocialMedia socialMedia) {
    // The key's presence is the whole test; its value is not read.
    return PlayerPrefsManager::HasKey(RewardPendingKey(socialMedia));
}

void SocialMediasManager::OpenURL(M::SocialMedia socialMedia) {
    switch (socialMedia) {
    case M::SocialMedia::Instagram: Application::OpenURL(InstagramPageAddress); break;
    case M::SocialMedia::Telegram: Application::OpenURL(TelegramChannelAddress); break;
    case M::SocialMedia::Twitter: Application::OpenURL(TwitterPageAddress); break;
    }
    PlayerPrefsManager::SetString(FollowedKey(socialMedia), "true");
}

void SocialMediasManager::Start() {
    // Without the server's settings (offline, before the login) no button is shown.
    for (auto* button : {_instagram.get(), _telegram.get(), _twitter.get()}) {
        if (button && button->_buttonObject) {
            button->_buttonObject->SetActive(false);
        }
    }
    StartCoroutine(InitializeRoutine());
}

Routine SocialMediasManager::InitializeRoutine() {
    // The dereference below relies on this wait, which ends only once the settings have a value.
    co_await WaitUntil{[] { return AuthenticationManager::IsAuthenticated() && SocialMediaConfigs().has_value(); }};
    // The table below holds references into this copy, so it has to live until the loop ends.
    const M::SocialMediaConfigs configs = *SocialMediaConfigs();
    const struct {
        SocialMediaButton* button;
        M::SocialMedia network;
        const std::optional<M::SocialMediaConfig>& config;
    } buttons[] = {{_instagram.get(), M::SocialMedia::Instagram, configs.Instagram},
                   {_telegram.get(), M::SocialMedia::Telegram, configs.Telegram},
                   {_twitter.get(), M::SocialMedia::Twitter, configs.Twitter}};
    for (const auto& b : buttons) {
        if (b.button) {
            // A network without settings gets a default config, whose values then decide what the
            // button shows.
            b.button->Initialize(b.network, b.config.value_or(M::SocialMediaConfig{}), IsFollowed(b.network));
        }
    }
}
