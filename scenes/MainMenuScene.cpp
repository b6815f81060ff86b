#include "scenes/MainMenuScene.h"

#include "scenes/ShellObjects.h"

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "scenes/KitchenStageScene.h"
#include "scenes/UiBuilder.h"
#include "shell/BackButtonManager.h"
#include "shell/DialogPopup.h"
#include "shell/InGameNotificationManager.h"
#include "shell/LocalizationManager.h"
#include "shell/RewardPopup.h"
#include "shell/SettingsPopup.h"
#include "shell/SoundManager.h"

using namespace engine;

namespace {
constexpr const char* MenuMusicClip = "MainMenuMusic";
constexpr const char* ButtonClickClip = "ButtonClick";
constexpr const char* BackButtonClickClip = "BackButtonClick";

SettingsPopup* BuildSettings(GameObject* parent) {
    auto parts = UiBuilder::MakePopup("SettingsPopup", parent, 40, {900, 800});
    // On the root that opens, so that each opening shows the volumes in force.
    auto* settings = parts.root->AddComponent<SettingsPopup>();
    Ref<SettingsPopup> s(settings);
    Ref<Popup> popup(parts.popup);
    UiBuilder::MakeLocalizedText("Title", parts.panel, "settings_popup_title", {800, 90}, {0, 320}, 60);
    UiBuilder::MakeLocalizedText("MusicLabel", parts.panel, "settings_popup_music", {700, 70}, {0, 180});
    auto* music = UiBuilder::MakeImage("MusicVolume", parts.panel, "VolumeBar", {500, 60}, {0, 100});
    music->type = Image::Type::Filled;
    UiBuilder::MakeButton("MusicDown", parts.panel, "", {100, 100}, [s] { if (s) s->OnDecreaseMusicVolumeButtonClick(); }, {-330, 100});
    UiBuilder::MakeButton("MusicUp", parts.panel, "", {100, 100}, [s] { if (s) s->OnIncreaseMusicVolumeButtonClick(); }, {330, 100});
    UiBuilder::MakeLocalizedText("SfxLabel", parts.panel, "settings_popup_sfx", {700, 70}, {0, -20});
    auto* sfx = UiBuilder::MakeImage("SfxVolume", parts.panel, "VolumeBar", {500, 60}, {0, -100});
    sfx->type = Image::Type::Filled;
    UiBuilder::MakeButton("SfxDown", parts.panel, "", {100, 100}, [s] { if (s) s->OnDecreaseSfxVolumeButtonClick(); }, {-330, -100});
    UiBuilder::MakeButton("SfxUp", parts.panel, "", {100, 100}, [s] { if (s) s->OnIncreaseSfxVolumeButtonClick(); }, {330, -100});
    auto* close = UiBuilder::MakeButton("Back", parts.panel, "dialog_popup_back_button", {300, 120},
                                        [popup] { if (popup) popup->DisablePopup(); }, {0, -300});
    parts.popup->_backButton = close;
    settings->_musicVolumeImage = music;
    settings->_sfxVolumeImage = sfx;
    return settings;
}

} // namespace

void BuildMainMenuScene(Scene&) {
    auto* managers = GameObject::Create("Managers");
    auto* sound = managers->AddComponent<SoundManager>();
    auto* music = GameObject::Create("Music", managers)->AddComponent<AudioSource>();
    auto* sfx = GameObject::Create("Sfx", managers)->AddComponent<AudioSource>();
    sound->_musicAudioSource = music;
    sound->_sfxAudioSource = sfx;
    sound->_musicAudioClips = {AudioClip::Load(MenuMusicClip)};
    sound->_buttonClickSound = AudioClip::Load(ButtonClickClip);
    sound->_backButtonClickSound = AudioClip::Load(BackButtonClickClip);
    managers->AddComponent<BackButtonManager>();

    auto* canvas = GameObject::Create("Canvas");
    UiBuilder::Stretch(canvas);
    canvas->AddComponent<Canvas>()->sortingOrder = 0;
    UiBuilder::MakeImage("Background", canvas, "MainMenuBackground", {1080, 1920});

    auto* settings = BuildSettings(canvas);
    auto* reward = AddRewardPopup(canvas);
    AddToast(managers, managers);
    Ref<SettingsPopup> settingsRef(settings);
    Ref<RewardPopup> rewardRef(reward);

    UiBuilder::MakeButton("DialogButton", canvas, "main_menu_placeholder_dialog_button", {600, 150}, [] {
        if (DialogPopup::Instance) {
            DialogPopup::Instance->ShowMessageWithOKButton(DialogPopupIcon::ZividuVidod, nullptr,
                                                           "dialog_popup_menu_welcome_title",
                                                           "dialog_popup_menu_welcome_message", {});
        }
    }, {0, 400});
    UiBuilder::MakeButton("QuitButton", canvas, "main_menu_placeholder_quit_button", {600, 150},
                          [] { BackButtonManager::OnBackButtonPress(); }, {0, 200});
    UiBuilder::MakeButton("SettingsButton", canvas, "main_menu_placeholder_settings_button", {600, 150}, [settingsRef] {
        if (settingsRef) {
            settingsRef->gameObject().parent()->GetComponent<Popup>()->EnablePopup();
        }
    }, {0, 0});
    UiBuilder::MakeButton("RewardButton", canvas, "main_menu_placeholder_reward_button", {600, 150}, [rewardRef] {
        if (rewardRef) {
            rewardRef->Initialize(RewardPopupIcon::GiftBox, 100, 5, "reward_popup_gift_title",
                                  "reward_popup_gift_description", nullptr, true);
        }
    }, {0, -200});
    UiBuilder::MakeButton("LanguageButton", canvas, "main_menu_placeholder_language_button", {600, 150},
                          [] { LocalizationManager::SetLanguage(LocalizationManager::CurrentLanguageIndex() == 0 ? 1 : 0); },
                          {0, -400});
    AddStageButtons(canvas);
}
