/*
 * Answers billing calls for two stores from memory, with a JSON file per store behind it. An
 * operation records its call, settles the outcome from the scripts and the owned list, and queues
 * its answer as a closure; listeners hear of it when Pump runs the queue. Load must run before
 * anything reads or changes the owned list, and each change is saved before its event is queued.
 * Until Init has run, a purchase throws and an inventory query fails.
 */
#include "platform/IabBilling.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/LogMask.h"
#include "engine/Runtime.h"
#include "platform/StateFile.h"
#include "platform/StoreCard.h"

namespace platform {
namespace {
constexpr const char* CancelledError = "user cancelled";
constexpr const char* FailedError = "the payment was declined";
constexpr const char* OwnedError = "item already owned";
constexpr const char* NotOwnedError = "item not owned";
constexpr const char* ThrownError = "the billing service is not connected";
constexpr const char* NotStartedError = "billing was not started";

std::string RandomToken() {
    static std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string token;
    for (int i = 0; i < 32; ++i) {
        token.push_back("0123456789abcdef"[digit(device)]);
    }
    return token;
}

// The comma goes in front of an item once there is text before it, so "a" and "b" give "a,b".
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        out += (out.empty() ? "" : ",") + item;
    }
    return out;
}

const engine::StaticReset resetStatics{[] {
    IabBilling::CafeBazaar().ResetSession();
    IabBilling::Myket().ResetSession();
}};
} // namespace

std::string IabPurchase::ToString() const {
    return "{productId: " + productId + ", orderId: " + orderId + ", purchaseToken: " + engine::LogMask(purchaseToken) +
           "}";
}

std::string IabSkuInfo::ToString() const { return "{productId: " + productId + ", price: " + price + "}"; }

IabBilling& IabBilling::CafeBazaar() {
    static IabBilling billing("CafeBazaar", "Cafe Bazaar", "cafebazaar_billing.json");
    return billing;
}

IabBilling& IabBilling::Myket() {
    static IabBilling billing("Myket", "Myket", "myket_billing.json");
    return billing;
}

IabBilling::IabBilling(std::string storeName, std::string displayName, std::string fileName)
    : _storeName(std::move(storeName)), _displayName(std::move(displayName)), _fileName(std::move(fileName)) {}

std::string IabBilling::StatePath() const { return StateFile::InDataDirectory(_fileName); }

// Reads the file once per path: _loadedFrom remembers which one, and from then on memory is the
// truth until ResetSession clears it or the data directory changes.
void IabBilling::Load() {
    const std::string path = StatePath();
    if (_loadedFrom == path) {
        return;
    }
    // Set before reading, so a missing or unreadable file also counts as loaded and is not tried
    // again by the next call.
    _loadedFrom = path;
    _owned.clear();
    _nextOrder = 1;
    auto text = StateFile::Read(path);
    if (!text) {
        return;
    }
    try {
        auto json = nlohmann::json::parse(*text);
        for (const auto& p : json.at("owned")) {
            _owned.push_back({p.at("productId").get<std::string>(), p.at("purchaseToken").get<std::string>(),
                              p.at("orderId").get<std::string>()});
        }
        // Assigned last: if an entry above lacks a field, at() throws, the number stays 1 and the
        // handler drops the entries already taken, so no half-read list survives.
        _nextOrder = json.value("nextOrder", 1);
    } catch (const std::exception& e) {
        engine::Log::Error(_displayName + " billing: unreadable state file, starting empty: " + e.what());
        _owned.clear();
    }
}

// Replaces the whole file with what memory holds, so Load must have run first or the stored
// purchases would be lost.
void IabBilling::Save() {
    nlohmann::json owned = nlohmann::json::array();
    for (const auto& p : _owned) {
        owned.push_back({{"productId", p.productId}, {"purchaseToken", p.purchaseToken}, {"orderId", p.orderId}});
    }
    StateFile::Write(StatePath(), nlohmann::json{{"owned", owned}, {"nextOrder", _nextOrder}}.dump());
}

std::vector<IabPurchase> IabBilling::Owned() {
    Load();
    return _owned;
}

// The counter goes up before Save, so the file holds the next free number: with _nextOrder at 3,
// Myket hands out "Myket.3" and stores 4.
IabPurchase IabBilling::NewPurchase(const std::string& sku) {
    IabPurchase purchase{sku, RandomToken(), _storeName + "." + std::to_string(_nextOrder++)};
    _owned.push_back(purchase);
    Save();
    return purchase;
}

void IabBilling::AddOwnedPurchase(const std::string& sku) {
    Load();
    NewPurchase(sku);
}

void IabBilling::Init(const std::string& publicKey) {
    Load();
    // Records the key's length, not the key: a five-character key gives "init:5".
    _calls.push_back("init:" + std::to_string(publicKey.size()));
    _started = true;
    if (_billingSupported) {
        Post([this] { events.billingSupportedEvent.Raise(); });
    } else {
        Post([this] { events.billingNotSupportedEvent.Raise("billing is not supported on this device"); });
    }
}

void IabBilling::QueryInventory(const std::vector<std::string>& skus) {
    Load();
    _calls.push_back("queryInventory:" + Join(skus));
    // A scripted answer is used up even when billing was not started.
    bool ok = _inventoryScript.empty() ? true : _inventoryScript.front();
    if (!_inventoryScript.empty()) {
        _inventoryScript.pop_front();
    }
    if (!ok || !_started) {
        std::string error = _started ? "the inventory could not be read" : NotStartedError;
        Post([this, error] { events.queryInventoryFailedEvent.Raise(error); });
        return;
    }
    // Reports just the owned products that were asked about, while each asked sku gets a details
    // entry with an empty price, owned or not.
    std::vector<IabPurchase> purchases;
    for (const auto& p : _owned) {
        if (std::find(skus.begin(), skus.end(), p.productId) != skus.end()) {
            purchases.push_back(p);
        }
    }
    std::vector<IabSkuInfo> details;
    for (const auto& sku : skus) {
        details.push_back({sku, ""});
    }
    // Captured by value, so listeners get the state at the time of the query even if a consume
    // changes _owned before the pump.
    Post([this, purchases, details] { events.queryInventorySucceededEvent.Raise(purchases, details); });
}

void IabBilling::QuerySkuDetails(const std::vector<std::string>& skus) {
    _calls.push_back("querySkuDetails:" + Join(skus));
    std::vector<IabSkuInfo> details;
    for (const auto& sku : skus) {
        details.push_back({sku, ""});
    }
    Post([this, details] { events.querySkuDetailsSucceededEvent.Raise(details); });
}

void IabBilling::QueryPurchases() {
    Load();
    _calls.push_back("queryPurchases");
    Post([this, purchases = _owned] { events.queryPurchasesSucceededEvent.Raise(purchases); });
}

// The order of the checks matters: the script entry is taken, Throw or a missing Init throws, an
// owned product is refused, and only then does the outcome apply. A scripted Succeed for a product
// still owned is therefore used up and answered with "item already owned".
void IabBilling::PurchaseProduct(const std::string& sku) {
    Load();
    _calls.push_back("purchase:" + sku);
    Outcome outcome = _defaultPurchase;
    if (!_purchaseScript.empty()) {
        outcome = _purchaseScript.front();
        _purchaseScript.pop_front();
    }
    if (outcome == Outcome::Throw || !_started) {
        throw std::runtime_error(_started ? ThrownError : NotStartedError);
    }
    bool owned = std::any_of(_owned.begin(), _owned.end(), [&](const IabPurchase& p) { return p.productId == sku; });
    if (owned) {
        Post([this] { events.purchaseFailedEvent.Raise(OwnedError); });
        return;
    }
    switch (outcome) {
    case Outcome::AskPlayer:
        StoreCard::Open({_displayName, sku, ""}, [this, sku](bool confirmed) { Complete(sku, confirmed); });
        break;
    case Outcome::Succeed: Complete(sku, true); break;
    case Outcome::Cancel: Complete(sku, false); break;
    case Outcome::Fail: Post([this] { events.purchaseFailedEvent.Raise(FailedError); }); break;
    // NoAnswer queues nothing. Throw has already left the method above and is listed to cover the
    // enumerators.
    case Outcome::NoAnswer:
    case Outcome::Throw: break;
    }
}

// Can run long after PurchaseProduct, from the card's callback. A ResetSession in between empties
// the memory, so the list is loaded again here; otherwise the save would leave a file with this
// purchase alone.
void IabBilling::Complete(const std::string& sku, bool confirmed) {
    if (!confirmed) {
        Post([this] { events.purchaseFailedEvent.Raise(CancelledError); });
        return;
    }
    // Paid: the purchase is owned (and on disk) before the game hears of it.
    Load();
    IabPurchase purchase = NewPurchase(sku);
    Post([this, purchase] { events.purchaseSucceededEvent.Raise(purchase); });
}

void IabBilling::ConsumeProduct(const std::string& sku) {
    Load();
    _calls.push_back("consume:" + sku);
    bool ok = _consumeScript.empty() ? true : _consumeScript.front();
    if (!_consumeScript.empty()) {
        _consumeScript.pop_front();
    }
    // Finds the first match only. AddOwnedPurchase can add a product twice, and one consume then
    // leaves the other owned.
    auto at = std::find_if(_owned.begin(), _owned.end(), [&](const IabPurchase& p) { return p.productId == sku; });
    if (at == _owned.end() || !ok) {
        std::string error = at == _owned.end() ? NotOwnedError : "the purchase could not be consumed";
        Post([this, error] { events.consumePurchaseFailedEvent.Raise(error); });
        return;
    }
    // Copied first, because the erase invalidates the iterator and the event still needs the
    // record.
    IabPurchase purchase = *at;
    _owned.erase(at);
    Save();
    Post([this, purchase] { events.consumePurchaseSucceededEvent.Raise(purchase); });
}

void IabBilling::Pump() {
    // Events posted while delivering wait for the next pump, as messages to a scene do.
    auto batch = std::move(_queue);
    // A moved-from deque has unspecified content, so it is cleared before the events can post new
    // ones.
    _queue.clear();
    for (auto& event : batch) {
        event();
    }
}

// _nextOrder is not reset here, since an empty _loadedFrom makes the next Load set it. Listeners
// on events stay attached.
void IabBilling::ResetSession() {
    _loadedFrom.clear();
    _owned.clear();
    _queue.clear();
    _purchaseScript.clear();
    _consumeScript.clear();
    _inventoryScript.clear();
    _defaultPurchase = Outcome::AskPlayer;
    _billingSupported = true;
    _started = false;
    _calls.clear();
}

} // namespace platform
