/*
 * Builds the scene objects of the ad layer and plays the networks' ads on a full-screen card. Once
 * UseAdCard has registered the presenter, a show with no scripted outcome reaches Present, which
 * builds a card and hands it the callback. The card counts down in Update, and Close passes back
 * whether the countdown had run out, which tells a watched ad from one closed early. AddAdObjects
 * and BuildInMenuAd create the managers and connect the menu's ad section to its own.
 */
#include "scenes/AdObjects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "platform/AdMob.h"
#include "platform/Adivery.h"
#include "platform/ScriptedAdNetwork.h"
#include "platform/TapsellPlus.h"
#include "scenes/MenuWidgets.h"
#include "scenes/UiBuilder.h"
#include "shell/LocalizeRtlText.h"
#include "shop/AdNetworksInit.h"
#include "shop/InMenuAdManager.h"
#include "shop/InterstitialAdManager.h"
#include "shop/RewardedAdManager.h"

using namespace engine;

namespace {
constexpr int AdCardSortingOrder = 1000;  // above every popup and dialog
constexpr const char* AdCardTitleKey = "ad_card_title";
constexpr const char* AdCardCountdownKey = "ad_card_countdown";
constexpr const char* AdCardDoneKey = "ad_card_done";
// An interstitial pays nothing: its card only says the ad is over.
constexpr const char* AdCardInterstitialDoneKey = "ad_card_done_interstitial";
constexpr const char* AdCardCloseKey = "ad_card_close";

// The card of one playing ad: a countdown, then "done"; the close button ends the ad,
// watched to the end only once the countdown has run out.
class AdCard : public Component {
public:
    // Seconds left on the countdown; zero means the ad was watched. Present sets this and the
    // fields below after AddComponent has returned, so the first text waits for Start.
    float _remaining = 0;
    bool _paysReward = true;
    std::function<void(bool)> _finished;
    Ref<LocalizeRtlText> _countdownText;

    void Close() {
        // Taking the callback out first keeps the answer to a single one: a second press before
        // the object is gone finds it empty. The explicit null is needed because a moved-from
        // std::function has no specified content.
        auto finished = std::move(_finished);
        _finished = nullptr;
        // Closing with 2.3 seconds left gives false; the clamp in Update makes a finished
        // countdown exactly 0, which gives true.
        const bool completed = _remaining <= 0;
        Destroy(&gameObject());
        if (finished) finished(completed);
    }

private:
    void Start() override { Refresh(); }
    void Update() override {
        // Stops the refreshing after zero. The frame that reaches zero still gets past here and
        // puts up the done text.
        if (_remaining <= 0) return;
        _remaining = std::max(0.0f, _remaining - Time::unscaledDeltaTime());
        Refresh();
    }
    void Refresh() {
        if (!_countdownText) return;
        if (_remaining > 0) {
            // Rounded up, so 4.2 seconds shows 5 and 0.3 shows 1: a 0 never appears while closing
            // would still count as early.
            _countdownText->SetKey(AdCardCountdownKey, {std::to_string(static_cast<int>(std::ceil(_remaining)))});
        } else {
            _countdownText->SetKey(_paysReward ? AdCardDoneKey : AdCardInterstitialDoneKey);
        }
    }
};

// Light on the card's dark screen.
void LightText(LocalizeRtlText* text) {
    if (auto* t = text ? text->gameObject().GetComponent<Text>() : nullptr) t->color = Color::White();
}

class AdCardPresenter : public platform::IAdPresenter {
public:
    explicit AdCardPresenter(float adSeconds) : _adSeconds(adSeconds) {}

    void Present(const std::string& network, const std::string& unitId, float seconds,
                 std::function<void(bool)> finished) override {
        auto* root = GameObject::Create("AdCard");
        UiBuilder::Stretch(root);
        root->AddComponent<Canvas>()->sortingOrder = AdCardSortingOrder;
        auto* shade = UiBuilder::MakeImage("Shade", root, "Overlay", {1080, 1920});
        UiBuilder::Stretch(&shade->gameObject());
        shade->color = {0.05f, 0.05f, 0.1f, 1};
        UiBuilder::MakeImage("Screen", root, "TV", {640, 640}, {0, 260})->raycastTarget = false;
        auto* title = UiBuilder::MakeLocalizedText("Title", root, AdCardTitleKey, {900, 90}, {0, 680}, 56);
        title->SetKey(AdCardTitleKey, {network});
        LightText(title);
        auto* card = root->AddComponent<AdCard>();
        // The longer time wins: 0 from the network and 5 from UseAdCard run for 5 seconds, 8 and 5
        // run for 8.
        card->_remaining = std::max(seconds, _adSeconds);
        // A unit id other than the interstitial's counts as rewarded. This picks just the closing
        // text; the outcome itself goes through the callback.
        card->_paysReward = unitId != AdSettings::AdmobInterstitialAdUnitId;
        card->_finished = std::move(finished);
        card->_countdownText = UiBuilder::MakeLocalizedText("Countdown", root, AdCardCountdownKey, {900, 90}, {0, -160}, 52);
        LightText(card->_countdownText.get());
        Ref<AdCard> self(card);
        auto* close = UiBuilder::MakeButton("CloseButton", root, AdCardCloseKey, {320, 120},
                                            [self] { if (self) self->Close(); }, {0, -420});
        menuwidgets::Paint(close, "ButtonRed");
        // A scene load would otherwise remove the card with its callback unanswered, and the show
        // would have no end.
        DontDestroyOnLoad(root);
    }

private:
    float _adSeconds;
};
} // namespace

void AddAdObjects() {
    // The rewarded ads' manager is one of the scene's: each start of it builds the list of
    // ad slots again when the last sort left none (the slots themselves live on).
    GameObject::Create("RewardedAdManager")->AddComponent<RewardedAdManager>();
    // The rewarded manager has to be made above this return, or a second scene start would get
    // none.
    if (InterstitialAdManager::Instance) return;
    auto* root = GameObject::Create("AdManagers");
    root->AddComponent<InterstitialAdManager>();
    DontDestroyOnLoad(root);
}

// The presenter is static in ScriptedAdNetwork, so one call serves every network. The time given
// is a lower limit, not a fixed length.
void UseAdCard(float adSeconds) {
    platform::ScriptedAdNetwork::SetPresenter(std::make_shared<AdCardPresenter>(adSeconds));
}

InMenuAdManager* BuildInMenuAd(GameObject* parent, Vector2 position) {
    auto* section = UiBuilder::MakeImage("VideoAdSection", parent, "InfoPanel", {720, 170}, position);
    GameObject* root = &section->gameObject();
    // On an object of its own: the menu hides its canvas while a stage is open, and the
    // manager's routines must go on meanwhile.
    auto* manager = GameObject::Create("InMenuAdManager")->AddComponent<InMenuAdManager>();
    manager->_root = root;

    // The billboard: lit while an ad is ready.
    auto* billboard = UiBuilder::MakeObject("Billboard", root, {140, 140}, {-280, 0});
    auto* on = UiBuilder::MakeImage("On", billboard, "TVIcon", {128, 128});
    auto* off = UiBuilder::MakeImage("Off", billboard, "TVIcon", {128, 128});
    // Both pictures share one sprite and one place, so this grey tint is what tells the unlit
    // billboard from the lit one.
    off->color = {0.45f, 0.45f, 0.45f, 1};
    manager->_billboardOn = &on->gameObject();
    manager->_billboardOff = &off->gameObject();
    // The billboard's own sign, on its screen.
    manager->_billboardStatusTextLocalize =
        UiBuilder::MakeLocalizedText("BillboardStatus", billboard, InMenuAdManager::NoInternetKey, {110, 60}, {-6, -4}, 16);
    LightText(manager->_billboardStatusTextLocalize.get());

    manager->_rewardsTextLocalize = UiBuilder::MakeLocalizedText("Rewards", root, "", {390, 56}, {-15, 35}, 30);
    manager->_statusTextLocalize =
        UiBuilder::MakeLocalizedText("Status", root, InMenuAdManager::NoInternetKey, {330, 50}, {-30, -38}, 26);

    // The two markers occupy the same spot and would cover each other if both were active.
    auto* available = UiBuilder::MakeObject("Available", root, {60, 60}, {150, -35});
    auto* notAvailable = UiBuilder::MakeObject("NotAvailable", root, {60, 60}, {150, -35});
    Ref<InMenuAdManager> self(manager);
    auto* button = UiBuilder::MakeButton("ShowAdButton", root, "video_ad_watch_button", {160, 100},
                                         [self] { if (self) self->OnShowAdButtonClick(); }, {265, 0});
    menuwidgets::Paint(button, "ButtonAd");
    manager->_showAdButton = button;
    UiBuilder::MakeImage("Icon", available, "PlayIcon", {50, 50})->raycastTarget = false;
    UiBuilder::MakeImage("Icon", notAvailable, "TimerRedBack", {50, 50})->raycastTarget = false;
    manager->_availableObject = available;
    manager->_notAvailableObject = notAvailable;
    // Hidden once all is connected. The manager sits on another object, so it stays active and can
    // bring the section up through _root.
    root->SetActive(false);
    return manager;
}
