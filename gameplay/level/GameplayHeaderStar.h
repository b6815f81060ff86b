#pragma once
#include "engine/Component.h"

// A star of the header's coin bar: punches its scale each time it is shown.
class GameplayHeaderStar : public engine::Component {
public:
    static constexpr float PunchSeconds = 1.0f;

private:
    void OnEnable() override;
};
