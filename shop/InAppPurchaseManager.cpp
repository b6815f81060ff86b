/*
 * Carries a purchase from the tap on a card to the granted pack. BuyPack remembers the card and
 * hands its SKU to one payment route. Once something is paid, FinalizePurchase queues an entry for
 * its token and Send asks the game server to confirm it. The entry stays in _finalizing until
 * OnAnswer takes it out; meanwhile Update sends it if it had to wait or if its connection was
 * replaced. On OK, OnAnswer records the token and Grant gives the pack, unless that token was
 * granted before.
 */
#include "shop/InAppPurchaseManager.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "Models/EnumNames.h"
#include "Models/FinalizePurchaseRequest.h"
#include "Models/FinalizePurchaseResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/LocationChecker.h"
#include "Networking/ServerConnection.h"
#include "Networking/ServerManager.h"
#include "engine/Log.h"
#include "engine/LogMask.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/IabBilling.h"
#include "shell/DialogPopup.h"
#include "shell/LoadingSceneManager.h"
#include "shop/GooglePlayPurchaseManager.h"
#include "shop/InterstitialAdManager.h"
#include "shop/ShopManager.h"
#include "shop/ZarinpalManager.h"
#include "state/PlayerPrefsManager.h"

namespace M = Pelmora::Models;

namespace {
constexpr const char* StartLog = "Start FinalizePurchase Process";
constexpr const char* ExceptionLog = "Exception in FinalizePurchase. ";
constexpr const char* BazaarExceptionLog = "Exception in Purchasing product from CafeBazaar. ";
constexpr const char* MyketExceptionLog = "Exception in Purchasing product from Myket. ";

// Works byte by byte. std::tolower is undefined for negative values other than EOF, and a char
// above 127 can be negative, hence the step through unsigned char.
std::string Lower(std::string text) {
    for (auto& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

void HideOverlay() {
    if (ShopManager::Instance) {
        ShopManager::Instance->UpdateShopLoadingUI(false);
    }
}

// The tokens are stored as one JSON array of strings, such as ["a","b"], and are read and parsed
// anew on each call, so there is no cached copy to keep in step with the store.
std::vector<std::string> GrantedTokens() {
    try {
        auto text = PlayerPrefsManager::GetString(InAppPurchaseManager::GrantedTokensKey, "");
        if (text.empty()) return {};
        return nlohmann::json::parse(text).get<std::vector<std::string>>();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The granted purchases could not be read: ") + e.what());
        return {};
    }
}

const engine::StaticReset resetStatics{[] { InAppPurchaseManager::ResetStatics(); }};
} // namespace

// One paid purchase waiting for the server's answer. The list _finalizing owns it; the reply
// callbacks hold it only weakly.
struct InAppPurchaseManager::Finalization {
    PurchaseMethod method;
    std::string sku;
    std::string token;
    std::function<void()> onSuccess;
    ErrorAction onError;
    bool isCheckingPreviousPurchase = false;
    bool sent = false;
    const ServerConnection* sentOn = nullptr;  // identity only
    // Weak, so that a waiting entry does not keep a replaced connection alive. It also backs up
    // sentOn: a new connection may be allocated at the old one's address, and only expired() tells
    // the two apart then.
    std::weak_ptr<ServerConnection> sentOnConnection;
};

std::string InAppPurchaseManager::TitleKey(PurchaseMethod method) {
    return "dialog_popup_purchase_" + M::EnumName(method) + "_title";
}

namespace {
// The menu's answer: process-wide wiring like a signal's connections, so a test's reset of
// the game's state leaves it in place.
InAppPurchaseManager::PurchaseMethodChoice purchaseMethodChoice = nullptr;
} // namespace

void InAppPurchaseManager::RegisterPurchaseMethodChoice(PurchaseMethodChoice choice) { purchaseMethodChoice = choice; }

// With no choice registered the pointer is null, which counts as no.
bool InAppPurchaseManager::UseZarinPalPurchaseMethod() { return purchaseMethodChoice && purchaseMethodChoice(); }

// The routes are tried in a fixed order: the Zarinpal switch, then the build's store, then the
// player's country. The call only starts a payment and does not wait for it. The price and the
// description are used by the Zarinpal route alone.
void InAppPurchaseManager::BuyPack(int price, const std::string& sku, const std::string& zarinpalDescription,
                                   std::function<void()> onSuccessAction) {
    if (!ServerManager::IsConnectedToServer()) {
        if (DialogPopup::Instance) {
            DialogPopup::Instance->ShowMessageWithBackButton(DialogPopupIcon::Internet, nullptr, NoInternetTitleKey,
                                                             NoInternetDescriptionKey, {});
        }
        return;
    }
    // Kept before a route starts, so that the card is in place whenever its purchase is finalised.
    // There is one slot: a second tap replaces the first card, and Grant then finds the first
    // purchase's pack by its SKU through FindBundle.
    _onPurchaseSuccessSku = sku;
    _onPurchaseSuccessAction = std::move(onSuccessAction);
    if (ShopManager::Instance) {
        ShopManager::Instance->UpdateShopLoadingUI(true);
    }
    const M::Market market = LoadingSceneManager::Market;
    // Captures by reference, which holds because it is called only before BuyPack returns.
    auto zarinpal = [&] {
        if (ZarinpalManager::Instance) {
            ZarinpalManager::Instance->IAPThroughZarinPal(price, zarinpalDescription, sku);
        } else {
            ShowPurchaseFailedMessage(PurchaseMethod::ZarinPal);
        }
    };
    if (UseZarinPalPurchaseMethod()) {
        zarinpal();
    } else if (market == M::Market::CafeBazaar || market == M::Market::Myket) {
        bool bazaar = market == M::Market::CafeBazaar;
        try {
            (bazaar ? platform::IabBilling::CafeBazaar() : platform::IabBilling::Myket()).PurchaseProduct(sku);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string(bazaar ? BazaarExceptionLog : MyketExceptionLog) + e.what());
            ShowPurchaseFailedMessage(bazaar ? PurchaseMethod::BazaarIAB : PurchaseMethod::MyketIAB);
        }
    } else if (!LocationChecker::IsPlayerInIran()) {
        if (GooglePlayPurchaseManager::Instance) {
            // Google Play is given the SKU in lower case, for example Gems_10 as gems_10.
            // SkuMatches therefore ignores case for this route, or the tapped card would not be
            // recognised when the purchase comes back.
            GooglePlayPurchaseManager::Instance->InitiatePurchase(Lower(sku));
        } else {
            ShowPurchaseFailedMessage(PurchaseMethod::GooglePlayIAP);
        }
    } else {
        zarinpal();
    }
}

// The token identifies the purchase. A second call with a token still in the list returns early,
// and its two actions are dropped without being called. The entry is listed before Send, so a
// purchase finalised while offline is not lost but waits for Update.
void InAppPurchaseManager::FinalizePurchase(PurchaseMethod purchaseMethod, const std::string& sku,
                                            const std::string& token, std::function<void()> onSuccessAction,
                                            ErrorAction onErrorAction, bool isCheckingPreviousPurchase) {
    engine::Log::Info(StartLog);
    if (IsFinalizing(token)) {
        engine::Log::Info("This purchase is being finalised already: " + engine::LogMask(token));
        return;
    }
    auto finalization = std::make_shared<Finalization>();
    finalization->method = purchaseMethod;
    finalization->sku = sku;
    finalization->token = token;
    finalization->onSuccess = std::move(onSuccessAction);
    finalization->onError = std::move(onErrorAction);
    finalization->isCheckingPreviousPurchase = isCheckingPreviousPurchase;
    _finalizing.push_back(finalization);
    Send(finalization);
}

void InAppPurchaseManager::Send(const std::shared_ptr<Finalization>& finalization) {
    // Without a connection (and a login on it) the request would be dropped: it waits here
    // and goes out once both stand (`Update`).
    auto connection = ServerManager::Connection;
    if (!connection || !ServerManager::IsConnectedToServer() || !AuthenticationManager::IsAuthenticated()) {
        return;
    }
    // Set together with the connection used, since Update reads all three to decide whether this
    // entry has to go out again.
    finalization->sent = true;
    finalization->sentOn = connection.get();
    finalization->sentOnConnection = connection;
    M::FinalizePurchaseRequest request;
    request.PurchaseMethod = finalization->method;
    request.SKU = finalization->sku;
    request.Token = finalization->token;
    // Had the callbacks owned the entry, a late reply could still act on it after ResetStatics
    // emptied the list. With a weak pointer such a reply finds nothing and does nothing.
    std::weak_ptr<Finalization> weak = finalization;
    connection->Send<M::FinalizePurchaseRequest, M::FinalizePurchaseResponse>(
        request,
        [weak](const M::FinalizePurchaseResponse& response) {
            if (auto f = weak.lock()) {
                OnAnswer(f, response.Result);
            }
        },
        [weak] {
            // A failed request is no answer, so the entry stays listed: its token still counts as
            // being finalised, and Update sends it again once the connection has changed. For a
            // previous purchase the player sees no message, as they did not just ask for it.
            auto f = weak.lock();
            if (f && !f->isCheckingPreviousPurchase) {
                ShowFinalizePurchaseFailedMessage(f->method);
            }
        });
}

// More than one component may call this in a frame; the stored frame number lets only the first
// call through.
void InAppPurchaseManager::Update() {
    if (engine::Time::frameCount() == _lastUpdateFrame) {
        return;
    }
    _lastUpdateFrame = engine::Time::frameCount();
    auto connection = ServerManager::Connection;
    if (!connection || !ServerManager::IsConnectedToServer() || !AuthenticationManager::IsAuthenticated()) {
        return;
    }
    // A finalisation sent on a connection that was replaced got no answer and never will.
    auto waiting = _finalizing;
    // Goes over a copy, because an answer handled during Send would erase from _finalizing and
    // invalidate the iterators.
    for (const auto& f : waiting) {
        // Due are entries that were not sent yet and those sent on another connection. Sent on A
        // with A still current, an entry is left alone; once B has replaced A, it goes out on B.
        if (!f->sent || f->sentOnConnection.expired() || f->sentOn != connection.get()) {
            if (f->sent) {
                engine::Log::Info("Sending again the finalisation lost with its connection: " + engine::LogMask(f->token));
            }
            Send(f);
        }
    }
}

void InAppPurchaseManager::OnAnswer(const std::shared_ptr<Finalization>& f, Result result) {
    auto at = std::find(_finalizing.begin(), _finalizing.end(), f);
    if (at == _finalizing.end()) {
        return;  // answered already
    }
    // Removed before any action runs, so IsFinalizing is already false inside them, and a second
    // answer to a purchase that was sent twice stops at the check above.
    _finalizing.erase(at);
    try {
        if (result != Result::OK) {
            // The route hears of each refusal, also for a previous purchase; only the message is
            // kept to purchases the player has just made.
            if (f->onError) f->onError(result);
            if (!f->isCheckingPreviousPurchase) ShowFinalizePurchaseFailedMessage(f->method);
        } else {
            InterstitialAdManager::IsBoughtAnyPack = true;
            // The grant, the record that this token was granted and the route's own record
            // (a pending payment's removal) are stored whole or not at all.
            engine::PlayerPrefsBatch batch;
            // Must be read before MarkGranted, after which it would be true for any token.
            bool granted = IsGranted(f->token);
            if (!granted) MarkGranted(f->token);
            // Runs for a repeated token too, so that the route can still close its own record
            // although Grant is skipped.
            if (f->onSuccess) f->onSuccess();
            if (granted) {
                engine::Log::Info("This purchase was granted before; nothing is granted again: " + engine::LogMask(f->token));
            } else {
                Grant(*f);
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(ExceptionLog) + e.what());
        if (!f->isCheckingPreviousPurchase) ShowFinalizePurchaseFailedMessage(f->method);
    }
    // Reached after a grant, a refusal and a caught exception alike, so the shop does not stay
    // under its loading overlay.
    HideOverlay();
}

// Gems_10 and gems_10 are the same SKU for Google Play and two different ones for the other
// routes.
bool InAppPurchaseManager::SkuMatches(PurchaseMethod method, const std::string& a, const std::string& b) {
    return method == PurchaseMethod::GooglePlayIAP ? Lower(a) == Lower(b) : a == b;
}

void InAppPurchaseManager::Grant(const Finalization& f) {
    // The card the player tapped, when it sold this very SKU (its pictures go on the popup).
    if (!f.isCheckingPreviousPurchase && _onPurchaseSuccessAction && SkuMatches(f.method, _onPurchaseSuccessSku, f.sku)) {
        // Moved out and cleared before the call, so it runs once. Clearing afterwards would wipe
        // the card of a new purchase started from within the action.
        auto action = std::move(_onPurchaseSuccessAction);
        _onPurchaseSuccessAction = nullptr;
        _onPurchaseSuccessSku.clear();
        action();
        return;
    }
    if (auto bundle = ShopManager::FindBundle(f.sku, f.method == PurchaseMethod::GooglePlayIAP)) {
        ShopManager::OnPurchaseSucceeded(*bundle, std::nullopt, std::nullopt, nullptr);
        return;
    }
    if (DialogPopup::Instance) {
        DialogPopup::Instance->ShowMessageWithBackButton(DialogPopupIcon::ZividuVidod, nullptr, TitleKey(f.method),
                                                         PreviousPurchaseDescriptionKey, {});
    }
}

bool InAppPurchaseManager::IsGranted(const std::string& token) {
    auto tokens = GrantedTokens();
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// Does not look for duplicates itself; OnAnswer calls it only when IsGranted said no.
void InAppPurchaseManager::MarkGranted(const std::string& token) {
    // Every token is kept: a store may deliver an unconsumed purchase again at any later
    // start, however many purchases came since.
    auto tokens = GrantedTokens();
    tokens.push_back(token);
    PlayerPrefsManager::SetString(GrantedTokensKey, nlohmann::json(tokens).dump());
}

// Also true for entries that still wait for a connection, not just for those already sent.
bool InAppPurchaseManager::IsFinalizing(const std::string& token) {
    return std::any_of(_finalizing.begin(), _finalizing.end(), [&](const auto& f) { return f->token == token; });
}

size_t InAppPurchaseManager::FinalizingCount() { return _finalizing.size(); }

void InAppPurchaseManager::ShowPurchaseFailedMessage(PurchaseMethod method) {
    if (DialogPopup::Instance) {
        DialogPopup::Instance->ShowMessageWithBackButton(DialogPopupIcon::ZividuVidod, nullptr, TitleKey(method),
                                                         ErrorDescriptionKey, {});
    } else {
        HideOverlay();
    }
}

void InAppPurchaseManager::ShowFinalizePurchaseFailedMessage(PurchaseMethod method) {
    if (DialogPopup::Instance) {
        DialogPopup::Instance->ShowMessageWithBackButton(DialogPopupIcon::ZividuVidod, nullptr, TitleKey(method),
                                                         FinalizeErrorDescriptionKey, {});
    } else {
        HideOverlay();
    }
}

// Emptying the list also silences replies still under way, as their weak pointers expire. Frame -1
// matches no real frame, so the next Update runs.
void InAppPurchaseManager::ResetStatics() {
    _finalizing.clear();
    _onPurchaseSuccessSku.clear();
    _onPurchaseSuccessAction = nullptr;
    _lastUpdateFrame = -1;
}
