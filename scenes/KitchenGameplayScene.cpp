/*
 * Builds a kitchen level's whole object tree in code and sets the component fields that tie its
 * parts together. BuildKitchenGameplayScene drives it: BuildKitchenScene makes the camera,
 * managers, world and canvas, then the header, popups, pause menu and loading page are hung on
 * that canvas, and last a "Gameplay" object receives pointers to them. The order matters, because
 * later builders take objects made earlier: the coin particles aim at the header's coin icon, and
 * the pause button is a child of the header. The stations object is returned empty for the caller
 * to fill. Many pieces start inactive and wait for the game code to show them.
 */
#include "scenes/KitchenGameplayScene.h"

#include <memory>

#include "Models/EnumNames.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Physics2DRaycaster.h"
#include "engine/SortingGroup.h"
#include "engine/SortingLayer.h"
#include "engine/SpriteRenderer.h"
#include "engine/WorldGridLayout.h"
#include "engine/WorldText.h"
#include "gameplay/customers/CustomerClothesColorRandomizer.h"
#include "gameplay/customers/CustomerEyesBlinkController.h"
#include "gameplay/customers/CustomerMoney.h"
#include "gameplay/customers/CustomerSkin.h"
#include "gameplay/customers/CustomerSpot.h"
#include "gameplay/customers/CustomerSpotOrdersManager.h"
#include "gameplay/customers/CustomerSpotsManager.h"
#include "gameplay/level/GameplayHeaderManager.h"
#include "gameplay/level/GameplayHeaderStar.h"
#include "gameplay/level/GameplayHeaderTimer.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/level/LevelFinishPopup.h"
#include "gameplay/level/LevelStartPopup.h"
#include "gameplay/level/LevelWinStar.h"
#include "gameplay/customers/Order.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "scenes/ShellObjects.h"
#include "scenes/UiBuilder.h"
#include "shell/BackButtonManager.h"
#include "shell/InGameNotificationManager.h"
#include "shell/LocalizeRectTransform.h"
#include "shell/LocalizeRtlText.h"
#include "shell/ParticleMovement.h"
#include "shell/ParticlesManager.h"
#include "shell/PauseMenu.h"
#include "shell/Popup.h"
#include "shell/RewardPopup.h"
#include "shell/SoundManager.h"

using namespace engine;
using namespace Pelmora::Models;

namespace {

constexpr const char* ButtonClickClip = "ButtonClick";
constexpr const char* BackButtonClickClip = "BackButtonClick";
constexpr const char* PickMoneyClip = "PickMoney";
constexpr const char* WinStarClip = "WinStar";
// BuildSpot's spacing is worked out for three spots. A fourth would get x = 6.8, beyond the
// background's half width of 5.4, so raising this number means changing that formula too.
constexpr int SpotsCount = 3;

// Makes a text with no localization key and no content: the component that is handed the pointer
// fills it in at run time. It ignores raycasts so that a figure lying over a picture doesn't take
// the pointer from it.
Text* MakeNumber(const std::string& name, GameObject* parent, Vector2 size, Vector2 position, float fontSize = 44) {
    auto* go = UiBuilder::MakeObject(name, parent, size, position);
    auto* text = go->AddComponent<Text>();
    text->fontSize = fontSize;
    text->raycastTarget = false;
    return text;
}

// Music and effects get an AudioSource each, on separate child objects, so one can be changed
// without touching the other. The caller receives the manager on an inactive object and must pass
// that object on to whatever switches it on; here it travels through KitchenSceneParts to
// GameplaySceneInitializer.
SoundManager* BuildSoundManager(GameObject* parent, const std::string& music) {
    auto* object = GameObject::Create("SoundManager", parent);
    auto* sound = object->AddComponent<SoundManager>();
    sound->_musicAudioSource = GameObject::Create("Music", object)->AddComponent<AudioSource>();
    sound->_sfxAudioSource = GameObject::Create("Sfx", object)->AddComponent<AudioSource>();
    sound->_musicAudioClips = {AudioClip::Load(music)};
    sound->_buttonClickSound = AudioClip::Load(ButtonClickClip);
    sound->_backButtonClickSound = AudioClip::Load(BackButtonClickClip);
    object->SetActive(false);  // switched on by the set-up
    return sound;
}

// The destination must exist before this is called, which is why BuildHeader calls it after making
// the coin icon. The manager hangs on the canvas and not on the header, so it isn't moved when the
// header slides.
ParticlesManager* BuildParticles(GameObject* canvas, RectTransform* coinDestination) {
    auto* object = UiBuilder::MakeObject("ParticlesManager", canvas, {0, 0});
    auto* particles = object->AddComponent<ParticlesManager>();
    particles->_coinDestination = coinDestination;
    // The "prefab" is a function: each call makes a new flight under the given parent, and that
    // flight comes back inactive.
    particles->_coinParticleMovementPrefab = [](GameObject* parent) { return MakeParticleFlight("CoinFlight", parent); };
    return particles;
}

// Builds the header in groups and returns its manager with the fields filled. Positions inside a
// group are relative to that group, so a group can be moved without touching its children, except
// where the pause button's place depends on it (see BuildPauseMenu).
GameplayHeaderManager* BuildHeader(GameObject* canvas) {
    auto* panelObject = UiBuilder::MakeObject("GameplayHeader", canvas, {1080, 240});
    auto* panel = panelObject->GetComponent<RectTransform>();
    // Anchors and pivot all sit at the middle of the top edge, so the panel hangs from the top of
    // the screen whatever the canvas height, with its 240 units reaching downwards.
    panel->anchorMin = panel->anchorMax = {0.5f, 1};
    panel->pivot = {0.5f, 1};
    UiBuilder::MakeImage("Background", panelObject, "GameplayHeaderBackground", {1080, 240});
    auto* header = panelObject->AddComponent<GameplayHeaderManager>();
    header->_rectTransform = panel;

    // The header's groups, each placed as a whole: mirrored in a right-to-left language
    // (the level on the right, the timer on the left), each group's own inside kept.
    auto group = [panelObject](const std::string& name, Vector2 size, Vector2 position) {
        auto* go = UiBuilder::MakeObject(name, panelObject, size, position);
        go->AddComponent<LocalizeRectTransform>()->SetMirroredForRightToLeft();
        return go;
    };
    // Placed so that, mirrored, its bar still ends inside the screen's right edge. The
    // figures are light with a dark outline: the bar beneath them is dark.
    auto* levelGroup = group("LevelGroup", {440, 120}, {-320, 40});
    auto* levelIcon = UiBuilder::MakeImage("LevelIcon", levelGroup, "LevelIcon", {110, 110}, {-110, 0});
    header->_levelText = MakeNumber("LevelText", levelGroup, {100, 60}, {-110, 0});
    UiBuilder::LightOutlined(header->_levelText.get());
    auto* xpTrack = UiBuilder::MakeImage("XPBarTrack", levelGroup, "BarTrack", {240, 40}, {80, 0});
    xpTrack->raycastTarget = false;
    // The bar has the track's exact size and place and is made after it, so it covers the track as
    // far as it is filled. Change both together.
    auto* xpBar = UiBuilder::MakeImage("XPBar", levelGroup, "XPBar", {240, 40}, {80, 0});
    xpBar->type = Image::Type::Filled;
    UiBuilder::FillFromReadingSide(xpBar);
    header->_xpBar = xpBar;
    header->_xpText = UiBuilder::MakeLocalizedText("XPText", levelGroup, "", {240, 40}, {80, 0}, 30);
    UiBuilder::LightOutlined(header->_xpText.get());
    // Read from the right, the icon and the bar change sides inside the group too.
    UiBuilder::MirrorForRightToLeft({&levelIcon->gameObject(), &header->_levelText->gameObject(),
                                     &xpTrack->gameObject(), &xpBar->gameObject(),
                                     &header->_xpText->gameObject()});

    auto* customersGroup = group("CustomersGroup", {220, 100}, {-400, -70});
    auto* customersIcon = UiBuilder::MakeImage("CustomersIcon", customersGroup, "CustomersIcon", {90, 90}, {-50, 0});
    header->_remainingCustomersText = MakeNumber("RemainingCustomers", customersGroup, {120, 60}, {50, 0});
    UiBuilder::LightOutlined(header->_remainingCustomersText.get());
    UiBuilder::MirrorForRightToLeft({&customersIcon->gameObject(), &header->_remainingCustomersText->gameObject()});

    // The coin icon, the income bar with the stars' marks and the income above them, the
    // whole group read from the right in a right-to-left language (the bar fills from the
    // coin's side). The income sits over the bar's middle, clear of the pause button.
    auto* incomeGroup = group("IncomeGroup", {500, 200}, {20, -30});
    // Track, bar and star marks share one geometry: 420 wide, centred on x = 40, y = -40. The star
    // loop below repeats these numbers, so a change here must be made there as well.
    auto* incomeTrack = UiBuilder::MakeImage("IncomeBarTrack", incomeGroup, "BarTrack", {420, 50}, {40, -40});
    incomeTrack->raycastTarget = false;
    auto* bar = UiBuilder::MakeImage("IncomeBar", incomeGroup, "IncomeBar", {420, 50}, {40, -40});
    bar->type = Image::Type::Filled;
    UiBuilder::FillFromReadingSide(bar);
    header->_incomeCoinBar = bar;
    auto* coinIcon = UiBuilder::MakeImage("CoinIcon", incomeGroup, "CoinIcon", {80, 80}, {-210, -40});
    header->_incomeCoinText = MakeNumber("Income", incomeGroup, {200, 60}, {0, 40});
    UiBuilder::LightOutlined(header->_incomeCoinText.get());
    UiBuilder::MirrorForRightToLeft({&incomeTrack->gameObject(), &bar->gameObject(), &coinIcon->gameObject(),
                                     &header->_incomeCoinText->gameObject()});
    for (int i = 0; i < 3; ++i) {
        // Turns a fraction of the bar into a place in the group. The bar's left end is 40 - 210 =
        // -170, so a fraction of 0.5 gives x = 40, the middle, and 1 gives 250, the right end. The
        // fractions are read now, while building; changing them later doesn't move the stars.
        const float x = -170 + 420 * header->_starPositionOnBar[static_cast<size_t>(i)];
        auto* star = UiBuilder::MakeImage("Star" + std::to_string(i + 1), incomeGroup, "HeaderStar", {70, 70}, {x, -40});
        star->gameObject().AddComponent<GameplayHeaderStar>();
        // The stars aren't in the mirror call above, so each is mirrored here. Without it they
        // would keep their left-to-right places while the bar fills from the right.
        UiBuilder::MirrorForRightToLeft({&star->gameObject()});
        star->gameObject().SetActive(false);
        header->_stars.emplace_back(&star->gameObject());
    }

    auto* timerObject = group("Timer", {180, 240}, {420, 0});
    header->_timer = BuildHeaderTimer(timerObject);
    header->_particlesManager = BuildParticles(canvas, coinIcon->rectTransform());
    return header;
}

// Builds one figure: a body with a clothes tint, and a face object carrying the mood and the
// blink. The sorting group on the root makes the figure sort as one unit, so the orders set inside
// it (face 1, eyelids 2) only rank its own parts and two figures that pass don't interleave.
CustomerSkin* BuildSkin(GameObject* parent, CustomerSkinType type) {
    const std::string name = CustomerSkinTypeName(type);
    auto* figure = GameObject::Create(name, parent);
    auto* group = figure->AddComponent<SortingGroup>();
    group->sortingLayerName = SortingLayer::CustomerStill;
    auto* body = GameObject::Create("Body", figure);
    auto* bodyRenderer = body->AddComponent<SpriteRenderer>();
    // The picture's name is derived from the type's name, so a new skin type needs a sprite called
    // "Customer" plus that name.
    bodyRenderer->sprite = "Customer" + name;
    bodyRenderer->size = {1.6f, 2.6f};
    auto* clothes = body->AddComponent<CustomerClothesColorRandomizer>();
    clothes->_spriteRenderer = bodyRenderer;
    // The first colour is plain white, which leaves the sprite as drawn; the others tint it.
    clothes->_colors = {{1, 1, 1, 1}, {0.95f, 0.75f, 0.6f, 1}, {0.6f, 0.8f, 1, 1}, {0.75f, 1, 0.7f, 1}};
    auto* face = GameObject::Create("Mood", figure);
    face->transform().localPosition = {0, 0.8f, 0};
    // No sprite is set on the face here. The skin gets this renderer together with the names of
    // its four mood sprites further down.
    auto* faceRenderer = face->AddComponent<SpriteRenderer>();
    faceRenderer->size = {0.8f, 0.8f};
    faceRenderer->sortingOrder = 1;
    auto* eyes = face->AddComponent<CustomerEyesBlinkController>();
    // Both eyelid objects are children of the face and copy its size, so they stay over the mood
    // when the face is moved or resized.
    eyes->_halfOpenEyes = GameObject::Create("HalfOpenEyes", face);
    // The blink swaps the face over the mood, so it sorts above it.
    auto* halfOpen = eyes->_halfOpenEyes->AddComponent<SpriteRenderer>();
    halfOpen->sprite = "EyesHalfOpen";
    halfOpen->size = faceRenderer->size;
    halfOpen->sortingOrder = faceRenderer->sortingOrder + 1;
    eyes->_closedEyes = GameObject::Create("ClosedEyes", face);
    auto* closed = eyes->_closedEyes->AddComponent<SpriteRenderer>();
    closed->sprite = "EyesClosed";
    closed->size = faceRenderer->size;
    closed->sortingOrder = faceRenderer->sortingOrder + 1;

    auto* skin = figure->AddComponent<CustomerSkin>();
    skin->_customerSkinType = type;
    skin->_sortingGroup = group;
    skin->_moodSpriteRenderer = faceRenderer;
    skin->_happyMoodSprite = "MoodHappy";
    skin->_normalMoodSprite = "MoodNormal";
    skin->_sadMoodSprite = "MoodSad";
    skin->_angryMoodSprite = "MoodAngry";
    return skin;
}

// One order's picture: the dish, and under it the foods the order puts on it (each shown
// only when the order holds it), so a player sees what to make, not only which dish.
Order* BuildOrderPicture(GameObject* parent, const std::string& baseFood, const std::vector<std::string>& toppings) {
    auto* picture = GameObject::Create("Order" + baseFood, parent);
    auto* order = picture->AddComponent<Order>();
    order->_baseFoodName = baseFood;
    const bool hasToppings = !toppings.empty();
    auto* dish = GameObject::Create("Dish", picture);
    // The dish makes room when toppings follow. With them it is 0.58 high and centred at 0.3, so
    // its lower edge is at 0.01, clear of the grid placed at -0.27. Without them it grows to 0.85
    // and sits near the middle, from -0.345 to 0.505.
    dish->transform().localPosition = {0, hasToppings ? 0.3f : 0.08f, 0};
    auto* renderer = dish->AddComponent<SpriteRenderer>();
    renderer->sprite = "Order" + baseFood;
    renderer->sortingLayerName = SortingLayer::OnTable;
    renderer->size = hasToppings ? Vector2{0.58f, 0.58f} : Vector2{0.85f, 0.85f};
    // An empty list, as passed for drinks, ends here: no grid is made and _orderFoods stays empty.
    if (!hasToppings) {
        return order;
    }
    auto* parts = GameObject::Create("Toppings", picture);
    parts->transform().localPosition = {0, -0.27f, 0};
    auto* grid = parts->AddComponent<WorldGridLayout>();
    grid->columns = 3;
    grid->cellSize = {0.3f, 0.3f};
    for (const auto& food : toppings) {
        auto* part = GameObject::Create(food, parts);
        auto* partRenderer = part->AddComponent<SpriteRenderer>();
        partRenderer->sprite = food;
        partRenderer->sortingLayerName = SortingLayer::OnTable;
        partRenderer->sortingOrder = 1;
        partRenderer->size = {0.3f, 0.3f};
        part->SetActive(false);
        // The entry pairs the food's name with the object that shows it, so the name must match
        // the one used in an order, and it is the sprite's name as well. The second member is a
        // list, so one food could show several objects; here it holds one.
        order->_orderFoods.push_back({food, {Ref<GameObject>(part)}});
    }
    return order;
}

// Builds one place at the counter: order bubble, money, patience bar and time counter, all under
// one root so they keep their places relative to the spot. The spot's own fields are set at the
// end, when the parts exist.
CustomerSpot* BuildSpot(GameObject* row, int index, const KitchenGameplaySceneData& data) {
    // Gives -3.4, 0 and 3.4 for indexes 0 to 2. The same x places the root and goes into the
    // movement data, so a figure's stop and the spot's bubble stay in line; don't change one
    // without the other.
    const float x = -3.4f + 3.4f * static_cast<float>(index);
    auto* root = GameObject::Create("CustomerSpot" + std::to_string(index), row);
    root->transform().localPosition = {x, 0, 0};
    auto* spot = root->AddComponent<CustomerSpot>();
    // In the row's space, where the figures walk.
    spot->_customerSkinMovementData = {7.0f, 6, x, -7.0f, 4};

    auto* bubble = GameObject::Create("OrderBubble", root);
    bubble->transform().localPosition = {0, 2.3f, 0};
    auto* bubbleRenderer = bubble->AddComponent<SpriteRenderer>();
    bubbleRenderer->sprite = "OrderBubble";
    bubbleRenderer->sortingLayerName = SortingLayer::OnTable;
    bubbleRenderer->size = {2.4f, 1.6f};
    // The collider repeats the sprite's size so the whole bubble can be hit. It doesn't follow the
    // renderer: resize both.
    bubble->AddComponent<BoxCollider2D>()->size = {2.4f, 1.6f};
    auto* ordersParent = GameObject::Create("Orders", bubble);
    // Up to three orders side by side, in the order the customer gives them.
    auto* ordersGrid = ordersParent->AddComponent<WorldGridLayout>();
    // Three cells of 0.78 take 2.34 of the bubble's 2.4 width. The cell height can be 0 because
    // three orders fill just one row; more than three would need a real height and a wider bubble
    // or smaller pictures.
    ordersGrid->columns = 3;
    ordersGrid->cellSize = {0.78f, 0};
    auto* orders = bubble->AddComponent<CustomerSpotOrdersManager>();
    orders->_ordersParent = ordersParent;
    for (const auto& base : data.OrderBaseFoods) {
        // The function runs later, when a customer's order has to be shown, so it captures the
        // dish name and the toppings by value; a reference to data could outlive the caller's
        // object. Each dish gets the full topping list, and the parts stay hidden until they are
        // wanted.
        orders->_orderPrefabs.push_back({base, [base, toppings = data.Toppings](GameObject* parent) {
                                             return BuildOrderPicture(parent, base, toppings);
                                         }});
    }
    // A customer may ask for a drink alone: it has its own picture, with nothing under it.
    for (const auto& drink : data.Drinks) {
        // Drinks go into the same list as the dishes, so an order for either is looked up in one
        // place. The name is captured by value for the same reason as above.
        orders->_orderPrefabs.push_back(
            {drink, [drink](GameObject* parent) { return BuildOrderPicture(parent, drink, {}); }});
    }
    bubble->SetActive(false);

    auto* moneyObject = GameObject::Create("Money", root);
    moneyObject->transform().localPosition = {0, -1.4f, 0};
    auto* moneyRenderer = moneyObject->AddComponent<SpriteRenderer>();
    moneyRenderer->sprite = "Money";
    moneyRenderer->sortingLayerName = SortingLayer::OnTable;
    moneyObject->AddComponent<BoxCollider2D>()->size = {1.2f, 0.8f};
    auto* money = moneyObject->AddComponent<CustomerMoney>();
    // The extra pile and the tip are children of the money object, so they disappear with it when
    // it is switched off, whatever their own state.
    money->_extraMoney = GameObject::Create("ExtraMoney", moneyObject);
    money->_extraMoney->AddComponent<SpriteRenderer>()->sprite = "MoneyPile";
    money->_tip = GameObject::Create("Tip", moneyObject);
    money->_tip->AddComponent<SpriteRenderer>()->sprite = "MoneyTip";
    money->_pickMoneySound = AudioClip::Load(PickMoneyClip);
    moneyObject->SetActive(false);

    auto* bar = GameObject::Create("PatienceBar", root);
    bar->transform().localPosition = {0, 1.5f, 0};
    auto* barRenderer = bar->AddComponent<SpriteRenderer>();
    barRenderer->sprite = "PatienceBar";
    barRenderer->size = {1.6f, 0.18f};
    barRenderer->sortingLayerName = SortingLayer::OnTable;
    // A new material is made for each bar. If the spots shared one, a value set on it for one
    // customer's patience would show on the other bars too.
    barRenderer->sharedMaterial = std::make_shared<Material>("PatienceBar");
    auto* counter = GameObject::Create("RemainedTime", root);
    counter->transform().localPosition = {1.1f, 1.5f, 0};
    auto* counterText = counter->AddComponent<WorldText>();
    counterText->sortingLayerName = SortingLayer::OnTable;
    counterText->size = {0.8f, 0.4f};
    // So 3.5 means 0.35 world units, which fits the box height of 0.4.
    counterText->fontSize = 3.5f;  // world texts are sized in tenths of a world unit
    counterText->color = engine::Color::White();

    spot->_customerOrdersManager = orders;
    spot->_customerMoney = money;
    // Despite the field's name this is a world SpriteRenderer, not a canvas image, so Image's fill
    // settings aren't available on it.
    spot->_timerBarFillImage = barRenderer;
    spot->_remainedTimeText = counterText;
    return spot;
}

// Builds the row that holds the spots and the figures. Both are created under the same parent,
// which gives them one coordinate space: the x values in the movement data are meant in it.
CustomerSpotsManager* BuildCustomerRow(GameObject* world, const KitchenGameplaySceneData& data) {
    auto* row = GameObject::Create("CustomerSpots", world);
    row->transform().localPosition = {0, 4.2f, 0};
    auto* manager = row->AddComponent<CustomerSpotsManager>();
    for (int i = 0; i < SpotsCount; ++i) {
        // Added from left to right, so a spot's place in the list is the index in its object's
        // name.
        manager->_customerSpots.emplace_back(BuildSpot(row, i, data));
    }
    // Figures walk along each spot's x; they live under the spot they are sent to while shown.
    for (int type = 0; type < 7; ++type) {
        // The cast relies on the enum running from 0 to 6 without gaps. A type added to the enum
        // gets no figure until the loop's limit is raised, and a figure's place in _customerSkins
        // equals its enum value.
        auto* skin = BuildSkin(row, static_cast<CustomerSkinType>(type));
        manager->_customerSkins.emplace_back(skin);
    }
    for (const char* clip : {"CustomerIntro0", "CustomerIntro1", "CustomerIntro2"}) {
        manager->_customerIntroSounds.push_back(AudioClip::Load(clip));
    }
    return manager;
}

LevelStartPopup* BuildStartPopup(GameObject* canvas) {
    auto parts = UiBuilder::MakePopup("LevelStartPopup", canvas, 30, {800, 700});
    auto* start = parts.holder->AddComponent<LevelStartPopup>();
    start->_popup = parts.popup;
    start->_panelRectTransform = parts.panel->GetComponent<RectTransform>();
    UiBuilder::MakeLocalizedText("Title", parts.panel, "level_start_popup_title", {700, 90}, {0, 250}, 56);
    // The two digits show 01 until the popup is given a level number. There are just two places,
    // so the layout holds numbers up to 99.
    auto* left = UiBuilder::MakeImage("LeftDigit", parts.panel, "Digit0", {110, 160}, {-60, 90});
    auto* right = UiBuilder::MakeImage("RightDigit", parts.panel, "Digit1", {110, 160}, {60, 90});
    start->_levelNumberLeftDigit = {left, left->rectTransform()};
    start->_levelNumberRightDigit = {right, right->rectTransform()};
    for (int digit = 0; digit < 10; ++digit) {
        // The position in the list must equal the digit: "Digit7" sits at index 7. Adding or
        // reordering sprites would make the wrong digit appear.
        start->_levelNumberDigitSprites.push_back("Digit" + std::to_string(digit));
    }
    for (int i = 0; i < 3; ++i) {
        // Gives -220, 0 and 220, used for both the star and the figure 100 units below it, so each
        // target stays under its star. The texts are stored in the same order as the stars.
        const float x = -220.0f + 220.0f * static_cast<float>(i);
        UiBuilder::MakeImage("TargetStar" + std::to_string(i + 1), parts.panel, "TargetStar", {120, 120}, {x, -120});
        start->_levelTargetTexts.emplace_back(MakeNumber("Target" + std::to_string(i + 1), parts.panel, {200, 60}, {x, -220}));
    }
    return start;
}

// Builds one panel that serves both a won and a lost level: it holds both backgrounds' names, the
// stars and the hint. Parts that depend on the result start hidden.
LevelFinishPopup* BuildFinishPopup(GameObject* canvas) {
    auto parts = UiBuilder::MakePopup("LevelFinishPopup", canvas, 35, {960, 1400});
    auto* finish = parts.holder->AddComponent<LevelFinishPopup>();
    // The button callbacks below capture this Ref by value and test it before calling, so a click
    // does nothing once the Ref is empty.
    Ref<LevelFinishPopup> f(finish);
    finish->_popup = parts.popup;
    // Made first in the panel so that it lies behind the rest. The win particles rely on this too,
    // as they are later moved to the index just after it.
    finish->_popupBGImage = UiBuilder::MakeImage("Background", parts.panel, "LevelWinBackground", {960, 1400});
    finish->_popupBGLevelWinSprite = "LevelWinBackground";
    finish->_popupBGLevelLoseSprite = "LevelLoseBackground";
    // The title on top names the level; the stars land under it, or a lost level's hint.
    finish->_titleTextLocalize = UiBuilder::MakeLocalizedText("Title", parts.panel, LevelFinishPopup::WinTitleKey,
                                                              {880, 90}, {0, 620}, 56);
    auto* loseHint = UiBuilder::MakeLocalizedText("LoseHint", parts.panel, "level_finish_popup_lose_hint", {800, 160},
                                                  {0, 460}, 44);
    loseHint->gameObject().SetActive(false);
    finish->_loseHint = &loseHint->gameObject();
    GameObject* stars[3];
    for (int i = 0; i < 3; ++i) {
        // Gives (-220, 440), (0, 480) and (220, 440): the middle star lands 40 higher than its
        // neighbours. The sparkle, the star and the end of its animation all use this one value.
        const Vector2 destination{-220.0f + 220.0f * static_cast<float>(i), i == 1 ? 480.0f : 440.0f};
        // The sparkle lights up behind the star where it lands, leaving the star in sight.
        auto* sparkle = UiBuilder::MakeImage("Sparkle" + std::to_string(i + 1), parts.panel, "StarSparkle", {280, 280},
                                             destination);
        sparkle->raycastTarget = false;
        sparkle->gameObject().SetActive(false);
        auto* star = UiBuilder::MakeImage("Star" + std::to_string(i + 1), parts.panel, "WinStar", {200, 200}, destination);
        auto* win = star->gameObject().AddComponent<LevelWinStar>();
        win->_rectTransform = star->rectTransform();
        // The flight starts at the panel's centre, although the star object itself is created at
        // its destination.
        win->_animationStartPosition = {0, 0};
        win->_animationDestinationPosition = destination;
        win->_particles.emplace_back(&sparkle->gameObject());
        win->_sound = AudioClip::Load(WinStarClip);
        star->gameObject().SetActive(false);
        stars[i] = &star->gameObject();
    }
    finish->_star1 = stars[0];
    finish->_star2 = stars[1];
    finish->_star3 = stars[2];
    auto* particles = UiBuilder::MakeImage("WinParticles", parts.panel, "WinParticles", {900, 400}, {0, 440});
    particles->raycastTarget = false;
    particles->gameObject().SetActive(false);
    // Index 1 is right because the background holds index 0. Anything inserted before the
    // background would put the particles behind it.
    particles->gameObject().SetSiblingIndex(1);  // behind the stars, over the background
    finish->_particles = &particles->gameObject();

    // Pairs a localization key with the address of the popup's field, so the loop can build a row
    // and store its figure without naming the field. The pointers lead into the finish component
    // and aren't kept after this function.
    struct Row {
        const char* key;
        Ref<Text>* text;
    };
    const Row rows[] = {{"level_finish_popup_money", &finish->_gainedMoneyText},
                        {"level_finish_popup_tip", &finish->_gainedTipText},
                        {"level_finish_popup_served_customers", &finish->_servedCustomersText},
                        {"level_finish_popup_not_served_customers", &finish->_notServedCustomersText},
                        {"level_finish_popup_total_income", &finish->_totalIncomeText},
                        {"level_finish_popup_total_coin", &finish->_totalCoinText}};
    // Six rows, 80 apart, run from 300 down to -100. The last one reaches -130 and the extra
    // rewards begin at -140, so a seventh row would overlap them unless the step or the blocks
    // below are changed.
    float y = 300;
    for (const auto& row : rows) {
        auto* label =
            UiBuilder::MakeLocalizedText(std::string(row.key) + "_label", parts.panel, row.key, {500, 60}, {-160, y}, 40);
        *row.text = MakeNumber(std::string(row.key) + "_value", parts.panel, {200, 60}, {300, y});
        // Each row read from the right in Persian: its label on the right, its figure on the left.
        UiBuilder::MirrorForRightToLeft({&label->gameObject(), &(*row.text)->gameObject()});
        y -= 80;
    }

    auto* extra = UiBuilder::MakeObject("ExtraRewards", parts.panel, {800, 120}, {0, -200});
    UiBuilder::MakeLocalizedText("Label", extra, "level_finish_popup_extra_rewards", {300, 60}, {-250, 0}, 36);
    // The parent is stored beside the single coin and gem objects, so the block can be hidden as a
    // whole or just one of its rewards left out. The ad block below is wired the same way.
    finish->_extraRewardsParent = extra;
    finish->_extraRewardCoin = &UiBuilder::MakeImage("Coin", extra, "CoinIcon", {90, 90}, {20, 0})->gameObject();
    finish->_extraRewardCoinText = MakeNumber("CoinAmount", extra, {140, 60}, {130, 0});
    finish->_extraRewardGem = &UiBuilder::MakeImage("Gem", extra, "GemIcon", {90, 90}, {260, 0})->gameObject();
    finish->_extraRewardGemText = MakeNumber("GemAmount", extra, {140, 60}, {360, 0});

    auto* ad = UiBuilder::MakeObject("AdReward", parts.panel, {800, 150}, {0, -350});
    finish->_adRewardParent = ad;
    UiBuilder::MakeButton("AdButton", ad, "level_finish_popup_watch_ad", {360, 130}, [f] { if (f) f->OnAdButtonClick(); }, {-200, 0});
    finish->_adRewardCoin = &UiBuilder::MakeImage("Coin", ad, "CoinIcon", {90, 90}, {60, 0})->gameObject();
    finish->_adRewardCoinText = MakeNumber("CoinAmount", ad, {140, 60}, {160, 0});
    finish->_adRewardGem = &UiBuilder::MakeImage("Gem", ad, "GemIcon", {90, 90}, {270, 0})->gameObject();
    finish->_adRewardGemText = MakeNumber("GemAmount", ad, {140, 60}, {360, 0});
    // Has the ad button's position and is made after it, so when switched on it covers the button.
    finish->_adRewardIsClaimedTag = &UiBuilder::MakeImage("Claimed", ad, "ClaimedTag", {300, 120}, {-200, 0})->gameObject();
    finish->_adRewardIsClaimedTag->SetActive(false);
    // Mirrors the children and not the two groups: the groups are centred on x = 0, so mirroring
    // them alone would change nothing. This has to come after the last child is added, or that
    // child would keep its left-to-right place.
    for (GameObject* group : {extra, ad}) {
        for (const auto& child : group->children()) {
            UiBuilder::MirrorForRightToLeft({child.get()});
        }
    }

    UiBuilder::MakeButton("ReturnButton", parts.panel, "level_finish_popup_return_button", {360, 140},
                          [f] { if (f) f->OnReturnButtonClick(); }, {-200, -560});
    auto* next = UiBuilder::MakeButton("ContinueButton", parts.panel, "level_finish_popup_continue_button", {360, 140},
                                       [f] { if (f) f->OnContinueButtonClick(); }, {200, -560});
    // The popup's back action is tied to Continue, not to Return.
    parts.popup->_backButton = next;
    return finish;
}

// The pause button sits in the header, between the income and the timer (mirrored with them).
void BuildPauseMenu(GameObject* canvas, GameObject* header) {
    auto parts = UiBuilder::MakePopup("PauseMenu", canvas, 40, {800, 900});
    auto* pause = parts.root->AddComponent<PauseMenu>();
    Ref<PauseMenu> p(pause);
    // Opening and resuming go straight to the Popup, while restart and menu go through PauseMenu.
    // Both targets are held as Refs and tested at click time.
    Ref<Popup> popup(parts.popup);
    auto* restart = UiBuilder::MakeButton("Restart", parts.panel, "pause_menu_restart_button", {500, 130},
                                          [p] { if (p) p->OnRestartLevelButtonClick(); }, {0, 200});
    auto* backToMenu = UiBuilder::MakeButton("BackToMenu", parts.panel, "pause_menu_menu_button", {500, 130},
                                             [p] { if (p) p->OnGameplayBackToMenuButtonClick(); }, {0, 40});
    auto* resume = UiBuilder::MakeButton("Resume", parts.panel, "pause_menu_resume_button", {500, 130},
                                         [popup] { if (popup) popup->DisablePopup(); }, {0, -120});
    // Going back from the menu resumes the level; it doesn't leave it.
    parts.popup->_backButton = resume;
    // The buttons pop in from the top down; each idles once it is in (on unscaled time, as
    // the level's time stands still while the menu is open).
    auto idle = std::make_shared<const AnimatorController>(
        AnimatorController{"PauseMenuButton", {{"Idle", 1.0f, true, "", {}}}, {}, "Idle"});
    // The array's order is the order in which the buttons are stored for the entrance, from y =
    // 200 down to -120. They share one constant controller, but each needs its own Animator to
    // hold its own state.
    for (Button* button : {restart, backToMenu, resume}) {
        auto* animator = button->gameObject().AddComponent<Animator>();
        animator->useUnscaledTime = true;
        animator->SetController(idle);
        pause->_buttons.push_back({button->gameObject().GetComponent<RectTransform>(), animator});
    }
    // At x = 180 and 100 wide, it covers 130 to 230. The income text ends at 120 and the timer
    // group starts at 330, so there is room on both sides. As a child of the header it also slides
    // out with it.
    auto* button = UiBuilder::MakeButton("PauseButton", header, "", {100, 100},
                                         [popup] { if (popup) popup->EnablePopup(); }, {180, 40});
    // The button isn't in one of the header's groups, so it needs its own mirroring; otherwise it
    // would stay put while the income and the timer change sides.
    button->gameObject().AddComponent<LocalizeRectTransform>()->SetMirroredForRightToLeft();
    UiBuilder::AddButtonIcon(button, "PauseIcon", {70, 70});
}

} // namespace

// The suffix is the one LevelFinishPopup declares, so the name built here and the popup's own use
// of it can't drift apart.
std::string GameplaySceneName(Stage stage) { return EnumName(stage) + LevelFinishPopup::GameplaySceneSuffix; }

// Builds the base that the rest of the scene hangs on and returns pointers to it. The objects
// belong to the scene tree, so the returned struct is just a set of handles and may be copied or
// dropped.
KitchenSceneParts BuildKitchenScene(const KitchenGameplaySceneData& data) {
    KitchenSceneParts parts;
    // The order bubbles and the money are world objects with 2D colliders, not canvas elements, so
    // pointer events reach them through this raycaster.
    Physics2DRaycaster::Install();
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = Camera::MainCameraTag;
    cameraObject->AddComponent<Camera>();
    // The kitchen's objects are placed at z = 0, so the camera has to stand off that plane to see
    // them.
    cameraObject->transform().localPosition = {0, 0, CameraView::DefaultDepth};

    parts.managers = GameObject::Create("Managers");
    parts.managers->AddComponent<BackButtonManager>();
    parts.soundManager = &BuildSoundManager(parts.managers, data.Music)->gameObject();

    // "Kitchen" and "Stations" are names that AddKababiStations looks for. If either is renamed,
    // it makes its own object and the returned stations object stays empty.
    auto* world = GameObject::Create("Kitchen");
    auto* background = GameObject::Create("Background", world);
    auto* backgroundRenderer = background->AddComponent<SpriteRenderer>();
    backgroundRenderer->sprite = EnumName(data.Stage) + "KitchenBackground";
    // The same proportions as the 1080 by 1920 canvas pages, at 100 canvas units to one world
    // unit.
    backgroundRenderer->size = {10.8f, 19.2f};
    parts.customerSpots = BuildCustomerRow(world, data);
    parts.stations = GameObject::Create("Stations", world);

    parts.canvas = GameObject::Create("Canvas");
    UiBuilder::Stretch(parts.canvas);
    parts.canvas->AddComponent<Canvas>()->sortingOrder = 0;
    return parts;
}

// Needs the canvas and managers from BuildKitchenScene. It returns the loading popup because the
// caller must hand it to the scene initializer.
Popup* AddKitchenLoadingPageAndShell(const KitchenSceneParts& parts) {
    AddRewardPopup(parts.canvas);
    AddToast(parts.managers, parts.canvas);
    auto loading = UiBuilder::MakePopup("LoadingPage", parts.canvas, 100, {1080, 1920});
    UiBuilder::MakeImage("LoadingBackground", loading.panel, "LoadingBackground", {1080, 1920});
    UiBuilder::MakeLocalizedText("LoadingText", loading.panel, "gameplay_loading_text", {800, 100}, {0, 0}, 56);
    return loading.popup;
}

// Fits the timer into the header's 240 units, from -120 to 120. The red back reaches from -40 to
// 110 and the time below it from -116 to -60, so the two don't touch.
GameplayHeaderTimer* BuildHeaderTimer(GameObject* timerObject) {
    auto* timer = timerObject->AddComponent<GameplayHeaderTimer>();
    // The dial above, the time under it, both inside the header's height: they slide out
    // with the header when the level ends.
    auto* red = UiBuilder::MakeImage("RedBack", timerObject, "TimerRedBack", {150, 150}, {0, 35});
    // It is 150 wide behind a dial of 140 with the same centre, which leaves a rim of 5 showing
    // around it.
    red->raycastTarget = false;
    timer->_timerRedBackImage = red;
    UiBuilder::MakeImage("Dial", timerObject, "TimerDial", {140, 140}, {0, 35});
    timer->_timerHandleRectTransform =
        UiBuilder::MakeImage("Hand", timerObject, "TimerHand", {10, 66}, {0, 35})->rectTransform();
    timer->_remainingTimeText = MakeNumber("RemainingTime", timerObject, {180, 56}, {0, -88}, 36);
    UiBuilder::LightOutlined(timer->_remainingTimeText.get());
    return timer;
}

// Puts the movement and its particle system on one object, so moving that object carries the
// particles along. It is returned inactive: the caller has to switch it on to start a flight.
GameObject* MakeParticleFlight(const std::string& name, GameObject* parent) {
    auto* flight = GameObject::Create(name, parent);
    auto* movement = flight->AddComponent<ParticleMovement>();
    movement->_particle = flight->AddComponent<ParticleSystem>();
    flight->SetActive(false);
    return flight;
}

// Builds the complete level scene apart from the stations. The header comes before the pause menu,
// which needs it as a parent, and the gameplay object comes last because its fields point at
// everything made before.
GameObject* BuildKitchenGameplayScene(const KitchenGameplaySceneData& data) {
    const KitchenSceneParts parts = BuildKitchenScene(data);
    GameObject* canvas = parts.canvas;
    auto* header = BuildHeader(canvas);
    auto* start = BuildStartPopup(canvas);
    auto* finish = BuildFinishPopup(canvas);
    BuildPauseMenu(canvas, &header->gameObject());
    Popup* loading = AddKitchenLoadingPageAndShell(parts);

    auto* loopObject = GameObject::Create("Gameplay", parts.managers);
    auto* initializer = loopObject->AddComponent<GameplaySceneInitializer>();
    // The level's tables are built before any station reads them.
    initializer->executionOrder = -100;
    initializer->_stage = data.Stage;
    initializer->_loadingPage = loading;
    // This is the inactive object from BuildSoundManager, passed as a GameObject so that the
    // initializer can switch it on.
    initializer->_soundManager = parts.soundManager;
    auto* manager = loopObject->AddComponent<GameplayManager>();
    manager->_headerManager = header;
    manager->_customerSpotsManager = parts.customerSpots;
    manager->_levelStartPopup = start;
    manager->_levelFinishPopup = finish;
    // The caller adds the stage's own stations under this object.
    return parts.stations;
}
