/*
 * Lets a test play the game against a scripted server that runs alongside it. SetUp starts the
 * engine, the loopback network and the server, whose default script passes what it receives to
 * Answer; Answer builds the replies from the shared ServerState, so a test steers the game by
 * changing that state before the request comes in. The usual order is state, StartPlayer,
 * LoginWithMenu, then OpenStage or direct calls. Results are read back from three places: the
 * frames the server kept, the stored wallet and the queue of gameplay actions.
 */
#include "tests/ads/AdsTest.h"

#include "Models/AuthenticateRequest.h"
#include "Models/AuthenticateResponse.h"
#include "Models/GetPlayerMainMenuDataRequest.h"
#include "Models/PingRequest.h"
#include "Models/SetFirebaseTokenRequest.h"
#include "Models/GetInMenuAdRewardResponse.h"
#include "Models/GetPlayerMainMenuDataResponse.h"
#include "Models/PingResponse.h"
#include "Models/SetFirebaseTokenResponse.h"
#include "Models/SkipRestaurantItemUpgradeWithAdResponse.h"
#include "Models/UpgradeKitchenItemWithAdResponse.h"
#include "Models/WatchAdAfterWinLevelResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/NetworkSettings.h"
#include "engine/Button.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "menu/MainMenuManager.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NetworkObjects.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ShellObjects.h"
#include "shell/DialogPopup.h"
#include "shop/RewardedAdManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/game/SeenTutorials.h"
#include "tests/support/game/NetworkPump.h"

namespace M = Pelmora::Models;
using namespace engine;

namespace {
// Chooses a reply by the key of the request and returns it serialized; an empty vector means that
// no answer goes out. The state is read at the time of the request, so a field changed after the
// login shows up in later answers, but not in the login answer already given.
std::vector<uint8_t> Answer(const std::shared_ptr<AdsTest::ServerState>& state, const testsupport::ReceivedFrame& request) {
    switch (request.Key()) {
    case M::AuthenticateRequest::Key: {
        std::lock_guard guard(state->lock);
        M::AuthenticateResponse r;
        r.ServerCurrentDateTimeString = "2026,1,1,0,0,0";
        r.GeneralConfigs.emplace().AdNetworksInOrder = state->order;
        r.PlayerData = state->player;
        return r.Serialize();
    }
    case M::PingRequest::Key: return M::PingResponse{}.Serialize();
    case M::SetFirebaseTokenRequest::Key: return M::SetFirebaseTokenResponse{}.Serialize();
    case M::GetPlayerMainMenuDataRequest::Key: {
        M::GetPlayerMainMenuDataResponse r;
        r.ShopBundles.emplace();
        return r.Serialize();
    }
    case M::WatchAdRequest::Key: {
        // The typed pointer is taken from message, so message has to stay in scope while watched
        // is read. A payload that doesn't decode to a watched ad gets no answer.
        auto message = M::Message::Deserialize(request.payload);
        auto* watched = message ? message->As<M::WatchAdRequest>() : nullptr;
        if (!watched) return {};
        std::lock_guard guard(state->lock);
        M::AdPlacement placement = watched->AdPlacement;
        // The swap always ends at a placement other than the real one: a kitchen ad gets the
        // after-win answer, and an in-menu ad gets the kitchen answer. The reply is well formed
        // but of a type the caller didn't ask for.
        if (state->wrongReplyType) {
            // Another placement's answer.
            placement = placement == M::AdPlacement::UpgradeKitchenItem ? M::AdPlacement::AfterWinLevel
                                                                         : M::AdPlacement::UpgradeKitchenItem;
        }
        switch (placement) {
        case M::AdPlacement::InMenu: {
            M::GetInMenuAdRewardResponse r;
            r.NextRewardedAdDetails = state->nextInMenuAd;
            return r.Serialize();
        }
        case M::AdPlacement::SkipRestaurantItemUpgradeDuration: {
            M::SkipRestaurantItemUpgradeWithAdResponse r;
            r.CanSkipRestaurantItemUpgradeWithAd = state->canSkipNext;
            return r.Serialize();
        }
        case M::AdPlacement::UpgradeKitchenItem: return M::UpgradeKitchenItemWithAdResponse{}.Serialize();
        case M::AdPlacement::AfterWinLevel: {
            M::WatchAdAfterWinLevelResponse r;
            r.CanWatchAdAfterWinLevel = state->canWatchAfterWinNext;
            return r.Serialize();
        }
        default: return {};
        }
    }
    default: return {};  // batches stay unanswered: the local wallet is what the tests read
    }
}
} // namespace

void AdsTest::SetUp() {
    EngineTest::SetUp();
    Time::SetTimeScale(1);
    GameplayConfigsManager::Initialize();
    RegisterScenes();
    pinger = testsupport::UseLoopbackNetwork();
    server = std::make_unique<testsupport::ScriptedGameServer>();
    // The script holds its own share of the state instead of this, so the state lives as long as
    // the server can still call Answer.
    auto s = state;
    server->SetDefaultScript(testsupport::ServerScript().RespondToAll(
        [s](const testsupport::ReceivedFrame& request) { return Answer(s, request); }));
    NetworkSettings::Current().testServerHost = server->Host();
    NetworkSettings::Current().testServerPort = server->Port();
    // Part of the login answer. Tests set further player fields before LoginWithMenu, because the
    // answer copies the whole player.
    state->player.PlayerID = 7;
}

void AdsTest::RegisterScenes() {
    RegisterAllScenes();
    SceneManager::RegisterScene("MenuWithNetwork", [](Scene& scene) {
        AddShellObjects(scene);
        AddNetworkObjects(scene);
        BuildMainMenuScene(scene);
    });
}

// The engine goes down first, while the server still exists; the server is destroyed after it.
void AdsTest::TearDown() {
    EngineTest::TearDown();
    server.reset();
}

// Gives the managers their starting values and must come before LoginWithMenu. The level manager
// also gets a zero next to the level.
void AdsTest::StartPlayer(int coin, int gem, int level) {
    testsupport::MarkMenuTutorialsSeen();
    GameplayProgressManager::Initialize();
    GeneralResourcesManager::Initialize(coin, gem);
    LevelUpManager::Initialize(level, 0);
    GameplayActionsManager::Initialize();
}

// Waits for two things, since being authenticated doesn't yet mean that the ad list is sorted. A
// failed ASSERT here leaves this method alone; the calling test goes on.
void AdsTest::LoginWithMenu() {
    SceneManager::LoadSceneNow("MenuWithNetwork");
    ASSERT_TRUE(PumpUntil([] { return AuthenticationManager::IsAuthenticated() && RewardedAdManager::IsSorted(); }));
    driver.Step(3);
}

// ResetAll comes first, and all that it clears is set up again after it: scenes, pinger, server
// address, managers. The server and its state are kept, and the wallet and level are initialized
// without start values, unlike in StartPlayer.
void AdsTest::RestartProcess() {
    Runtime::ResetAll();
    // A new process registers its scenes as it starts.
    RegisterScenes();
    pinger = testsupport::UseLoopbackNetwork();
    NetworkSettings::Current().testServerHost = server->Host();
    NetworkSettings::Current().testServerPort = server->Port();
    GameplayConfigsManager::Initialize();
    GameplayProgressManager::Initialize();
    GeneralResourcesManager::Initialize();
    LevelUpManager::Initialize();
    GameplayActionsManager::Initialize();
    LoginWithMenu();
}

void AdsTest::OpenStage(const std::string& stage) {
    Click(Find(stage + "Card", "PlayButton"));
    // The stage scene arrives over several frames, so this steps until the menu reports it loaded,
    // then thirty frames more before a test looks for objects in it.
    ASSERT_TRUE(driver.StepUntil([] { return MainMenuManager::Instance && MainMenuManager::Instance->IsStageSceneLoaded(); }, 20));
    driver.Step(30);
}

std::vector<M::WatchAdRequest> AdsTest::WatchAdRequests() const {
    std::vector<M::WatchAdRequest> requests;
    for (const auto& frame : server->Frames()) {
        if (frame.Key() != M::WatchAdRequest::Key) continue;
        auto message = M::Message::Deserialize(frame.payload);
        // Copies the request out before message goes at the end of the pass. Frames that don't
        // decode are left out, so the size counts readable reports.
        if (auto* r = message ? message->As<M::WatchAdRequest>() : nullptr) requests.push_back(*r);
    }
    return requests;
}

bool AdsTest::PumpUntil(const std::function<bool()>& condition) { return testsupport::PumpUntil(driver, condition); }

void AdsTest::PumpFor(std::chrono::milliseconds realTime) {
    // The condition is never true, so the pump runs until realTime is used up.
    testsupport::PumpUntil(driver, [] { return false; }, {}, realTime);
}

GameObject* AdsTest::Find(const std::string& under, const std::string& name) {
    return testsupport::FindInLoadedScenes(under, name);
}

void AdsTest::Click(GameObject* go) { testsupport::ClickButton(go); }

// Compares the localization key, not the text shown, so the result doesn't depend on the language.
// False when there is no popup or it is closed.
bool AdsTest::DialogShows(const std::string& titleKey) {
    return DialogPopup::Instance && DialogPopup::Instance->IsActive() &&
           DialogPopup::Instance->_titleTextLocalize->TextProperties.Key == titleKey;
}

// Reads the stored value instead of asking the manager, so a change counts once it has been
// written to the prefs.
int AdsTest::Coin() { return PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey); }
int AdsTest::Gem() { return PlayerPrefsManager::GetInt(GeneralResourcesManager::GemKey); }

int AdsTest::Queued(int32_t unionKey) {
    int n = 0;
    for (const auto& a : GameplayActionsManager::GameplayActions()) n += a->UnionKey() == unionKey ? 1 : 0;
    return n;
}
