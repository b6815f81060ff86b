/*
 * Connects the game to Google Play purchasing, from service start to the confirmation of a
 * purchase. Awake starts the services and then purchasing, and Update pumps the billing and runs
 * planned product fetches. A completed purchase is answered as pending and given to the HandOver
 * coroutine, which waits for the fetched products and the main menu, has the purchase finalised
 * and confirms it once the saved data is committed. The fetch and start flags are static, so they
 * outlast a single component.
 */
#include "shop/GooglePlayPurchaseManager.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/LogMask.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "shell/DialogPopup.h"
#include "shop/InAppPurchaseManager.h"
#include "shop/ShopManager.h"

using namespace engine;
namespace M = Pelmora::Models;

namespace {
constexpr const char* LoadingSceneName = "Loading";
const engine::StaticReset resetStatics{[] { GooglePlayPurchaseManager::ResetStatics(); }};

platform::GooglePlayBilling& Billing() { return platform::GooglePlayBilling::Instance(); }

// No active scene counts as no match.
bool ActiveSceneIs(const char* name) {
    auto* active = SceneManager::GetActiveScene();
    return active && active->name() == name;
}
} // namespace

// The flags must go back together: a fetched flag left set would let a purchase skip its wait for
// the products, and a started flag left set would keep purchasing from being initialised.
void GooglePlayPurchaseManager::ResetStatics() {
    Instance = nullptr;
    IsInitialized = false;
    IsFetchedProducts = false;
    _isInitializationStarted = false;
    _waitingHandOvers = 0;
}

void GooglePlayPurchaseManager::Awake() {
    // Coming back to the Loading scene creates a second manager, which removes itself and leaves
    // the first one in charge.
    if (Instance && ActiveSceneIs(LoadingSceneName)) {
        _isDuplicate = true;
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
    Ref<GooglePlayPurchaseManager> self(this);
    Billing().InitializeServices(Environment, [self](std::optional<std::string> error) {
        if (error) {
            Log::Error("An error occurred during services initialization: " + *error);
            return;
        }
        // The started flag is static, so a later component does not initialise purchasing again.
        if (!self || _isInitializationStarted) {
            return;
        }
        Billing().InitializePurchasing(self->_catalog, self.get());
        _isInitializationStarted = true;
    });
}

void GooglePlayPurchaseManager::OnDestroy() {
    // A duplicate stopped before it registered with the billing, so it has nothing to undo.
    if (_isDuplicate) {
        return;
    }
    Billing().ForgetListener(this);
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GooglePlayPurchaseManager::Update() {
    Billing().Pump();
    InAppPurchaseManager::Update();
    // A negative time means that no retry is planned. It is cleared before the fetch, so that a
    // failure reported during the call can plan the next retry. Unscaled time keeps the wait
    // independent of the game's time scale.
    if (_nextFetchAt >= 0 && Time::unscaledTime() >= _nextFetchAt) {
        _nextFetchAt = -1;
        FetchGooglePlayProducts(_lastFetchIds);
    }
}

void GooglePlayPurchaseManager::OnInitialized() { IsInitialized = true; }

void GooglePlayPurchaseManager::OnInitializeFailed(const std::string& reason, const std::optional<std::string>& message) {
    if (message) {
        Log::Info("Purchasing failed to initialize. Reason: " + reason + ", Message: " + *message);
    } else {
        Log::Info("Purchasing failed to initialize. Reason: " + reason);
    }
}

// Asks for two products per id: "a" becomes "a" and "a_real".
void GooglePlayPurchaseManager::FetchGooglePlayProducts(const std::vector<std::string>& googlePlayProducts) {
    std::vector<std::string> ids;
    for (const auto& id : googlePlayProducts) {
        ids.push_back(id);
        ids.push_back(id + "_real");
    }
    // Kept without the suffix, because a retry passes this list through here again and would
    // otherwise add "_real" twice. On a retry the argument is this same vector, and assigning it
    // to itself changes nothing.
    _lastFetchIds = googlePlayProducts;
    Ref<GooglePlayPurchaseManager> self(this);
    Billing().FetchAdditionalProducts(
        ids,
        [self] {
            // Static, so waiting purchases go on even if the component that asked is gone.
            IsFetchedProducts = true;
            Log::Info("Fetched successfully!");
            for (const auto& id : Billing().ProductIds()) {
                Log::Info(id);
            }
            if (self) self->_fetchFailures = 0;
        },
        [self](const std::string& reason) {
            Log::Info("Fetching failed for the specified reason: " + reason);
            if (!self) return;
            // Purchases wait for the products: try again, less and less often.
            int step = std::min(self->_fetchFailures, static_cast<int>(std::size(FetchRetrySeconds)) - 1);
            // The waits for failures in a row are 5, 15, 60 and then 60 seconds again, since the
            // step stops at the last index, 2. A success sets the count back to 0.
            self->_nextFetchAt = Time::unscaledTime() + FetchRetrySeconds[step];
            ++self->_fetchFailures;
        });
}

// Gives none for an empty id, before the controller exists and for an id the billing does not
// know; only the first two are logged.
std::optional<GooglePlayPurchaseManager::Product> GooglePlayPurchaseManager::GetProduct(const std::string& productID) {
    if (!Billing().HasController() || productID.empty()) {
        Log::Info("Unknown product: " + productID);
        return std::nullopt;
    }
    const auto* product = Billing().Product(productID);
    if (!product) {
        return std::nullopt;
    }
    return Product{product->localizedPriceString};
}

void GooglePlayPurchaseManager::InitiatePurchase(const std::string& productID) {
    if (!Billing().HasController()) {
        Log::Error("Purchase failed because Purchasing was not initialized correctly");
        // Not left behind the overlay: the player is told.
        InAppPurchaseManager::ShowPurchaseFailedMessage(M::PurchaseMethod::GooglePlayIAP);
        return;
    }
    Billing().InitiatePurchase(productID);
}

void GooglePlayPurchaseManager::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
    Log::Error("Purchase Failed for product: " + productId + " for Reason: " + reason);
    // Without a dialog in the scene the failure is only logged.
    if (DialogPopup::Instance) {
        DialogPopup::Instance->ShowMessageWithBackButton(DialogPopupIcon::ZividuVidod, nullptr, TitleKey,
                                                         InAppPurchaseManager::ErrorDescriptionKey, {});
    }
}

platform::IGooglePlayStoreListener::ProcessingResult GooglePlayPurchaseManager::ProcessPurchase(
    const platform::GooglePlayProduct& product, bool deferred) {
    // The hand-over can wait for many frames, so the billing gets its answer now and the
    // confirmation follows separately.
    StartCoroutine(HandOver(product, deferred));
    return ProcessingResult::Pending;
}

// The product is taken by value because the coroutine runs on after the caller's reference has
// ended.
Routine GooglePlayPurchaseManager::HandOver(platform::GooglePlayProduct product, bool deferred) {
    // Counts purchases still in the two waits below; IsWaitingForProducts reads it.
    ++_waitingHandOvers;
    // The products come with the first main-menu answer; a purchase waiting for them asks
    // for them whatever the country.
    if (!IsFetchedProducts && ShopManager::ShopBundles && _nextFetchAt < 0) {
        // Reached only when no retry is planned, since a planned one will fetch the products
        // anyway.
        std::vector<std::string> ids;
        for (const auto& entry : *ShopManager::ShopBundles) {
            if (entry.ShopBundle && entry.ShopBundle->SKU) {
                std::string id = *entry.ShopBundle->SKU;
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values other than EOF.
                for (auto& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                ids.push_back(id);
            }
        }
        FetchGooglePlayProducts(ids);
    }
    co_await WaitUntil{[] { return IsFetchedProducts; }};
    // The menu comes second, so the finalisation or the dialog starts there even if the products
    // arrived during a level.
    co_await WaitUntil{[] { return ActiveSceneIs(MainMenuSceneName); }};
    --_waitingHandOvers;
    // A deferred purchase ends with a message: it is neither finalised nor confirmed here.
    if (deferred) {
        if (DialogPopup::Instance) {
            DialogPopup::Instance->ShowMessageWithBackButton(DialogPopupIcon::ZividuVidod, nullptr, TitleKey,
                                                             DeferredDescriptionKey, {});
        }
        co_return;
    }
    const std::string id = product.id;
    InAppPurchaseManager::FinalizePurchase(
        M::PurchaseMethod::GooglePlayIAP, id, product.receipt,
        [id] {
            // Confirming waits until the saved data is committed; a stop in between would
            // otherwise leave a confirmed purchase whose grant was lost.
            PlayerPrefs::WhenCommitted([id] { Billing().ConfirmPendingPurchase(id); });
        },
        nullptr, false);
}

void GooglePlayPurchaseManager::ConfirmPendingPurchase(const std::string& productID) {
    Billing().ConfirmPendingPurchase(productID);
}
