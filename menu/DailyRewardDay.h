#pragma once
#include <optional>

#include "Models/GeneralResources.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Text.h"

// One day of the daily-reward calendar: its reward, and whether it is claimed, tomorrow's
// or still locked. Today's cell counts its reward up and stamps the claimed tag.
class DailyRewardDay : public engine::Component {
public:
    static constexpr engine::Color _claimedDayColor{113 / 255.0f, 39 / 255.0f, 26 / 255.0f, 1};
    static constexpr engine::Color _notClaimedDayColor{33 / 255.0f, 33 / 255.0f, 33 / 255.0f, 1};
    static constexpr float ClaimedTagSeconds = 1;

    // `dayLook` and `coinLook`: the tints of a day still to come (none: the normal look).
    void Initialize(const Pelmora::Models::GeneralResources& reward, bool isClaimed, bool isTommorow,
                    std::optional<engine::Color> dayLook, std::optional<engine::Color> coinLook);
    void ShowTodaysRewardAnimation(Pelmora::Models::GeneralResources reward, float delay, float duration);

    // Set by the scene builder.
    engine::Ref<engine::Image> _dayBGImage;
    engine::Ref<engine::Text> _dayText;
    engine::Ref<engine::GameObject> _tommorowObject;
    engine::Ref<engine::GameObject> _lockObject;
    engine::Ref<engine::GameObject> _claimedObject;
    engine::Ref<engine::GameObject> _coinRewardObject;
    engine::Ref<engine::Image> _coinRewardImage;
    engine::Ref<engine::Text> _coinAmountText;
    engine::Ref<engine::GameObject> _gemRewardObject;
    engine::Ref<engine::Text> _gemAmountText;
    engine::Color _normalDayColor = engine::Color::White();
    engine::Color _normalCoinColor = engine::Color::White();

private:
    engine::Routine TodaysRewardRoutine(Pelmora::Models::GeneralResources reward, float delay, float duration);
};
