/*
 * Wires the shop and the ads to signals and registries of other layers. ConnectShopHooks makes the
 * connections once and keeps them in a function static. From then on the login's signals push
 * settings into static fields, which works whatever scene is loaded, while the handlers that need
 * a live shop or in-menu ad go through its Instance and do nothing when that is null.
 */
#include "shop/ShopHooks.h"

#include <optional>
#include <utility>

#include "Networking/AuthenticationManager.h"
#include "Networking/ServerManager.h"
#include "engine/Log.h"
#include "gameplay/level/LevelAds.h"
#include "gameplay/level/LevelFinishPopup.h"
#include "shell/DialogPopup.h"
#include "shell/StorePrices.h"
#include "shop/GooglePlayPurchaseManager.h"
#include "shop/AdNetworksInit.h"
#include "shop/InMenuAdManager.h"
#include "shop/InterstitialAdManager.h"
#include "shop/RewardedAdManager.h"
#include "shop/ShopManager.h"
#include "state/GeneralResourcesManager.h"

namespace {

constexpr const char* NotEnoughTitleKey = "dialog_popup_not_enough_resources_title";
constexpr const char* NotEnoughDescriptionKey = "dialog_popup_not_enough_resources_description";
// The same numbers as ShopManager::CoinPage and GemPage; they must change together, or the dialog
// opens the wrong page.
constexpr int ShopCoinPage = 1;
constexpr int ShopGemPage = 2;

// Offers the shop page of the missing currency; Yes opens it.
void OfferShopPage(GeneralResourcesManager::Currency currency) {
    if (!DialogPopup::Instance) {
        engine::Log::Warning(GeneralResourcesManager::NoDialogWarning);
        return;
    }
    bool gem = currency == GeneralResourcesManager::Currency::Gem;
    int shopPage = gem ? ShopGemPage : ShopCoinPage;
    DialogPopup::Instance->ShowMessageWithYesNoButtons(
        gem ? DialogPopupIcon::Gem : DialogPopupIcon::Coin,
        [shopPage] {
            // Looked up when Yes is clicked, not when the dialog opens, because the shop may have
            // gone in between.
            if (ShopManager::Instance) {
                ShopManager::Instance->OnShopButtonClick(shopPage);
            }
        },
        nullptr, NotEnoughTitleKey, NotEnoughDescriptionKey, {});
}

// None when the store manager has no product for the id, which keeps a missing price distinct from
// an empty one.
std::optional<std::string> GooglePlayPrice(const std::string& productId) {
    if (auto product = GooglePlayPurchaseManager::GetProduct(productId)) {
        return product->localizedPriceString;
    }
    return std::nullopt;
}

// What the login hands the ad placements: the server's settings and allowances.
void TakeAdSettings(const Pelmora::Models::PlayerData& data) {
    // A login without a split group sets both configs to none, so those of an earlier login do not
    // linger.
    const auto& split = data.SplitGroup;
    InterstitialAdManager::InterstitialAdConfig = split ? split->InterstitialAdConfig : std::nullopt;
    InterstitialAdManager::IsBoughtAnyPack = data.IsBoughtAnyPack;
    InMenuAdManager::NextRewardedAdDetails = data.InMenuNextRewardedAdDetails;
    LevelFinishPopup::AdAfterWinLevelConfig = split ? split->AdAfterWinLevelConfig : std::nullopt;
    LevelFinishPopup::CanWatchAdAfterWinLevel = data.CanWatchAdAfterWinLevel;
}

// The ads a kitchen level asks for.
LevelAds::Answers LevelAdAnswers() {
    LevelAds::Answers answers;
    answers.requestAfterWinAd = [] { RewardedAdManager::RequestRewardedAd(Pelmora::Models::AdPlacement::AfterWinLevel); };
    // No onClose is passed, so the level hears nothing when the ad is closed early or there is no
    // connection; only the server's typed answer reaches `rewarded`.
    answers.showAfterWinAd = [](LevelAds::AfterWinRewarded rewarded) {
        RewardedAdManager::ShowRewardedAd<Pelmora::Models::WatchAdAfterWinLevelResponse>(
            Pelmora::Models::AdPlacement::AfterWinLevel, std::move(rewarded));
    };
    answers.levelEnded = [] { InterstitialAdManager::OnLevelEnd(); };
    return answers;
}

// Handles of the signal connections made below. The StorePrices and LevelAds registrations return
// nothing that is kept here.
struct Connections {
    engine::Signal<GeneralResourcesManager::Currency>::Connection notEnoughResources;
    engine::Signal<>::Connection dialogPreparing, connectionLost, caughtUp;
    engine::Signal<const Pelmora::Models::GeneralConfigs&>::Connection loginAnswered;
    engine::Signal<const Pelmora::Models::PlayerData&>::Connection playerDataSet;
};

} // namespace

void ConnectShopHooks() {
    static std::optional<Connections> connections;
    // A second call leaves here; otherwise each handler would be connected twice and one login
    // would initialise the ad networks twice.
    if (connections) {
        return;
    }
    Connections& c = connections.emplace();
    c.notEnoughResources = GeneralResourcesManager::NotEnoughResources().Connect(0, OfferShopPage);
    c.dialogPreparing = DialogPopup::Preparing().Connect(0, [] {
        if (ShopManager::Instance) {
            ShopManager::Instance->UpdateShopLoadingUI(false);
        }
    });
    StorePrices::Register(GooglePlayPrice);
    LevelAds::Register(LevelAdAnswers());
    c.loginAnswered = AuthenticationManager::LoginAnswered().Connect(0, [](const Pelmora::Models::GeneralConfigs& configs) {
        // A login that names no network order passes an empty list on.
        AdNetworksInit::Initialize(configs.AdNetworksInOrder.value_or(std::vector<Pelmora::Models::AdNetwork>{}));
    });
    c.playerDataSet = AuthenticationManager::PlayerDataSet().Connect(0, TakeAdSettings);
    c.connectionLost = ServerManager::ConnectionLost().Connect(0, [] {
        if (InMenuAdManager::Instance) InMenuAdManager::Instance->SetVideoAdStatus(InMenuAdManager::NoInternetKey);
    });
    // Runs the in-menu ad's set-up again once the connection is back, after the handler above has
    // put up the no-internet status.
    c.caughtUp = ServerManager::CaughtUpAfterReconnect().Connect(0, [] {
        if (InMenuAdManager::Instance) InMenuAdManager::Instance->Initialize();
    });
}
