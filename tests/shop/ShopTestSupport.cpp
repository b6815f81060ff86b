/*
 * Runs the whole game against a scripted server and an HTTP stub, moved on by frames and button
 * taps. `StartGame` writes the settings, loads the first scene and waits for the menu; the tests
 * then tap, pump and compare what the server received with the stored wallet and the popups. The
 * server, its queued answers and its wallet belong to the fixture, so they outlive `Restart`,
 * which resets the game and reopens the same preferences file. Answers must be queued before the
 * request they are meant for, and a mutex guards them.
 */
#include "tests/shop/ShopTest.h"

#include "shell/GooglePlayPolicyPopup.h"
#include "state/PlayerPrefsManager.h"

#include "Models/AuthenticateResponse.h"
#include "tests/support/game/LoginReplies.h"
#include "Models/FinalizePurchaseResponse.h"
#include "Models/GetPlayerMainMenuDataResponse.h"
#include "Models/PingResponse.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "Models/ReconnectResponse.h"
#include "Models/SetFirebaseTokenResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerConnection.h"
#include "Networking/ServerManager.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneRegistry.h"
#include "shell/DialogPopup.h"
#include "shop/ShopManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/game/NetworkPump.h"

namespace M = Pelmora::Models;
using namespace engine;

namespace {
M::PlayerShopBundle MakeBundle(M::BundleType type, int coin, int gem, const std::string& sku, int real, int sale,
                               std::optional<int> remained, const std::string& tag = "") {
    M::ShopBundle bundle;
    bundle.BundleType = type;
    bundle.Coin = coin;
    bundle.Gem = gem;
    bundle.SKU = sku;
    bundle.RealPrice = real;
    bundle.SalePrice = sale;
    bundle.Title = M::LocalizedText{"بسته‌ی ویژه", "Special pack"};
    // Without a tag both languages are left empty, so a bundle cannot show a label in one language
    // alone.
    bundle.Tag = M::LocalizedText{tag.empty() ? "" : "پرفروش", tag};
    return {bundle, remained};
}
} // namespace

std::vector<M::PlayerShopBundle> ShopTest::Bundles() {
    // The order matters, as tests reach the special pack by index 2. It is also the one bundle
    // whose sale price is below its real price, which the struck-out price needs.
    return {MakeBundle(M::BundleType::CoinPack, CoinAmount, 0, CoinSku, 1500000, 1500000, std::nullopt, "Best value"),
            MakeBundle(M::BundleType::GemPack, 0, GemAmount, GemSku, 90000, 90000, 1),
            MakeBundle(M::BundleType::SpecialPack, 500, 20, SpecialSku, 120000, 60000, std::nullopt)};
}

// Runs at each start, because a restart drops the process-wide settings. It needs the server to
// exist for its address and port, and `outsideIran` to be set for the geolocation answer.
void ShopTest::ConfigureProcess() {
    // The frame counts in the tests rest on this step: 20 frames are one second, and the usual 12
    // are 0.6 s.
    driver.SetFixedDelta(0.05f);
    testsupport::UseLoopbackNetwork();
    engine::SystemInfo::SetSystemMemorySize(8000);
    engine::SystemInfo::SetProcessorCount(8);
    auto& settings = NetworkSettings::Current();
    settings.replyDeadlineSeconds = 60;
    settings.testServerHost = server->Host();
    settings.testServerPort = server->Port();
    settings.geolocationUrl = http.Url("/geo");
    http.Set("/geo", {200, outsideIran ? R"({"status":"success","country":"Germany","countryCode":"DE"})"
                                       : R"({"status":"success","country":"Iran","countryCode":"IR"})"});
    RegisterAllScenes();
    // A Google Play player who accepted the privacy policy on an earlier start.
    PlayerPrefsManager::SetString(GooglePlayPolicyPopup::AcceptedKey, "True");
}

void ShopTest::SetUp() {
    EngineTest::SetUp();
    server = std::make_unique<testsupport::ScriptedGameServer>();
    // The handler captures the fixture, so the server must not outlive it; `TearDown` sees to
    // that.
    server->SetDefaultScript(testsupport::ServerScript().RespondToAll(
        [this](const testsupport::ReceivedFrame& frame) { return Reply(frame); }));
}

void ShopTest::TearDown() {
    // The game goes first, while its server is still there. In the other order it would lose its
    // connection in the middle of being taken down.
    EngineTest::TearDown();
    server.reset();
}

// Answers one request by its key. An empty result means that no reply is sent, which serves both
// the silent answer and keys not handled here. The lock is held throughout, since the test may
// replace the queue while a request is being answered.
std::vector<uint8_t> ShopTest::Reply(const testsupport::ReceivedFrame& request) {
    std::lock_guard lock(_mutex);
    switch (request.Key()) {
    case 0: {
        M::GeneralConfigs configs;
        configs.PaymentInfo = M::PaymentInfo{"merchant-0123456789abcdef", http.Url("/pay/")};
        return testsupport::LoginReply("2026,1,1,0,0,0", configs);
    }
    case 10: return M::PingResponse{}.Serialize();
    case 12: return M::SetFirebaseTokenResponse{}.Serialize();
    case 16: {
        M::GetPlayerMainMenuDataResponse r;
        // The same bundles go out each time, with the gem pack at one left even after it was
        // bought. When that pack leaves the shop, it is the client that removed it.
        r.ShopBundles = Bundles();
        return r.Serialize();
    }
    case 18: {
        M::ProcessGameplayActionsResponse r;
        r.Coin = _serverCoin;
        r.Gem = _serverGem;
        r.Level = 1;
        return r.Serialize();
    }
    case 23: return M::ReconnectResponse{}.Serialize();
    case M::FinalizePurchaseRequest::Key: {
        // An empty queue means OK. With {Error} queued, the first finalisation fails and the
        // second succeeds.
        Answer answer = Answer::OK;
        if (!_answers.empty()) {
            answer = _answers.front();
            _answers.pop_front();
        }
        // The answer has already been taken off the queue, so a request sent again gets the next
        // one, or OK.
        if (answer == Answer::Silent) return {};
        M::FinalizePurchaseResponse r;
        r.Result = answer == Answer::OK                ? M::FinalizePurchaseResponseResult::OK
                   : answer == Answer::InvalidPurchase ? M::FinalizePurchaseResponseResult::InvalidPurchase
                                                       : M::FinalizePurchaseResponseResult::Error;
        if (answer == Answer::OK) {
            // The server credits its own wallet, which later batch answers carry.
            auto message = M::Message::Deserialize(request.payload);
            // A message that cannot be read leaves `sent` empty, and since each bundle has a SKU,
            // nothing is credited.
            auto* finalize = message ? message->As<M::FinalizePurchaseRequest>() : nullptr;
            for (const auto& entry : Bundles()) {
                std::string sku = entry.ShopBundle->SKU.value_or("");
                std::string sent = finalize ? finalize->SKU.value_or("") : "";
                // SKUs are compared without regard to case, so "coin_pack_1" matches
                // "Coin_Pack_1". The cast to `unsigned char` is needed because `tolower` is
                // undefined for negative values.
                auto lower = [](std::string s) {
                    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    return s;
                };
                if (lower(sku) == lower(sent)) {
                    _serverCoin += entry.ShopBundle->Coin;
                    _serverGem += entry.ShopBundle->Gem;
                }
            }
        }
        return r.Serialize();
    }
    default: return {};
    }
}

void ShopTest::ScriptAnswers(std::vector<Answer> answers) {
    std::lock_guard lock(_mutex);
    // Replaces what is left of an earlier script instead of adding to it.
    _answers.assign(answers.begin(), answers.end());
}

void ShopTest::StartGame(M::Market m, bool outside) {
    // Both values are kept so that `Restart` can start the same build in the same place again, and
    // they must be set before `ConfigureProcess` and the loading scene read them.
    market = m;
    outsideIran = outside;
    ConfigureProcess();
    LoadingSceneOptions::market = market;
    SceneManager::LoadSceneNow("Loading");
    // The scene alone is not enough, as tests tap and buy straight away, so the wait also covers
    // the bundles, the connection and the login. If it fails, the assertion leaves this helper but
    // not the calling test.
    ASSERT_TRUE(Pump([] {
        auto* active = SceneManager::GetActiveScene();
        return active && active->name() == "MainMenu" && ShopManager::ShopBundles && ShopManager::Instance &&
               ServerManager::IsConnectedToServer() && AuthenticationManager::IsAuthenticated();
    })) << "the menu with the shop's bundles";
    PumpFrames(5);
}

void ShopTest::TearDownProcess() {
    // The path is noted before the reset. Closing and reopening the file makes the next start read
    // its state from disk, as a new process would.
    const std::string store = PlayerPrefs::FilePath();
    Runtime::ResetAll();
    PlayerPrefs::Close();
    PlayerPrefs::Open(store);
}

void ShopTest::Restart() {
    TearDownProcess();
    StartGame(market, outsideIran);
}

bool ShopTest::Pump(const std::function<bool()>& condition, int maxFrames) {
    // Two limits apply, 20 seconds and the number of frames. The default of 2000 frames is 100 s
    // of game time.
    return testsupport::PumpUntil(driver, condition, {}, std::chrono::seconds(20), maxFrames);
}

void ShopTest::PumpFrames(int frames) {
    int n = 0;
    // The condition counts its own checks: for 3 frames it says no three times and yes at the
    // fourth, which is why the limit is one higher.
    Pump([&] { return n++ >= frames; }, frames + 1);
}

void ShopTest::DropConnection() {
    auto connection = ServerManager::Connection;
    ASSERT_TRUE(connection);
    connection->Disconnect();
    // The new connection is told apart from the old one by comparison, so the wait cannot end on
    // the old one before its loss has been noticed.
    ASSERT_TRUE(Pump([connection] {
        return ServerManager::Connection && ServerManager::Connection != connection && ServerManager::IsConnectedToServer();
    })) << "the game reconnects";
}

// Searches the loaded scenes for the first object called `under`, then for the first object called
// `name` beneath it. Without a name the first object is the result, and null means not found.
GameObject* ShopTest::Find(const std::string& under, const std::string& name) {
    GameObject* found = nullptr;
    for (auto* scene : SceneManager::AllLoadedScenes()) {
        for (auto& root : scene->roots()) {
            root->VisitHierarchy(true, [&](const GameObject& go) {
                if (!found && go.name() == under) found = const_cast<GameObject*>(&go);
            });
        }
    }
    if (!found || name.empty()) return found;
    GameObject* child = nullptr;
    found->VisitHierarchy(true, [&](const GameObject& go) {
        // The found object is visited as well, so it is left out by its address: a child may bear
        // the same name.
        if (!child && &go != found && go.name() == name) child = const_cast<GameObject*>(&go);
    });
    return child;
}

void ShopTest::Tap(const std::string& under, const std::string& name) {
    GameObject* go = Find(under, name);
    ASSERT_NE(go, nullptr) << under << "/" << name;
    auto* button = go->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << go->name();
    // Calls the click handlers directly, without asking whether the button is visible or covered.
    // Tests that care about this must check it themselves.
    button->onClick.Invoke();
}

void ShopTest::OpenShop(int page) {
    // Any page other than the gem page goes through the coin button.
    Tap("MainMenuHeader", page == ShopManager::GemPage ? "GemShopButton" : "CoinShopButton");
    PumpFrames(12);
    ASSERT_TRUE(ShopManager::Instance->_shopPopup->IsActive());
}

void ShopTest::BuyFromCard(const std::string& cardName) {
    GameObject* shop = Find("ShopPopup");
    ASSERT_NE(shop, nullptr);
    GameObject* card = nullptr;
    shop->VisitHierarchy(true, [&](const GameObject& go) {
        // Cards share their name and some are hidden. With one coin bundle and three cards the
        // first two stay hidden, so the search must go on to the card that is in view.
        if (!card && go.name() == cardName && go.activeInHierarchy()) card = const_cast<GameObject*>(&go);
    });
    ASSERT_NE(card, nullptr) << "a shown " << cardName;
    GameObject* buy = card->FindChild("BuyButton");
    ASSERT_NE(buy, nullptr);
    buy->GetComponent<Button>()->onClick.Invoke();
}

std::vector<ShopTest::Sent> ShopTest::Finalizations() const {
    std::vector<Sent> sent;
    // Goes through all frames the server has received since `SetUp`, in order, so requests from
    // before a restart are included.
    for (const auto& frame : server->Frames()) {
        if (frame.Key() != M::FinalizePurchaseRequest::Key) continue;
        auto message = M::Message::Deserialize(frame.payload);
        if (auto* r = message ? message->As<M::FinalizePurchaseRequest>() : nullptr) {
            sent.push_back({r->PurchaseMethod, r->SKU.value_or(""), r->Token.value_or("")});
        }
    }
    return sent;
}

// Reads the stored wallet and not the numbers on the screen, so it shows what has really been
// granted.
int ShopTest::Coin() { return PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey); }
int ShopTest::Gem() { return PlayerPrefsManager::GetInt(GeneralResourcesManager::GemKey); }

bool ShopTest::OverlayShown() { return ShopManager::Instance && ShopManager::Instance->IsShopLoadingUIShown(); }

// Gives the text keys, which do not depend on the language. An empty title means that no dialog is
// open, so tests can wait for it to be filled.
std::pair<std::string, std::string> ShopTest::Dialog() {
    if (!DialogPopup::Instance || !DialogPopup::Instance->IsActive()) return {};
    return {DialogPopup::Instance->_titleTextLocalize->TextProperties.Key,
            DialogPopup::Instance->_messageTextLocalize->TextProperties.Key};
}

bool ShopTest::SuccessPopupShown() {
    // Looks at the `Root` object under the popup; a popup that is not in any loaded scene counts
    // as not shown.
    auto* go = Find("PurchaseSuccessfullPopup", "Root");
    return go && go->activeSelf();
}
