#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "Models/AuthenticateRequest.h"
#include "Models/AuthenticateResponse.h"
#include "Models/GoogleSignInRequest.h"
#include "Models/GoogleSignInResponse.h"
#include "Models/PingResponse.h"
#include "Models/RecoverAccountRequest.h"
#include "Models/RecoverAccountResponse.h"
#include "Models/SelectAccountAfterAuthenticationRequest.h"
#include "Models/SelectAccountAfterAuthenticationResponse.h"
#include "Models/SetFirebaseTokenRequest.h"
#include "Models/SetFirebaseTokenResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/FirebaseManager.h"
#include "Networking/GoogleManager.h"
#include "Networking/ServerManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "platform/IAnalytics.h"
#include "platform/IGoogleSignIn.h"
#include "platform/IPushMessaging.h"
#include "scenes/GameSignals.h"
#include "scenes/NetworkObjects.h"
#include "state/GameplayActionsManager.h"
#include "state/OldPelmoraDataManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/NetworkPump.h"
#include "tests/support/game/ScriptedGameServer.h"

namespace {

using namespace Pelmora::Models;
using testsupport::ScriptedGameServer;
using testsupport::ServerScript;
using Bytes = std::vector<uint8_t>;
using Outcome = platform::GoogleSignInOutcome;

// What the account buttons showed.
struct Shown {
    IAccountPrompts::Icon icon;
    std::string title, message;
    std::vector<std::string> replace;
    // True when the dialog came through AskYesNo, so a test can tell a question from a plain
    // notice.
    bool yesNo = false;
};

// Keeps each dialog in call order instead of drawing it. Both kinds go into one list, so its size
// counts notices and questions together, and a test can tell that exactly one dialog appeared.
class RecordingPrompts : public IAccountPrompts {
public:
    void ShowWithBackButton(Icon icon, const std::string& title, const std::string& message,
                            const std::vector<std::string>& replace) override {
        shown.push_back({icon, title, message, replace, false});
    }
    void AskYesNo(Icon icon, Action yesAction, Action noAction, const std::string& title, const std::string& message,
                  const std::vector<std::string>& replace) override {
        shown.push_back({icon, title, message, replace, true});
        // The actions are kept rather than run, which lets the test look at the question first and
        // press Yes or No later. A new question replaces the actions of the one before.
        yes = std::move(yesAction);
        no = std::move(noAction);
    }
    std::vector<Shown> shown;
    Action yes, no;
};

// The server's answers by request key, changed by the test between steps.
struct Answers {
    // The server's reply callback reads the map through For while the test body changes it through
    // Set, so both hold this lock for their whole body.
    std::mutex mutex;
    std::map<int32_t, std::vector<Bytes>> queued;  // answered in turn; the last one repeats
    // Gives the next reply for a key. Queued {A, B} yields A, then B, then B again. A key with
    // nothing queued yields empty bytes, and the lookup leaves an empty list behind for it.
    Bytes For(int32_t key) {
        std::lock_guard lock(mutex);
        auto& list = queued[key];
        if (list.empty()) return {};
        Bytes bytes = list.front();
        // The last reply stays in place, so a test that queues one answer need not know how many
        // times the client will ask.
        if (list.size() > 1) list.erase(list.begin());
        return bytes;
    }
    // Replaces the whole list, so replies left over from an earlier step cannot leak into the next
    // one.
    void Set(int32_t key, std::vector<Bytes> replies) {
        std::lock_guard lock(mutex);
        queued[key] = std::move(replies);
    }
};

// The split group "B" comes back in the analytics test as the first custom dimension, so the two
// must change together.
Bytes LoginReply() {
    AuthenticateResponse r;
    r.ServerCurrentDateTimeString = "2026,01,01,00,00,00";
    r.GeneralConfigs = GeneralConfigs{};
    PlayerData data;
    data.PlayerID = 42;
    data.SplitGroupName = "B";
    r.PlayerData = data;
    return r.Serialize();
}

Bytes LinkReply(GoogleSignInResult result) {
    GoogleSignInResponse r;
    r.Result = result;
    return r.Serialize();
}

// Level, coins and gems go out with whichever result is given. For OK, the recovery dialog must
// show them in this order as "17", "3400" and "55".
Bytes RecoverReply(RecoverAccountResult result) {
    RecoverAccountResponse r;
    r.Result = result;
    r.Level = 17;
    r.Coin = 3400;
    r.Gem = 55;
    return r.Serialize();
}

// The ID token is a recognisable text so that the link test can search the captured log for it.
Outcome SignedIn(const std::string& email) {
    Outcome o;
    o.status = Outcome::Status::Succeeded;
    o.email = email;
    o.idToken = "id-token-never-sent";
    return o;
}

// Collects the received requests of one type, in the order of the server's frames. The result
// covers the whole test so far, so a test with several rounds compares against a count taken
// before the press.
template <class T> std::vector<T> Requests(const ScriptedGameServer& server) {
    std::vector<T> out;
    for (const auto& frame : server.Frames()) {
        // The key is compared first, so frames of other types are never decoded here.
        if (frame.Key() != T::Key) continue;
        auto message = Message::Deserialize(frame.payload);
        // A payload that does not decode, or decodes to another type, is left out. It then shows
        // up as a wrong count in the test instead of a null dereference.
        if (auto* request = message ? message->As<T>() : nullptr) out.push_back(*request);
    }
    return out;
}

class AccountFlowTest : public testsupport::EngineTest {
protected:
    // Prepares everything a login needs without starting one. The scene is only registered here,
    // so a test can still change the push status or write saved data before it loads the scene.
    void SetUp() override {
        EngineTest::SetUp();
        ConnectGameSignals();
        // The fixture owns the prompts and hands over only their address.
        GoogleManager::SetPrompts(&prompts);
        GameplayActionsManager::Initialize();
        testsupport::UseLoopbackNetwork();
        signIn = std::make_shared<platform::LocalGoogleSignIn>();
        platform::GoogleSignIn::Set(signIn);
        push = std::make_shared<platform::LocalPushMessaging>("token-one-0123456789");
        platform::PushMessaging::Set(push);
        // For returns empty bytes for a key without an entry, so the replies used by the login,
        // the ping and the token registration are queued up front.
        answers.Set(AuthenticateRequest::Key, {LoginReply()});
        answers.Set(10, {PingResponse{}.Serialize()});
        answers.Set(SetFirebaseTokenRequest::Key, {SetFirebaseTokenResponse{}.Serialize()});
        engine::SceneManager::RegisterScene("AccountTest", [](engine::Scene& scene) {
            AddNetworkObjects(scene);
            auto* object = engine::GameObject::Create("GoogleManager");
            // The link test expects this same text in the configuration that reaches the sign-in
            // service.
            object->AddComponent<GoogleManager>()->_webClientId = "web-client-id.test";
        });
    }
    // Deliveries are waited for before the runtime is reset, so a late callback does not run into
    // state that has already been torn down.
    void TearDown() override {
        push->WaitForDeliveries();
        signIn->WaitForDeliveries();
        engine::Runtime::ResetAll();
        EngineTest::TearDown();
    }
    // Brings the client to the authenticated state. The server script and the address must be set
    // before the scene loads, because loading it creates the network objects that use them.
    void StartLoggedIn() {
        // The reply is looked up when a frame arrives, not when the script is installed. A later
        // answers.Set therefore takes effect on the next request without a new script.
        server.SetDefaultScript(ServerScript().RespondToAll([this](const testsupport::ReceivedFrame& f) {
            return answers.For(f.Key());
        }));
        NetworkSettings::Current().testServerHost = server.Host();
        NetworkSettings::Current().testServerPort = server.Port();
        engine::SceneManager::LoadSceneNow("AccountTest");
        ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    }
    bool Pump(const std::function<bool()>& condition) { return testsupport::PumpUntil(driver, condition); }
    // Frames until the buttons' dialog count reaches `count`, then a few more.
    bool PumpUntilShown(size_t count) {
        bool reached = Pump([&] { return prompts.shown.size() >= count; });
        // The extra frames give an unwanted second dialog time to appear, which the callers'
        // checks for exactly one dialog then catch.
        driver.Step(5);
        return reached;
    }

    RecordingPrompts prompts;
    Answers answers;
    // Declared after answers and so destroyed before it, because the script reads answers for as
    // long as the server can call it.
    ScriptedGameServer server;
    std::shared_ptr<platform::LocalGoogleSignIn> signIn;
    std::shared_ptr<platform::LocalPushMessaging> push;
};

// Runs the refused link first and the accepted one last. That order matters: the address stored by
// the OK round is what the offline half of the test relies on.
TEST_F(AccountFlowTest, TheLinkStoresTheAddressOnlyWhenTheServerLinkedIt) {
    struct Case {
        GoogleSignInResult result;
        const char* message;
        bool stored;
    } cases[] = {
        {GoogleSignInResult::AnotherAccountIsConnectedToThisEmail,
         "dialog_popup_GoogleSignIn_anotherAccountConnected_description", false},
        {GoogleSignInResult::OK, "dialog_popup_GoogleSignIn_connectedSuccessfully_description", true},
    };
    StartLoggedIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // With an address already stored the button would only show it and never sign in, so each
        // round starts without one.
        PlayerPrefsManager::DeleteKey("Email");
        prompts.shown.clear();
        answers.Set(GoogleSignInRequest::Key, {LinkReply(c.result)});
        // The server keeps the frames of earlier rounds, so the second round starts at one and
        // must end at two.
        size_t before = Requests<GoogleSignInRequest>(server).size();
        signIn->Script(SignedIn("sara.player@example.com"));
        GoogleManager::Instance->OnGoogleSignInButtonClick();
        ASSERT_TRUE(PumpUntilShown(1));
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].title, "dialog_popup_GoogleSignIn_title");
        EXPECT_EQ(prompts.shown[0].message, c.message);
        EXPECT_EQ(prompts.shown[0].icon, IAccountPrompts::Icon::ZividuVidod);
        auto links = Requests<GoogleSignInRequest>(server);
        ASSERT_EQ(links.size(), before + 1);
        EXPECT_EQ(links.back().Email, "sara.player@example.com");
        EXPECT_EQ(GoogleManager::Email(), c.stored ? "sara.player@example.com" : "");
    }
    auto configuration = signIn->Configuration();
    EXPECT_EQ(configuration.WebClientId, "web-client-id.test");
    EXPECT_TRUE(configuration.RequestEmail && configuration.RequestIdToken && !configuration.UseGameSignIn);
    EXPECT_EQ(signIn->SignOutCount(), signIn->SignInCount()) << "every sign-in is followed by a sign-out";
    for (const auto& line : LogTexts()) {
        EXPECT_EQ(line.find("sara.player@example.com"), std::string::npos) << line;
        EXPECT_EQ(line.find("id-token-never-sent"), std::string::npos) << line;
    }
    EXPECT_TRUE(engine::Log::Contains("GoogleSignIn Got Result from Google. Email: s***@example.com"));

    // A linked address: the button shows it and signs in no more, even offline.
    prompts.shown.clear();
    int signIns = signIn->SignInCount();
    // Listening stops before the disconnect, so that an attempt to reconnect finds no server and
    // the client stays offline.
    server.StopListening();
    ServerManager::Connection->Disconnect();
    ASSERT_TRUE(Pump([] { return !ServerManager::IsConnectedToServer(); }));
    GoogleManager::Instance->OnGoogleSignInButtonClick();
    // No frames are pumped after the click: the dialog must already be there when the handler
    // returns, since neither Google nor the server is asked.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].message, "dialog_popup_GoogleSignIn_email_description");
    EXPECT_EQ(prompts.shown[0].replace, std::vector<std::string>{"sara.player@example.com"});
    EXPECT_EQ(signIn->SignInCount(), signIns);
}

TEST_F(AccountFlowTest, RecoveryShowsEachAnswerAndLoadsTheFoundAccountOnlyOnYes) {
    StartLoggedIn();
    struct Case {
        RecoverAccountResult result;
        const char* message;
    } cases[] = {
        {RecoverAccountResult::NoAccountWithThisEmailFound, "dialog_popup_RecoverAccount_NoAccountFound_description"},
        {RecoverAccountResult::CurrentAccountIsConnectedToThisEmail,
         "dialog_popup_RecoverAccount_CurrentAccount_description"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompts.shown.clear();
        answers.Set(RecoverAccountRequest::Key, {RecoverReply(c.result)});
        signIn->Script(SignedIn("reza.player@example.com"));
        GoogleManager::Instance->OnRecoverAccountButtonClick();
        ASSERT_TRUE(PumpUntilShown(1));
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].title, "dialog_popup_RecoverAccount_title");
        EXPECT_EQ(prompts.shown[0].message, c.message);
        EXPECT_FALSE(prompts.shown[0].yesNo);
    }

    // A found account: its level, coins and gems, then No sends nothing more.
    answers.Set(RecoverAccountRequest::Key, {RecoverReply(RecoverAccountResult::OK)});
    // No comes before Yes because the No round requires that no account selection was sent at all,
    // which could not hold after a Yes.
    for (bool approve : {false, true}) {
        SCOPED_TRACE(approve ? "Yes" : "No");
        prompts.shown.clear();
        size_t before = Requests<RecoverAccountRequest>(server).size();
        signIn->Script(SignedIn("reza.player@example.com"));
        GoogleManager::Instance->OnRecoverAccountButtonClick();
        ASSERT_TRUE(PumpUntilShown(1));
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_TRUE(prompts.shown[0].yesNo);
        EXPECT_EQ(prompts.shown[0].message, "dialog_popup_RecoverAccount_AccountData_description");
        EXPECT_EQ(prompts.shown[0].replace, (std::vector<std::string>{"17", "3400", "55"}));
        if (!approve) {
            prompts.no();
            // An absence can only be checked after some time has passed, so these frames let a
            // wrongly sent request reach the server first.
            driver.Step(30);
            EXPECT_EQ(Requests<RecoverAccountRequest>(server).size(), before + 1);
            EXPECT_TRUE(Requests<SelectAccountAfterAuthenticationRequest>(server).empty());
            continue;
        }
        prompts.yes();
        // Yes starts a chain: a second recovery request marked as approved, the repeated OK
        // answer, then the account selection. Waiting for the last step means the earlier ones
        // have arrived too.
        ASSERT_TRUE(Pump([&] { return !Requests<SelectAccountAfterAuthenticationRequest>(server).empty(); }));
        auto recoveries = Requests<RecoverAccountRequest>(server);
        // Two refusals and the No round make before 3, so Yes must bring the total to 5. Index 3
        // is the lookup and index 4 the approved request.
        ASSERT_EQ(recoveries.size(), before + 2);
        EXPECT_EQ(recoveries[before].Email, "reza.player@example.com");
        EXPECT_FALSE(recoveries[before].IsAccountApprovedByPlayer);
        EXPECT_EQ(recoveries[before + 1].Email, "reza.player@example.com");
        EXPECT_TRUE(recoveries[before + 1].IsAccountApprovedByPlayer);
        EXPECT_TRUE(Requests<SelectAccountAfterAuthenticationRequest>(server)[0].IsOldAccountSelected);
    }
    EXPECT_TRUE(server.Failures().empty());
}

// Three outcomes are tried through both buttons, six rounds in all. Recovery shows the same
// GoogleSignIn error text as linking, and a default Outcome serves as the cancelled case.
TEST_F(AccountFlowTest, AFailedOrCancelledSignInShowsTheErrorAndSendsNothing) {
    StartLoggedIn();
    Outcome failed;
    failed.status = Outcome::Status::Failed;
    failed.statusName = "NetworkError";
    failed.innerMessage = "no route";
    Outcome faulted;
    faulted.status = Outcome::Status::Faulted;
    faulted.faultText = "boom";
    struct Case {
        const char* name;
        Outcome outcome;
        std::vector<std::string> logs;
    } cases[] = {
        {"failed", failed, {"GoogleSignIn Error", "Got Error: NetworkError no route"}},
        {"faulted", faulted, {"GoogleSignIn Error", "Got Unexpected Exception?!?boom"}},
        {"cancelled", Outcome{}, {"GoogleSignIn User cancelled login"}},
    };
    for (const Case& c : cases) {
        for (bool recover : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (recover ? " recovery" : " link"));
            prompts.shown.clear();
            // The failed and faulted cases share the line "GoogleSignIn Error", so an entry left
            // from an earlier round could satisfy this one.
            engine::Log::ClearCaptured();
            signIn->Script(c.outcome);
            if (recover) {
                GoogleManager::Instance->OnRecoverAccountButtonClick();
            } else {
                GoogleManager::Instance->OnGoogleSignInButtonClick();
            }
            ASSERT_TRUE(PumpUntilShown(1));
            ASSERT_EQ(prompts.shown.size(), 1u);
            EXPECT_EQ(prompts.shown[0].message, "dialog_popup_GoogleSignIn_error_description");
            for (const auto& log : c.logs) EXPECT_TRUE(engine::Log::Contains(log)) << log;
        }
    }
    // Checked once after all the rounds, since the frame list covers the whole test.
    EXPECT_TRUE(Requests<GoogleSignInRequest>(server).empty());
    EXPECT_TRUE(Requests<RecoverAccountRequest>(server).empty());
}

// Loads the scene without StartLoggedIn, so there is no server script and no login. Both dialogs
// must appear within the click itself, and the sign-in count of 0 shows that the connection is
// checked before Google is asked.
TEST_F(AccountFlowTest, OfflineBothButtonsSayTheyNeedTheInternet) {
    engine::SceneManager::LoadSceneNow("AccountTest");
    GoogleManager::Instance->OnGoogleSignInButtonClick();
    GoogleManager::Instance->OnRecoverAccountButtonClick();
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].message, "dialog_popup_GoogleSignIn_no_internet_description");
    EXPECT_EQ(prompts.shown[1].message, "dialog_popup_RecoverAccount_no_internet_description");
    for (const auto& s : prompts.shown) EXPECT_EQ(s.icon, IAccountPrompts::Icon::Internet);
    EXPECT_EQ(signIn->SignInCount(), 0);
}

TEST_F(AccountFlowTest, ATokenIsRegisteredOnceAndANewerOneThatArrivesMeanwhileIsKept) {
    StartLoggedIn();
    ASSERT_TRUE(push->WaitForDeliveries());
    // After the delivery has finished, frames may still be needed before the token is seen as
    // pending.
    ASSERT_TRUE(Pump([] { return FirebaseManager::PendingToken().has_value(); }));
    EXPECT_EQ(FirebaseManager::PendingToken(), "token-one-0123456789");
    EXPECT_EQ(push->SubscribedTopics(), std::vector<std::string>{"CafeBazaar"}) << "the login subscribed the store's topic";

    FirebaseManager::SendFirebasePushNotificationTokenToServer();
    // The service renews the token while the first registration is on its way.
    push->DeliverToken("token-two-9876543210");
    ASSERT_TRUE(push->WaitForDeliveries());
    // This log line marks the first registration as complete. Only then does the next check mean
    // something: completing token one must not clear token two.
    ASSERT_TRUE(Pump([] { return engine::Log::Contains("Successfully registered device for push notifications."); }));
    EXPECT_EQ(FirebaseManager::PendingToken(), "token-two-9876543210");

    FirebaseManager::SendFirebasePushNotificationTokenToServer();
    // With no newer token in between, a completed registration leaves nothing pending.
    ASSERT_TRUE(Pump([] { return !FirebaseManager::PendingToken(); }));
    // Nothing left: a further menu visit sends nothing.
    FirebaseManager::SendFirebasePushNotificationTokenToServer();
    driver.Step(30);
    auto registrations = Requests<SetFirebaseTokenRequest>(server);
    ASSERT_EQ(registrations.size(), 2u);
    EXPECT_EQ(registrations[0].FirebaseToken, "token-one-0123456789");
    EXPECT_EQ(registrations[1].FirebaseToken, "token-two-9876543210");
    for (const auto& line : LogTexts()) {
        // Searching for the start of each token also catches a log line that holds only a
        // shortened form.
        EXPECT_EQ(line.find("token-one"), std::string::npos) << line;
        EXPECT_EQ(line.find("token-two"), std::string::npos) << line;
    }
}

TEST_F(AccountFlowTest, UnavailablePushMessagingIsLoggedAndNoTokenComes) {
    // Has to come before StartLoggedIn, because the status is asked for once the scene is running.
    push->ScriptStatus(platform::IPushMessaging::DependencyStatus::UnavailableMissing);
    StartLoggedIn();
    ASSERT_TRUE(push->WaitForDeliveries());
    EXPECT_TRUE(engine::Log::Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(FirebaseManager::PendingToken());
}

TEST_F(AccountFlowTest, TheLoginCarriesTheMigratedSaveUntilTheServersDataArrives) {
    OldPelmoraPlayerData old;
    old.Coin = 250;
    old.Level = 1;
    old.FirstVersion = "1.0.3";
    old.GameplayProgress = GameplayProgress{};
    // Written before the login so that the authentication request can pick it up. The key must be
    // gone once the login has succeeded.
    PlayerPrefsManager::SetJson(OldPelmoraDataManager::OldDataKey, old);
    StartLoggedIn();
    auto logins = Requests<AuthenticateRequest>(server);
    ASSERT_EQ(logins.size(), 1u);
    ASSERT_TRUE(logins[0].OldPelmoraPlayerData);
    EXPECT_EQ(logins[0].OldPelmoraPlayerData->Coin, 250);
    EXPECT_EQ(logins[0].OldPelmoraPlayerData->FirstVersion, "1.0.3");
    EXPECT_FALSE(PlayerPrefsManager::HasKey(OldPelmoraDataManager::OldDataKey));
    // The login's player data also gives analytics its two custom dimensions.
    auto* recorder = dynamic_cast<platform::AnalyticsRecorder*>(&platform::Analytics::Current());
    ASSERT_TRUE(recorder);
    std::vector<std::pair<platform::AnalyticsRecord::Kind, std::string>> dimensions;
    // Only kind and value are compared, but over all records, so an extra record or a changed
    // order fails the test too.
    for (const auto& r : recorder->Records()) dimensions.emplace_back(r.kind, r.value);
    EXPECT_EQ(dimensions, (std::vector<std::pair<platform::AnalyticsRecord::Kind, std::string>>{
                              {platform::AnalyticsRecord::Kind::CustomDimension01, "B"},
                              {platform::AnalyticsRecord::Kind::CustomDimension02, "CafeBazaar"}}));
}

} // namespace
