#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/FinalizePurchaseResponseResult.h"
#include "Models/PaymentInfo.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Signal.h"

// Payment through the Zarinpal web gateway: asks the gateway for a payment, opens its payment
// page in the browser, keeps the payment pending in the store, and when the gateway's return
// link brings the player back, finalises a paid payment with the game server. Payments left
// pending by an earlier run are finalised again at each start.
class ZarinpalManager : public engine::Component {
public:
    struct ZarinpalPurchase {
        std::string SKU;
        std::string Token;
        int32_t Price = 0;
        std::string StartPurchaseTime;  // ISO 8601 local time with fractions and the UTC offset
        bool operator==(const ZarinpalPurchase&) const = default;
    };
    struct PaymentFirstResponse {
        std::string Status;
        std::string Authority;
    };

    static constexpr const char* PendingPurchasesKey = "zarinpal_pending_purchases";
    static constexpr const char* PaymentRequestPath = "/pg/rest/WebGate/PaymentRequest.json";
    static constexpr const char* StartPayPath = "/pg/StartPay/";
    static constexpr const char* DescriptionPrefix = "گوگل پلی-";
    static constexpr const char* ReturnHost = "zarinpal";
    static constexpr int _minutesToFinalizePendingPurchase = 30;

    // Settings of the build (tests point the gateway at a local stub).
    static inline std::string GatewayUrl = "https://www.zarinpal.com";
    static inline std::string DeepLinkScheme = "pelmora";
    static inline int RequestTimeoutMs = 30000;

    static inline ZarinpalManager* Instance = nullptr;
    // The payment settings of the latest login answer; none before it.
    static std::optional<Pelmora::Models::PaymentInfo> PaymentInfo();
    // "<scheme>://zarinpal"
    static std::string CallbackURL();

    void IAPThroughZarinPal(int price, const std::string& description, const std::string& sku);
    // The app comes back to the foreground (false) or leaves it (true); connected to the
    // app's pause in its wake, and called when a return link arrives.
    void OnApplicationPause(bool pauseStatus);

    const std::vector<ZarinpalPurchase>& PendingPurchases() const { return _pendingPurchases; }
    bool IsWaitingForPurchaseResult() const { return _isWaitingForPurchaseResult; }

    static std::string ToIsoLocalTime(std::chrono::system_clock::time_point utc);
    // Minutes from `isoLocalTime` to now (fractional); none when the text does not read.
    static std::optional<double> MinutesSince(const std::string& isoLocalTime);
    static void ResetStatics();

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    engine::Routine NewPurchase(int price, std::string description, std::string sku);
    engine::Routine FinalizePendingWhenShopIsReady();
    void FinalizeNextPendingPurchase();
    void OnPendingError(const std::string& token, Pelmora::Models::FinalizePurchaseResponseResult result);
    void RemovePending(const std::string& token, bool confirmed);
    void LoadPending();
    void SavePending();
    void Failed();

    std::vector<ZarinpalPurchase> _pendingPurchases;
    int _nextPendingPurchaseIndex = 0;
    bool _isWaitingForPurchaseResult = false;
    // The start chain walks the entries present when it began, in their order.
    std::vector<std::string> _startChainTokens;
    // Authorities already returned through a link: each is acted on once.
    std::vector<std::string> _returnedAuthorities;
    // The app's pause and resume (the window leaving and coming back on a desktop).
    engine::Signal<bool>::Connection _applicationPause;
};
