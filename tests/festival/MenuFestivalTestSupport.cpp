/*
 * Runs the real main menu against a scripted server on loopback, so the festival's client code
 * meets true sockets and frames. A test stores its reply in a state shared with the server's
 * script, loads the menu, and the wait helpers step the engine until the answers are counted and
 * delivered. The mutex in that state guards the reply, the silence flag and the counter, which the
 * script and the test both touch. Other helpers decode the frames the server recorded, or look at
 * the loaded scenes, the manager singletons and the stored preferences.
 */
#include "tests/festival/MenuFestivalTest.h"

#include <chrono>
#include <thread>

#include "Models/AuthenticateRequest.h"
#include "Models/AuthenticateResponse.h"
#include "tests/support/game/SeenTutorials.h"
#include "tests/support/game/LoginReplies.h"
#include "Models/GetFoodFestivalDataRequest.h"
#include "Models/GetPlayerMainMenuDataResponse.h"
#include "Models/Message.h"
#include "Models/PingResponse.h"
#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/SetFirebaseTokenResponse.h"
#include "Networking/NetworkSettings.h"
#include "engine/Button.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "festival/FoodFestivalManager.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NetworkObjects.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ShellObjects.h"
#include "shell/DialogPopup.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/game/FoodFestivalFixture.h"
#include "tests/support/game/NetworkPump.h"

namespace M = Pelmora::Models;
using testsupport::FoodFestivalFixture;

void FestivalMenuTest::SetUp() {
    EngineTest::SetUp();
    engine::Time::SetTimeScale(1);
    GameplayConfigsManager::Initialize();
    RegisterAllScenes();
    pinger = testsupport::UseLoopbackNetwork();
    // One scene holds the shell, the network objects and the menu, so the single load in LoadMenu
    // brings up all three.
    engine::SceneManager::RegisterScene("MenuWithNetwork", [](engine::Scene& scene) {
        AddShellObjects(scene);
        AddNetworkObjects(scene);
        BuildMainMenuScene(scene);
    });
    FoodFestivalFixture::ServeImages(images);
    server = std::make_unique<testsupport::ScriptedGameServer>();
    // The script captures this copy of the pointer, so the state lives as long as the script does
    // and the script needs nothing else of the fixture.
    std::shared_ptr<ServerState> state = serverState;
    server->SetDefaultScript(testsupport::ServerScript().RespondToAll(
        [state](const testsupport::ReceivedFrame& request) -> std::vector<uint8_t> {
            switch (request.Key()) {
            case M::AuthenticateRequest::Key: return testsupport::LoginReply(Now);
            case 10: return M::PingResponse{}.Serialize();
            case 12: return M::SetFirebaseTokenResponse{}.Serialize();
            case 16: {
                M::GetPlayerMainMenuDataResponse r;
                // The field is present but empty in the reply, which differs from leaving it
                // absent.
                r.ShopBundles.emplace();
                return r.Serialize();
            }
            case M::GetFoodFestivalDataRequest::Key: {
                // Held to the end of the case, so the reply that is copied and the count that is
                // raised belong together.
                std::lock_guard lock(state->mutex);
                auto message = M::Message::Deserialize(request.payload);
                auto* asked = message ? message->As<M::GetFoodFestivalDataRequest>() : nullptr;
                // Returns before the counter goes up, so WaitForFestivalReplies does not count a
                // request left in silence. Requests without the flag are still answered.
                if (state->silentToPlayerDataRequests && asked && asked->IsFetchingPlayerDataRequired) return {};
                ++state->answered;
                M::GetFoodFestivalDataResponse reply;
                // The stored reply is copied, not consumed, so later requests get it too. Until
                // Answer is called a default-constructed response goes out.
                if (state->reply) reply = *state->reply;
                return reply.Serialize();
            }
            default: return {};
            }
        }));
}

void FestivalMenuTest::TearDown() {
    // The scenes go while the server still exists, so the client's objects do not outlive their
    // peer during the test's end.
    engine::SceneManager::ResetAll();
    server.reset();
    EngineTest::TearDown();
}

void FestivalMenuTest::StartPlayer(int coin, int gem, int level) {
    testsupport::MarkMenuTutorialsSeen();
    GameplayProgressManager::Initialize();
    GeneralResourcesManager::Initialize(coin, gem);
    LevelUpManager::Initialize(level, 0);
    GameplayActionsManager::Initialize();
}

M::FoodFestival FestivalMenuTest::Festival(const std::string& end, int32_t id) const {
    // The stub's port is known only at run time, so the pictures' base address is put together at
    // each call.
    return FoodFestivalFixture::Festival("http://127.0.0.1:" + std::to_string(images.Port()), end, id);
}

void FestivalMenuTest::Answer(std::optional<M::FoodFestival> festival, bool isEventActive,
                              std::vector<M::FoodFestivalRawMaterialCount> inventory, std::vector<int32_t> made) {
    // Built outside the lock and moved in whole: each call replaces every field of the earlier
    // reply, so an argument left out falls back to its default and not to the last value given.
    M::GetFoodFestivalDataResponse reply;
    reply.IsEventActive = isEventActive;
    reply.FoodFestival = std::move(festival);
    reply.RawMaterialsRemainingCount = std::move(inventory);
    reply.MadeDishesIds = std::move(made);
    reply.HighscoreServedCustomers = FoodFestivalFixture::StartHighscore;
    std::lock_guard lock(serverState->mutex);
    serverState->reply = std::move(reply);
}

void FestivalMenuTest::Cache(const std::optional<M::FoodFestival>& festival, bool isEventActive,
                             const std::vector<M::FoodFestivalRawMaterialCount>& inventory,
                             const std::vector<int32_t>& made) {
    PlayerPrefsManager::SetString(FoodFestivalManager::IsEventActiveKey, isEventActive ? "true" : "false");
    PlayerPrefsManager::SetJson(FoodFestivalManager::FoodFestivalDataKey, festival);
    PlayerPrefsManager::SetJson(FoodFestivalManager::RawMaterialsRemainingCountKey, inventory);
    PlayerPrefsManager::SetJson(FoodFestivalManager::MadeDishesIdsKey, made);
    // No argument sets the highscore; every cached state holds 3.
    PlayerPrefsManager::SetInt(FoodFestivalManager::HighscoreServedCustomersKey, 3);
}

void FestivalMenuTest::LoadMenu(bool online) {
    NetworkSettings::Current().testServerHost = server->Host();
    // Offline changes only the port the client is told. The server itself keeps running, so its
    // list of frames can still be read.
    NetworkSettings::Current().testServerPort = online ? server->Port() : 1;
    engine::SceneManager::LoadSceneNow("MenuWithNetwork");
    driver.Step();
}

// The count is the total since SetUp, not since the last call: to wait for a second reply a test
// passes 2. Further replies beyond the count do no harm.
bool FestivalMenuTest::WaitForFestivalReplies(size_t count) {
    const bool asked = testsupport::PumpUntil(driver, [&] {
        std::lock_guard lock(serverState->mutex);
        return static_cast<size_t>(serverState->answered) >= count;
    });
    // The answer's frame crosses the socket and waits for the next frame's callbacks.
    for (int i = 0; i < 30; ++i) {
        // Runs 30 frames with at least 60 ms of sleep in total, which gives the socket time
        // between the frames. It runs after a failed wait as well.
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // True says that the server answered often enough, not that the client has handled the answer.
    return asked;
}

std::vector<bool> FestivalMenuTest::FestivalRequests() const {
    std::vector<bool> flags;
    for (const auto& frame : server->Frames()) {
        if (frame.Key() != M::GetFoodFestivalDataRequest::Key) continue;
        auto message = M::Message::Deserialize(frame.payload);
        // A frame that does not decode adds no flag, so the result can be shorter than the number
        // of frames with this key.
        if (auto* request = message ? message->As<M::GetFoodFestivalDataRequest>() : nullptr) {
            flags.push_back(request->IsFetchingPlayerDataRequired);
        }
    }
    return flags;
}

std::vector<M::FoodFestivalMakeDish> FestivalMenuTest::SentMakeDishActions() const {
    std::vector<M::FoodFestivalMakeDish> actions;
    for (const auto& frame : server->Frames()) {
        if (frame.Key() != M::ProcessGameplayActionsRequest::Key) continue;
        auto message = M::Message::Deserialize(frame.payload);
        auto* request = message ? message->As<M::ProcessGameplayActionsRequest>() : nullptr;
        if (!request || !request->Actions) continue;
        for (const auto& action : *request->Actions) {
            // One request can carry actions of several kinds, and the cast keeps only the dishes
            // made. They are copied because the decoded message ends with this turn of the loop.
            if (auto* made = dynamic_cast<const M::FoodFestivalMakeDish*>(action.get())) actions.push_back(*made);
        }
    }
    return actions;
}

bool FestivalMenuTest::WaitForPictures() {
    return testsupport::PumpUntil(driver, [] { return FoodFestivalManager::IsLoadedCompletely(); });
}

FoodFestivalBadge* FestivalMenuTest::Badge() {
    // Null while there is no manager, so it may be called before the menu is loaded.
    return FoodFestivalManager::Instance ? FoodFestivalManager::Instance->_foodFestivalBadge.get() : nullptr;
}

FoodFestivalMenu* FestivalMenuTest::Menu() {
    return FoodFestivalManager::Instance ? FoodFestivalManager::Instance->_foodFestivalMenu.get() : nullptr;
}

engine::GameObject* FestivalMenuTest::Find(const std::string& under, const std::string& name) {
    return testsupport::FindInLoadedScenes(under, name);
}

void FestivalMenuTest::Click(engine::GameObject* go) { testsupport::ClickButton(go); }

bool FestivalMenuTest::Shown(const std::string& under, const std::string& name) {
    engine::GameObject* go = Find(under, name);
    // A missing object and an inactive one both count as not shown, and so does an active object
    // under an inactive parent.
    return go && go->activeInHierarchy();
}

std::pair<std::string, std::string> FestivalMenuTest::OpenDialog() {
    DialogPopup* dialog = DialogPopup::Instance.get();
    // A missing dialog and a closed one give the same pair of empty strings.
    if (!dialog || !dialog->IsActive()) return {};
    return {dialog->_titleTextLocalize->TextProperties.Key, dialog->_messageTextLocalize->TextProperties.Key};
}

void FestivalMenuTest::CloseDialog() {
    // Closes by the dialog's back button handler; without a dialog nothing happens.
    if (DialogPopup::Instance) DialogPopup::Instance->OnBackButtonClick();
}

void FestivalMenuTest::OpenMenuThroughBadge() {
    // A failed assertion leaves only this helper. The calling test goes on unless it checks for
    // the fatal failure itself.
    ASSERT_TRUE(WaitForPictures());
    Click(Find("FoodFestivalBadge", "Badge"));
    driver.Step(2);
}

// Coin and Gem read the stored preferences, so a test sees what was saved and not what a manager
// holds in memory.
int FestivalMenuTest::Coin() { return PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey); }
int FestivalMenuTest::Gem() { return PlayerPrefsManager::GetInt(GeneralResourcesManager::GemKey); }
