/*
 * Simulates Google Play purchases with scripted or player-chosen outcomes and keeps paid but
 * unconfirmed purchases in a state file. Answers to the listener are posted as events, and Pump
 * runs the queued ones. A successful purchase is saved, then delivered, and stays in the list
 * until it is confirmed; if the game stops before that, it is delivered again after the next
 * InitializePurchasing. Deferred purchases wait for CompleteDeferred before they can be confirmed.
 */
#include "platform/GooglePlayBilling.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/StateFile.h"
#include "platform/StoreCard.h"

namespace platform {
namespace {
constexpr const char* FileName = "googleplay_billing.json";
constexpr const char* CancelledReason = "UserCancelled";
constexpr const char* UnavailableReason = "ProductUnavailable";

std::string RandomHex(int n) {
    static std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string out;
    for (int i = 0; i < n; ++i) {
        out.push_back("0123456789abcdef"[digit(device)]);
    }
    return out;
}

const engine::StaticReset resetStatics{[] { GooglePlayBilling::Instance().ResetSession(); }};
} // namespace

GooglePlayBilling& GooglePlayBilling::Instance() {
    static GooglePlayBilling billing;
    return billing;
}

std::string GooglePlayBilling::StatePath() const { return StateFile::InDataDirectory(FileName); }

void GooglePlayBilling::Load() {
    const std::string path = StatePath();
    // The state belongs to one path. It is read again when the data directory changes or
    // ResetSession has cleared the remembered path; otherwise the list in memory is the current
    // one.
    if (_loadedFrom == path) {
        return;
    }
    _loadedFrom = path;
    _unconfirmed.clear();
    auto text = StateFile::Read(path);
    if (!text) {
        return;
    }
    try {
        auto json = nlohmann::json::parse(*text);
        for (const auto& p : json.at("unconfirmed")) {
            _unconfirmed.push_back({p.at("productId").get<std::string>(), p.at("receipt").get<std::string>(),
                                    p.value("deferred", false)});
        }
        // A file without this number starts counting at 1.
        _nextTransaction = json.value("nextTransaction", 1);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Google Play billing: unreadable state file, starting empty: ") + e.what());
        // Drops the entries read before the error, so a broken file gives an empty list and not a
        // partial one.
        _unconfirmed.clear();
    }
}

void GooglePlayBilling::Save() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : _unconfirmed) {
        list.push_back({{"productId", p.productId}, {"receipt", p.receipt}, {"deferred", p.deferred}});
    }
    StateFile::Write(StatePath(), nlohmann::json{{"unconfirmed", list}, {"nextTransaction", _nextTransaction}}.dump());
}

std::vector<GooglePlayBilling::Unconfirmed> GooglePlayBilling::UnconfirmedPurchases() {
    Load();
    return _unconfirmed;
}

void GooglePlayBilling::InitializeServices(const std::string& environment,
                                           std::function<void(std::optional<std::string> error)> done) {
    _calls.push_back("services:" + environment);
    // The error is taken now, so a change to the script before the event runs does not affect this
    // answer. The event calls done without a check, so it must hold a function.
    auto error = _servicesError;
    Post([done = std::move(done), error] { done(error); });
}

GooglePlayProduct& GooglePlayBilling::AddProduct(const std::string& id) {
    // Creates the product on first use and otherwise returns the existing one, whose receipt is
    // kept. A price set for the id overwrites the product's price each time.
    auto& product = _products[id];
    product.id = id;
    if (auto price = _prices.find(id); price != _prices.end()) {
        product.localizedPriceString = price->second;
    }
    return product;
}

void GooglePlayBilling::InitializePurchasing(const std::vector<std::string>& catalogue,
                                             IGooglePlayStoreListener* listener) {
    Load();
    _calls.push_back("initialize");
    _listener = listener;
    if (_initFailure) {
        auto reason = *_initFailure;
        auto message = _initMessage;
        Post([this, reason, message] {
            // The listener is read when the event runs, not when it is posted, because
            // ForgetListener may have cleared it in the meantime.
            if (_listener) _listener->OnInitializeFailed(reason, message);
        });
        return;
    }
    for (const auto& id : catalogue) {
        AddProduct(id);
    }
    Post([this] {
        _initialized = true;
        if (_listener) _listener->OnInitialized();
        // What an earlier run left unconfirmed comes again, right after the start.
        for (const auto& purchase : _unconfirmed) {
            // A deferred purchase is not paid for yet, so it is held back here; CompleteDeferred
            // delivers it.
            if (!purchase.deferred) {
                Deliver(purchase);
            }
        }
    });
}

const GooglePlayProduct* GooglePlayBilling::Product(const std::string& id) const {
    auto at = _products.find(id);
    return at == _products.end() ? nullptr : &at->second;
}

std::vector<std::string> GooglePlayBilling::ProductIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, product] : _products) {
        ids.push_back(id);
    }
    return ids;
}

void GooglePlayBilling::FetchAdditionalProducts(const std::vector<std::string>& ids, std::function<void()> onSuccess,
                                                std::function<void(const std::string& reason)> onFailure) {
    std::string joined;
    for (const auto& id : ids) {
        joined += (joined.empty() ? "" : ",") + id;
    }
    _calls.push_back("fetch:" + joined);
    std::optional<std::string> failure;
    if (!_fetchScript.empty()) {
        // Each fetch uses up one entry of the script, and an entry without a reason means success.
        // With an empty script the fetch succeeds.
        failure = _fetchScript.front();
        _fetchScript.pop_front();
    }
    Post([this, ids, failure, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
        if (failure) {
            if (onFailure) onFailure(*failure);
            return;
        }
        for (const auto& id : ids) {
            AddProduct(id);
        }
        if (onSuccess) onSuccess();
    });
}

void GooglePlayBilling::InitiatePurchase(const std::string& productId) {
    Load();
    _calls.push_back("purchase:" + productId);
    Scripted next{_defaultPurchase, "PaymentDeclined"};
    // The scripted outcome is taken before the checks below, so a purchase they turn away uses up
    // an entry as well.
    if (!_purchaseScript.empty()) {
        next = _purchaseScript.front();
        _purchaseScript.pop_front();
    }
    // Before initialisation has finished the listener gets no answer at all, not even a failure.
    if (!_initialized) {
        return;
    }
    bool unconfirmed = std::any_of(_unconfirmed.begin(), _unconfirmed.end(),
                                   [&](const Unconfirmed& p) { return p.productId == productId; });
    // A product with an unconfirmed purchase, deferred or not, cannot be bought again until
    // ConfirmPendingPurchase has removed that purchase. This reason takes precedence over an
    // unknown product.
    if (unconfirmed || !Product(productId)) {
        std::string reason = unconfirmed ? "ExistingPurchasePending" : UnavailableReason;
        Post([this, productId, reason] {
            if (_listener) _listener->OnPurchaseFailed(productId, reason);
        });
        return;
    }
    switch (next.outcome) {
    case Outcome::AskPlayer: {
        const auto* product = Product(productId);
        // The result comes when the player answers the card: a confirmation takes the same path as
        // Succeed, a refusal the same path as Cancel.
        StoreCard::Open({"Google Play", productId, product ? product->localizedPriceString : ""},
                        [this, productId](bool confirmed) { Complete(productId, confirmed, false); });
        break;
    }
    case Outcome::Succeed: Complete(productId, true, false); break;
    case Outcome::Deferred: Complete(productId, true, true); break;
    case Outcome::Cancel: Complete(productId, false, false); break;
    case Outcome::Fail:
        Post([this, productId, reason = next.reason] {
            if (_listener) _listener->OnPurchaseFailed(productId, reason);
        });
        break;
    case Outcome::NoAnswer: break;
    }
}

void GooglePlayBilling::Complete(const std::string& productId, bool confirmed, bool deferred) {
    if (!confirmed) {
        Post([this, productId] {
            if (_listener) _listener->OnPurchaseFailed(productId, CancelledReason);
        });
        return;
    }
    // The player may answer the card long after the purchase began. If the session was reset
    // meanwhile, the list must be read again first, or the Save below would overwrite the file
    // without the earlier purchases.
    Load();
    // With the counter at 7 the id is "GPA.7-" followed by 12 random hex digits, and 8 is what
    // Save stores, so numbers go on across restarts.
    const std::string transaction = "GPA." + std::to_string(_nextTransaction++) + "-" + RandomHex(12);
    // Payload is itself JSON stored as a string, so a reader has to parse the receipt and then the
    // payload.
    nlohmann::json receipt{{"Store", "GooglePlay"},
                           {"TransactionID", transaction},
                           {"Payload", nlohmann::json{{"productId", productId}, {"purchaseToken", RandomHex(40)}}.dump()}};
    Unconfirmed purchase{productId, receipt.dump(), deferred};
    _unconfirmed.push_back(purchase);
    // The purchase must be on disk before the listener hears of it; a stop between the two then
    // leads to a second delivery and not to a lost purchase.
    Save();
    Deliver(purchase);
}

void GooglePlayBilling::Deliver(const Unconfirmed& purchase) {
    Post([this, purchase] {
        // Without a listener nothing is lost: the purchase stays unconfirmed and is delivered
        // again after the next initialisation.
        if (!_listener) return;
        // The listener gets a copy, so changes to the product table during its call do not affect
        // what it reads. The receipt is also set on the stored product, where Product shows it
        // until confirmation.
        GooglePlayProduct product = AddProduct(purchase.productId);
        product.receipt = purchase.receipt;
        _products[purchase.productId].receipt = purchase.receipt;
        // With any other result the purchase stays in the list until ConfirmPendingPurchase is
        // called for it.
        if (_listener->ProcessPurchase(product, purchase.deferred) == IGooglePlayStoreListener::ProcessingResult::Complete) {
            ConfirmPendingPurchase(purchase.productId);
        }
    });
}

void GooglePlayBilling::CompleteDeferred() {
    Load();
    for (auto& purchase : _unconfirmed) {
        if (purchase.deferred) {
            // Cleared before the delivery, which copies the purchase: the listener is then told it
            // is no longer deferred, and confirming can find it.
            purchase.deferred = false;
            Deliver(purchase);
        }
    }
    Save();
}

void GooglePlayBilling::ConfirmPendingPurchase(const std::string& productId) {
    Load();
    _calls.push_back("confirm:" + productId);
    auto at = std::find_if(_unconfirmed.begin(), _unconfirmed.end(),
                           [&](const Unconfirmed& p) { return p.productId == productId && !p.deferred; });
    if (at == _unconfirmed.end()) {
        return;
    }
    _unconfirmed.erase(at);
    Save();
    if (auto product = _products.find(productId); product != _products.end()) {
        product->second.receipt.clear();
    }
}

void GooglePlayBilling::ForgetListener(IGooglePlayStoreListener* listener) {
    // Compared first, so an old listener that signs off late does not remove the one that replaced
    // it. The pointer is not owned, so a listener must sign off before it is destroyed.
    if (_listener == listener) {
        _listener = nullptr;
    }
}

void GooglePlayBilling::Pump() {
    // The queue is emptied before the events run, so an event added by one of them waits for the
    // next Pump and cannot disturb this loop.
    auto batch = std::move(_queue);
    _queue.clear();
    for (auto& event : batch) {
        event();
    }
}

void GooglePlayBilling::ResetSession() {
    // Only the memory is reset; the state file stays. With the path forgotten, the next Load reads
    // the unconfirmed purchases back, as a restarted game would.
    _loadedFrom.clear();
    _unconfirmed.clear();
    _products.clear();
    _prices.clear();
    _listener = nullptr;
    _initialized = false;
    _servicesError.reset();
    _initFailure.reset();
    _initMessage.reset();
    _fetchScript.clear();
    _purchaseScript.clear();
    _defaultPurchase = Outcome::AskPlayer;
    // Answers still waiting are dropped, so they do not reach a listener of the next session.
    _queue.clear();
    _calls.clear();
    _nextTransaction = 1;
}

} // namespace platform
