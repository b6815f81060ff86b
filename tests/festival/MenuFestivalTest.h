#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Models/FoodFestival.h"
#include "Models/FoodFestivalMakeDish.h"
#include "Models/FoodFestivalRawMaterialCount.h"
#include "Models/GetFoodFestivalDataResponse.h"
#include "engine/GameObject.h"
#include "platform/ScriptedPinger.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/HttpStub.h"
#include "tests/support/game/ScriptedGameServer.h"

class FoodFestivalBadge;
class FoodFestivalMenu;

// The real main menu with its network objects against the scripted game server, which
// answers the festival's request with what the test sets; the festival's pictures come
// from a local HTTP stub. The wall clock stands at 2026-01-01 00:00, the server's too.
class FestivalMenuTest : public testsupport::EngineTest {
protected:
    static constexpr const char* Now = "2026,1,1,0,0,0";
    static constexpr const char* InThreeDays = "2026,1,4,0,0,0";
    static constexpr const char* Yesterday = "2025,12,31,0,0,0";

    void SetUp() override;
    void TearDown() override;

    // A player with this wallet and level (before the menu loads).
    void StartPlayer(int coin, int gem, int level);
    // The festival of the fixture, its pictures on the stub.
    Pelmora::Models::FoodFestival Festival(const std::string& end = InThreeDays, int32_t id = 41) const;
    // What the server answers to the festival's request from now on.
    void Answer(std::optional<Pelmora::Models::FoodFestival> festival, bool isEventActive = true,
                std::vector<Pelmora::Models::FoodFestivalRawMaterialCount> inventory = {{1, 3}, {2, 2}},
                std::vector<int32_t> made = {});
    // The preferences as a menu before this one left them.
    static void Cache(const std::optional<Pelmora::Models::FoodFestival>& festival, bool isEventActive,
                      const std::vector<Pelmora::Models::FoodFestivalRawMaterialCount>& inventory,
                      const std::vector<int32_t>& made);

    // Loads the menu connected to the server; `online` false keeps the server unreachable.
    void LoadMenu(bool online = true);
    // Steps until the festival's requests number `count` and their answers have arrived.
    bool WaitForFestivalReplies(size_t count);
    // The flag of every festival request the server received, in order.
    std::vector<bool> FestivalRequests() const;
    // Every FoodFestivalMakeDish the client sent.
    std::vector<Pelmora::Models::FoodFestivalMakeDish> SentMakeDishActions() const;
    // Steps until every picture of the held festival is cached.
    bool WaitForPictures();

public:
    static bool StartPopupShown() { return Shown("FoodFestivalEventStartPopup", "Root"); }
    static bool BadgeShown() { return Shown("FoodFestivalBadge", "Badge"); }

protected:
    static FoodFestivalBadge* Badge();
    static FoodFestivalMenu* Menu();
    static engine::GameObject* Find(const std::string& under, const std::string& name = "");
    static void Click(engine::GameObject* go);
    static bool Shown(const std::string& under, const std::string& name = "");
    // The dialog's title and message keys while it is open; empty when it is closed.
    static std::pair<std::string, std::string> OpenDialog();
    static void CloseDialog();
    // Opens the festival menu through the badge once its pictures are in.
    void OpenMenuThroughBadge();

    static int Coin();
    static int Gem();

    struct ServerState {
        std::mutex mutex;
        std::optional<Pelmora::Models::GetFoodFestivalDataResponse> reply;
        int answered = 0;
        // Requests that ask for the player's data go unanswered.
        bool silentToPlayerDataRequests = false;
    };
    std::shared_ptr<ServerState> serverState = std::make_shared<ServerState>();
    testsupport::HttpStub images;
    std::unique_ptr<testsupport::ScriptedGameServer> server;
    std::shared_ptr<platform::ScriptedPinger> pinger;
};
