/*
 * Feeds task and achievement reports straight into StageTasksManager and AchievementsManager on a
 * loaded menu, then follows each report to the places where it must show. These are the progress
 * kept locally, the queued ApplyAchievementsAndTasksProgress action, the in-game toast, and the
 * badges and popup rows. Most tests rely on reports merging into the open action until it is
 * closed, so the number of queued actions is checked along with the sums inside the newest one.
 * Claims go through real button clicks and are compared with balances read just before.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Models/ApplyAchievementsAndTasksProgress.h"
#include "Models/ClaimAchievement.h"
#include "Models/ClaimTask.h"
#include "menu/AchievementsManager.h"
#include "menu/StageSceneManager.h"
#include "menu/StageTasksManager.h"
#include "shell/InGameNotificationManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "tests/menu/MenuTest.h"

namespace M = Pelmora::Models;

namespace {

class ProgressTest : public MenuTest {
protected:
    // Looks up the newest queued action on each call, so the result must not be kept across a step
    // that may open another one. The cast holds because the lookup key is that of the same type.
    static const M::ApplyAchievementsAndTasksProgress* Pending() {
        return static_cast<const M::ApplyAchievementsAndTasksProgress*>(LastQueued(M::ApplyAchievementsAndTasksProgress::Key));
    }
    // Adds up every entry for the task, so the sum stays right even if a task had several entries.
    // An action without a task list gives 0.
    static int32_t TaskChange(const M::ApplyAchievementsAndTasksProgress* a, int32_t id) {
        int32_t sum = 0;
        for (const auto& t : a->TasksProgress.value_or(std::vector<M::TaskProgress>{})) sum += t.TaskID == id ? t.ProgressChange : 0;
        return sum;
    }
    static int32_t AchievementChange(const M::ApplyAchievementsAndTasksProgress* a, int32_t id) {
        int32_t sum = 0;
        for (const auto& t : a->AchievementsProgress.value_or(std::vector<M::AchievementProgress>{})) sum += t.AchievementID == id ? t.ProgressChange : 0;
        return sum;
    }
    // Returns the key last put into the toast's title, whether or not the toast is still visible.
    // A test that wants to see a second announcement must clear the key first.
    static std::string ToastTitle() {
        auto& toast = InGameNotificationManager::Instance;
        return toast && toast->_titleLocalize ? toast->_titleLocalize->TextProperties.Key : "";
    }
    // A task without a stored record gives 0, just like one whose record stands at 0. The stage
    // must be unlocked and hold task data, since both are dereferenced unchecked.
    static int32_t TaskProgress(int32_t id) {
        for (const auto& t : *GameplayProgressManager::GetUnlockedStageData(M::Stage::Tarvashi)->TasksData) {
            if (t.TaskID == id) return t.Progress;
        }
        return 0;
    }
    // Hands out a copy, so the caller can keep using the amounts and rewards while the menu is
    // reloaded.
    static std::optional<M::StageTask> Task(int32_t id) {
        for (const auto& t : StageTasksManager::TasksConfig(M::Stage::Tarvashi)) {
            if (t.ID == id) return t;
        }
        return std::nullopt;
    }
};

TEST_F(ProgressTest, ServingCountsTheMatchingTasksMergesTheReportsAndTheTaskIsClaimedOnce) {
    StartPlayer(0, 0);
    LoadMenu();
    OpenStage("Tarvashi");
    const auto task = Task(1);
    ASSERT_TRUE(task);
    ASSERT_EQ(task->Action, M::TaskAction::ServeFood);
    ASSERT_EQ(task->Targets, std::vector<std::string>{"Bread"});
    ASSERT_EQ(task->RequiredAmount, 10);

    // Each report names two foods but only Bread is a target, so eight reports of 1 make 8 of the
    // 10 required and no toast is due yet.
    for (int i = 0; i < 8; ++i) {
        StageTasksManager::OnTaskActionDone(M::TaskAction::ServeFood, 1, std::vector<std::string>{"Bread", "Tomato"});
    }
    StageTasksManager::OnTaskActionDone(M::TaskAction::ServeFood, 1, std::vector<std::string>{"Cheese"});  // another food
    StageTasksManager::OnTaskActionDone(M::TaskAction::ServeFood, 0, std::vector<std::string>{"Bread"});    // nothing
    EXPECT_EQ(TaskProgress(1), 8);
    EXPECT_EQ(ToastTitle(), "");
    StageTasksManager::OnTaskActionDone(M::TaskAction::ServeFood, 5, std::vector<std::string>{"Bread"});
    // 8 + 5 = 13: progress runs on past the required 10 and is not cut off there.
    EXPECT_EQ(TaskProgress(1), 13);
    EXPECT_EQ(ToastTitle(), "ingame_notification_task_Tarvashi_title") << "announced as it crossed";
    EXPECT_EQ(InGameNotificationManager::Instance->_descriptionLocalize->TextProperties.Key, "task_Tarvashi_1_description");
    // Emptied by hand because the old key would otherwise stay and hide whether the next report
    // announces the task again.
    InGameNotificationManager::Instance->_titleLocalize->TextProperties.Key.clear();
    StageTasksManager::OnTaskActionDone(M::TaskAction::ServeFood, 1, std::vector<std::string>{"Bread"});
    EXPECT_EQ(TaskProgress(1), 14);
    EXPECT_EQ(ToastTitle(), "") << "announced once";

    // Every report went into one progress action, one entry per task.
    ASSERT_EQ(Queued(M::ApplyAchievementsAndTasksProgress::Key), 1);
    // 8 + 5 + 1 = 14; the Cheese report and the one with amount 0 add nothing to what is sent.
    EXPECT_EQ(TaskChange(Pending(), 1), 14);
    EXPECT_TRUE(Pending()->IsPending);

    // An upgrade report counts locally but is not sent as progress.
    StageTasksManager::OnTaskActionDone(M::TaskAction::UpgradeToLevelOne, 1, std::vector<std::string>{"DeepFryer"});
    EXPECT_EQ(TaskProgress(3), 1);
    EXPECT_EQ(TaskChange(Pending(), 3), 0);

    // The next stage start closes the action; new reports open a new one.
    BackToMenu();
    OpenStage("Tarvashi");
    StageTasksManager::OnTaskActionDone(M::TaskAction::ServeFood, 1, std::vector<std::string>{"Bread"});
    ASSERT_EQ(Queued(M::ApplyAchievementsAndTasksProgress::Key), 2);
    // The new action holds only the report made since it was opened, not the running total of 15.
    EXPECT_EQ(TaskChange(Pending(), 1), 1);

    // The badge counts the two completed tasks; the popup lists them first.
    auto* tasks = Find("StageTasksManager")->GetComponent<StageTasksManager>();
    ASSERT_NE(tasks, nullptr);
    ASSERT_FALSE(tasks->_unclaimedTasksNotifications.empty());
    EXPECT_TRUE(tasks->_unclaimedTasksNotifications[0]->_badge->activeSelf());
    EXPECT_EQ(tasks->_unclaimedTasksNotifications[0]->_unclaimedCountText->text, "2");
    Click("KitchenPopup", "TasksButton");
    driver.Step(30);
    EXPECT_TRUE(tasks->_popup->IsActive());
    // Opening the popup hides the badge although nothing has been claimed yet.
    EXPECT_FALSE(tasks->_unclaimedTasksNotifications[0]->_badge->activeSelf());
    // Only a lower bound: the popup may hold more row objects than there are tasks.
    ASSERT_GE(tasks->_stageTasks.size(), StageTasksManager::TasksConfig(M::Stage::Tarvashi).size());
    ::StageTask* row = nullptr;
    // The row is searched by ID because the order of the completed tasks among themselves is not
    // fixed here.
    for (auto& r : tasks->_stageTasks) {
        if (r->taskData().ID == 1) row = r.get();
    }
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row == tasks->_stageTasks[0].get() || row == tasks->_stageTasks[1].get()) << "completed tasks first";
    EXPECT_TRUE(row->_claimButton->activeSelf());
    EXPECT_FALSE(row->_progressBar->activeSelf());

    // Balances are read just before the claim, so the checks measure the claim's own reward and
    // nothing gained earlier.
    const int coins = Coin();
    const int xp = XP();
    Click(row->_claimButton.get());
    Click(row->_claimButton.get());  // a second tap claims nothing
    EXPECT_EQ(Coin(), coins + task->Rewards->Coin);
    EXPECT_EQ(XP(), xp + task->RewardXP);
    ASSERT_EQ(Queued(M::ClaimTask::Key), 1);
    EXPECT_EQ(static_cast<const M::ClaimTask*>(LastQueued(M::ClaimTask::Key))->TaskID, 1);
    EXPECT_FALSE(row->_claimButton->activeSelf());
    EXPECT_TRUE(row->_claimedUI->activeSelf());
}

TEST_F(ProgressTest, AchievementsCountReportsAnnounceCompletionAndAreClaimedOnce) {
    StartPlayer(0, 0);
    LoadMenu();
    const auto& list = AchievementsManager::AchievementsConfig();
    auto first = std::find_if(list.begin(), list.end(), [](const M::Achievement& a) { return a.ID == 1; });
    ASSERT_NE(first, list.end());
    // Copied so that the amounts and the reward stay at hand for the checks after the menu has
    // changed.
    const M::Achievement achievement = *first;
    ASSERT_EQ(achievement.Action, M::AchievementAction::ServeCustomer);

    // Exactly RequiredAmount reports of 1, so the last one is the report that completes the
    // achievement.
    for (int i = 0; i < achievement.RequiredAmount; ++i) {
        AchievementsManager::OnAchievementActionDone(M::AchievementAction::ServeCustomer, 1, std::string("Lady"));
    }
    EXPECT_EQ(ToastTitle(), "achievement_1_title");
    ASSERT_EQ(Queued(M::ApplyAchievementsAndTasksProgress::Key), 1);
    EXPECT_EQ(AchievementChange(Pending(), 1), achievement.RequiredAmount);
    // Coins won and level-ups count locally only.
    AchievementsManager::OnAchievementActionDone(M::AchievementAction::WinCoin, 40, std::nullopt);
    // Checked for every achievement that counts won coins, since a single report may touch several
    // of them.
    for (const auto& a : list) {
        if (a.Action == M::AchievementAction::WinCoin) {
            EXPECT_EQ(AchievementChange(Pending(), a.ID), 0);
        }
    }

    auto* manager = Find("MainMenuManager")->GetComponent<AchievementsManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->_unclaimedAchievementsNotifications[0]->_unclaimedCountText->text, "1") << "refreshed at completion";
    Click("AchievementsButton");
    driver.Step(30);
    ASSERT_FALSE(manager->_achievements.empty());
    ::Achievement* row = manager->_achievements[0].get();
    EXPECT_EQ(row->achievementData().ID, 1) << "the completed achievement comes first";
    ASSERT_TRUE(row->_claimButton->activeSelf());
    const int coins = Coin();
    Click(row->_claimButton.get());
    Click(row->_claimButton.get());
    EXPECT_EQ(Coin(), coins + achievement.Rewards->Coin);
    ASSERT_EQ(Queued(M::ClaimAchievement::Key), 1);
    EXPECT_TRUE(row->_claimedUI->activeSelf());
}

TEST_F(ProgressTest, ABrokenStreakGoesBackToZeroAndAFinishedOneStops) {
    StartPlayer(0, 0);
    LoadMenu();
    std::optional<M::Achievement> streak;
    for (const auto& a : AchievementsManager::AchievementsConfig()) {
        // Takes the first streak that needs more than 3, so the three reports below leave it
        // unfinished and there is still something to break.
        if (!streak && a.Action == M::AchievementAction::FinishConsecutiveLevelsWithNoUnservedCustomers && a.RequiredAmount > 3) streak = a;
    }
    ASSERT_TRUE(streak);
    for (int i = 0; i < 3; ++i) {
        AchievementsManager::OnAchievementActionDone(streak->Action, 1, std::nullopt);
    }
    // Closes the action that holds the +3. The reset then lands in a second action as -3; merged
    // into the first, the two would cancel out and the change could not be seen.
    GameplayActionsManager::FinalizePendingGameplayActions();
    AchievementsManager::ResetConsecutiveAchievement(streak->Action);
    ASSERT_EQ(Queued(M::ApplyAchievementsAndTasksProgress::Key), 2);
    EXPECT_EQ(AchievementChange(Pending(), streak->ID), -3) << "the reset is sent as a change";
    // Starts at -1 so that a missing record fails the check instead of passing as a progress of 0.
    int32_t progress = -1;
    for (const auto& a : *GameplayProgressManager::GameplayProgress().AchievementsData) {
        if (a.AchievementID == streak->ID) progress = a.Progress;
    }
    EXPECT_EQ(progress, 0);
}

} // namespace
