#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Models/FinalizePurchaseResponseResult.h"
#include "Models/PurchaseMethod.h"

// Every pack is bought through here: `BuyPack` picks the payment route (the server's Zarinpal
// switch, the build's store, the player's country), and `FinalizePurchase` reports a paid
// purchase to the game server; a pack is granted only after the server's `OK`.
//
// Money safety:
// - on `OK` the pack of the finalised SKU is granted exactly once per token, even across
//   restarts (every token granted is kept in the store, in the same batch as the grant);
// - a token already being finalised is not sent a second time at once;
// - a finalisation whose connection was lost is sent again once connected and logged in;
// - the route's error action hears which result the server gave, so that only a purchase the
//   server calls invalid is given up.
class InAppPurchaseManager {
public:
    using PurchaseMethod = Pelmora::Models::PurchaseMethod;
    using Result = Pelmora::Models::FinalizePurchaseResponseResult;
    using ErrorAction = std::function<void(Result)>;

    static constexpr const char* NoInternetTitleKey = "dialog_popup_purchase_no_internet_title";
    static constexpr const char* NoInternetDescriptionKey = "dialog_popup_purchase_no_internet_description";
    static constexpr const char* ErrorDescriptionKey = "dialog_popup_purchase_error_description";
    static constexpr const char* FinalizeErrorDescriptionKey = "dialog_popup_finalize_purchase_error_description";
    static constexpr const char* PreviousPurchaseDescriptionKey = "dialog_popup_previous_purchase_success_description";
    static constexpr const char* GrantedTokensKey = "granted_purchase_tokens";

    // The dialog title of a route: "dialog_popup_purchase_" + the method's name + "_title".
    static std::string TitleKey(PurchaseMethod method);

    // Whether packs are bought through Zarinpal: the main menu's data says so, and the menu
    // registers its answer once for the process (menu/MenuHooks); with none, the store pays.
    using PurchaseMethodChoice = bool (*)();
    static void RegisterPurchaseMethodChoice(PurchaseMethodChoice choice);
    static bool UseZarinPalPurchaseMethod();

    static void BuyPack(int price, const std::string& sku, const std::string& zarinpalDescription,
                        std::function<void()> onSuccessAction);
    static void FinalizePurchase(PurchaseMethod purchaseMethod, const std::string& sku, const std::string& token,
                                 std::function<void()> onSuccessAction, ErrorAction onErrorAction,
                                 bool isCheckingPreviousPurchase);
    static void ShowPurchaseFailedMessage(PurchaseMethod method);
    static void ShowFinalizePurchaseFailedMessage(PurchaseMethod method);

    // Once per frame (the shop and the store listener call it): sends the finalisations that
    // wait for a connection again.
    static void Update();

    static bool IsFinalizing(const std::string& token);
    static bool IsGranted(const std::string& token);
    static size_t FinalizingCount();

    static void ResetStatics();

private:
    struct Finalization;
    static void Send(const std::shared_ptr<Finalization>& finalization);
    static void OnAnswer(const std::shared_ptr<Finalization>& finalization, Result result);
    static void Grant(const Finalization& finalization);
    static void MarkGranted(const std::string& token);
    static bool SkuMatches(PurchaseMethod method, const std::string& a, const std::string& b);

    static inline std::vector<std::shared_ptr<Finalization>> _finalizing;
    // The card that started the latest purchase: its SKU and its after-purchase action (which
    // holds the pack by value). Used once, for the first `OK` of that SKU.
    static inline std::string _onPurchaseSuccessSku;
    static inline std::function<void()> _onPurchaseSuccessAction;
    static inline int _lastUpdateFrame = -1;
};
