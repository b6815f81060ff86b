#pragma once
#include <optional>
#include <string>

#include "Models/AchievementData.h"
#include "menu/ProgressRow.h"
#include "state/Configs/Achievement.h"

// One row of the achievements popup. Not the configuration record.
class Achievement : public ProgressRow {
public:
    void Initialize(const Pelmora::Models::Achievement& achievementData,
                    const std::optional<Pelmora::Models::AchievementData>& achievementProgressData);
    void OnClaimButtonClick();

    const Pelmora::Models::Achievement& achievementData() const { return _achievementData; }

    // Set by the scene builder.
    engine::Ref<LocalizeRtlText> _titleLocalize;

private:
    Pelmora::Models::Achievement _achievementData;
    std::optional<Pelmora::Models::AchievementData> _achievementProgressData;
};
