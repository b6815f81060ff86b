#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

// Flies a set of objects along curved paths one after the other, alternately from both
// ends of the list towards its middle.
class CurvedMovement : public engine::Component {
public:
    void Execute(const std::vector<engine::GameObject*>& objects, float moveInterval, std::function<void()> onEachComplete,
                 std::function<void()> onAllComplete);

    // The order in which `count` objects fly: 0, n-1, 1, n-2, ...
    static std::vector<int> FlightOrder(int count);

    // Set by the scene builder.
    float _tweeningTime = 1;
    std::vector<engine::Ref<engine::GameObject>> _waypointsLeft;
    std::vector<engine::Ref<engine::GameObject>> _waypointsRight;

private:
    void OnDisable() override;
    engine::TweenHandle _tween;
};
