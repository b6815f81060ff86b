/*
 * Checks the offline queue of gameplay actions: how it is stored, sent as one batch, and cleared
 * or kept according to the server's reply. Tests record actions through GameplayActionsManager, a
 * fake sender captures each batch, and the test then plays the server by replying to a chosen
 * batch. The manager's state is static, so SetUp writes a known wallet and initialises the queue
 * before each test. Most checks compare three things: the queue in memory, its stored copy and the
 * wallet values, which a reply may overwrite only once nothing is left unsent.
 */
#include <gtest/gtest.h>

#include "Models/ApplyAchievementsAndTasksProgress.h"
#include "Models/FinishLevel.h"
#include "Models/RefillFood.h"
#include "Models/UnlockStage.h"
#include "engine/PlayerPrefs.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "engine/SceneManager.h"
#include "scenes/ShellObjects.h"
#include "shell/DialogPopup.h"
#include "shell/LocalizeRtlText.h"
#include "tests/support/EngineTest.h"
#include "engine/Runtime.h"

using namespace Pelmora::Models;

namespace {

// Stands in for the live connection: keeps what was sent (encoded at once, as the
// connection does) and replies when the test says so.
class FakeSender : public IGameplayActionsSender {
public:
    // What remains of one batch after Send returns. The callback is kept so that a test can answer
    // late, out of order or not at all.
    struct Sent {
        std::vector<int32_t> keys;
        std::vector<uint8_t> bytes;
        ResultCallback onResult;
    };
    bool connected = true;
    // Makes Send answer before it returns, which is the case where the manager gets a reply while
    // still inside its own send.
    bool replyAtOnce = false;
    std::vector<Sent> sent;

    bool IsConnectedAndAuthenticated() const override { return connected; }
    void Send(const ProcessGameplayActionsRequest& request, ResultCallback onResult) override {
        Sent s;
        // The keys are copied during the call because the request refers to actions that may leave
        // the queue before the test looks at them.
        for (const auto& action : *request.Actions)
            s.keys.push_back(action->UnionKey());
        s.bytes = GameplayActionBase::SerializeList(*request.Actions);
        s.onResult = std::move(onResult);
        // The batch has to be in the list before an immediate reply, since Reply finds it by
        // index.
        sent.push_back(std::move(s));
        if (replyAtOnce)
            Reply(sent.size() - 1, ProcessGameplayActionsResponseResult::OK, 1, 2, 3, 4);
    }
    // Runs the stored callback synchronously, so the manager has handled the answer when this
    // returns. Batches can be answered in any order, and an index that was not sent throws.
    void Reply(size_t index, ProcessGameplayActionsResponseResult result, int coin = 0, int gem = 0,
               int level = 1, int xp = 0) {
        ProcessGameplayActionsResponse response;
        response.Result = result;
        response.Coin = coin;
        response.Gem = gem;
        response.Level = level;
        response.XP = xp;
        sent.at(index).onResult(response);
    }
};

std::unique_ptr<GameplayActionBase> Refill(Stage stage) {
    auto action = std::make_unique<RefillFood>();
    action->Stage = stage;
    return action;
}

std::unique_ptr<GameplayActionBase> Finish(int level) {
    auto action = std::make_unique<FinishLevel>();
    action->Stage = Stage::Kababi;
    action->LevelNumber = level;
    action->GainedStars = 2;
    return action;
}

// Tests record this kind without asking for a send, which leaves it open as a pending action.
std::unique_ptr<GameplayActionBase> Progress() {
    return std::make_unique<ApplyAchievementsAndTasksProgress>();
}

class GameplayActionsManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameplayConfigsManager::Initialize(); // the packaged set
        // These four values are the baseline: a test that expects the wallet untouched looks for
        // 100, 10, 3 and 40 again.
        PlayerPrefsManager::SetInt("Coin", 100);
        PlayerPrefsManager::SetInt("Gem", 10);
        PlayerPrefsManager::SetInt("Level", 3);
        PlayerPrefsManager::SetInt("XP", 40);
        GameplayActionsManager::Initialize();
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
    // The test keeps its own handle on the sender so that it can inspect batches and reply to them
    // later.
    std::shared_ptr<FakeSender> Connect() {
        auto sender = std::make_shared<FakeSender>();
        GameplayActionsManager::SetSender(sender);
        return sender;
    }
    static std::vector<int32_t> QueuedKeys() {
        std::vector<int32_t> keys;
        for (const auto& action : GameplayActionsManager::GameplayActions())
            keys.push_back(action->UnionKey());
        return keys;
    }
    // Decodes the queue from the store, independently of the list in memory. Comparing it with
    // QueuedKeys() shows whether a change was also written. A missing or unreadable entry counts
    // as empty.
    static std::vector<int32_t> StoredKeys() {
        std::vector<int32_t> keys;
        auto stored = PlayerPrefsManager::GetMessagePack(GameplayActionsManager::PreferenceKey);
        if (stored) {
            for (const auto& action : *stored)
                keys.push_back(action->UnionKey());
        }
        return keys;
    }
};

TEST_F(GameplayActionsManagerTest, OfflineActionsAreStoredAndComeBackAfterARestart) {
    // No sender is plugged in during this test, so asking for a send just records the action.
    GameplayActionsManager::ProcessGameplayAction(Refill(Stage::Pizza), true);
    GameplayActionsManager::ProcessGameplayAction(Progress(), false);
    GameplayActionsManager::ProcessGameplayAction(Finish(4), true);
    EXPECT_TRUE(GameplayActionsManager::HasAnyGameplayActions());
    EXPECT_EQ(StoredKeys(), (std::vector<int32_t>{RefillFood::Key, ApplyAchievementsAndTasksProgress::Key,
                                                  FinishLevel::Key}));
    EXPECT_TRUE(GameplayActionsManager::GameplayActions()[1]->IsPending);

    // Drops the state in memory but leaves the stored preferences, which is what a restart looks
    // like to the manager.
    engine::Runtime::ResetAll();
    GameplayActionsManager::Initialize();
    const auto& actions = GameplayActionsManager::GameplayActions();
    // Stops the test if an entry is missing, because the checks below index into the list.
    ASSERT_EQ(QueuedKeys(), StoredKeys());
    for (const auto& action : actions) {
        // The pending mark does not survive a restart: the progress action was open before it and
        // comes back closed.
        EXPECT_FALSE(action->IsPending);
        EXPECT_EQ(action->GameplayConfigsVersion, "1.0.0");
    }
    EXPECT_EQ(actions[0]->As<RefillFood>()->Stage, Stage::Pizza);
    EXPECT_EQ(actions[2]->As<FinishLevel>()->LevelNumber, 4);
}

TEST_F(GameplayActionsManagerTest, ARecordedActionIsSentWhenConnectedAndAskedTo) {
    auto sender = Connect();
    // Connected, but no send was asked for. The next step is the reverse, a send asked for without
    // a connection, and neither one sends.
    GameplayActionsManager::ProcessGameplayAction(Progress(), false);
    EXPECT_TRUE(sender->sent.empty());
    sender->connected = false;
    GameplayActionsManager::ProcessGameplayAction(Refill(Stage::Kababi), true);
    EXPECT_TRUE(sender->sent.empty());
    sender->connected = true;
    GameplayActionsManager::ProcessGameplayAction(Finish(1), true);
    ASSERT_EQ(sender->sent.size(), 1u);
    // The batch is the whole queue, pending actions included.
    EXPECT_EQ(sender->sent[0].keys, (std::vector<int32_t>{ApplyAchievementsAndTasksProgress::Key,
                                                          RefillFood::Key, FinishLevel::Key}));
    // Sending does not remove anything. The actions stay queued until the server accepts them, so
    // a lost reply loses no action.
    EXPECT_EQ(QueuedKeys().size(), 3u);
    EXPECT_TRUE(GameplayActionsManager::IsSendingToServer());
}

TEST_F(GameplayActionsManagerTest, AnAcceptedBatchRemovesOnlyItsActions) {
    auto sender = Connect();
    for (int level = 1; level <= 3; ++level)
        GameplayActionsManager::ProcessGameplayAction(Finish(level), false);
    int calls = 0;
    GameplayActionsManager::ProcessGameplayActions([&] { calls++; });
    ASSERT_EQ(sender->sent.size(), 1u);
    GameplayActionsManager::ProcessGameplayAction(Refill(Stage::Tarvashi), true); // in flight: not sent
    GameplayActionsManager::ProcessGameplayAction(Refill(Stage::Pastry), true);
    EXPECT_EQ(sender->sent.size(), 1u);

    // The batch held three of the five queued actions, so two remain. The totals differ from the
    // local ones on purpose, to show whether they were taken over.
    sender->Reply(0, ProcessGameplayActionsResponseResult::OK, 999, 99, 9, 9);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(QueuedKeys(), (std::vector<int32_t>{RefillFood::Key, RefillFood::Key}));
    EXPECT_EQ(StoredKeys(), QueuedKeys());
    // Actions remain, so the local values stay: they hold the unsent actions' effect.
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin"), 100);
    EXPECT_EQ(PlayerPrefsManager::GetInt("Level"), 3);
    EXPECT_FALSE(GameplayActionsManager::IsSendingToServer());

    // The reply did not send the leftovers by itself, so a new call is needed to start the second
    // batch.
    GameplayActionsManager::ProcessGameplayActions(nullptr);
    ASSERT_EQ(sender->sent.size(), 2u);
    EXPECT_EQ(sender->sent[1].keys.size(), 2u);
    // This reply empties the queue, and with no unsent effects left in the local values the
    // server's totals replace them.
    sender->Reply(1, ProcessGameplayActionsResponseResult::OK, 999, 99, 9, 19);
    EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
    const std::pair<const char*, int> totals[] = {{"Coin", 999}, {"Gem", 99}, {"Level", 9}, {"XP", 19}};
    for (const auto& [key, value] : totals) {
        EXPECT_EQ(PlayerPrefsManager::GetInt(key), value) << key;
    }
}

TEST_F(GameplayActionsManagerTest, AnEmptyQueueSucceedsAtOnceAndSendsNothing) {
    auto sender = Connect();
    int calls = 0;
    GameplayActionsManager::ProcessGameplayActions([&] { calls++; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sender->sent.empty());

    // Without a connection plugged in nothing is sent and nothing is in flight.
    GameplayActionsManager::SetSender(nullptr);
    GameplayActionsManager::ProcessGameplayAction(Finish(1), true);
    // An action is queued and there is nowhere to send it, so the callback must not run and the
    // count stays at one.
    GameplayActionsManager::ProcessGameplayActions([&] { calls++; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(GameplayActionsManager::IsSendingToServer());
}

TEST_F(GameplayActionsManagerTest, PendingProgressIsFoundOnlyWhileIdleAndOpen) {
    auto sender = Connect();
    GameplayActionsManager::ProcessGameplayAction(Progress(), false);
    GameplayActionsManager::ProcessGameplayAction(Finish(1), false);
    // The result points into the queue, which keeps ownership. Do not hold it across a call that
    // can remove actions.
    auto* pending = GameplayActionsManager::GetPendingGameplayAction<ApplyAchievementsAndTasksProgress>();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending, GameplayActionsManager::GameplayActions()[0].get());
    // A sent action is not pending.
    GameplayActionsManager::ProcessGameplayAction(Refill(Stage::Kababi), false);
    // The lookup goes by the action's type, and no action of this kind was queued.
    EXPECT_EQ(GameplayActionsManager::GetPendingGameplayAction<UnlockStage>(), nullptr);

    // Once the batch is on its way the progress action can no longer be extended: its bytes are
    // already encoded, and a later change would not reach the server.
    GameplayActionsManager::ProcessGameplayActions(nullptr);
    EXPECT_EQ(GameplayActionsManager::GetPendingGameplayAction<ApplyAchievementsAndTasksProgress>(), nullptr);
    sender->Reply(0, ProcessGameplayActionsResponseResult::OK);

    GameplayActionsManager::ProcessGameplayAction(Progress(), false);
    EXPECT_NE(GameplayActionsManager::GetPendingGameplayAction<ApplyAchievementsAndTasksProgress>(), nullptr);
    // Closes the open action without sending it, so later progress has to go into a new one.
    GameplayActionsManager::FinalizePendingGameplayActions();
    EXPECT_EQ(GameplayActionsManager::GetPendingGameplayAction<ApplyAchievementsAndTasksProgress>(), nullptr);
}

TEST_F(GameplayActionsManagerTest, ARejectedBatchWipesTheStoreButKeepsTheWalletAndSaysSo) {
    // The rejection is shown in a dialog, which has to exist in the scene before the reply
    // arrives.
    AddShellObjects(*engine::SceneManager::SceneForNewObjects());
    auto sender = Connect();
    // Username stands for ordinary data that the wipe removes. The pending purchases must survive
    // it, because they record money already paid.
    PlayerPrefsManager::SetString("Username", "Ravoda");
    PlayerPrefsManager::SetString("zarinpal_pending_purchases", "paid");
    // Moves the configs off the packaged version, so that falling back to 1.0.0 after the wipe can
    // be seen.
    GameplayConfigsManager::UpdateGameplayConfigs(
        "1.0.7", std::vector<ChangedGameplayConfig>{ChangedGameplayConfig{"Stages", "[]"}});
    ASSERT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), "1.0.7");
    GameplayActionsManager::ProcessGameplayAction(Finish(1), true);
    int calls = 0;
    // The action above is already in flight, so this call sends no second batch. Its callback
    // reports success and must stay silent after a rejection.
    GameplayActionsManager::ProcessGameplayActions([&] { calls++; });
    // The fives differ from every stored value, so a rejected reply whose totals were applied
    // would show up in the wallet checks.
    sender->Reply(0, ProcessGameplayActionsResponseResult::UnvalidAction, 5, 5, 5, 5);

    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(engine::Log::Contains(
        "ProcessGameplayActions returned with error which means some data on the client side are wrong"));
    EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
    EXPECT_FALSE(GameplayActionsManager::IsSendingToServer());
    EXPECT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), "1.0.0");
    EXPECT_EQ(PlayerPrefsManager::GetString("MustFetchDataFromServer"), "true");
    EXPECT_FALSE(PlayerPrefsManager::HasKey("Username"));
    EXPECT_EQ(PlayerPrefsManager::GetString("zarinpal_pending_purchases"), "paid");
    const std::pair<const char*, int> before[] = {{"Coin", 100}, {"Gem", 10}, {"Level", 3}, {"XP", 40}};
    for (const auto& [key, value] : before) {
        EXPECT_EQ(PlayerPrefsManager::GetInt(key), value) << key;
    }
    ASSERT_TRUE(DialogPopup::Instance);
    EXPECT_TRUE(DialogPopup::Instance->IsActive());
    EXPECT_EQ(DialogPopup::Instance->_titleTextLocalize->TextProperties.Key,
              "dialog_popup_invalid_gameplay_action_title");
}

TEST_F(GameplayActionsManagerTest, ARejectedBatchKeepsThePlayersOwnSettingsInOneCommit) {
    auto sender = Connect();
    // These three go through the engine's own preferences and the next two through
    // PlayerPrefsManager, so the wipe is checked against both ways of writing.
    engine::PlayerPrefs::SetInt("Language", 1);
    engine::PlayerPrefs::SetFloat("MusicVolume", 0.25f);
    engine::PlayerPrefs::SetFloat("SFXVolume", 0.75f);
    PlayerPrefsManager::SetString("AcceptedGooglePlayPolicy", "true");
    PlayerPrefsManager::SetString("Username", "Ravoda");
    GameplayActionsManager::ProcessGameplayAction(Finish(1), true);
    // Counted after the action has been stored, so the difference covers the reply's work alone.
    // With two commits, a crash between them could lose the player's settings.
    const auto commits = engine::PlayerPrefs::CommitCount();
    sender->Reply(0, ProcessGameplayActionsResponseResult::UnvalidAction);
    EXPECT_EQ(engine::PlayerPrefs::CommitCount() - commits, 1u)
        << "the wipe and what it keeps are one commit";

    const std::string file = engine::PlayerPrefs::FilePath();
    // The first pass reads the open store. It then closes and reopens the file, so the second pass
    // reads what reached the disk. The last reopening leaves the store open for TearDown.
    for (int reopened = 0; reopened < 2; ++reopened) {
        SCOPED_TRACE(reopened ? "after reopening" : "at once");
        // The fallback of -1 differs from the expected value, so a setting that was wiped cannot
        // pass by default.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Language", -1), 1);
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("MusicVolume", -1), 0.25f);
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SFXVolume", -1), 0.75f);
        EXPECT_EQ(PlayerPrefsManager::GetString("AcceptedGooglePlayPolicy", ""), "true");
        EXPECT_FALSE(PlayerPrefsManager::HasKey("Username"));
        EXPECT_EQ(PlayerPrefsManager::GetString("MustFetchDataFromServer", ""), "true");
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::Open(file);
    }
}

TEST_F(GameplayActionsManagerTest, AnUnknownResultKeepsTheActions) {
    auto sender = Connect();
    GameplayActionsManager::ProcessGameplayAction(Finish(1), true);
    // A result outside the known values is neither an acceptance nor a rejection: nothing is
    // removed or wiped, and the queue is free to be sent again.
    sender->Reply(0, static_cast<ProcessGameplayActionsResponseResult>(7));
    EXPECT_EQ(QueuedKeys().size(), 1u);
    EXPECT_FALSE(GameplayActionsManager::IsSendingToServer());
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin"), 100);
}

TEST_F(GameplayActionsManagerTest, AReconnectSendsEverythingAgainAndALateReplyRemovesOnlyItsOwn) {
    auto sender = Connect();
    GameplayActionsManager::ProcessGameplayAction(Finish(1), true);
    GameplayActionsManager::ProcessGameplayAction(Finish(2), true); // in flight: waits
    int calls = 0;
    // A reconnect does not wait for the batch in flight, whose reply may be lost with the old
    // connection. It sends the whole queue again, so the first action is now in both batches.
    GameplayActionsManager::OnReconnect([&] { calls++; });
    ASSERT_EQ(sender->sent.size(), 2u);
    EXPECT_EQ(sender->sent[1].keys.size(), 2u);

    // The queue is emptied (an older account chosen) and a new action is queued; the old
    // batch's reply must not take it.
    GameplayActionsManager::RemoveAll();
    GameplayActionsManager::ProcessGameplayAction(Refill(Stage::Pizza), false);
    // Both replies name actions that RemoveAll() has already taken out. Removing by count instead
    // of by identity would take the new refill here.
    sender->Reply(0, ProcessGameplayActionsResponseResult::OK);
    sender->Reply(1, ProcessGameplayActionsResponseResult::OK);
    EXPECT_EQ(QueuedKeys(), (std::vector<int32_t>{RefillFood::Key}));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(GameplayActionsManager::IsSendingToServer());
}

TEST_F(GameplayActionsManagerTest, AReplyDeliveredDuringTheSendIsHandledAfterIt) {
    auto sender = Connect();
    sender->replyAtOnce = true;
    // The reply arrives before Send returns. If the manager marked the batch as in flight only
    // afterwards, the queue would stay blocked.
    GameplayActionsManager::ProcessGameplayAction(Finish(1), true);
    EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin"), 1);
    EXPECT_EQ(PlayerPrefsManager::GetInt("XP"), 4);
}

TEST_F(GameplayActionsManagerTest, AnUnreadableStoredQueueDoesNotHoldTheStartUp) {
    // Each text fails one layer deeper: the first is not Base64, the second decrypts to something
    // that is not Base64, and the third decodes to a MessagePack array that announces two entries
    // and holds one.
    const std::string texts[] = {
        "not base64!", EncryptionManager::Encrypt("%%%"),
        EncryptionManager::Encrypt(EncryptionManager::ToBase64(std::string("\x92\x01", 2)))};
    for (const auto& text : texts) {
        // Written below PlayerPrefsManager, so the text reaches the store exactly as given,
        // without being encrypted again.
        engine::PlayerPrefs::SetString("GameplayActions", text);
        engine::Log::ClearCaptured();
        GameplayActionsManager::Initialize();
        EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
        // The unreadable text is copied to a second key, so it is still there after a later save
        // overwrites the queue.
        EXPECT_EQ(engine::PlayerPrefs::GetString("GameplayActions_unreadable"), text);
        EXPECT_EQ(engine::PlayerPrefs::GetString("GameplayActions"), text); // left as it was
        EXPECT_FALSE(LogTexts().empty());
    }
}

TEST_F(GameplayActionsManagerTest, StoredActionsOfAnUnknownKindAreDropped) {
    GameplayActionList one;
    one.push_back(Finish(6));
    std::vector<uint8_t> valid = GameplayActionBase::SerializeList(one);
    // [unknown key 14 with an empty map, the valid entry]
    std::vector<uint8_t> bytes = {0x92, 0x92, 0xd2, 0x00, 0x00, 0x00, 0x0e, 0x80};
    // Skips the first byte of the valid list, its array header for one entry, because the new
    // header already announces two.
    bytes.insert(bytes.end(), valid.begin() + 1, valid.end());
    PlayerPrefsManager::SetBase64Bytes("GameplayActions", std::string(bytes.begin(), bytes.end()));
    GameplayActionsManager::Initialize();
    // The entry after the unknown one is still read, so the reader has to step over the unknown
    // body and not stop there.
    ASSERT_EQ(QueuedKeys(), (std::vector<int32_t>{FinishLevel::Key}));
    EXPECT_EQ(GameplayActionsManager::GameplayActions()[0]->As<FinishLevel>()->LevelNumber, 6);
    EXPECT_FALSE(LogTexts().empty());
}

} // namespace
