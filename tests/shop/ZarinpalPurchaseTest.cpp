// The Zarinpal route end to end: the gateway (a local HTTP stub), the browser hand-off, the
// return link, the server finalisation and the pending list across restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/ApplicationEvents.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "menu/MainMenuManager.h"
#include "platform/DeepLinkInbox.h"
#include "shell/DialogPopup.h"
#include "shop/InAppPurchaseManager.h"
#include "shop/ShopManager.h"
#include "shop/ZarinpalManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/shop/ShopTest.h"

namespace M = Pelmora::Models;

namespace {

// The stub hands this value out for each payment request, so the opened page, the pending token,
// the return link and the finalisation can all be checked against it.
constexpr const char* Authority = "A000000000000000000000000000123456789";
// Expected in the body of the payment request and expected to be absent from the log lines.
constexpr const char* Merchant = "merchant-0123456789abcdef";
constexpr const char* RequestPath = "/pg/rest/WebGate/PaymentRequest.json";

// A test runs in the order Start, BuyCoinPack, AtTheGateway, ReturnWith. Scripted gateway answers
// that differ from the good ones go after Start, because Start sets the good ones.
class ZarinpalPurchaseTest : public ShopTest {
protected:
    // A Google Play build in Iran pays through Zarinpal.
    void Start() {
        StartGame(M::Market::GooglePlayStore, false);
        UseGateway();
    }
    void UseGateway() {
        ZarinpalManager::GatewayUrl = http.Url("");
        // The raw string stops inside the quotes of Authority and the last piece closes them,
        // giving {"Status":100,"Authority":"A000..."}.
        http.Set(RequestPath, {200, std::string(R"({"Status":100,"Authority":")") + Authority + "\"}"});
        // With 200 here the game opens this page followed by the Authority; with 404 it falls back
        // to the StartPay page.
        http.Set("/pay/", {200, ""});
    }
    void BuyCoinPack() {
        OpenShop(ShopManager::CoinPage);
        BuyFromCard("CoinPack");
    }
    // The head can be replaced alone, so a test can change the scheme or the host while the query
    // stays that of a good return.
    static std::string Link(const std::string& query, const std::string& head = "pelmora://zarinpal") {
        return head + "?" + query;
    }
    static std::string OkLink() { return Link(std::string("Authority=") + Authority + "&Status=OK"); }
    // The payment page was opened: the player is at the gateway.
    bool AtTheGateway() {
        // Any opened address satisfies this, so it fits the first purchase of a run; after a
        // second one it would report true at once.
        return Pump([] { return !engine::Application::OpenedUrls().empty(); });
    }
    // Reads the stored preference itself and not the manager's memory, so it shows what a restart
    // would find. A missing key gives an empty list, while malformed text or an entry without a
    // Token throws and fails the test.
    static std::vector<std::string> PendingTokens() {
        std::vector<std::string> tokens;
        auto text = PlayerPrefsManager::GetString(ZarinpalManager::PendingPurchasesKey, "");
        if (text.empty()) return tokens;
        for (const auto& e : nlohmann::json::parse(text)) tokens.push_back(e.at("Token").get<std::string>());
        return tokens;
    }
    // Hands the link over inside the process, without the data directory that SendToRunningGame
    // goes through.
    static void ReturnWith(const std::string& link) { platform::DeepLinkInbox::Deliver(link); }
    Sent Finalized(const std::string& sku = CoinSku) const { return {M::PurchaseMethod::ZarinPal, sku, Authority}; }
    // Plants a list as an earlier run would have left it, replacing whatever was stored. The age
    // is turned into seconds before the engine clock's present time: 29 minutes becomes 1740
    // seconds.
    static void StorePending(double minutesAgo, const std::string& token = Authority) {
        auto start = engine::Clock::UtcNow() -
                     std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(minutesAgo * 60));
        nlohmann::json list = nlohmann::json::array();
        // Four inner pairs that each begin with a string make the JSON library build one object,
        // so the array holds a single entry.
        list.push_back({{"SKU", CoinSku}, {"Token", token}, {"Price", 1500000},
                        {"StartPurchaseTime", ZarinpalManager::ToIsoLocalTime(start)}});
        PlayerPrefsManager::SetString(ZarinpalManager::PendingPurchasesKey, list.dump());
    }
};

TEST_F(ZarinpalPurchaseTest, APaymentAskedOpenedReturnedAndConfirmedGrantsThePackAndSettlesIt) {
    Start();
    BuyCoinPack();
    ASSERT_TRUE(AtTheGateway());
    // The gateway's request, member by member in order.
    auto requests = http.Requests();
    // Searched by path, since the stub may have recorded other requests, such as the check of the
    // payment page.
    auto post = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == RequestPath; });
    ASSERT_NE(post, requests.end());
    EXPECT_EQ(post->method, "POST");
    // Compared as raw text, so a change in member order, spacing or the escaping of the Persian
    // description fails here. The 1000 in the description is CoinAmount.
    EXPECT_EQ(post->body, std::string(R"({"MerchantID":")") + Merchant +
                              R"(","Amount":1500000,"CallbackURL":"pelmora://zarinpal","Description":"گوگل پلی-پلمورا - 1000سکه"})");
    EXPECT_NE(std::find(post->headers.begin(), post->headers.end(), "User-Agent: ZarinPal Rest Api v1"), post->headers.end());
    EXPECT_NE(std::find(post->headers.begin(), post->headers.end(), "Content-Type: application/json"), post->headers.end());
    EXPECT_EQ(engine::Application::OpenedUrls().back(), http.Url("/pay/") + Authority);
    // The payment is already on the list while the player is still at the browser, so a process
    // that dies there does not lose it.
    EXPECT_EQ(PendingTokens(), std::vector<std::string>{Authority});
    EXPECT_TRUE(Finalizations().empty()) << "nothing is finalised before the player comes back";

    // The desktop's handler (`pelmora --open-link`) leaves the link for the running game.
    ASSERT_TRUE(platform::DeepLinkInbox::SendToRunningGame(dataDir.string(), OkLink()));
    ASSERT_TRUE(Pump([] { return Coin() == CoinAmount; }));
    // The coins can arrive before the rest of the purchase has run; these frames let the list, the
    // popup and the overlay settle before they are checked.
    PumpFrames(3);
    EXPECT_EQ(Finalizations(), std::vector<Sent>{Finalized()});
    EXPECT_TRUE(PendingTokens().empty());
    EXPECT_TRUE(SuccessPopupShown());
    EXPECT_FALSE(OverlayShown());
    for (const auto& line : LogTexts()) {
        EXPECT_EQ(line.find(Authority), std::string::npos) << line;
        EXPECT_EQ(line.find(Merchant), std::string::npos) << line;
    }
    // The same link again does nothing more.
    ReturnWith(OkLink());
    // There is no event to wait for when nothing should happen, so a fixed number of frames gives
    // a wrong second finalisation time to appear.
    PumpFrames(10);
    EXPECT_EQ(Finalizations().size(), 1u);
    EXPECT_EQ(Coin(), CoinAmount);
}

TEST_F(ZarinpalPurchaseTest, AFailedHeadCheckOpensTheGatewaysOwnPaymentPage) {
    Start();
    // Must follow Start, which sets the page's answer to 200.
    http.Set("/pay/", {404, ""});
    BuyCoinPack();
    ASSERT_TRUE(AtTheGateway());
    EXPECT_EQ(engine::Application::OpenedUrls().back(), http.Url("/pg/StartPay/") + Authority);
}

TEST_F(ZarinpalPurchaseTest, AGatewayThatRefusesOrAnswersBadlyShowsTheFailureAndKeepsNothingPending) {
    struct Case {
        const char* name;
        testsupport::HttpStub::Response response;
        bool unreachable;
    };
    const Case cases[] = {
        {"status -9", {200, R"({"Status":-9,"Authority":""})"}, false},
        {"status as text", {200, R"({"Status":"-11","Authority":"A1"})"}, false},
        {"not JSON", {200, "<html>busy</html>"}, false},
        {"no Authority", {200, R"({"Status":100})"}, false},
        {"server error page", {500, R"({"Status":-1,"Authority":""})"}, false},
        {"unreachable", {}, true},
    };
    // Each case is a whole run of the game. A failed ASSERT leaves the test function, so the cases
    // after it do not run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        http.Set(RequestPath, c.response);
        // Replaces the address that Start set; the empty response stored just before is then never
        // asked for.
        if (c.unreachable) ZarinpalManager::GatewayUrl = "http://127.0.0.1:1";
        BuyCoinPack();
        ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
        EXPECT_EQ(Dialog(), (std::pair<std::string, std::string>{"dialog_popup_purchase_ZarinPal_title",
                                                                  "dialog_popup_purchase_error_description"}));
        EXPECT_FALSE(OverlayShown());
        EXPECT_TRUE(PendingTokens().empty());
        EXPECT_TRUE(engine::Application::OpenedUrls().empty());
        // Ends this case's run and prepares the next. After the last case the new SetUp is matched
        // by the TearDown the test framework calls itself.
        TearDown();
        SetUp();
    }
}

TEST_F(ZarinpalPurchaseTest, AReturnThatIsNotAPaidReturnOfThisGameShowsTheFailureAndKeepsThePaymentPending) {
    const std::string a = std::string("Authority=") + Authority;
    const std::string cases[] = {
        Link(a + "&Status=NOK"),                       // cancelled at the gateway
        Link(a + "&Status=OK", "other://zarinpal"),     // another program's scheme
        Link(a + "&Status=OK", "pelmora://elsewhere"),  // another host
        Link("Authority=B0000000000001&Status=OK"),    // no such payment
        Link(a + "&Status=OK&Status=OK"),              // a key twice
        Link(a + "&Status"),                           // a part without "="
        "",                                            // resumed by hand, no link
    };
    for (const auto& link : cases) {
        SCOPED_TRACE(link);
        Start();
        BuyCoinPack();
        ASSERT_TRUE(AtTheGateway());
        if (link.empty()) {
            // Stands for a resume with no link delivered, by calling the manager directly; the
            // window's own reports are covered by the next test.
            ZarinpalManager::Instance->OnApplicationPause(false);
        } else {
            ReturnWith(link);
        }
        ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
        EXPECT_EQ(Dialog(), (std::pair<std::string, std::string>{"dialog_popup_purchase_ZarinPal_title",
                                                                  "dialog_popup_purchase_error_description"}));
        // The dialog is already up here; the extra frames would reveal a finalisation sent in
        // spite of the failure.
        PumpFrames(5);
        EXPECT_TRUE(Finalizations().empty());
        // Staying on the list leaves the payment to be finalised at a later start, so a return
        // that could not be accepted does not discard it.
        EXPECT_EQ(PendingTokens(), std::vector<std::string>{Authority});
        EXPECT_EQ(Coin(), 0);
        TearDown();
        SetUp();
    }
}

TEST_F(ZarinpalPurchaseTest, ComingBackFromThePaymentPageByHandEndsThePurchaseAsFailedAndKeepsItPending) {
    using engine::ApplicationEvents;
    // What the window reports while the player is at the browser and back, in the order
    // the desktop gives them; the app is resumed only at the last report.
    struct Report {
        enum Kind { Focus, Minimized } kind;
        bool value;
    };
    struct Case {
        const char* name;
        std::vector<Report> away;  // the app is left
        std::vector<Report> back;  // and found again; the last report resumes it
    };
    const Case cases[] = {
        {"the window loses the focus and gets it back", {{Report::Focus, false}}, {{Report::Focus, true}}},
        {"minimised, then restored and focused",
         {{Report::Focus, false}, {Report::Minimized, true}},
         {{Report::Minimized, false}, {Report::Focus, true}}},
        {"minimised while focused, then restored", {{Report::Minimized, true}}, {{Report::Minimized, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        BuyCoinPack();
        ASSERT_TRUE(AtTheGateway());
        ASSERT_TRUE(OverlayShown());
        auto report = [](const Report& r) {
            if (r.kind == Report::Focus) ApplicationEvents::ReportFocus(r.value);
            else ApplicationEvents::ReportMinimized(r.value);
        };
        for (const auto& r : c.away) report(r);
        EXPECT_TRUE(ApplicationEvents::isPaused());
        // Sends all but the last report. For minimised, then restored and focused, that is only
        // the restore, which must not resume the app yet; with a single report the loop does not
        // run.
        for (size_t i = 0; i + 1 < c.back.size(); ++i) report(c.back[i]);
        PumpFrames(5);
        EXPECT_TRUE(Dialog().first.empty()) << "still away";
        EXPECT_TRUE(ZarinpalManager::Instance->IsWaitingForPurchaseResult());
        report(c.back.back());
        EXPECT_FALSE(ApplicationEvents::isPaused());

        ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
        EXPECT_EQ(Dialog(), (std::pair<std::string, std::string>{"dialog_popup_purchase_ZarinPal_title",
                                                                  "dialog_popup_purchase_error_description"}));
        EXPECT_FALSE(OverlayShown());
        const auto logs = LogTexts();
        // Matches a whole log line, so the text after the colon must be empty: no link came with
        // the return.
        EXPECT_NE(std::find(logs.begin(), logs.end(), "[ZarinpalManager] OnApplicationFocus, intentDataString: "),
                  logs.end());
        EXPECT_FALSE(ZarinpalManager::Instance->IsWaitingForPurchaseResult());
        EXPECT_TRUE(Finalizations().empty());
        EXPECT_EQ(PendingTokens(), std::vector<std::string>{Authority});
        EXPECT_EQ(Coin(), 0);
        // Leaving and coming back again, with nothing awaited, does nothing more.
        DialogPopup::Instance->OnBackButtonClick();
        // Gives the closed dialog time to go, otherwise the last check of this case could see the
        // old one.
        PumpFrames(30);
        ApplicationEvents::ReportFocus(false);
        ApplicationEvents::ReportFocus(true);
        PumpFrames(5);
        EXPECT_TRUE(Dialog().first.empty());
        TearDown();
        SetUp();
    }
}

TEST_F(ZarinpalPurchaseTest, AServerErrorKeepsThePaymentPendingAndTheNextStartGrantsIt) {
    // Covers only the first finalisation. The one sent after the restart finds the script used up
    // and is answered OK.
    ScriptAnswers({Answer::Error});
    Start();
    BuyCoinPack();
    ASSERT_TRUE(AtTheGateway());
    ReturnWith(OkLink());
    ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
    EXPECT_EQ(Dialog().second, "dialog_popup_finalize_purchase_error_description");
    EXPECT_EQ(PendingTokens(), std::vector<std::string>{Authority});
    EXPECT_EQ(Coin(), 0);

    Restart();
    ASSERT_TRUE(Pump([] { return PendingTokens().empty(); }));
    EXPECT_EQ(Coin(), CoinAmount);
    EXPECT_EQ(Finalizations(), (std::vector<Sent>{Finalized(), Finalized()}));
    // The finalisation at start-up runs without a dialog; the payment is settled quietly.
    EXPECT_TRUE(Dialog().first.empty());
}

TEST_F(ZarinpalPurchaseTest, APendingPaymentTheServerRejectsIsDroppedOnlyWhenInvalidAndOlderThanThirtyMinutes) {
    struct Case {
        double minutesAgo;
        Answer answer;
        bool kept;
    };
    // Both conditions are needed to drop an entry: at 29 minutes an invalid answer keeps it, at 31
    // it goes, and an error keeps it even at 600.
    const Case cases[] = {
        {29, Answer::InvalidPurchase, true},
        {31, Answer::InvalidPurchase, false},
        {31, Answer::Error, true},  // a server error says nothing of the payment
        {600, Answer::Error, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minutesAgo) + (c.answer == Answer::Error ? " error" : " invalid"));
        // Stored before the game starts, because the pending list is finalised during the start.
        // No payment is requested, so the gateway is not set up.
        StorePending(c.minutesAgo);
        ScriptAnswers({c.answer});
        StartGame(M::Market::GooglePlayStore, false);
        // The first half shows that the server received the finalisation, the second that the game
        // has finished with the answer. Checking the list after the first alone could come too
        // early.
        ASSERT_TRUE(Pump([this] { return Finalizations().size() == 1 && InAppPurchaseManager::FinalizingCount() == 0; }));
        PumpFrames(3);
        EXPECT_EQ(PendingTokens().size(), c.kept ? 1u : 0u);
        EXPECT_EQ(Coin(), 0);
        EXPECT_TRUE(Dialog().first.empty());
        TearDown();
        SetUp();
    }
}

TEST_F(ZarinpalPurchaseTest, ALostConnectionOrAKilledProcessBeforeTheAnswerStillGrantsThePackExactlyOnce) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "connection lost");
        ScriptAnswers({Answer::Silent});
        Start();
        BuyCoinPack();
        ASSERT_TRUE(AtTheGateway());
        ReturnWith(OkLink());
        // The server has the request but stays silent, so the game is cut off exactly between
        // sending and learning the result.
        ASSERT_TRUE(Pump([this] { return Finalizations().size() == 1; }));
        if (killed) {
            Restart();
        } else {
            DropConnection();
        }
        ASSERT_TRUE(Pump([] { return PendingTokens().empty(); }));
        PumpFrames(5);
        // The finalisation went out twice, yet the balance is 1000 and not 2000.
        EXPECT_EQ(Coin(), CoinAmount);
        EXPECT_EQ(Finalizations(), (std::vector<Sent>{Finalized(), Finalized()}));
        TearDown();
        SetUp();
    }
}

TEST_F(ZarinpalPurchaseTest, TheServersSwitchSendsEveryBuildThroughZarinpal) {
    // A Cafe Bazaar build whose server turned the switch on.
    StartGame(M::Market::CafeBazaar, false);
    // Called on its own because Start would launch the Google Play build, which uses Zarinpal
    // without the switch.
    UseGateway();
    MainMenuManager::UseZarinPalPurchaseMethod = true;
    BuyCoinPack();
    ASSERT_TRUE(AtTheGateway());
    EXPECT_EQ(PendingTokens(), std::vector<std::string>{Authority});
}

} // namespace
