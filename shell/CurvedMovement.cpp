/*
 * Flies a list of objects along waypoint paths, one after another, and hides each as it lands.
 * FlightOrder sets who leaves when, while the place in the list chooses the left or right path.
 * The landings share one counter, which decides when the final callback is due.
 */
#include "shell/CurvedMovement.h"

#include <memory>

#include "engine/Tweens.h"

// Works inwards from both ends: a count of 5 gives 0, 4, 1, 3, 2, with the middle added once, and
// 0 gives an empty order.
std::vector<int> CurvedMovement::FlightOrder(int count) {
    std::vector<int> order;
    for (int low = 0, high = count - 1; low <= high; ++low, --high) {
        order.push_back(low);
        if (high != low) {
            order.push_back(high);
        }
    }
    return order;
}

void CurvedMovement::Execute(const std::vector<engine::GameObject*>& objects, float moveInterval,
                             std::function<void()> onEachComplete, std::function<void()> onAllComplete) {
    int n = static_cast<int>(objects.size());
    // Shared ownership keeps the counter alive for callbacks that run after Execute has returned.
    auto completed = std::make_shared<int>(0);
    auto order = FlightOrder(n);
    for (int k = 0; k < n; ++k) {
        int i = order[k];
        engine::GameObject* object = objects[i];
        if (!object) {
            continue;
        }
        // With 5 objects, 0 and 1 go left and 2, 3 and 4 go right.
        const auto& waypoints = i < n / 2 ? _waypointsLeft : _waypointsRight;
        std::vector<engine::Vector3> points;
        for (auto& w : waypoints) {
            if (w) {
                points.push_back(w->transform().position());
            }
        }
        engine::Ref<engine::GameObject> flying(object);
        auto& tween = engine::Tweens::Path(object->transform(), points, _tweeningTime, 10)
                          .SetEase(engine::Ease::InOutSine)
                          .SetDelay((_tweeningTime + moveInterval) * static_cast<float>(k))
                          .OnComplete([flying, completed, n, onEachComplete, onAllComplete] {
                              if (flying) {
                                  flying->SetActive(false);
                              }
                              ++*completed;
                              if (onEachComplete) {
                                  onEachComplete();
                              }
                              if (*completed == n && onAllComplete) {
                                  onAllComplete();
                              }
                          });
        _tween = engine::TweenHandle(tween);
    }
}

void CurvedMovement::OnDisable() { _tween.Kill(); }
