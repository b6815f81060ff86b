// The Google Play route end to end, and the prices the cards show per market and country.
#include <gtest/gtest.h>

#include "engine/Text.h"
#include "platform/GooglePlayBilling.h"
#include "shop/GooglePlayPurchaseManager.h"
#include "shop/InAppPurchaseManager.h"
#include "shop/ShopManager.h"
#include "tests/shop/ShopTest.h"

namespace M = Pelmora::Models;
using Outcome = platform::GooglePlayBilling::Outcome;

namespace {

class GooglePlayPurchaseTest : public ShopTest {
protected:
    static platform::GooglePlayBilling& Billing() { return platform::GooglePlayBilling::Instance(); }
    void SetPrices() {
        Billing().SetPrice("coin_pack_1", "$0.99");
        Billing().SetPrice("special_1", "$1.99");
        Billing().SetPrice("special_1_real", "$3.99");
    }
    // Prices go in before the start, because the product fetch begins with it. Returning only
    // after the fetch means a test can buy at once. A failed ASSERT leaves this helper, not the
    // calling test.
    void Start() {
        SetPrices();
        StartGame(M::Market::GooglePlayStore, true);
        ASSERT_TRUE(Pump([] { return GooglePlayPurchaseManager::IsFetchedProducts; }));
    }
    // The prices are given again right after the restart, before the test pumps further frames.
    void RestartOutside() {
        Restart();
        SetPrices();
    }
    // The outcome has to be scripted before the tap that starts the purchase.
    void BuyCoinPack(Outcome outcome) {
        Billing().ScriptPurchase(outcome);
        OpenShop(ShopManager::CoinPage);
        BuyFromCard("CoinPack");
    }
    // Call it straight after buying, before frames are pumped, since confirmation removes the
    // entry. It uses EXPECT because ASSERT cannot be used in a function that returns a value, and
    // so has to handle the empty list itself.
    std::string OnlyReceipt() {
        auto unconfirmed = Billing().UnconfirmedPurchases();
        EXPECT_EQ(unconfirmed.size(), 1u);
        return unconfirmed.empty() ? "" : unconfirmed[0].receipt;
    }
    static constexpr const char* CoinProduct = "coin_pack_1";
};

TEST_F(GooglePlayPurchaseTest, APaidPackIsFinalisedWithItsReceiptThenConfirmedAndGrantedOnce) {
    Start();
    BuyCoinPack(Outcome::Succeed);
    const std::string receipt = OnlyReceipt();
    ASSERT_TRUE(Pump([] { return Billing().UnconfirmedPurchases().empty(); }));
    EXPECT_EQ(Coin(), CoinAmount);
    // The SKU goes to the store lower-cased and comes back as the product's id.
    EXPECT_EQ(Finalizations(), (std::vector<Sent>{{M::PurchaseMethod::GooglePlayIAP, CoinProduct, receipt}}));
    EXPECT_TRUE(SuccessPopupShown());
    EXPECT_FALSE(OverlayShown());
}

TEST_F(GooglePlayPurchaseTest, ACancelledOrFailedPurchaseShowsTheGooglePlayFailure) {
    for (Outcome outcome : {Outcome::Cancel, Outcome::Fail}) {
        Start();
        BuyCoinPack(outcome);
        ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
        EXPECT_EQ(Dialog(), (std::pair<std::string, std::string>{"dialog_popup_purchase_GooglePlayIAP_title",
                                                                  "dialog_popup_purchase_error_description"}));
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ(Coin(), 0);
        EXPECT_TRUE(Finalizations().empty());
        // Neither outcome leaves anything behind at the store, so the restart that follows has
        // nothing to deliver again.
        EXPECT_TRUE(Billing().UnconfirmedPurchases().empty());
        RestartOutside();
    }
}

TEST_F(GooglePlayPurchaseTest, AServerErrorLeavesThePurchaseUnconfirmedAndTheStoreDeliversItAgainAtTheNextStart) {
    // One error is scripted, and the first finalisation uses it up; the one after the restart is
    // answered normally.
    ScriptAnswers({Answer::Error});
    Start();
    BuyCoinPack(Outcome::Succeed);
    const std::string receipt = OnlyReceipt();
    ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
    EXPECT_EQ(Dialog().second, "dialog_popup_finalize_purchase_error_description");
    EXPECT_EQ(Coin(), 0);
    EXPECT_EQ(Billing().UnconfirmedPurchases().size(), 1u);

    RestartOutside();
    ASSERT_TRUE(Pump([] { return Billing().UnconfirmedPurchases().empty(); }));
    // Granted by the bundle of its SKU, although this run bought nothing.
    EXPECT_EQ(Coin(), CoinAmount);
    const Sent sent{M::PurchaseMethod::GooglePlayIAP, CoinProduct, receipt};
    // The same receipt goes out in both runs, which lets the server recognise the purchase.
    EXPECT_EQ(Finalizations(), (std::vector<Sent>{sent, sent}));
}

TEST_F(GooglePlayPurchaseTest, AnInvalidPurchaseIsNeitherGrantedNorConfirmed) {
    ScriptAnswers({Answer::InvalidPurchase});
    Start();
    BuyCoinPack(Outcome::Succeed);
    ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
    EXPECT_EQ(Dialog().second, "dialog_popup_finalize_purchase_error_description");
    EXPECT_EQ(Coin(), 0);
    // The purchase stays unconfirmed, just as after a server error; an invalid verdict does not
    // confirm it to get rid of it.
    EXPECT_EQ(Billing().UnconfirmedPurchases().size(), 1u);
}

TEST_F(GooglePlayPurchaseTest, ALostConnectionOrAKilledProcessBeforeTheAnswerStillGrantsThePackExactlyOnce) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "connection lost");
        ScriptAnswers({Answer::Silent});
        Start();
        BuyCoinPack(Outcome::Succeed);
        const std::string receipt = OnlyReceipt();
        // The request must have left before the connection or the process goes. Cut earlier, the
        // server would see one finalisation and not the two expected below.
        ASSERT_TRUE(Pump([this] { return Finalizations().size() == 1; }));
        if (killed) {
            RestartOutside();
        } else {
            DropConnection();
        }
        ASSERT_TRUE(Pump([] { return Billing().UnconfirmedPurchases().empty(); }));
        // A few frames more give a second, mistaken grant the time to show up in the wallet.
        PumpFrames(5);
        EXPECT_EQ(Coin(), CoinAmount);
        const Sent sent{M::PurchaseMethod::GooglePlayIAP, CoinProduct, receipt};
        EXPECT_EQ(Finalizations(), (std::vector<Sent>{sent, sent}));
        // The next case starts from a new player.
        TearDown();
        SetUp();
    }
}

TEST_F(GooglePlayPurchaseTest, ADeferredPaymentIsNotFinalisedUntilItGoesThrough) {
    Start();
    BuyCoinPack(Outcome::Deferred);
    ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
    EXPECT_EQ(Dialog().second, "dialog_popup_deferred_purchase_description");
    // The store has not been paid yet, so nothing may reach the server; the finalisation starts
    // when the deferred payment completes.
    EXPECT_TRUE(Finalizations().empty());
    Billing().CompleteDeferred();
    ASSERT_TRUE(Pump([] { return Billing().UnconfirmedPurchases().empty(); }));
    EXPECT_EQ(Coin(), CoinAmount);
}

TEST_F(GooglePlayPurchaseTest, APurchaseWaitingForTheProductsIsHandedOverInIranAndAfterAFailedFetch) {
    // Bought outside Iran; the server's answer never came.
    ScriptAnswers({Answer::Silent});
    Start();
    BuyCoinPack(Outcome::Succeed);
    const std::string receipt = OnlyReceipt();
    ASSERT_TRUE(Pump([this] { return Finalizations().size() == 1; }));

    // The next start counts the player in Iran, and the first two fetches fail.
    outsideIran = false;
    // Stops the old process without starting a new one, unlike Restart, so that the failing
    // fetches can be scripted before the new start makes its first.
    TearDownProcess();
    Billing().ScriptFetch("NoProductsAvailable");
    Billing().ScriptFetch("NoProductsAvailable");
    StartGame(M::Market::GooglePlayStore, false);
    // Waits of 5 s, then 15 s, between the fetches.
    ASSERT_TRUE(Pump([] { return Billing().UnconfirmedPurchases().empty(); }, 1200));
    EXPECT_EQ(Coin(), CoinAmount);
    const Sent sent{M::PurchaseMethod::GooglePlayIAP, CoinProduct, receipt};
    EXPECT_EQ(Finalizations(), (std::vector<Sent>{sent, sent}));
    int fetches = 0;
    // rfind with position 0 looks at the start of the string only, so this counts the calls that
    // begin with "fetch:".
    for (const auto& call : Billing().Calls()) fetches += call.rfind("fetch:", 0) == 0 ? 1 : 0;
    // Two scripted failures and the success that ends the retries.
    EXPECT_EQ(fetches, 3);
}

// The cards' price texts: in Iran the toman price grouped by three, elsewhere the store's own text (the struck price from the "_real" product).
TEST_F(GooglePlayPurchaseTest, PricesFollowTheMarketAndTheCountry) {
    struct Case {
        M::Market market;
        bool outside;
        const char* card;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {M::Market::CafeBazaar, false, "CoinPack", "Price", "1,500,000 تومان"},
        {M::Market::CafeBazaar, false, "SpecialPack", "RealPrice", "120,000 تومان"},
        {M::Market::GooglePlayStore, true, "CoinPack", "Price", "$0.99"},
        {M::Market::GooglePlayStore, true, "SpecialPack", "Price", "$1.99"},
        {M::Market::GooglePlayStore, true, "SpecialPack", "RealPrice", "$3.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.card) + "/" + c.text + " " + c.expected);
        // Store prices are set for the Cafe Bazaar rows too, where the expected toman texts show
        // that they are not used.
        SetPrices();
        StartGame(c.market, c.outside);
        // In Iran the price is there without a fetch, so only the rows outside wait for one.
        if (c.outside) {
            ASSERT_TRUE(Pump([] { return GooglePlayPurchaseManager::IsFetchedProducts; }));
        }
        OpenShop(ShopManager::CoinPage);
        engine::GameObject* card = nullptr;
        // Passing false keeps the search to active objects, so a hidden card of the same name is
        // not taken. The search inside the card passes true and takes inactive texts as well. Both
        // keep the first match.
        Find("ShopPopup")->VisitHierarchy(false, [&](const engine::GameObject& go) {
            if (!card && go.name() == c.card) card = const_cast<engine::GameObject*>(&go);
        });
        ASSERT_NE(card, nullptr);
        engine::GameObject* text = nullptr;
        card->VisitHierarchy(true, [&](const engine::GameObject& go) {
            if (!text && go.name() == c.text) text = const_cast<engine::GameObject*>(&go);
        });
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetComponent<engine::Text>()->text, c.expected);
        TearDown();
        SetUp();
    }
}

} // namespace
