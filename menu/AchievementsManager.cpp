/*
 * Counts the player's actions towards achievements and shows the outcome in a popup and on badges.
 * OnAchievementActionDone picks the achievements that match an action, raises their stored
 * progress and folds the changes into one queued progress action; ResetConsecutiveAchievement
 * takes unfinished streaks back to zero by the same path. The configuration is static and read on
 * first use. A shared flag, raised by each of these changes, makes the next opening of the popup
 * rebuild its rows.
 */
#include "menu/AchievementsManager.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "Models/ApplyAchievementsAndTasksProgress.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "menu/MenuStoreStep.h"
#include "shell/InGameNotificationManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"

namespace M = Pelmora::Models;

namespace {

// The pointer leads into the live progress list, so it must not be kept across a change to that
// list; callers look the entry up again after applying progress.
const M::AchievementData* FindProgress(int32_t id) {
    const auto& list = GameplayProgressManager::GameplayProgress().AchievementsData;
    if (!list) {
        return nullptr;
    }
    for (const auto& entry : *list) {
        if (entry.AchievementID == id) {
            return &entry;
        }
    }
    return nullptr;
}

// Adds the change to the open progress action, or queues a new one that becomes it.
void ProcessAchievementProgress(int32_t achievementID, int32_t progressChange, M::ApplyAchievementsAndTasksProgress*& pending) {
    // The action is passed as a reference to the caller's pointer, so one created here is found
    // again by the next achievement in the same loop. Two matching achievements thus give one
    // queued action with two entries.
    if (pending) {
        if (!pending->AchievementsProgress) {
            pending->AchievementsProgress.emplace();
        }
        auto found = std::find_if(pending->AchievementsProgress->begin(), pending->AchievementsProgress->end(),
                                  [achievementID](const M::AchievementProgress& a) { return a.AchievementID == achievementID; });
        if (found != pending->AchievementsProgress->end()) {
            // Changes to the same achievement add up: +4 followed by a reset of -4 leaves an entry
            // with 0.
            found->ProgressChange += progressChange;
        } else {
            pending->AchievementsProgress->push_back(M::AchievementProgress{achievementID, progressChange});
        }
        // The queued object was edited in place, without going through ProcessGameplayAction, so
        // the queue is saved here.
        GameplayActionsManager::SaveGameplayActions();
        return;
    }
    auto created = std::make_unique<M::ApplyAchievementsAndTasksProgress>();
    created->AchievementsProgress = std::vector<M::AchievementProgress>{M::AchievementProgress{achievementID, progressChange}};
    created->TasksProgress.emplace();
    // The raw pointer has to be taken before the move below, which leaves `created` empty.
    pending = created.get();  // owned by the queue from here on
    GameplayActionsManager::ProcessGameplayAction(std::move(created), false);
}

} // namespace

void AchievementsManager::Awake() { _instance = this; }

void AchievementsManager::OnDestroy() {
    // Leaves the pointer alone when a later manager has already taken it.
    if (_instance == this) {
        _instance = nullptr;
    }
}

void AchievementsManager::UseAchievementsConfig(std::vector<M::Achievement> achievements) {
    _achievementsConfig = std::move(achievements);
    _isConfigRead = true;
    // Marks the list as supplied from outside, which makes Initialize return early and keep it
    // until ResetStatics.
    _isConfigGiven = true;
    _shouldInitializeBeforeActivatePopup = true;
}

void AchievementsManager::ResetStatics() {
    _isConfigGiven = false;
    _isConfigRead = false;
    _achievementsConfig.clear();
    _shouldInitializeBeforeActivatePopup = true;
}

void AchievementsManager::Initialize() {
    if (_isConfigGiven) {
        return;
    }
    // Set before the read, so a missing or unreadable file leaves an empty list and is not tried
    // again on every call of AchievementsConfig.
    _isConfigRead = true;
    _achievementsConfig.clear();
    try {
        if (auto list = GameplayConfigsManager::ReadFile<std::vector<M::Achievement>>({AchievementsFileName})) {
            _achievementsConfig = std::move(*list);
        }
    } catch (const std::exception&) {
        // logged by the reader; no achievements
    }
    _shouldInitializeBeforeActivatePopup = true;
}

const std::vector<M::Achievement>& AchievementsManager::AchievementsConfig() {
    if (!_isConfigRead) {
        Initialize();
    }
    return _achievementsConfig;
}

// Decides by the text of the enum member's JSON name, so renaming a member can change how its
// achievements count. A value without a name is not consecutive.
bool AchievementsManager::IsConsecutive(M::AchievementAction action) {
    for (const auto& [member, name] : JsonEnumNames<M::AchievementAction>::names) {
        if (member == action) {
            return std::string(name).find("Consecutive") != std::string::npos;
        }
    }
    return false;
}

void AchievementsManager::OnAchievementActionDone(M::AchievementAction action, int32_t amount,
                                                  const std::optional<std::string>& target) {
    // Progress is only raised here; lowering it is left to ResetConsecutiveAchievement.
    if (amount <= 0) {
        return;
    }
    // A copy, so the loop does not depend on the shared list, which BuildPopup reorders and
    // UseAchievementsConfig replaces.
    const std::vector<M::Achievement> achievements = AchievementsConfig();
    RunAsOneStoreStep([&] {
        auto* pending = GameplayActionsManager::GetPendingGameplayAction<M::ApplyAchievementsAndTasksProgress>();
        for (const auto& achievement : achievements) {
            if (achievement.Action != action) {
                continue;
            }
            // An empty target list counts every target, as no list does.
            if (target && achievement.Targets && !achievement.Targets->empty() &&
                std::find(achievement.Targets->begin(), achievement.Targets->end(), *target) == achievement.Targets->end()) {
                // Reached only when the action names a target and the achievement lists others. An
                // action without a target counts even for achievements that have a list.
                continue;
            }
            const M::AchievementData* before = FindProgress(achievement.ID);
            // Other kinds of action go on adding progress past the required amount.
            if (IsConsecutive(action) && before && (before->IsClaimed || before->Progress >= achievement.RequiredAmount)) {
                continue;  // a finished streak stops counting
            }
            GameplayProgressManager::ApplyAchievementProgress(achievement.ID, amount);
            const M::AchievementData* entry = FindProgress(achievement.ID);
            const int64_t p = entry ? entry->Progress : 0;
            // True only for the change that crosses the goal. With 10 required and an amount of 3,
            // going from 8 to 11 notifies; going on to 14 does not, since 14 - 3 is already past
            // 10.
            if (p >= achievement.RequiredAmount && p - amount < achievement.RequiredAmount) {
                const std::string id = std::to_string(achievement.ID);
                if (InGameNotificationManager::Instance) {
                    InGameNotificationManager::Instance->ShowNotification(InGameNotificationIcon::Achievement, 0,
                                                                          "achievement_" + id + "_title",
                                                                          "achievement_" + id + "_description");
                }
                if (_instance) {
                    _instance->SetUnclaiemdAchievementsNotification();
                }
            }
            // By now the local progress and the notification are done; these three actions skip
            // just the queued report.
            if (action == M::AchievementAction::LevelUp || action == M::AchievementAction::WinCoin ||
                action == M::AchievementAction::EarnTip) {
                continue;  // the server counts these itself
            }
            ProcessAchievementProgress(achievement.ID, amount, pending);
        }
    });
    _shouldInitializeBeforeActivatePopup = true;
}

void AchievementsManager::ResetConsecutiveAchievement(M::AchievementAction action) {
    const std::vector<M::Achievement> achievements = AchievementsConfig();
    RunAsOneStoreStep([&] {
        auto* pending = GameplayActionsManager::GetPendingGameplayAction<M::ApplyAchievementsAndTasksProgress>();
        for (const auto& achievement : achievements) {
            if (achievement.Action != action) {
                continue;
            }
            const M::AchievementData* entry = FindProgress(achievement.ID);
            // Finished or claimed achievements keep their progress, and one at zero has nothing to
            // take back.
            if (!entry || entry->IsClaimed || entry->Progress >= achievement.RequiredAmount || entry->Progress == 0) {
                continue;
            }
            // Copied before the change, because the entry's value drops once it is applied. A
            // streak of 4 applies -4 and must also queue -4, not what the entry holds afterwards.
            const int32_t p = entry->Progress;
            GameplayProgressManager::ApplyAchievementProgress(achievement.ID, -p);
            ProcessAchievementProgress(achievement.ID, -p, pending);
        }
    });
    _shouldInitializeBeforeActivatePopup = true;
}

int32_t AchievementsManager::UnclaimedCount() {
    const auto& list = GameplayProgressManager::GameplayProgress().AchievementsData;
    if (!list) {
        return 0;
    }
    const auto& achievements = AchievementsConfig();
    int32_t count = 0;
    for (const auto& entry : *list) {
        // Entries whose achievement is no longer in the configuration are not counted, as their
        // required amount is unknown.
        auto a = std::find_if(achievements.begin(), achievements.end(),
                              [&entry](const M::Achievement& x) { return x.ID == entry.AchievementID; });
        if (a != achievements.end() && entry.Progress >= a->RequiredAmount && !entry.IsClaimed) {
            ++count;
        }
    }
    return count;
}

void AchievementsManager::Start() {
    _shouldInitializeBeforeActivatePopup = true;
    SetUnclaiemdAchievementsNotification();
}

void AchievementsManager::SetUnclaiemdAchievementsNotification() {
    const int32_t count = UnclaimedCount();
    for (auto& badge : _unclaimedAchievementsNotifications) {
        if (badge) badge->Initialize(count);
    }
}

void AchievementsManager::OnAchievementsButtonClick() {
    // The rows are built at the first opening and again only after something has raised the flag.
    if (_shouldInitializeBeforeActivatePopup) {
        BuildPopup();
        _shouldInitializeBeforeActivatePopup = false;
    }
    if (_popup) {
        _popup->EnablePopup();
    }
    // Opening the popup disables the badges even if rewards remain unclaimed;
    // SetUnclaiemdAchievementsNotification gives them a fresh count.
    for (auto& badge : _unclaimedAchievementsNotifications) {
        if (badge) badge->Disable();
    }
}

void AchievementsManager::BuildPopup() {
    // Called for its side effect: it loads the configuration on first use, before the list is
    // accessed directly below.
    AchievementsConfig();
    std::vector<M::Achievement>& list = _achievementsConfig;
    // Rows are reused between builds and only the missing ones are created. Without a template, or
    // when it yields no row, the filling loop at the end covers as many as exist.
    while (_achievements.size() < list.size() && _achievementTemplate) {
        ::Achievement* row = _achievementTemplate(_achievementsParent.get());
        if (!row) break;
        _achievements.emplace_back(row);
    }
    // Sort key by completed share: 3 of 4 gives 0.75. Claimed achievements and those without an
    // entry get -1, and a required amount of zero or less gives 1, which avoids the division.
    auto key = [](const M::Achievement& a) {
        const M::AchievementData* entry = FindProgress(a.ID);
        if (!entry || entry->IsClaimed) return -1.0f;
        if (a.RequiredAmount <= 0) return 1.0f;
        return static_cast<float>(entry->Progress) / static_cast<float>(a.RequiredAmount);
    };
    auto claimed = [](const M::Achievement& a) {
        const M::AchievementData* entry = FindProgress(a.ID);
        return entry && entry->IsClaimed ? 1 : 0;
    };
    // Reorders the shared configuration itself, so ties keep the order left by the previous build.
    std::stable_sort(list.begin(), list.end(), [&](const M::Achievement& a, const M::Achievement& b) { return key(a) > key(b); });
    // Has to come second: being stable, it moves claimed achievements to the end and keeps the
    // share order within both groups. With A claimed, B without an entry and C at 0.75, the first
    // sort gives C, A, B and this one C, B, A.
    std::stable_sort(list.begin(), list.end(), [&](const M::Achievement& a, const M::Achievement& b) { return claimed(a) < claimed(b); });
    for (size_t i = 0; i < list.size() && i < _achievements.size(); ++i) {
        const M::AchievementData* entry = FindProgress(list[i].ID);
        _achievements[i]->Initialize(list[i], entry ? std::optional<M::AchievementData>(*entry) : std::nullopt);
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { AchievementsManager::ResetStatics(); }};
} // namespace
