// The Cafe Bazaar and Myket routes end to end: the store stand-in, the server finalisation and
// the wallet, for both stores alike.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "platform/IabBilling.h"
#include "platform/StoreCard.h"
#include "shop/InAppPurchaseManager.h"
#include "shop/ShopManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/shop/ShopTest.h"

namespace M = Pelmora::Models;
using Outcome = platform::IabBilling::Outcome;

namespace {

// What differs between the two stores; the tests are written once against it. The billing object
// is held as a function, so it is fetched when a test runs and not while the parameter list is
// being built. The title is the key of the store's failure dialog.
struct Store {
    M::Market market;
    M::PurchaseMethod method;
    platform::IabBilling& (*billing)();
    const char* title;
};

// Runs every TEST_P below once per store. The store's list of owned purchases marks the progress:
// a paid purchase stays in it until it is consumed, and a start re-checks what is still there.
class IabPurchaseTest : public ShopTest, public ::testing::WithParamInterface<Store> {
protected:
    // Depends on the test's parameter, so it cannot be static, and the lambdas that use it have to
    // capture this.
    platform::IabBilling& Billing() { return GetParam().billing(); }
    M::PurchaseMethod Method() { return GetParam().method; }
    void Start() { StartGame(GetParam().market); }
    // Buys the coin pack from its card with the store answering `outcome`.
    void BuyCoinPack(Outcome outcome) {
        Billing().ScriptPurchase(outcome);
        OpenShop(ShopManager::CoinPage);
        BuyFromCard("CoinPack");
    }
    // Read the token before pumping frames, as consuming the purchase takes it off the list. The
    // empty result keeps a failed count from indexing into nothing.
    std::string OnlyOwnedToken() {
        auto owned = Billing().Owned();
        EXPECT_EQ(owned.size(), 1u);
        return owned.empty() ? "" : owned[0].purchaseToken;
    }
    // Counts attempts, not successes: a consume that the store refuses is in the call list too.
    int Consumes() {
        int n = 0;
        for (const auto& call : Billing().Calls()) n += call.rfind("consume:", 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_P(IabPurchaseTest, APaidPackIsFinalisedThenGrantedOnceAndConsumed) {
    Start();
    EXPECT_EQ(Billing().Calls().front(), "init:" + std::to_string(GetParam().market == M::Market::CafeBazaar ? 280 : 216));
    BuyCoinPack(Outcome::Succeed);
    // No frame has been pumped since the tap, so the overlay is up at once and blocks a second tap
    // during the payment.
    EXPECT_TRUE(OverlayShown());
    const std::string token = OnlyOwnedToken();
    // Consuming comes after the grant, so an empty list means that the whole chain has run and the
    // wallet can be checked.
    ASSERT_TRUE(Pump([this] { return Billing().Owned().empty(); }));
    EXPECT_EQ(Coin(), CoinAmount);
    EXPECT_EQ(Finalizations(), (std::vector<Sent>{{Method(), CoinSku, token}}));
    EXPECT_EQ(Consumes(), 1);
    // The token is recorded as granted, which is what later stops a second grant if the store
    // delivers the purchase again.
    EXPECT_TRUE(InAppPurchaseManager::IsGranted(token));
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(SuccessPopupShown());
    EXPECT_TRUE(engine::Log::Contains("Bought CoinPack"));
    // The token never shows whole in the log.
    for (const auto& line : LogTexts()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_P(IabPurchaseTest, ACancelledOrRefusedPaymentShowsTheStoresFailureAndChangesNothing) {
    // Throw stands beside the two ordinary refusals because an exception from the store has to end
    // in the same dialog, with the overlay gone.
    for (Outcome outcome : {Outcome::Cancel, Outcome::Fail, Outcome::Throw}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        Start();
        BuyCoinPack(outcome);
        ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
        EXPECT_EQ(Dialog(), (std::pair<std::string, std::string>{GetParam().title, "dialog_popup_purchase_error_description"}));
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ(Coin(), 0);
        EXPECT_TRUE(Billing().Owned().empty());
        EXPECT_TRUE(Finalizations().empty());
        Restart();  // the next case from a clean store
        // The restarted game found no owned purchase to re-check, so it sent nothing either.
        EXPECT_TRUE(Finalizations().empty());
        engine::Runtime::ResetAll();
    }
}

TEST_P(IabPurchaseTest, AServerErrorKeepsThePurchaseWithTheStoreAndTheNextLoginGrantsIt) {
    ScriptAnswers({Answer::Error});
    Start();
    BuyCoinPack(Outcome::Succeed);
    const std::string token = OnlyOwnedToken();
    ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
    EXPECT_EQ(Dialog().second, "dialog_popup_finalize_purchase_error_description");
    EXPECT_EQ(Coin(), 0);
    // Not consuming is what saves the purchase: the store still lists it, and the next start can
    // find it and finalise it again.
    EXPECT_EQ(Consumes(), 0);
    EXPECT_EQ(Billing().Owned().size(), 1u);

    Restart();  // the server answers OK this time
    ASSERT_TRUE(Pump([this] { return Billing().Owned().empty(); }));
    EXPECT_EQ(Coin(), CoinAmount);
    EXPECT_EQ(Finalizations(), (std::vector<Sent>{{Method(), CoinSku, token}, {Method(), CoinSku, token}}));
    EXPECT_TRUE(SuccessPopupShown());
}

TEST_P(IabPurchaseTest, ARecheckedPurchaseIsKeptAfterAServerErrorAndConsumedOnlyWhenInvalid) {
    // Placed with the store before the start, so it is met by the re-check and not by a purchase
    // from a card. The two routes treat errors differently.
    Billing().AddOwnedPurchase(CoinSku);
    const std::string token = OnlyOwnedToken();
    ScriptAnswers({Answer::Error});
    Start();
    // Both conditions are needed. The count of running finalisations is also 0 before the request
    // is sent, so on its own it would end the wait too early.
    ASSERT_TRUE(Pump([this] { return Finalizations().size() == 1 && InAppPurchaseManager::FinalizingCount() == 0; }));
    PumpFrames(5);
    EXPECT_EQ(Billing().Owned().size(), 1u) << "a server error is no verdict on the purchase";
    EXPECT_TRUE(Dialog().first.empty()) << "re-checks never show a dialog";

    ScriptAnswers({Answer::InvalidPurchase});
    Restart();
    // Here the list empties without a grant: an invalid verdict on a re-checked purchase consumes
    // it, so it does not come back at each start.
    ASSERT_TRUE(Pump([this] { return Billing().Owned().empty(); }));
    EXPECT_EQ(Coin(), 0);
    EXPECT_EQ(Finalizations(), (std::vector<Sent>{{Method(), CoinSku, token}, {Method(), CoinSku, token}}));
    EXPECT_FALSE(InAppPurchaseManager::IsGranted(token));
}

TEST_P(IabPurchaseTest, AnOldGrantedPurchaseTheStoreDeliversAgainAfterManyOthersIsNotGrantedTwice) {
    // Gems granted long ago, whose consume never reached the store; hundreds of purchases since.
    Billing().AddOwnedPurchase(GemSku);
    const std::string old = OnlyOwnedToken();
    std::vector<std::string> granted{old};
    // With the old token in front the record holds 261 entries. A record cut to its newest few
    // hundred or fewer would be at risk of losing the first one, and with it the protection from a
    // second grant.
    for (int i = 0; i < 260; ++i) granted.push_back("granted-since-" + std::to_string(i));
    PlayerPrefsManager::SetString(InAppPurchaseManager::GrantedTokensKey, nlohmann::json(granted).dump());
    Billing().ScriptInventory(false);  // this start's re-check does not reach the store
    Start();
    BuyCoinPack(Outcome::Succeed);
    // The new grant writes the record again, so this is the moment at which the old token could be
    // dropped.
    ASSERT_TRUE(Pump([] { return Coin() == CoinAmount; }));
    PumpFrames(5);
    EXPECT_TRUE(InAppPurchaseManager::IsGranted(old));

    // The next start's re-check finds the old purchase: consumed, not granted again.
    Restart();
    ASSERT_TRUE(Pump([this] { return Billing().Owned().empty(); }));
    PumpFrames(5);
    // The consume went through, but the gems were not paid out a second time.
    EXPECT_EQ(Gem(), 0);
    EXPECT_EQ(Coin(), CoinAmount);
    EXPECT_TRUE(InAppPurchaseManager::IsGranted(old));
}

TEST_P(IabPurchaseTest, AnInvalidNewPurchaseIsNotConsumedAndNotGranted) {
    ScriptAnswers({Answer::InvalidPurchase});
    Start();
    BuyCoinPack(Outcome::Succeed);
    ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
    EXPECT_EQ(Dialog(), (std::pair<std::string, std::string>{GetParam().title,
                                                              "dialog_popup_finalize_purchase_error_description"}));
    EXPECT_EQ(Coin(), 0);
    // Unlike a re-checked purchase, one just made stays with the store after an invalid verdict,
    // and the player sees a dialog.
    EXPECT_EQ(Billing().Owned().size(), 1u);
    EXPECT_EQ(Consumes(), 0);
}

TEST_P(IabPurchaseTest, APurchasePaidInAnEarlierRunIsDeliveredAgainAtStartAndGrantedByItsSku) {
    // No card is tapped in this run, so the game has nothing but the SKU from the store to find
    // out what to grant.
    Billing().AddOwnedPurchase(GemSku);
    const std::string token = OnlyOwnedToken();
    Start();
    ASSERT_TRUE(Pump([this] { return Billing().Owned().empty(); }));
    EXPECT_EQ(Gem(), GemAmount);
    EXPECT_EQ(Finalizations(), (std::vector<Sent>{{Method(), GemSku, token}}));
    EXPECT_TRUE(SuccessPopupShown());
    // The gem pack had one purchase left: it is gone from the shop.
    EXPECT_FALSE(ShopManager::FindBundle(GemSku, false));
}

TEST_P(IabPurchaseTest, AFinalisationLostWithTheConnectionIsSentAgainAfterTheReconnect) {
    ScriptAnswers({Answer::Silent});
    Start();
    BuyCoinPack(Outcome::Succeed);
    const std::string token = OnlyOwnedToken();
    // Waits until the server has the request. The connection is then dropped with the answer still
    // outstanding, which is the case that needs a second sending.
    ASSERT_TRUE(Pump([this] { return Finalizations().size() == 1; }));
    DropConnection();
    ASSERT_TRUE(Pump([this] { return Billing().Owned().empty(); }));
    EXPECT_EQ(Coin(), CoinAmount);
    EXPECT_EQ(Finalizations(), (std::vector<Sent>{{Method(), CoinSku, token}, {Method(), CoinSku, token}}));
    // Two finalisations still lead to one grant and one consume.
    EXPECT_EQ(Consumes(), 1);
}

TEST_P(IabPurchaseTest, AProcessKilledBeforeTheServersAnswerGrantsThePackOnceAfterTheRestart) {
    ScriptAnswers({Answer::Silent});
    Start();
    BuyCoinPack(Outcome::Succeed);
    const std::string token = OnlyOwnedToken();
    ASSERT_TRUE(Pump([this] { return Finalizations().size() == 1; }));
    // The restart loses what the process held in memory, so the second finalisation can come only
    // from the store's list of owned purchases.
    Restart();
    ASSERT_TRUE(Pump([this] { return Billing().Owned().empty(); }));
    EXPECT_EQ(Coin(), CoinAmount);
    EXPECT_EQ(Finalizations(), (std::vector<Sent>{{Method(), CoinSku, token}, {Method(), CoinSku, token}}));
}

TEST_P(IabPurchaseTest, AConsumeThatFailsAfterTheGrantIsRetriedAtTheNextStartWithoutASecondGrant) {
    Start();
    // Fails the consume after the grant, the one point where the player has the coins and the
    // store still lists the purchase.
    Billing().ScriptConsume(false);
    BuyCoinPack(Outcome::Succeed);
    const std::string token = OnlyOwnedToken();
    ASSERT_TRUE(Pump([this] { return Consumes() == 1; }));
    PumpFrames(5);
    EXPECT_EQ(Coin(), CoinAmount);
    EXPECT_EQ(Billing().Owned().size(), 1u);
    EXPECT_TRUE(Dialog().first.empty()) << "the player was served: no failure is shown";

    Restart();
    ASSERT_TRUE(Pump([this] { return Billing().Owned().empty(); }));
    EXPECT_EQ(Coin(), CoinAmount) << "granted once per token";
    // The second start asks the server again although the token is already granted; the record of
    // tokens, not the server, keeps the coins at one pack.
    EXPECT_EQ(Finalizations().size(), 2u);
}

TEST_P(IabPurchaseTest, ThePlayerConfirmsOrCancelsOnTheStoresCard) {
    Start();
    BuyCoinPack(Outcome::AskPlayer);
    // With AskPlayer the purchase stays open until a button on the card is tapped, so the test
    // waits for the card and not for a result.
    ASSERT_TRUE(Pump([] { return platform::StoreCard::Current().has_value(); }));
    EXPECT_EQ(platform::StoreCard::Current()->productId, CoinSku);
    // The card names the pack as the shop does, not the store's product id.
    PumpFrames(1);
    auto* product = testsupport::FindInLoadedScenes("StoreCard", "Product");
    ASSERT_NE(product, nullptr);
    const std::string shown = product->GetComponent<engine::Text>()->text;
    EXPECT_EQ(shown.find(CoinSku), std::string::npos) << shown;
    EXPECT_NE(shown.find(std::to_string(CoinAmount)), std::string::npos) << shown;
    Tap("StoreCard", "PayButton");
    ASSERT_TRUE(Pump([this] { return Billing().Owned().empty() && Coin() == CoinAmount; }));

    // The success popup of the first purchase has to be claimed, and some frames pass, before the
    // shop card is tapped again.
    Tap("PurchaseSuccessfullPopup", "ClaimButton");
    PumpFrames(12);
    Billing().ScriptPurchase(Outcome::AskPlayer);
    BuyFromCard("CoinPack");
    ASSERT_TRUE(Pump([] { return platform::StoreCard::Current().has_value(); }));
    Tap("StoreCard", "CancelButton");
    ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
    EXPECT_EQ(Dialog().second, "dialog_popup_purchase_error_description");
    // Still the amount of the first purchase: cancelling adds nothing and takes nothing away.
    EXPECT_EQ(Coin(), CoinAmount);
}

// Goes over the markets itself, so it uses the plain fixture and is not repeated per store. Any
// recorded call shows that a store's listener was at work, and in the Google Play build both lists
// have to stay empty.
TEST_F(ShopTest, EachStoresListenerWorksOnlyInItsOwnBuild) {
    struct Case {
        M::Market market;
        bool bazaar, myket;
    };
    for (const Case& c : {Case{M::Market::CafeBazaar, true, false}, Case{M::Market::Myket, false, true},
                          Case{M::Market::GooglePlayStore, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.market));
        StartGame(c.market, c.market == M::Market::GooglePlayStore);
        EXPECT_EQ(!platform::IabBilling::CafeBazaar().Calls().empty(), c.bazaar);
        EXPECT_EQ(!platform::IabBilling::Myket().Calls().empty(), c.myket);
        TearDown();
        SetUp();
    }
}

// The last argument names the runs. Test names must be unique within the suite, and this choice
// knows two results, so a third store needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(Stores, IabPurchaseTest,
                         ::testing::Values(Store{M::Market::CafeBazaar, M::PurchaseMethod::BazaarIAB,
                                                 &platform::IabBilling::CafeBazaar, "dialog_popup_purchase_BazaarIAB_title"},
                                           Store{M::Market::Myket, M::PurchaseMethod::MyketIAB, &platform::IabBilling::Myket,
                                                 "dialog_popup_purchase_MyketIAB_title"}),
                         [](const auto& info) { return info.param.market == M::Market::CafeBazaar ? "CafeBazaar" : "Myket"; });

} // namespace
