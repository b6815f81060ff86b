#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Models/PlayerShopBundle.h"
#include "Models/ShopBundle.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "shell/Popup.h"
#include "shell/PrefabFactory.h"

class CoinPack;
class GemPack;
class SpecialPack;
class ShopBundlePopup;
class PurchaseSuccessfullPopup;
class ShopTab;

// The shop: a paged popup of the main menu with the packs of the server's latest main-menu
// answer. It builds the pack cards, pages between them, shows the purchase overlay while a
// purchase is under way, opens the bundle popup the server asks for, and grants a pack once
// its purchase is finalised.
class ShopManager : public engine::Component {
public:
    static constexpr int _pageWidth = 745;
    static constexpr int CoinPage = 1;
    static constexpr int GemPage = 2;
    static constexpr float PageScrollSeconds = 0.5f;

    static inline ShopManager* Instance = nullptr;
    // The server's bundles: unset until the first main-menu answer of the process.
    static inline std::optional<std::vector<Pelmora::Models::PlayerShopBundle>> ShopBundles;
    // How long the purchase overlay may wait for an answer that never comes (the store's own
    // card being open does not count).
    static inline float ShopLoadingTimeoutSeconds = 60;

    // Each main-menu answer: keeps the bundles, asks the store for their local prices, and
    // opens the bundle popup of `shopBundleSKUToBeShownInPopup` (not while a tutorial runs).
    static void SetShopData(const std::optional<std::vector<Pelmora::Models::PlayerShopBundle>>& shopBundles,
                            const std::optional<std::string>& shopBundleSKUToBeShownInPopup);
    // A finalised pack: the wallet is credited whatever scene is loaded; the success popup
    // opens when the shop is loaded; a limited bundle's count goes down. Sprites by name.
    static void OnPurchaseSucceeded(const Pelmora::Models::ShopBundle& shopBundle,
                                    const std::optional<std::string>& coinPackSprite,
                                    const std::optional<std::string>& gemPackSprite,
                                    std::function<void()> afterClaimedFunction);
    // The first bundle of `sku` (exact; any case when `anyCase`), or none.
    static std::optional<Pelmora::Models::ShopBundle> FindBundle(const std::string& sku, bool anyCase);

    void OnShopButtonClick();
    void OnShopButtonClick(int index);
    void UpdateShopLoadingUI(bool show);
    bool IsShopLoadingUIShown() const;
    void OnShopTabClick(int index);
    void OnScrollToRightPageButtonClick();
    void OnScrollToLeftPageButtonClick();
    void InitializeShopBundles();
    int CurrentPageIndex() const { return _currentPageIndex; }
    int PageCount() const { return static_cast<int>(_shopTabs.size()); }

    // Where the coin page shows its rewarded-video pack: the ad feature fills this object.
    engine::GameObject* VideoAdSection() const { return _videoAdSection.get(); }

    // Set by the scene builder.
    engine::Ref<Popup> _shopPopup;
    engine::Ref<Popup> _shopNoInternetPopup;
    engine::Ref<PurchaseSuccessfullPopup> _purchaseSuccessfullPopup;
    engine::Ref<ShopBundlePopup> _shopBundlePopup;
    engine::Ref<engine::GameObject> _shopLoadingUI;
    std::vector<engine::Ref<ShopTab>> _shopTabs;
    engine::Ref<engine::RectTransform> _pagesRow;
    std::vector<engine::Ref<engine::GameObject>> _pagesScrollBars;
    engine::Ref<engine::GameObject> _rightPageButton;
    engine::Ref<engine::GameObject> _leftPageButton;
    engine::Ref<engine::Image> _rightPageButtonImage;
    engine::Ref<engine::Image> _leftPageButtonImage;
    std::vector<std::string> _pageIcons;
    std::vector<CoinPack*> _coinPacks;
    engine::Ref<PrefabFactory> _coinPacksPrefabFactory;
    std::vector<GemPack*> _gemPacks;
    engine::Ref<PrefabFactory> _gemPacksPrefabFactory;
    std::vector<SpecialPack*> _specialPacksInCoinPage;
    engine::Ref<PrefabFactory> _specialPacksInCoinPagePrefabFactory;
    std::vector<SpecialPack*> _specialPacksInGemPage;
    engine::Ref<PrefabFactory> _specialPacksInGemPagePrefabFactory;
    engine::Ref<engine::GameObject> _videoAdSection;

    // The shop open on that page: its tab lit, the others dimmed, the row at the page.
    void OpenShopWithPage(int index);

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void SetScrollButtons(int index);
    void ScrollToPage(int index);
    void ShowScrollBar(int index);

    int _currentPageIndex = 1;
    double _shopLoadingSince = 0;
};
