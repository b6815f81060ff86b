/*
 * Keeps a stage, one of its tasks and that task's progress for a row that Initialize draws and
 * OnClaimButtonClick claims.
 */
#pragma once
#include <optional>
#include <string>

#include "Models/Stage.h"
#include "Models/TaskData.h"
#include "menu/ProgressRow.h"
#include "state/Configs/StageTask.h"

// One row of the stage's task list. Not the configuration record.
class StageTask : public ProgressRow {
public:
    void Initialize(Pelmora::Models::Stage stage, const Pelmora::Models::StageTask& taskData,
                    const std::optional<Pelmora::Models::TaskData>& taskProgressData);
    void OnClaimButtonClick();

    const Pelmora::Models::StageTask& taskData() const { return _taskData; }


private:
    Pelmora::Models::Stage _stage = Pelmora::Models::Stage::Tarvashi;
    Pelmora::Models::StageTask _taskData;
    // A snapshot from the last Initialize, empty for an untouched task; it does not follow later
    // progress.
    std::optional<Pelmora::Models::TaskData> _taskProgressData;
};
