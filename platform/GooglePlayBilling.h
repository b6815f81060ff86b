#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A product of the Google Play purchasing service, as the controller lists it.
struct GooglePlayProduct {
    std::string id;
    std::string localizedPriceString;
    std::string receipt;  // empty until bought and while confirmed
};

// What the service calls back (the game's store listener).
class IGooglePlayStoreListener {
public:
    enum class ProcessingResult { Complete, Pending };
    virtual ~IGooglePlayStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(const std::string& reason, const std::optional<std::string>& message) = 0;
    virtual ProcessingResult ProcessPurchase(const GooglePlayProduct& product, bool deferred) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, const std::string& reason) = 0;
};

// The Google Play purchasing service as a local stand-in: services start, purchasing starts
// with a product catalogue, further products are fetched with their local price texts, a
// purchase is paid on the store's card (`StoreCard`) or by script, and stays unconfirmed until
// the game confirms it. Unconfirmed purchases are kept in "googleplay_billing.json" in the data
// directory (written atomically) and delivered again right after the next initialisation.
// Callbacks are queued and delivered by `Pump` on the main thread.
class GooglePlayBilling {
public:
    enum class Outcome { AskPlayer, Succeed, Cancel, Fail, Deferred, NoAnswer };

    static GooglePlayBilling& Instance();

    // The service's operations.
    void InitializeServices(const std::string& environment, std::function<void(std::optional<std::string> error)> done);
    void InitializePurchasing(const std::vector<std::string>& catalogue, IGooglePlayStoreListener* listener);
    bool HasController() const { return _initialized; }
    const GooglePlayProduct* Product(const std::string& id) const;
    std::vector<std::string> ProductIds() const;
    void FetchAdditionalProducts(const std::vector<std::string>& ids, std::function<void()> onSuccess,
                                 std::function<void(const std::string& reason)> onFailure);
    void InitiatePurchase(const std::string& productId);
    void ConfirmPendingPurchase(const std::string& productId);
    // The listener goes away (its object was destroyed): no more callbacks to it.
    void ForgetListener(IGooglePlayStoreListener* listener);

    void Pump();

    // Scripting for tests.
    void ScriptServices(std::optional<std::string> error) { _servicesError = std::move(error); }
    // Empty: purchasing initialises; otherwise it fails with this reason name.
    void ScriptInitialize(std::optional<std::string> failureReason, std::optional<std::string> message = {}) {
        _initFailure = std::move(failureReason);
        _initMessage = std::move(message);
    }
    void ScriptFetch(std::optional<std::string> failureReason) { _fetchScript.push_back(std::move(failureReason)); }
    void ScriptPurchase(Outcome outcome, std::string failureReason = "PaymentDeclined") {
        _purchaseScript.push_back({outcome, std::move(failureReason)});
    }
    void SetDefaultPurchaseOutcome(Outcome outcome) { _defaultPurchase = outcome; }
    // The store's local price of a product (and of its "_real" twin) when it is fetched.
    void SetPrice(const std::string& id, const std::string& priceText) { _prices[id] = priceText; }
    // The player's deferred payments go through (each is delivered again, not deferred).
    void CompleteDeferred();

    struct Unconfirmed {
        std::string productId;
        std::string receipt;
        bool deferred = false;
    };
    std::vector<Unconfirmed> UnconfirmedPurchases();
    const std::vector<std::string>& Calls() const { return _calls; }
    std::string StatePath() const;

    // Back to a new process: the memory state goes, the file stays.
    void ResetSession();

private:
    GooglePlayBilling() = default;
    void Load();
    void Save();
    void Complete(const std::string& productId, bool confirmed, bool deferred);
    void Deliver(const Unconfirmed& purchase);
    GooglePlayProduct& AddProduct(const std::string& id);
    void Post(std::function<void()> event) { _queue.push_back(std::move(event)); }

    std::string _loadedFrom;
    std::vector<Unconfirmed> _unconfirmed;
    std::map<std::string, GooglePlayProduct> _products;
    std::map<std::string, std::string> _prices;
    IGooglePlayStoreListener* _listener = nullptr;
    bool _initialized = false;
    std::optional<std::string> _servicesError;
    std::optional<std::string> _initFailure;
    std::optional<std::string> _initMessage;
    std::deque<std::optional<std::string>> _fetchScript;
    struct Scripted {
        Outcome outcome;
        std::string reason;
    };
    std::deque<Scripted> _purchaseScript;
    Outcome _defaultPurchase = Outcome::AskPlayer;
    std::deque<std::function<void()>> _queue;
    std::vector<std::string> _calls;
    int _nextTransaction = 1;
};

} // namespace platform
