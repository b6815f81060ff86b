/*
 * Holds the list of bundles and drives the shop screen. SetShopData stores the server's list, may
 * ask the store for its products and may open the popup of one bundle; OnShopButtonClick fills the
 * cards from the list and opens a page; OnPurchaseSucceeded credits the wallet, shows the success
 * popup and lowers the bundle's remaining count. The list is static and outlives the component,
 * while the cards, tabs and loading overlay belong to the current Instance. An absent list keeps
 * the shop closed, whereas an empty one lets it open.
 */
#include "shop/ShopManager.h"

#include <algorithm>
#include <cctype>

#include "Networking/AuthenticationManager.h"
#include "Networking/LocationChecker.h"
#include "Networking/ServerManager.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "platform/StoreCard.h"
#include "shop/CoinPack.h"
#include "shop/GemPack.h"
#include "shop/GooglePlayPurchaseManager.h"
#include "shop/InAppPurchaseManager.h"
#include "shop/PurchaseSuccessfullPopup.h"
#include "shop/ShopBundlePopup.h"
#include "shop/ShopTab.h"
#include "shop/SpecialPack.h"
#include "state/GeneralResourcesManager.h"

using namespace engine;
namespace M = Pelmora::Models;

namespace {
std::string Lower(std::string text) {
    for (auto& c : text) {
        // std::tolower is undefined for negative values, which a plain char can hold for bytes
        // above 127, hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Copies the bundles of one type in list order; an absent list gives an empty result.
std::vector<M::ShopBundle> BundlesOfType(M::BundleType type) {
    std::vector<M::ShopBundle> bundles;
    if (!ShopManager::ShopBundles) {
        return bundles;
    }
    for (const auto& entry : *ShopManager::ShopBundles) {
        if (entry.ShopBundle && entry.ShopBundle->BundleType == type) {
            bundles.push_back(*entry.ShopBundle);
        }
    }
    return bundles;
}

// Coin and gem cards: the last n cards of the list show the n bundles.
template <class Card>
void FillFromTheEnd(std::vector<Card*>& cards, PrefabFactory* factory, const std::vector<M::ShopBundle>& bundles) {
    if (factory && static_cast<int>(cards.size()) < static_cast<int>(bundles.size())) {
        factory->CreateInstances(cards, static_cast<int>(bundles.size()));
    }
    // With 5 cards and 3 bundles n is 3, and the bundles land on cards 2, 3 and 4. With 3 cards,
    // no factory and 5 bundles n is 3 as well, and the last two bundles get no card.
    size_t n = std::min(bundles.size(), cards.size());
    for (size_t k = 0; k < n; ++k) {
        if (auto* card = cards[cards.size() - n + k]) {
            card->Initialize(bundles[k]);
        }
    }
}

// Special cards: the first n cards show the n bundles.
void FillFromTheStart(std::vector<SpecialPack*>& cards, PrefabFactory* factory, const std::vector<M::ShopBundle>& bundles) {
    if (factory && cards.size() < bundles.size()) {
        factory->CreateInstances(cards, static_cast<int>(bundles.size()));
    }
    // With 5 cards and 3 bundles, cards 0 to 2 are filled and the other two stay as HideAll left
    // them.
    for (size_t k = 0; k < std::min(bundles.size(), cards.size()); ++k) {
        if (cards[k]) {
            cards[k]->Initialize(bundles[k]);
        }
    }
}

template <class Card> void HideAll(std::vector<Card*>& cards) {
    for (auto* card : cards) {
        if (card) card->Hide();
    }
}

const engine::StaticReset resetStatics{[] {
    ShopManager::Instance = nullptr;
    ShopManager::ShopBundles.reset();
    ShopManager::ShopLoadingTimeoutSeconds = 60;
}};
} // namespace

void ShopManager::Awake() {
    Instance = this;
    if (_shopLoadingUI) {
        _shopLoadingUI->SetActive(false);
    }
}

void ShopManager::OnDestroy() {
    // Keeps the pointer of a newer manager whose Awake ran before this one was destroyed.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void ShopManager::Update() {
    // Ahead of the early returns, so purchases are driven on each frame whether or not the overlay
    // is up.
    InAppPurchaseManager::Update();
    if (!IsShopLoadingUIShown()) {
        return;
    }
    // The player deciding on the store's card is not a wait for an answer.
    if (platform::StoreCard::Current()) {
        // Moves the start of the wait along while the card is open. With a timeout of 60 seconds,
        // a player who spends 90 on the card still leaves the full 60 for the answer.
        _shopLoadingSince = Time::unscaledTime();
        return;
    }
    // Unscaled time runs on when the time scale is 0, so a paused game cannot hold the overlay up.
    if (Time::unscaledTime() - _shopLoadingSince > ShopLoadingTimeoutSeconds) {
        Log::Warning("The purchase overlay waited too long for an answer and was taken away");
        UpdateShopLoadingUI(false);
    }
}

void ShopManager::SetShopData(const std::optional<std::vector<M::PlayerShopBundle>>& shopBundles,
                              const std::optional<std::string>& shopBundleSKUToBeShownInPopup) {
    // An absent list is stored as an empty one, so after this call ShopBundles has a value.
    ShopBundles = shopBundles.value_or(std::vector<M::PlayerShopBundle>{});
    std::vector<std::string> skus;
    for (const auto& entry : *ShopBundles) {
        if (entry.ShopBundle) {
            // Google Play product ids are lower case; FindBundle's `anyCase` can match them back
            // to the server's spelling.
            skus.push_back(Lower(entry.ShopBundle->SKU.value_or("")));
        }
    }
    // Prices in the store's own form outside Iran; a purchase waiting for its hand-over needs
    // the products whatever the country.
    if (GooglePlayPurchaseManager::IsInitialized &&
        (!LocationChecker::IsPlayerInIran() || GooglePlayPurchaseManager::IsWaitingForProducts())) {
        if (GooglePlayPurchaseManager::Instance) {
            GooglePlayPurchaseManager::Instance->FetchGooglePlayProducts(skus);
        }
    }
    // Comes after the product fetch, so a running tutorial holds back the popup but not the
    // prices.
    if (!shopBundleSKUToBeShownInPopup || (TutorialManager::Instance && TutorialManager::Instance->IsTutorialActive())) {
        return;
    }
    if (!Instance || !Instance->_shopBundlePopup) {
        return;
    }
    for (const auto& entry : *ShopBundles) {
        if (entry.ShopBundle && entry.ShopBundle->SKU == shopBundleSKUToBeShownInPopup) {
            Instance->_shopBundlePopup->Initialize(*entry.ShopBundle);
            return;
        }
    }
}

std::optional<M::ShopBundle> ShopManager::FindBundle(const std::string& sku, bool anyCase) {
    if (!ShopBundles) {
        return std::nullopt;
    }
    for (const auto& entry : *ShopBundles) {
        if (!entry.ShopBundle || !entry.ShopBundle->SKU) continue;
        const std::string& candidate = *entry.ShopBundle->SKU;
        // The first hit in list order wins, so with `anyCase` an entry that differs in case can
        // come before an exact one further down.
        if (candidate == sku || (anyCase && Lower(candidate) == Lower(sku))) {
            return entry.ShopBundle;
        }
    }
    return std::nullopt;
}

void ShopManager::OnShopButtonClick() { OnShopButtonClick(_currentPageIndex); }

void ShopManager::OnShopButtonClick(int index) {
    if (ServerManager::IsConnectedToServer() && AuthenticationManager::IsAuthenticated() && ShopBundles) {
        // SetShopData does not touch the cards, so they are filled from the current list at each
        // opening.
        InitializeShopBundles();
        if (_shopPopup) _shopPopup->EnablePopup();
        OpenShopWithPage(index);
    } else if (_shopNoInternetPopup) {
        _shopNoInternetPopup->EnablePopup();
    }
}

void ShopManager::UpdateShopLoadingUI(bool show) {
    if (!_shopLoadingUI) {
        return;
    }
    if (show) {
        // Calling this with true while the overlay is already up restarts its timeout.
        _shopLoadingSince = Time::unscaledTime();
    }
    _shopLoadingUI->SetActive(show);
}

bool ShopManager::IsShopLoadingUIShown() const { return _shopLoadingUI && _shopLoadingUI->activeSelf(); }

void ShopManager::InitializeShopBundles() {
    // The fills below touch no more cards than there are bundles, so a card left from a longer
    // list would stay visible without this.
    HideAll(_coinPacks);
    HideAll(_gemPacks);
    HideAll(_specialPacksInCoinPage);
    HideAll(_specialPacksInGemPage);
    FillFromTheEnd(_coinPacks, _coinPacksPrefabFactory.get(), BundlesOfType(M::BundleType::CoinPack));
    FillFromTheEnd(_gemPacks, _gemPacksPrefabFactory.get(), BundlesOfType(M::BundleType::GemPack));
    auto special = BundlesOfType(M::BundleType::SpecialPack);
    FillFromTheStart(_specialPacksInCoinPage, _specialPacksInCoinPagePrefabFactory.get(), special);
    FillFromTheStart(_specialPacksInGemPage, _specialPacksInGemPagePrefabFactory.get(), special);
}

void ShopManager::OnPurchaseSucceeded(const M::ShopBundle& shopBundle, const std::optional<std::string>& coinPackSprite,
                                      const std::optional<std::string>& gemPackSprite,
                                      std::function<void()> afterClaimedFunction) {
    // Credited first and without needing an Instance, so the reward does not depend on the shop's
    // screen being there.
    GeneralResourcesManager::GiveRewardToPlayer(shopBundle.Coin, shopBundle.Gem);
    if (Instance && Instance->_purchaseSuccessfullPopup) {
        Instance->_purchaseSuccessfullPopup->Initialize(shopBundle.Coin, shopBundle.Gem, coinPackSprite, gemPackSprite,
                                                        std::move(afterClaimedFunction));
    }
    if (!ShopBundles) {
        return;
    }
    auto at = std::find_if(ShopBundles->begin(), ShopBundles->end(), [&](const M::PlayerShopBundle& entry) {
        return entry.ShopBundle && entry.ShopBundle->SKU == shopBundle.SKU;
    });
    // An entry without a count has no limit to lower and stays in the list.
    if (at == ShopBundles->end() || !at->RemainedPurchaseCount) {
        return;
    }
    *at->RemainedPurchaseCount -= 1;
    // A count of 2 drops to 1 and the entry stays; a count of 1 drops to 0 and the entry goes. The
    // erase invalidates `at`, so nothing below may use it.
    if (*at->RemainedPurchaseCount <= 0) {
        ShopBundles->erase(at);
    }
    if (Instance) {
        // Refills the cards at once, so a bundle that has just been used up is no longer offered.
        Instance->InitializeShopBundles();
    }
}

// Jumps to a page without animation. SetScrollButtons has to run before ShowScrollBar, because it
// hides all the scroll bars and would take the new page's away again.
void ShopManager::OpenShopWithPage(int index) {
    for (int i = 0; i < PageCount(); ++i) {
        if (auto& tab = _shopTabs[i]) {
            i == index ? tab->EnableTab() : tab->DisableTab();
        }
    }
    if (_pagesRow) {
        // With a page width of 1000, page 2 puts the row at x = 2000. The row moves right as the
        // index grows, so higher pages lie to the left and the left button leads to index + 1.
        _pagesRow->anchoredPosition = {static_cast<float>(index * _pageWidth), 0};
    }
    SetScrollButtons(index);
    ShowScrollBar(index);
}

void ShopManager::ShowScrollBar(int index) {
    if (index >= 0 && index < static_cast<int>(_pagesScrollBars.size()) && _pagesScrollBars[index]) {
        _pagesScrollBars[index]->SetActive(true);
    }
}

// Sets the arrows for a page and records it as the current one. With three pages, page 0 has the
// left arrow, page 1 both and page 2 the right; each arrow shows the icon of the page it leads to.
void ShopManager::SetScrollButtons(int index) {
    if (_rightPageButton) _rightPageButton->SetActive(false);
    if (_leftPageButton) _leftPageButton->SetActive(false);
    if (index > 0 && _rightPageButton) {
        _rightPageButton->SetActive(true);
        if (_rightPageButtonImage && index - 1 < static_cast<int>(_pageIcons.size())) {
            _rightPageButtonImage->sprite = _pageIcons[index - 1];
        }
    }
    if (index < PageCount() - 1 && _leftPageButton) {
        _leftPageButton->SetActive(true);
        if (_leftPageButtonImage && index + 1 < static_cast<int>(_pageIcons.size())) {
            _leftPageButtonImage->sprite = _pageIcons[index + 1];
        }
    }
    for (auto& bar : _pagesScrollBars) {
        if (bar) bar->SetActive(false);
    }
    _currentPageIndex = index;
}

void ShopManager::ScrollToPage(int index) {
    // Ignores the page already open and steps past either end, so the arrow handlers can pass
    // index - 1 or index + 1 unchecked.
    if (index == _currentPageIndex || index > PageCount() - 1 || index < 0) {
        return;
    }
    // Reads the old index, so this has to happen before SetScrollButtons overwrites it.
    if (_currentPageIndex >= 0 && _currentPageIndex < PageCount() && _shopTabs[_currentPageIndex]) {
        _shopTabs[_currentPageIndex]->DisableTab();
    }
    if (_shopTabs[index]) {
        _shopTabs[index]->EnableTab();
    }
    if (_pagesRow) {
        // The slide may end after the manager is destroyed; the Ref lets the callback notice that.
        Ref<ShopManager> self(this);
        Tweens::AnchorPosX(*_pagesRow, static_cast<float>(index * _pageWidth), PageScrollSeconds)
            .SetEase(Ease::OutCubic)
            .OnComplete([self, index] {
                if (self) self->ShowScrollBar(index);
            });
    }
    // Runs right after the slide starts: the scroll bars are hidden while the row moves, and the
    // tween's completion shows the new page's.
    SetScrollButtons(index);
}

void ShopManager::OnShopTabClick(int index) { ScrollToPage(index); }
void ShopManager::OnScrollToRightPageButtonClick() { ScrollToPage(_currentPageIndex - 1); }
void ShopManager::OnScrollToLeftPageButtonClick() { ScrollToPage(_currentPageIndex + 1); }
