/*
 * Handles purchases for the Iranian app stores, CafeBazaar and Myket, with one subclass for each.
 * Only the listener whose market matches the running game starts the billing, connects to its
 * events and pumps them. Once the shop bundles are known it queries the store's inventory, and
 * both purchases found there and new ones go to the server finalisation. A purchase is consumed
 * only after the saved data is committed, so one that was not settled can be found again at a
 * later start.
 */
#include "shop/IabEventListener.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "shell/LoadingSceneManager.h"
#include "shop/InAppPurchaseManager.h"
#include "shop/ShopManager.h"

using namespace engine;
namespace M = Pelmora::Models;

// The market decides whether this listener is active at all; the method is what it passes on to
// the finalisation and the failure message.
IabEventListener::IabEventListener(M::Market market, M::PurchaseMethod method) : _market(market), _method(method) {}

CafeBazaarEventListener::CafeBazaarEventListener() : IabEventListener(M::Market::CafeBazaar, M::PurchaseMethod::BazaarIAB) {}

MyketEventListener::MyketEventListener() : IabEventListener(M::Market::Myket, M::PurchaseMethod::MyketIAB) {}

// The methods that reach the billing on their own check this first, so a listener for the other
// store stays idle.
bool IabEventListener::IsMyStore() const { return LoadingSceneManager::Market == _market; }

void IabEventListener::Awake() {
    if (IsMyStore()) {
        Billing().Init(_key);
    }
}

void IabEventListener::OnEnable() {
    // An idle listener connects nothing, so its OnDisable finds the lists empty.
    if (!IsMyStore()) {
        return;
    }
    auto& e = Billing().events;
    // The lambdas capture this listener, so the connections are kept for OnDisable to end. They
    // are grouped by what the event carries: nothing, an error text, a purchase, or one of the
    // query results.
    _connections0.push_back(e.billingSupportedEvent.Connect(0, [this] { billingSupportedEvent(); }));
    _errorConnections.push_back(e.billingNotSupportedEvent.Connect(0, [this](const std::string& s) { billingNotSupportedEvent(s); }));
    _inventoryConnection = e.queryInventorySucceededEvent.Connect(
        0, [this](const auto& purchases, const auto& skus) { queryInventorySucceededEvent(purchases, skus); });
    _errorConnections.push_back(e.queryInventoryFailedEvent.Connect(0, [this](const std::string& s) { queryInventoryFailedEvent(s); }));
    _skuDetailsConnection = e.querySkuDetailsSucceededEvent.Connect(0, [this](const auto& skus) { querySkuDetailsSucceededEvent(skus); });
    _errorConnections.push_back(e.querySkuDetailsFailedEvent.Connect(0, [this](const std::string& s) { querySkuDetailsFailedEvent(s); }));
    _purchasesConnection = e.queryPurchasesSucceededEvent.Connect(0, [this](const auto& p) { queryPurchasesSucceededEvent(p); });
    _errorConnections.push_back(e.queryPurchasesFailedEvent.Connect(0, [this](const std::string& s) { queryPurchasesFailedEvent(s); }));
    _purchaseConnections.push_back(e.purchaseSucceededEvent.Connect(0, [this](const auto& p) { purchaseSucceededEvent(p); }));
    _errorConnections.push_back(e.purchaseFailedEvent.Connect(0, [this](const std::string& s) { purchaseFailedEvent(s); }));
    _purchaseConnections.push_back(e.consumePurchaseSucceededEvent.Connect(0, [this](const auto& p) { consumePurchaseSucceededEvent(p); }));
    _errorConnections.push_back(e.consumePurchaseFailedEvent.Connect(0, [this](const std::string& s) { consumePurchaseFailedEvent(s); }));
}

// Lets go of everything OnEnable connected. A connection left behind would call a disabled
// listener, and after the next enable its handler would run twice for one event.
void IabEventListener::OnDisable() {
    _connections0.clear();
    _errorConnections.clear();
    _inventoryConnection.Disconnect();
    _skuDetailsConnection.Disconnect();
    _purchasesConnection.Disconnect();
    _purchaseConnections.clear();
}

// Asks for the inventory once per listener, which is how purchases left from an earlier run are
// found.
void IabEventListener::Start() {
    if (IsMyStore()) {
        StartCoroutine(QueryInventoryRoutine());
    }
}

void IabEventListener::Update() {
    // The plugin's events arrive here, on the main thread, once per frame.
    if (IsMyStore()) {
        Billing().Pump();
    }
}

// The query needs the bundles' SKUs, so it waits for the server's bundles; until they arrive
// nothing is asked.
Routine IabEventListener::QueryInventoryRoutine() {
    co_await WaitUntil{[] { return ShopManager::ShopBundles.has_value(); }};
    std::vector<std::string> skus;
    // Entries without a bundle are left out, as they have no SKU to ask for.
    for (const auto& entry : *ShopManager::ShopBundles) {
        if (entry.ShopBundle) {
            skus.push_back(entry.ShopBundle->SKU.value_or(""));
        }
    }
    Billing().QueryInventory(skus);
}

namespace {
// The store hears of it only once the grant is on disk. The billing outlives the listener,
// so an answer that comes after the menu is gone still consumes.
void Consume(platform::IabBilling* billing, const std::string& sku) {
    PlayerPrefs::WhenCommitted([billing, sku] { billing->ConsumeProduct(sku); });
}
} // namespace

void IabEventListener::billingSupportedEvent() { Log::Info("billingSupportedEvent"); }

void IabEventListener::billingNotSupportedEvent(const std::string& error) { Log::Info("billingNotSupportedEvent: " + error); }

void IabEventListener::queryInventorySucceededEvent(const std::vector<platform::IabPurchase>& purchases,
                                                    const std::vector<platform::IabSkuInfo>& skus) {
    Log::Info("queryInventorySucceededEvent. total purchases: " + std::to_string(purchases.size()) +
              ", total skus: " + std::to_string(skus.size()));
    platform::IabBilling* billing = &Billing();
    // What is listed here was bought but not yet consumed, for example because the game stopped
    // before the server answered. Each purchase is finalised on its own, so an error with one does
    // not hold back the others.
    for (const auto& purchase : purchases) {
        const std::string sku = purchase.productId;
        // Holds the billing pointer and a copy of the SKU, because the purchase reference ends
        // with this event and the answer comes later.
        auto consume = [billing, sku] { Consume(billing, sku); };
        // A server error says nothing of the purchase: it stays with the store for the next
        // start. Only a purchase the server calls invalid is consumed unconfirmed.
        auto onError = [billing, sku](InAppPurchaseManager::Result result) {
            if (result == InAppPurchaseManager::Result::InvalidPurchase) Consume(billing, sku);
        };
        InAppPurchaseManager::FinalizePurchase(_method, sku, purchase.purchaseToken, consume, onError, true);
    }
}

// Not asked again here, so open purchases wait for the next listener to start.
void IabEventListener::queryInventoryFailedEvent(const std::string& error) { Log::Info("queryInventoryFailedEvent: " + error); }

// Only logged; the shop's prices and bundles are not changed by it.
void IabEventListener::querySkuDetailsSucceededEvent(const std::vector<platform::IabSkuInfo>& skus) {
    Log::Info("querySkuDetailsSucceededEvent. total skus: " + std::to_string(skus.size()));
    for (const auto& sku : skus) {
        Log::Info(sku.ToString());
    }
}

void IabEventListener::querySkuDetailsFailedEvent(const std::string& error) { Log::Info("querySkuDetailsFailedEvent: " + error); }

// Only logged. Finalising is done from the inventory answer, so a purchase is not sent a second
// time from here.
void IabEventListener::queryPurchasesSucceededEvent(const std::vector<platform::IabPurchase>& purchases) {
    Log::Info("queryPurchasesSucceededEvent. total purchases: " + std::to_string(purchases.size()));
    for (const auto& purchase : purchases) {
        Log::Info(purchase.ToString());
    }
}

void IabEventListener::queryPurchasesFailedEvent(const std::string& error) { Log::Info("queryPurchasesFailedEvent: " + error); }

// A new purchase takes the same way as one from the inventory, but without an error handler. If
// the finalisation fails, nothing here consumes it, and it stays with the store for the inventory
// query of a later start.
void IabEventListener::purchaseSucceededEvent(const platform::IabPurchase& purchase) {
    Log::Info("purchaseSucceededEvent: " + purchase.ToString());
    platform::IabBilling* billing = &Billing();
    const std::string sku = purchase.productId;
    InAppPurchaseManager::FinalizePurchase(
        _method, sku, purchase.purchaseToken, [billing, sku] { Consume(billing, sku); }, nullptr, false);
}

// Nothing was bought, so there is nothing to finalise or consume; the player only gets the message
// for this store.
void IabEventListener::purchaseFailedEvent(const std::string& error) {
    Log::Info("purchaseFailedEvent: " + error);
    InAppPurchaseManager::ShowPurchaseFailedMessage(_method);
}

// Nothing is left to do, because the grant was committed before the consume was asked for.
void IabEventListener::consumePurchaseSucceededEvent(const platform::IabPurchase& purchase) {
    Log::Info("consumePurchaseSucceededEvent: " + purchase.ToString());
}

void IabEventListener::consumePurchaseFailedEvent(const std::string& error) {
    // The pack was granted and that grant is on record: the next start consumes the purchase
    // without granting it again, so the player is not told of a failure.
    Log::Info("consumePurchaseFailedEvent: " + error);
}
