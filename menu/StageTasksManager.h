#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Models/Stage.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "menu/StageTask.h"
#include "menu/UnclaimedItemsNotification.h"
#include "shell/Popup.h"
#include "state/Configs/StageTask.h"
#include "state/Configs/TaskAction.h"

// The stage tasks: one hook adds what gameplay and upgrades report to the matching tasks
// of the stage opened last (also while its level is played), announces a task just
// completed, and records the change for the server in the one open progress action. The
// stage scene's popup lists the tasks and claims their rewards.
class StageTasksManager : public engine::Component {
public:
    static constexpr const char* TasksFileSuffix = "Tasks";

    static void OnTaskActionDone(Pelmora::Models::TaskAction action, int32_t amount,
                                 const std::optional<std::vector<std::string>>& targets);

    // Whether the player has burnt food before (a burn task has progress); the cooking code
    // offers the burnt-food tutorial only when not.
    static bool HasBurntFoodBefore();

    // The task list of a stage (empty when the stage has no task file).
    static const std::vector<Pelmora::Models::StageTask>& TasksConfig(Pelmora::Models::Stage stage);
    // The number of completed tasks of the stage not yet claimed.
    static int32_t UnclaimedCount(Pelmora::Models::Stage stage);
    // Uses `tasks` as the stage's task list instead of its file, until ResetStatics (tests
    // give their own catalogue this way).
    static void UseTasksConfig(Pelmora::Models::Stage stage, std::vector<Pelmora::Models::StageTask> tasks);
    // Forgets the read task lists (after the configuration changed, and in tests).
    static void ResetStatics();

    void OnTasksButtonClick();
    void SetUnclaimedTasksNotification();

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    std::vector<engine::Ref<UnclaimedItemsNotification>> _unclaimedTasksNotifications;
    std::vector<engine::Ref<::StageTask>> _stageTasks;
    std::function<::StageTask*(engine::GameObject* parent)> _stageTaskTemplate;
    engine::Ref<engine::GameObject> _stageTasksParent;

private:
    void Start() override;
    void BuildPopup();

    static inline std::optional<Pelmora::Models::Stage> _configStage;
    static inline std::vector<Pelmora::Models::StageTask> _stageTasksConfig;
    static inline bool _shouldInitializeBeforeActivatePopup = true;
    static inline bool _isConfigGiven = false;
};
