#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Signal.h"

namespace platform {

// One purchase as the Iranian stores' billing reports it.
struct IabPurchase {
    std::string productId;
    std::string purchaseToken;
    std::string orderId;
    // The record for a log line: the token shows masked.
    std::string ToString() const;
};

struct IabSkuInfo {
    std::string productId;
    std::string price;
    std::string ToString() const;
};

// The in-app billing of Cafe Bazaar and of Myket (one shape, one object per store), as a
// local stand-in that behaves like the store: it starts with the store's public key, answers
// inventory queries with the purchases paid and not consumed, sells one product at a time
// (refusing one that is still owned), and consumes by product id. What is owned is kept in
// the store's own file in the data directory, written atomically, so a purchase survives a
// restart and is delivered again by the next inventory query.
//
// Answers arrive as the plugin's events, queued and delivered by `Pump` on the main thread
// (the listener pumps once per frame). A purchase asks the player on the store's card
// (`StoreCard`) unless tests scripted its outcome.
class IabBilling {
public:
    enum class Outcome {
        AskPlayer,  // the store's card: confirm or cancel
        Succeed,
        Cancel,     // purchaseFailedEvent("user cancelled")
        Fail,       // purchaseFailedEvent(an error)
        Throw,      // the purchase call throws
        NoAnswer,   // no event ever
    };

    struct Events {
        engine::Signal<> billingSupportedEvent;
        engine::Signal<const std::string&> billingNotSupportedEvent;
        engine::Signal<const std::vector<IabPurchase>&, const std::vector<IabSkuInfo>&> queryInventorySucceededEvent;
        engine::Signal<const std::string&> queryInventoryFailedEvent;
        engine::Signal<const std::vector<IabSkuInfo>&> querySkuDetailsSucceededEvent;
        engine::Signal<const std::string&> querySkuDetailsFailedEvent;
        engine::Signal<const std::vector<IabPurchase>&> queryPurchasesSucceededEvent;
        engine::Signal<const std::string&> queryPurchasesFailedEvent;
        engine::Signal<const IabPurchase&> purchaseSucceededEvent;
        engine::Signal<const std::string&> purchaseFailedEvent;
        engine::Signal<const IabPurchase&> consumePurchaseSucceededEvent;
        engine::Signal<const std::string&> consumePurchaseFailedEvent;
    };

    static IabBilling& CafeBazaar();
    static IabBilling& Myket();

    Events events;

    // The plugin's operations.
    void Init(const std::string& publicKey);
    void QueryInventory(const std::vector<std::string>& skus);
    void QuerySkuDetails(const std::vector<std::string>& skus);
    void QueryPurchases();
    void PurchaseProduct(const std::string& sku);  // may throw std::runtime_error
    void ConsumeProduct(const std::string& sku);

    // Delivers the queued events, oldest first.
    void Pump();

    // Scripting for tests: each purchase (consume, inventory query) takes the next scripted
    // answer, or the default when none is left.
    void ScriptPurchase(Outcome outcome) { _purchaseScript.push_back(outcome); }
    void SetDefaultPurchaseOutcome(Outcome outcome) { _defaultPurchase = outcome; }
    void ScriptConsume(bool succeeds) { _consumeScript.push_back(succeeds); }
    void ScriptInventory(bool succeeds) { _inventoryScript.push_back(succeeds); }
    void SetBillingSupported(bool supported) { _billingSupported = supported; }
    // A purchase paid on another device of the player (owned, not yet consumed).
    void AddOwnedPurchase(const std::string& sku);

    // What the store holds and what it was asked.
    std::vector<IabPurchase> Owned();
    const std::vector<std::string>& Calls() const { return _calls; }
    size_t PendingEvents() const { return _queue.size(); }
    std::string StatePath() const;
    const std::string& StoreName() const { return _storeName; }

    // Back to a new process: the memory state goes, the file stays.
    void ResetSession();

private:
    IabBilling(std::string storeName, std::string displayName, std::string fileName);
    void Load();
    void Save();
    IabPurchase NewPurchase(const std::string& sku);
    void Complete(const std::string& sku, bool confirmed);
    void Post(std::function<void()> event) { _queue.push_back(std::move(event)); }

    std::string _storeName;
    std::string _displayName;
    std::string _fileName;
    std::string _loadedFrom;
    std::vector<IabPurchase> _owned;
    int _nextOrder = 1;
    std::deque<std::function<void()>> _queue;
    std::deque<Outcome> _purchaseScript;
    std::deque<bool> _consumeScript;
    std::deque<bool> _inventoryScript;
    Outcome _defaultPurchase = Outcome::AskPlayer;
    bool _billingSupported = true;
    bool _started = false;
    std::vector<std::string> _calls;
};

} // namespace platform
