/*
 * Builds the main menu's object tree in code: managers, sound, sky, header, stage cards, popups,
 * bottom bar and tutorials. BuildMainMenuScene runs the helpers in order, and each helper creates
 * its widgets, stores pointers to them in the fields of the component that drives them, and mostly
 * returns that component for the next step to link. Button handlers that need a component capture
 * a Ref and test it before calling. The order matters because later steps take earlier results:
 * the settings need the GoogleManager, the shop needs the header, and the tutorials need the cards
 * and the unlock popup.
 */
#include "scenes/MainMenuScene.h"

#include <memory>
#include <string>

#include "Models/EnumNames.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "Networking/GoogleManager.h"
#include "menu/Achievement.h"
#include "menu/AchievementsManager.h"
#include "menu/MainMenuHeaderManager.h"
#include "menu/MainMenuManager.h"
#include "menu/Stage.h"
#include "menu/StageButton.h"
#include "menu/StagesManager.h"
#include "menu/UnlockStagePopup.h"
#include "scenes/FoodFestivalMenuObjects.h"
#include "scenes/MenuRewardPopups.h"
#include "scenes/AdObjects.h"
#include "scenes/MenuWidgets.h"
#include "scenes/ShopScene.h"
#include "scenes/ShellObjects.h"
#include "scenes/MenuTutorials.h"
#include "scenes/TutorialBuilder.h"
#include "scenes/UiBuilder.h"
#include "shell/BackButtonManager.h"
#include "shell/InGameNotificationManager.h"
#include "shell/LocalizationManager.h"
#include "shell/ParticleMovement.h"
#include "shell/ParticlesManager.h"
#include "shell/RewardPopup.h"
#include "shell/SettingsPopup.h"
#include "shell/SupportPopup.h"
#include "shell/SoundManager.h"

using namespace engine;
namespace M = Pelmora::Models;

namespace {
constexpr const char* MenuMusicClip = "MainMenuMusic";
constexpr const char* ButtonClickClip = "ButtonClick";
constexpr const char* BackButtonClickClip = "BackButtonClick";
constexpr float HeaderHeight = 220;
// The four 470 by 500 cards sit at x ±250 and y ±265 around this point, so they span 970 by 1030
// of the 1000 by 1160 "Stages" object, with a gap of 30 between neighbours both ways.
constexpr Vector2 StagesPosition{0, 110};
constexpr Vector2 TarvashiCardPosition{-250, 265};
constexpr Vector2 CardSize{470, 500};
// Shared by the play and buy buttons, which sit on different faces of a card, so switching faces
// leaves the button in the same spot.
constexpr Vector2 PlayButtonPosition{0, -175};
constexpr Vector2 PlayButtonSize{300, 110};
// Used both as the intro state's follow-up and as the idle state's own name; the two must match
// for the clouds to go on swaying after they arrive.
constexpr const char* CloudsIdleState = "CloudsIdle";
// The bottom bar's three buttons: achievements, settings, language.
constexpr Vector2 AchievementsButtonPosition{-330, -860};
constexpr Vector2 SettingsButtonPosition{0, -860};
constexpr Vector2 LanguageButtonPosition{330, -860};

// The popup's parts come from MakePopup; the SettingsPopup component gets the two filled bars
// through its fields, and the buttons call back into it. It is returned so that the bottom bar's
// button can reach the Popup on its parent object.
SettingsPopup* BuildSettings(GameObject* parent, GoogleManager* google) {
    auto parts = UiBuilder::MakePopup("SettingsPopup", parent, 40, {900, 1240});
    // On the root that opens, so that each opening shows the volumes in force.
    auto* settings = parts.root->AddComponent<SettingsPopup>();
    // The handlers run long after this function returns, so they capture these handles by value,
    // not the local `parts`. An empty handle turns the press into nothing.
    Ref<SettingsPopup> s(settings);
    Ref<Popup> popup(parts.popup);
    Ref<GoogleManager> g(google);
    UiBuilder::MakeLocalizedText("Title", parts.panel, "settings_popup_title", {800, 90}, {0, 520}, 60);
    // Each volume: its bar over a track that shows the full range, a − on the quieter side
    // and a + on the louder (both in every font), the bar filling from the reading side.
    auto volumeRow = [&parts](const std::string& name, float y, std::function<void()> down, std::function<void()> up) {
        // The track and the bar share one size and place, so the unfilled part of the bar shows
        // the track beneath. Neither takes taps.
        UiBuilder::MakeImage(name + "Track", parts.panel, "BarTrack", {500, 60}, {0, y})->raycastTarget = false;
        auto* bar = UiBuilder::MakeImage(name + "Volume", parts.panel, "VolumeBar", {500, 60}, {0, y});
        bar->type = Image::Type::Filled;
        bar->raycastTarget = false;
        UiBuilder::FillFromReadingSide(bar);
        // The bar covers x -250 to 250 and a 100-wide button centred at 330 starts at 280, which
        // leaves 30 between them. The callbacks are moved into the buttons, so each row needs its
        // own pair.
        auto* minus = UiBuilder::MakeButton(name + "Down", parts.panel, "", {100, 100}, std::move(down), {-330, y});
        auto* plus = UiBuilder::MakeButton(name + "Up", parts.panel, "", {100, 100}, std::move(up), {330, y});
        for (auto [button, sign] : {std::pair{minus, "-"}, std::pair{plus, "+"}}) {
            // Used without a null check: it relies on MakeButton giving the button a Text child.
            // The `true` lets the search find that child even while it is inactive.
            auto* label = button->gameObject().GetComponentInChildren<Text>(true);
            label->text = sign;
            label->fontSize = 72;
        }
        // The bar fills from the reading side, so the two buttons have to swap places with it;
        // otherwise the minus would stand at the full end in a right-to-left language.
        UiBuilder::MirrorForRightToLeft({&minus->gameObject(), &plus->gameObject()});
        return bar;
    };
    UiBuilder::MakeLocalizedText("MusicLabel", parts.panel, "settings_popup_music", {700, 70}, {0, 390});
    auto* music = volumeRow("Music", 310, [s] { if (s) s->OnDecreaseMusicVolumeButtonClick(); },
                            [s] { if (s) s->OnIncreaseMusicVolumeButtonClick(); });
    UiBuilder::MakeLocalizedText("SfxLabel", parts.panel, "settings_popup_sfx", {700, 70}, {0, 190});
    auto* sfx = volumeRow("Sfx", 110, [s] { if (s) s->OnDecreaseSfxVolumeButtonClick(); },
                          [s] { if (s) s->OnIncreaseSfxVolumeButtonClick(); });
    // SupportPopup is looked up at the press and not captured, so it need not exist while this
    // popup is being built. Without an instance the press does nothing.
    UiBuilder::MakeButton("Support", parts.panel, "settings_popup_support_button", {520, 120}, [] {
        if (SupportPopup::Instance) SupportPopup::Instance->EnablePopup();
    }, {0, -40});
    UiBuilder::MakeButton("GoogleLink", parts.panel, "settings_popup_google_link_button", {520, 120},
                          [g] { if (g) g->OnGoogleSignInButtonClick(); }, {0, -180});
    UiBuilder::MakeButton("RecoverAccount", parts.panel, "settings_popup_recover_account_button", {520, 120},
                          [g] { if (g) g->OnRecoverAccountButtonClick(); }, {0, -320});
    auto* close = UiBuilder::MakeButton("Back", parts.panel, "dialog_popup_back_button", {300, 120},
                                        [popup] { if (popup) popup->DisablePopup(); }, {0, -500});
    // The popup also keeps its close button, besides the click handler given above, so a
    // replacement button has to be assigned here too.
    parts.popup->_backButton = close;
    settings->_musicVolumeImage = music;
    settings->_sfxVolumeImage = sfx;
    return settings;
}

// Makes one coin or gem flight: the movement and the particle system it drives sit on the same
// object, so one SetActive call governs both. It is returned hidden, and whoever asks for a flight
// has to show it.
GameObject* MakeFlight(const std::string& name, GameObject* parent) {
    auto* flight = GameObject::Create(name, parent);
    auto* movement = flight->AddComponent<ParticleMovement>();
    movement->_particle = flight->AddComponent<ParticleSystem>();
    flight->SetActive(false);
    return flight;
}

// The header: coins, gems, the level star with the experience bar, sliding in from the top.
MainMenuHeaderManager* BuildHeader(GameObject* canvas) {
    auto* panelObject = UiBuilder::MakeObject("MainMenuHeader", canvas, {1080, HeaderHeight});
    auto* panel = panelObject->GetComponent<RectTransform>();
    // Anchor and pivot are both the top centre, so position {0, 0} puts the panel's upper edge on
    // the canvas's upper edge and the panel hangs 220 down from there.
    panel->anchorMin = panel->anchorMax = {0.5f, 1};
    panel->pivot = {0.5f, 1};
    panel->anchoredPosition = {0, 0};
    UiBuilder::MakeImage("Background", panelObject, "MenuHeaderPanel", {1080, HeaderHeight});
    auto* header = panelObject->AddComponent<MainMenuHeaderManager>();
    header->_rectTransform = panel;

    // The icons, numbers and bars share this one height, the middle of the panel; changing it
    // moves the whole row together.
    const float y = 0;
    // Light figures with a dark outline on the dark header; each counter leaves room for
    // six digits before the shop's "+" beside it.
    UiBuilder::MakeImage("LevelIcon", panelObject, "StarIcon", {130, 130}, {-430, y});
    header->_headerLevelText = menuwidgets::MakeNumber("LevelText", panelObject, {120, 70}, {-430, y}, 54);
    UiBuilder::LightOutlined(header->_headerLevelText.get());
    // The bar is centred at -215 and 280 wide, so it starts at -355, ten units right of the star
    // icon's edge at -365. The back, the fill and the text over them repeat this size and place
    // and must be moved together.
    auto* barBack = UiBuilder::MakeImage("XPBarBackground", panelObject, "BarBackground", {280, 50}, {-215, y});
    barBack->raycastTarget = false;
    auto* xpBar = UiBuilder::MakeImage("XPBar", panelObject, "XPBarFill", {280, 50}, {-215, y});
    xpBar->type = Image::Type::Filled;
    xpBar->raycastTarget = false;
    UiBuilder::FillFromReadingSide(xpBar);
    header->_xpBar = xpBar;
    header->_headerXPText = UiBuilder::MakeLocalizedText("XPText", panelObject, "", {280, 50}, {-215, y}, 34);
    UiBuilder::LightOutlined(header->_headerXPText.get());

    // The icon ends at x 25 and its number runs from 26 to 192, while the gem icon starts at 255.
    // The 63 units between are the room left for the "+", so widening the number eats into it.
    auto* coinIcon = UiBuilder::MakeImage("CoinIcon", panelObject, "CoinIcon", {90, 90}, {-20, y});
    header->_headerCoinText = menuwidgets::MakeNumber("CoinText", panelObject, {166, 70}, {109, y}, 44);
    UiBuilder::LightOutlined(header->_headerCoinText.get());
    auto* gemIcon = UiBuilder::MakeImage("GemIcon", panelObject, "GemIcon", {90, 90}, {300, y});
    header->_headerGemText = menuwidgets::MakeNumber("GemText", panelObject, {120, 70}, {410, y}, 44);
    UiBuilder::LightOutlined(header->_headerGemText.get());

    // A child of the canvas and not of the header panel, with no size of its own. It comes after
    // the icons because their transforms are where the flights end.
    auto* particlesObject = UiBuilder::MakeObject("ParticlesManager", canvas, {0, 0});
    auto* particles = particlesObject->AddComponent<ParticlesManager>();
    particles->_coinDestination = coinIcon->GetComponent<RectTransform>();
    particles->_gemDestination = gemIcon->GetComponent<RectTransform>();
    // Despite the field's name this is a factory and not a ready object: each call builds a new
    // hidden flight under the parent it is given.
    particles->_coinParticleMovementPrefab = [](GameObject* parent) { return MakeFlight("CoinFlight", parent); };
    particles->_gemParticleMovementPrefab = [](GameObject* parent) { return MakeFlight("GemFlight", parent); };
    header->_particlesManager = particles;
    return header;
}

// The sky's clouds under the header: they drift in from both sides as the menu opens, then
// sway slowly to and fro.
Animator* BuildClouds(GameObject* canvas) {
    struct Cloud {
        const char* name;
        Vector2 at;
        Vector2 size;
        // These lie beyond the sides of the 1080-wide canvas, whose edges are at ±540. Cloud1
        // starts centred at -760 and is 190 wide, so its right edge is at -665, out of sight.
        float from;   // where it drifts in from (x)
        // Signed: a positive value sways right first and a negative one left, so Cloud2 moves from
        // 30 to 2 and back while its neighbours go the other way.
        float sway;   // how far it sways (x)
    };
    static constexpr Cloud Clouds[] = {{"Cloud1", {-330, 668}, {190, 116}, -760, 36},
                                       {"Cloud2", {30, 700}, {150, 92}, 720, -28},
                                       {"Cloud3", {290, 650}, {170, 104}, 780, 22}};
    constexpr float IntroSeconds = 2.5f;
    constexpr float SwaySeconds = 16;
    auto* clouds = UiBuilder::MakeObject("Clouds", canvas, {1080, 1920});
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "MainMenuClouds";
    // The intro plays once and hands over to the idle state, which loops. Its name comes from
    // MainMenuManager, so the manager and this controller refer to the same state.
    AnimatorController::State intro{MainMenuManager::CloudsIntroState, IntroSeconds, false, CloudsIdleState, {}};
    AnimatorController::State idle{CloudsIdleState, SwaySeconds, true, "", {}};
    using Property = AnimatorController::Track::Property;
    for (const Cloud& c : Clouds) {
        UiBuilder::MakeImage(c.name, clouds, "Cloud", c.size, c.at)->raycastTarget = false;
        // The track finds its picture by the child's name, so the name here must be the one given
        // to MakeImage. The last key is the resting place, which is also the idle state's first
        // key, so the change of state shows no jump.
        intro.tracks.push_back({c.name, Property::PositionX, {{0, c.from}, {IntroSeconds, c.at.x}}});
        // The fade ends at 0.6 of the intro, 1.5 of its 2.5 seconds, so the cloud is fully opaque
        // before it comes to rest.
        intro.tracks.push_back({c.name, Property::Alpha, {{0, 0}, {IntroSeconds * 0.6f, 1}}});
        // First and last keys are equal, so the loop closes without a jump. Cloud1 goes from -330
        // to -294 at 8 seconds and is back at -330 at 16.
        idle.tracks.push_back({c.name, Property::PositionX,
                               {{0, c.at.x}, {SwaySeconds / 2, c.at.x + c.sway}, {SwaySeconds, c.at.x}}});
    }
    // The states are copied into the controller here, so tracks pushed to `intro` or `idle` after
    // this line would not be played.
    controller->states = {intro, idle};
    auto* animator = clouds->AddComponent<Animator>();
    animator->SetController(controller);
    return animator;
}

// One stage card with its three faces: play, buy, and the lock.
::Stage* BuildStageCard(GameObject* parent, M::Stage stage, Vector2 position) {
    // The stage's name is part of the object name, the sprite names and the text key: "Tarvashi"
    // gives "TarvashiCard", "StageCardTarvashi", "StagePictureTarvashi" and
    // "main_menu_play_stage_Tarvashi". A new stage needs its pictures and text under the same
    // pattern.
    const std::string name = M::EnumName(stage);
    auto* cardImage = UiBuilder::MakeImage(name + "Card", parent, "StageCard" + name, CardSize, position);
    // The leading :: picks the menu component; M::Stage is the enum that says which stage the card
    // stands for.
    auto* card = cardImage->gameObject().AddComponent<::Stage>();
    card->_stage = stage;
    GameObject* cardObject = &cardImage->gameObject();
    UiBuilder::MakeLocalizedText("Name", cardObject, "main_menu_play_stage_" + name, {440, 80}, {0, 195}, 50);
    // The stage's own dish, under every face (the shade of a locked card darkens it).
    UiBuilder::MakeImage("Picture", cardObject, "StagePicture" + name, {240, 240}, {0, 15})->raycastTarget = false;
    Ref<::Stage> self(card);

    // The three faces are full-size siblings lying on top of each other, and the card keeps a
    // pointer to each so that it can show one and hide the others.
    auto* unlocked = UiBuilder::MakeObject("Unlocked", cardObject, CardSize);
    auto* play = UiBuilder::MakeButton("PlayButton", unlocked, "main_menu_stage_play_button", PlayButtonSize,
                                       [self] { if (self) self->OnPlayButtonClick(); }, PlayButtonPosition);
    menuwidgets::Paint(play, "ButtonGreen");
    auto* popIn = play->gameObject().AddComponent<StageButton>();
    popIn->_rectTransform = play->gameObject().GetComponent<RectTransform>();
    card->_isUnlockedUI = unlocked;

    auto* forSale = UiBuilder::MakeObject("ForSale", cardObject, CardSize);
    auto* buy = UiBuilder::MakeButton("BuyButton", forSale, "main_menu_stage_buy_button", {300, 110},
                                      [self] { if (self) self->OnBuyButtonClick(); }, PlayButtonPosition);
    menuwidgets::Paint(buy, "ButtonYellow");
    card->_isForSaleUI = forSale;

    auto* locked = UiBuilder::MakeObject("Locked", cardObject, CardSize);
    auto* shade = UiBuilder::MakeImage("Shade", locked, "LockedCardShade", CardSize);
    shade->color = {0, 0, 0, 0.45f};
    // A tap anywhere on a locked card says what unlocks it, as the padlock does: the card is
    // the control, holding its name, its picture and the padlock.
    auto* cardButton = cardObject->AddComponent<Button>();
    // This button sits on the card itself, not under "Locked", so hiding that face does not switch
    // it off. The card gets its own pointer to it for that reason: its state has to be handled
    // separately.
    cardButton->targetGraphic = cardImage;
    cardButton->onClick.AddPersistentListener([self] { if (self) self->OnLockClick(); });
    card->_lockedCardButton = cardButton;
    auto* lock = UiBuilder::MakeButton("LockButton", locked, "", {150, 150},
                                       [self] { if (self) self->OnLockClick(); }, {0, -165});
    menuwidgets::Paint(lock, "LockIcon");
    card->_isLockedUI = locked;

    // A new card shows the locked face until its real state is applied, so a stage is not offered
    // for play or sale before that.
    unlocked->SetActive(false);
    forSale->SetActive(false);
    locked->SetActive(true);
    return card;
}

// Fills the popup's fields with the widgets it changes per stage. `_stagesManager` is left unset
// here and is linked by BuildMainMenuScene right after the call.
UnlockStagePopup* BuildUnlockStagePopup(GameObject* canvas) {
    auto parts = UiBuilder::MakePopup("UnlockStagePopup", canvas, 30, {900, 1100});
    auto* popup = parts.holder->AddComponent<UnlockStagePopup>();
    popup->_popup = parts.popup;
    popup->_titleTextLocalize = UiBuilder::MakeLocalizedText("Title", parts.panel, "", {820, 90}, {0, 440}, 58);
    popup->_stageImage = UiBuilder::MakeImage("StageImage", parts.panel, "", {420, 420}, {0, 160});
    popup->_descriptionTextLocalize =
        UiBuilder::MakeLocalizedText("Description", parts.panel, "", {820, 140}, {0, -120}, 40);

    // Takes the same place as the price row below, {0, -250}, so the two are alternatives: with
    // both shown, the level text and the price would overlap.
    auto* requiredLevel = UiBuilder::MakeObject("RequiredLevel", parts.panel, {820, 100}, {0, -250});
    popup->_requiredLevelTextLocalize =
        UiBuilder::MakeLocalizedText("Text", requiredLevel, "", {820, 90}, {0, 0}, 44);
    popup->_requiredLevelGroup = requiredLevel;

    auto* resources = UiBuilder::MakeObject("RequiredResources", parts.panel, {820, 100}, {0, -250});
    // Coin, plus and gem are separate objects so that a price in one currency can leave out the
    // rest. The coin number ends at -180 + 50 + 100 = -30, exactly where the 60-wide plus begins.
    auto* coinGroup = UiBuilder::MakeObject("Coin", resources, {300, 90}, {-180, 0});
    UiBuilder::MakeImage("Icon", coinGroup, "CoinIcon", {80, 80}, {-90, 0});
    popup->_coinText = menuwidgets::MakeNumber("Text", coinGroup, {200, 80}, {50, 0}, 50);
    auto* plus = UiBuilder::MakeImage("Plus", resources, "PlusIcon", {60, 60}, {0, 0});
    auto* gemGroup = UiBuilder::MakeObject("Gem", resources, {300, 90}, {180, 0});
    UiBuilder::MakeImage("Icon", gemGroup, "GemIcon", {80, 80}, {-90, 0});
    popup->_gemText = menuwidgets::MakeNumber("Text", gemGroup, {200, 80}, {50, 0}, 50);
    popup->_coinGroup = coinGroup;
    popup->_gemGroup = gemGroup;
    popup->_plusIcon = &plus->gameObject();
    popup->_requiredResourcesGroup = resources;

    Ref<UnlockStagePopup> self(popup);
    Ref<Popup> p(parts.popup);
    auto* buy = UiBuilder::MakeButton("BuyButton", parts.panel, "unlock_stage_buy_button", {340, 120},
                                      [self] { if (self) self->OnBuyButtonClick(); }, {150, -420});
    menuwidgets::Paint(buy, "ButtonGreen");
    // The popup gets the button's object and not the Button component, so it can show or hide the
    // whole button.
    popup->_buyButton = &buy->gameObject();
    auto* back = UiBuilder::MakeButton("Back", parts.panel, "dialog_popup_back_button", {300, 120},
                                       [p] { if (p) p->DisablePopup(); }, {-200, -420});
    parts.popup->_backButton = back;
    return popup;
}

// A new player's welcome, then the Tarvashi card's play button, which the tap opens.
void BuildIntroTutorial(GameObject* canvas, GameObject* stages, GameObject* unlockPanel) {
    // The intro, the food festival and the unlock tutorials share this one layer and its manager,
    // so it is built once and passed on.
    const tutorialbuilder::Layer layer = tutorialbuilder::BuildLayer(canvas);
    Tutorial* intro = tutorialbuilder::MakeTutorial(layer.list, MainMenuManager::IntroTutorialID, 0);
    // Steps are added in the order they play: the welcome comes first, then the one that points at
    // the card.
    tutorialbuilder::AddTapStep(intro);
    // The highlight and the finger follow the card, also to its mirrored place in Persian.
    menututorials::AddIntroPlayStep(intro, stages);
    layer.manager->_tutorials.emplace_back(intro);
    AddFoodFestivalIntroTutorial(layer);
    menututorials::AddUnlockStageTutorials(layer, stages, unlockPanel);
}

// The achievements popup, its rows grown from the template, and the bar's button with its badge.
void BuildAchievements(GameObject* canvas, GameObject* holder) {
    // The number of configured achievements is passed to the list popup, while the rows themselves
    // are made later by the template below.
    auto list = menuwidgets::MakeListPopup("AchievementsPopup", canvas, 35, "achievements_popup_title",
                                           AchievementsManager::AchievementsConfig().size());
    auto* manager = holder->AddComponent<AchievementsManager>();
    manager->_popup = list.parts.popup;
    manager->_achievementsParent = list.content;
    // A function that builds a fresh row under the given parent at each call, so the manager can
    // make one per achievement.
    manager->_achievementTemplate = [](GameObject* parent) { return menuwidgets::MakeProgressRow<::Achievement>(parent, true); };
    Ref<AchievementsManager> self(manager);
    // The trophy says what the button opens; a label would not fit beside it in either language.
    auto* button = UiBuilder::MakeButton("AchievementsButton", canvas, "", {230, 130},
                                         [self] { if (self) self->OnAchievementsButtonClick(); }, AchievementsButtonPosition);
    menuwidgets::Paint(button, "TrophyButton");
    // The button is 230 by 130, so its corner is at {115, 65} and the badge sits just inside the
    // top right. The field is a list, so further badges can be added beside this one.
    manager->_unclaimedAchievementsNotifications.emplace_back(
        menuwidgets::MakeBadge(&button->gameObject(), {95, 45}));
}

} // namespace

// Objects are made through GameObject::Create, so the scene argument goes unnamed. Services live
// under "Managers" and the visible menu under "Canvas", two separate roots, so hiding the canvas
// leaves sound and the back button's manager running.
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
    // Stretched before anything is placed on it; the positions below are offsets from the centre
    // of a 1080 by 1920 layout.
    UiBuilder::Stretch(canvas);
    canvas->AddComponent<Canvas>()->sortingOrder = 0;
    UiBuilder::MakeImage("Background", canvas, "MainMenuBackground", {1080, 1920});
    Animator* clouds = BuildClouds(canvas);

    // The menu's manager, placed in the scene: it hides this canvas while a stage is open.
    auto* menuObject = GameObject::Create("MainMenuManager");
    auto* menu = menuObject->AddComponent<MainMenuManager>();
    // The manager stands on its own object outside the canvas. If it were a child of the canvas it
    // hides, it would be switched off along with it.
    menu->_mainMenu = canvas;
    menu->_cloudsAnimator = clouds;

    auto* header = BuildHeader(canvas);

    auto* stagesObject = UiBuilder::MakeObject("Stages", canvas, {1000, 1160}, StagesPosition);
    auto* stages = stagesObject->AddComponent<StagesManager>();
    stages->_tarvashi = BuildStageCard(stagesObject, M::Stage::Tarvashi, TarvashiCardPosition);
    stages->_kababi = BuildStageCard(stagesObject, M::Stage::Kababi, {250, 265});
    stages->_pastry = BuildStageCard(stagesObject, M::Stage::Pastry, {-250, -265});
    stages->_pizza = BuildStageCard(stagesObject, M::Stage::Pizza, {250, -265});
    // Read from the right in Persian: the first stage's card on the top right.
    for (::Stage* card : {stages->_tarvashi.get(), stages->_kababi.get(), stages->_pastry.get(), stages->_pizza.get()}) {
        // Each card needs both links before it is used, as its handlers work with the rest of the
        // menu. A card added above has to be added to this loop as well.
        card->_stagesManager = stages;
        card->_mainMenuManager = menu;
        // The grid is symmetric about x 0, so mirroring swaps the columns cleanly: the card at
        // -250 goes to 250 and its neighbour takes its place, with the rows unchanged.
        UiBuilder::MirrorForRightToLeft({&card->gameObject()});
    }

    // Made before the settings popup, whose account buttons capture it.
    auto* google = GameObject::Create("GoogleManager", managers)->AddComponent<GoogleManager>();
    auto* settings = BuildSettings(canvas, google);
    Ref<SettingsPopup> settingsRef(settings);
    // Shared by the four cards through the StagesManager; the next line links it back, so the
    // purchase can reach the manager.
    stages->_unlockStagePopup = BuildUnlockStagePopup(canvas);
    stages->_unlockStagePopup->_stagesManager = stages;
    AddRewardPopup(canvas);
    AddToast(managers, managers);

    // The bottom bar.
    auto* bar = UiBuilder::MakeImage("BottomBar", canvas, "MenuBottomBar", {1080, 200}, {0, -860});
    // The strip is decoration and lets taps through; the buttons are separate children of the
    // canvas laid over it.
    bar->raycastTarget = false;
    // The manager goes on the menu object, outside the canvas, so it stays active while the canvas
    // is hidden; its popup and button are on the canvas.
    BuildAchievements(canvas, menuObject);
    UiBuilder::MakeButton("SettingsButton", canvas, "main_menu_settings_button", {230, 130}, [settingsRef] {
        if (settingsRef) {
            // SettingsPopup is on the popup's root, and the Popup that opens it is on that root's
            // direct parent. The lookup has no null check, so moving either component to another
            // level breaks this button.
            settingsRef->gameObject().parent()->GetComponent<Popup>()->EnablePopup();
        }
    }, SettingsButtonPosition);
    // Names the language it switches to, in the script of the screen it is on.
    UiBuilder::MakeButton("LanguageButton", canvas, "main_menu_language_button", {230, 130},
                          [] { LocalizationManager::SetLanguage(LocalizationManager::CurrentLanguageIndex() == 0 ? 1 : 0); },
                          LanguageButtonPosition);
    BuildMenuRewards(canvas, menuObject);
    BuildFoodFestivalMenuObjects(canvas, managers, {40, -478});
    AddAdObjects();
    // Takes the header's object, so the header must already be built.
    BuildShop(&header->gameObject());
    // Runs last, since its steps point at the stage cards and at the unlock popup, which must
    // exist by now.
    BuildIntroTutorial(canvas, stagesObject, &stages->_unlockStagePopup->gameObject());
}
