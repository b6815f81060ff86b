/*
 * Takes payments through the Zarinpal web gateway and sees each one through to the server's
 * confirmation. NewPurchase asks the gateway for an authority token, stores a pending entry under
 * it and opens the payment page; the return link then leads OnApplicationPause to finalise that
 * entry through InAppPurchaseManager. Entries still pending at the next start are finalised one
 * after another once the shop's bundles have arrived. The list in memory and its stored copy
 * change together through SavePending, and the token is the key that ties link, entry and
 * callbacks together.
 */
#include "shop/ZarinpalManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "Models/PurchaseMethod.h"
#include "Networking/AuthenticationManager.h"
#include "engine/Application.h"
#include "engine/ApplicationEvents.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/LogMask.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "platform/DeepLinkInbox.h"
#include "platform/HttpRequest.h"
#include "shop/InAppPurchaseManager.h"
#include "shop/ShopManager.h"
#include "state/PlayerPrefsManager.h"

using namespace engine;
namespace M = Pelmora::Models;
using Result = M::FinalizePurchaseResponseResult;

namespace {
const engine::StaticReset resetStatics{[] { ZarinpalManager::ResetStatics(); }};

std::string Lower(std::string text) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes outside ASCII.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The gateway's "Status" as text, whether it came as a string or a number.
std::optional<std::string> TextOf(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // A numeric 100 becomes "100", so NewPurchase can compare the status as text in either form.
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return std::nullopt;
}

// The query of a return link as key/value pairs; none when the link is not the gateway's
// return to this build or its query does not read (a part without "=", a key given twice).
std::optional<std::vector<std::pair<std::string, std::string>>> ReturnQuery(const std::string& link) {
    const std::string prefix = Lower(ZarinpalManager::DeepLinkScheme) + "://";
    if (Lower(link.substr(0, prefix.size())) != prefix) return std::nullopt;
    std::string rest = link.substr(prefix.size());
    size_t hostEnd = rest.find_first_of("/?#");
    std::string host = rest.substr(0, hostEnd);
    // Only the link's host is lowered, so ReturnHost itself has to be in lower case to match.
    if (Lower(host) != ZarinpalManager::ReturnHost) return std::nullopt;
    size_t q = rest.find('?');
    if (q == std::string::npos) return std::nullopt;
    std::string query = rest.substr(q + 1);
    // A fragment is not part of the query; left in, it would end up in the last value.
    if (size_t hash = query.find('#'); hash != std::string::npos) query.resize(hash);
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    // With <=, an empty query or a trailing "&" still yields one last empty part, which has no "="
    // and makes the whole link unreadable. "Authority=A1&Status=OK" gives two pairs: Authority
    // with A1, Status with OK.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        std::string part = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t eq = part.find('=');
        if (eq == std::string::npos) return std::nullopt;
        std::string key = part.substr(0, eq);
        if (std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; })) return std::nullopt;
        // Only the first "=" splits the part, so a value may contain more of them. Values are kept
        // as they came, without percent-decoding.
        pairs.emplace_back(key, part.substr(eq + 1));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return pairs;
}

std::optional<std::string> ValueOf(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& key) {
    for (const auto& [k, v] : pairs) {
        if (k == key) return v;
    }
    return std::nullopt;
}
} // namespace

void ZarinpalManager::ResetStatics() {
    Instance = nullptr;
    GatewayUrl = "https://www.zarinpal.com";
    DeepLinkScheme = "pelmora";
    RequestTimeoutMs = 30000;
}

std::optional<M::PaymentInfo> ZarinpalManager::PaymentInfo() {
    // None until a login has been answered; NewPurchase treats that like missing payment settings.
    if (!AuthenticationManager::ReceivedGeneralConfigs) return std::nullopt;
    return AuthenticationManager::ReceivedGeneralConfigs->PaymentInfo;
}

// ReturnQuery accepts just this scheme and host, so the two must stay in step or each return from
// the gateway would count as a failure.
std::string ZarinpalManager::CallbackURL() { return DeepLinkScheme + "://" + ReturnHost; }

// Writes local time with its UTC offset, the form MinutesSince reads back. 12:00:00.25 UTC at an
// offset of 12600 seconds ends in "T15:30:00.250000+03:30".
std::string ZarinpalManager::ToIsoLocalTime(std::chrono::system_clock::time_point utc) {
    using namespace std::chrono;
    const seconds offset = Clock::UtcOffset();
    const auto local = utc + offset;
    const auto ticks = duration_cast<microseconds>(local.time_since_epoch()).count();
    long long secs = ticks / 1000000;
    long long micros = ticks % 1000000;
    // Division truncates toward zero, so a time before 1970 can leave a negative remainder: -1
    // microsecond becomes second -1 and 999999 microseconds.
    if (micros < 0) {
        micros += 1000000;
        --secs;
    }
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    // The offset is already added, so the UTC conversion is the right one; localtime_r would shift
    // the time a second time.
    gmtime_r(&t, &tm);
    long off = static_cast<long>(offset.count());
    char sign = off < 0 ? '-' : '+';
    off = off < 0 ? -off : off;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%06lld%c%02ld:%02ld", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, micros, sign, off / 3600,
                  (off % 3600) / 60);
    return buffer;
}

// Minutes from a stored time to now, negative when that time lies ahead; none when the text does
// not read or has no zone.
std::optional<double> ZarinpalManager::MinutesSince(const std::string& iso) {
    int y, mo, d, h, mi, s;
    int consumed = 0;
    // %n stores how many characters were read but does not count as a field, hence 6 and not 7.
    if (std::sscanf(iso.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6) {
        return std::nullopt;
    }
    size_t at = static_cast<size_t>(consumed);
    double fraction = 0;
    if (at < iso.size() && iso[at] == '.') {
        double scale = 0.1;
        for (++at; at < iso.size() && std::isdigit(static_cast<unsigned char>(iso[at])); ++at, scale /= 10) {
            // Each digit weighs a tenth of the one before: ".25" adds 2 * 0.1 and 5 * 0.01.
            fraction += (iso[at] - '0') * scale;
        }
    }
    long offsetSeconds = 0;
    if (at < iso.size() && (iso[at] == '+' || iso[at] == '-')) {
        int oh = 0, om = 0;
        if (std::sscanf(iso.c_str() + at + 1, "%2d:%2d", &oh, &om) != 2) return std::nullopt;
        offsetSeconds = (oh * 3600L + om * 60L) * (iso[at] == '-' ? -1 : 1);
    } else if (at < iso.size() && iso[at] == 'Z') {
        offsetSeconds = 0;
    } else {
        return std::nullopt;
    }
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // timegm reads the fields as if they were UTC, so the offset is taken off: 15:30 at +03:30 is
    // 15:30 less 12600 seconds, 12:00 UTC.
    const double startUtc = static_cast<double>(timegm(&tm)) + fraction - static_cast<double>(offsetSeconds);
    const double nowUtc =
        std::chrono::duration<double>(Clock::UtcNow().time_since_epoch()).count();
    return (nowUtc - startUtc) / 60.0;
}

void ZarinpalManager::Awake() {
    Instance = this;
    Ref<ZarinpalManager> self(this);
    _applicationPause = engine::ApplicationEvents::onApplicationPause().Connect(0, [self](bool paused) {
        if (self) self->OnApplicationPause(paused);
    });
}

void ZarinpalManager::OnDestroy() {
    // Clears the pointer only if it is still this object, so a newer instance that has registered
    // itself stays reachable.
    if (Instance == this) Instance = nullptr;
}

void ZarinpalManager::Start() {
    // Must come before the coroutine, which copies its tokens from the loaded list.
    LoadPending();
    StartCoroutine(FinalizePendingWhenShopIsReady());
}

void ZarinpalManager::Update() {
    // The return link arriving from the desktop's handler is the app coming back.
    platform::DeepLinkInbox::Poll();
    if (platform::DeepLinkInbox::HasLink()) {
        // While a payment is awaited the link stays in the inbox, because OnApplicationPause takes
        // it itself. Otherwise it is taken and dropped here, so that it cannot pass for the answer
        // to a later payment.
        if (_isWaitingForPurchaseResult) {
            OnApplicationPause(false);
        } else {
            platform::DeepLinkInbox::Take();
            Log::Info("[ZarinpalManager] a return link came while no payment was awaited; ignored");
        }
    }
}

void ZarinpalManager::LoadPending() {
    _pendingPurchases.clear();
    if (!PlayerPrefsManager::HasKey(PendingPurchasesKey)) return;
    try {
        auto json = nlohmann::json::parse(PlayerPrefsManager::GetString(PendingPurchasesKey, ""));
        for (const auto& e : json) {
            _pendingPurchases.push_back({e.at("SKU").get<std::string>(), e.at("Token").get<std::string>(),
                                         e.at("Price").get<int32_t>(), e.at("StartPurchaseTime").get<std::string>()});
        }
    } catch (const std::exception& e) {
        // Entries read before the error go too, so the list is either complete or empty.
        _pendingPurchases.clear();
        Log::Error(std::string("Load ZarinpalPendingPurchases Exception ") + e.what());
    }
}

// Stores the whole list under the four keys that LoadPending requires; a key renamed on one side
// only makes stored lists unreadable.
void ZarinpalManager::SavePending() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& p : _pendingPurchases) {
        nlohmann::ordered_json e;
        e["SKU"] = p.SKU;
        e["Token"] = p.Token;
        e["Price"] = p.Price;
        e["StartPurchaseTime"] = p.StartPurchaseTime;
        list.push_back(e);
    }
    PlayerPrefsManager::SetString(PendingPurchasesKey, list.dump());
}

void ZarinpalManager::Failed() { InAppPurchaseManager::ShowPurchaseFailedMessage(M::PurchaseMethod::ZarinPal); }

void ZarinpalManager::IAPThroughZarinPal(int price, const std::string& description, const std::string& sku) {
    StartCoroutine(NewPurchase(price, description, sku));
}

// The texts are taken by value because the coroutine goes on after its caller has returned, when
// references could dangle.
Routine ZarinpalManager::NewPurchase(int price, std::string description, std::string sku) {
    auto info = PaymentInfo();
    // Without the login's payment settings there is no merchant to pay.
    if (!info || !info->MerchantID || info->MerchantID->empty() || !info->Url || info->Url->empty()) {
        Log::Error("[ZarinpalManager] no payment settings from the server yet");
        Failed();
        co_return;
    }
    nlohmann::ordered_json body;
    body["MerchantID"] = *info->MerchantID;
    body["Amount"] = price;
    body["CallbackURL"] = CallbackURL();
    body["Description"] = std::string(DescriptionPrefix) + description;
    auto request = platform::HttpRequest::Post(GatewayUrl + PaymentRequestPath,
                                               {"User-Agent: ZarinPal Rest Api v1", "Content-Type: application/json"},
                                               body.dump(), RequestTimeoutMs);
    auto sent = WaitUntil::Holding([request] { return request->isDone(); });
    co_await sent;
    // Up to the accepted answer below nothing has been stored, so these failures leave no pending
    // entry behind.
    if (!request->succeeded()) {
        Log::Info("Error While Sending: " + request->error());
        Failed();
        co_return;
    }
    PaymentFirstResponse answer;
    try {
        auto json = nlohmann::json::parse(request->text());
        auto status = TextOf(json.at("Status"));
        auto authority = TextOf(json.at("Authority"));
        if (!status || !authority) throw std::runtime_error("Status or Authority is not text");
        answer = {*status, *authority};
    } catch (const std::exception& e) {
        Log::Error(std::string("[ZarinpalManager] the gateway's answer does not read: ") + e.what());
        Failed();
        co_return;
    }
    Log::Info("Received: Status " + answer.Status + ", Authority " + LogMask(answer.Authority));
    if (answer.Status != "100" || answer.Authority.empty()) {
        Failed();
        co_return;
    }
    // Stored before the page opens: if the app is closed while the player pays, the next start
    // still knows the token and can finalise the payment.
    _pendingPurchases.push_back({sku, answer.Authority, price, ToIsoLocalTime(Clock::UtcNow())});
    SavePending();
    // From here on, the app's return is read as the end of this payment.
    _isWaitingForPurchaseResult = true;
    const std::string pageUrl = *info->Url;
    auto head = platform::HttpRequest::Head(pageUrl, RequestTimeoutMs);
    auto checked = WaitUntil::Holding([head] { return head->isDone(); });
    co_await checked;
    // The server's page is used only if it answers the HEAD request with 200 to 299; on a 404 or a
    // timeout the gateway's own start page takes its place. The authority is appended directly to
    // either one, so both must end where the token belongs.
    const bool pageAnswers = head->succeeded() && head->responseCode() >= 200 && head->responseCode() < 300;
    const std::string prefix = pageAnswers ? pageUrl : GatewayUrl + StartPayPath;
    Application::OpenURL(prefix + answer.Authority, prefix + LogMask(answer.Authority));
}

void ZarinpalManager::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus || !_isWaitingForPurchaseResult) {
        return;
    }
    // Cleared before anything else, so a pause event and Update's poll cannot both handle the same
    // return.
    _isWaitingForPurchaseResult = false;
    // A link the desktop's handler has just dropped counts as the one that brought the app back.
    platform::DeepLinkInbox::Poll();
    // Each link is read once: the inbox forgets it.
    const std::string link = platform::DeepLinkInbox::Take().value_or("");
    auto query = link.empty() ? std::nullopt : ReturnQuery(link);
    Log::Info("[ZarinpalManager] OnApplicationFocus, intentDataString: " +
              (link.empty() ? std::string() : LogMask(link)));
    // This and the failures below keep the pending entry: the player sees the failure message, and
    // the next start asks the server about the payment again.
    if (link.empty() || !query) {
        Failed();
        return;
    }
    // Key names must match exactly, including case.
    auto authority = ValueOf(*query, "Authority");
    auto status = ValueOf(*query, "Status");
    if (!authority || !status) {
        Failed();
        return;
    }
    auto entry = std::find_if(_pendingPurchases.begin(), _pendingPurchases.end(),
                              [&](const ZarinpalPurchase& p) { return p.Token == *authority; });
    bool seen = std::find(_returnedAuthorities.begin(), _returnedAuthorities.end(), *authority) != _returnedAuthorities.end();
    if (entry == _pendingPurchases.end() || seen) {
        Failed();
        return;
    }
    // Noted before the status is looked at, so a second link with the same authority is refused
    // even when the first one did not say "OK".
    _returnedAuthorities.push_back(*authority);
    Log::Info("[ZarinpalManager] recieved token '" + LogMask(*authority) + "', Status: " + *status);
    if (*status != "OK") {
        Failed();
        return;
    }
    Ref<ZarinpalManager> self(this);
    const std::string token = *authority;
    // No error callback is given: if the server does not confirm, the entry stays for the next
    // start's chain, where OnPendingError decides about it.
    InAppPurchaseManager::FinalizePurchase(
        M::PurchaseMethod::ZarinPal, entry->SKU, token, [self, token] { if (self) self->RemovePending(token, true); },
        nullptr, false);
}

Routine ZarinpalManager::FinalizePendingWhenShopIsReady() {
    co_await WaitUntil{[] { return ShopManager::ShopBundles.has_value(); }};
    _startChainTokens.clear();
    // Copies the tokens because _pendingPurchases shrinks as payments settle and may grow with new
    // purchases, so an index into it would drift. Purchases made after this point are not in the
    // chain.
    for (const auto& p : _pendingPurchases) _startChainTokens.push_back(p.Token);
    _nextPendingPurchaseIndex = 0;
    FinalizeNextPendingPurchase();
}

// Starts at most one finalisation and returns; its callbacks call back here for the next. With
// tokens A, B and C and B already settled, the first call starts A, the second skips B and starts
// C, and the third finds the index at 3 and ends the chain.
void ZarinpalManager::FinalizeNextPendingPurchase() {
    while (_nextPendingPurchaseIndex < static_cast<int>(_startChainTokens.size())) {
        // The index moves on before the result is known, so a token that fails is not tried again
        // in this run.
        const std::string token = _startChainTokens[_nextPendingPurchaseIndex++];
        auto entry = std::find_if(_pendingPurchases.begin(), _pendingPurchases.end(),
                                  [&](const ZarinpalPurchase& p) { return p.Token == token; });
        // Settled meanwhile, or being finalised through its return link.
        if (entry == _pendingPurchases.end() || InAppPurchaseManager::IsFinalizing(token)) continue;
        Log::Info("Finalizing PendingPayment with token: " + LogMask(token));
        Ref<ZarinpalManager> self(this);
        InAppPurchaseManager::FinalizePurchase(
            M::PurchaseMethod::ZarinPal, entry->SKU, token,
            [self, token] {
                if (!self) return;
                self->RemovePending(token, true);
                // The next payment waits until the preferences, with this entry removed, are
                // committed.
                PlayerPrefs::WhenCommitted([self] { if (self) self->FinalizeNextPendingPurchase(); });
            },
            [self, token](Result result) {
                if (!self) return;
                self->OnPendingError(token, result);
                self->FinalizeNextPendingPurchase();
            },
            true);
        return;
    }
}

void ZarinpalManager::OnPendingError(const std::string& token, Result result) {
    auto entry = std::find_if(_pendingPurchases.begin(), _pendingPurchases.end(),
                              [&](const ZarinpalPurchase& p) { return p.Token == token; });
    if (entry == _pendingPurchases.end()) return;
    // Only a payment the server calls invalid is given up, and only after the gateway's
    // own time for it; a server error keeps it for the next start.
    auto minutes = MinutesSince(entry->StartPurchaseTime);
    // A start time that does not read counts as past the limit, or an invalid entry with a damaged
    // time would stay forever. An age of exactly the limit still keeps the entry.
    if (result == Result::InvalidPurchase && (!minutes || *minutes > _minutesToFinalizePendingPurchase)) {
        RemovePending(token, false);
    } else {
        Log::Info("Still don't remove this failed pruchase and try again later");
    }
}

// Does nothing for a token no longer listed, so callers need not check first. `confirmed` only
// decides whether the success is logged; the entry is removed and the list saved either way.
void ZarinpalManager::RemovePending(const std::string& token, bool confirmed) {
    auto entry = std::find_if(_pendingPurchases.begin(), _pendingPurchases.end(),
                              [&](const ZarinpalPurchase& p) { return p.Token == token; });
    if (entry == _pendingPurchases.end()) return;
    _pendingPurchases.erase(entry);
    SavePending();
    if (confirmed) {
        Log::Info("Zarinpal purchase succeeded with token: " + LogMask(token));
    }
}
