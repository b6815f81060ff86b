#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/GooglePlayBilling.h"

// The game's listener of the Google Play purchasing service. It starts the service with the
// packaged product catalogue, adds the products of the server's bundles (for their local
// prices), starts purchases, hands every completed purchase to the server finalisation once
// the products are known and the menu is shown, and confirms it to the store after the
// server's `OK`. It survives scene changes.
class GooglePlayPurchaseManager : public engine::Component, private platform::IGooglePlayStoreListener {
public:
    struct Product {
        std::string localizedPriceString;
    };
    static constexpr const char* TitleKey = "dialog_popup_purchase_GooglePlayIAP_title";
    static constexpr const char* DeferredDescriptionKey = "dialog_popup_deferred_purchase_description";
    static constexpr const char* MainMenuSceneName = "MainMenu";
    static constexpr const char* Environment = "production";
    // The waits before fetching again after a failed fetch.
    static constexpr float FetchRetrySeconds[] = {5, 15, 60};

    static inline GooglePlayPurchaseManager* Instance = nullptr;
    static inline bool IsInitialized = false;
    static inline bool IsFetchedProducts = false;

    // A completed purchase waits for the products to be fetched.
    static bool IsWaitingForProducts() { return _waitingHandOvers > 0 && !IsFetchedProducts; }

    void FetchGooglePlayProducts(const std::vector<std::string>& googlePlayProducts);
    // The store's product (its local price text), or none.
    static std::optional<Product> GetProduct(const std::string& productID);
    void InitiatePurchase(const std::string& productID);
    void ConfirmPendingPurchase(const std::string& productID);

    static void ResetStatics();

    // The packaged default catalogue (set by the scene builder).
    std::vector<std::string> _catalog;

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    engine::Routine HandOver(platform::GooglePlayProduct product, bool deferred);

    void OnInitialized() override;
    void OnInitializeFailed(const std::string& reason, const std::optional<std::string>& message) override;
    ProcessingResult ProcessPurchase(const platform::GooglePlayProduct& product, bool deferred) override;
    void OnPurchaseFailed(const std::string& productId, const std::string& reason) override;

    static inline bool _isInitializationStarted = false;
    static inline int _waitingHandOvers = 0;
    bool _isDuplicate = false;
    std::vector<std::string> _lastFetchIds;
    int _fetchFailures = 0;
    double _nextFetchAt = -1;
};
