#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/Draggable.h"

// The stage's refillable food on the counter: one portion shown per portion the player
// owns; a portion that a customer accepts is used up at once and reported to the server.
class RefillableFood : public engine::Component {
public:
    void SetDraggableStatus();
    void OnBeginDrag();
    void OnFailedDrop();
    void OnSuccessfulDrop();

    // The stock of the stage being played, read afresh each time.
    static int32_t RemainedCount();

    // Set by the scene builder.
    engine::Ref<Draggable> _draggable;
    std::vector<engine::Ref<engine::GameObject>> _portions;  // one per portion of the largest stock

private:
    void Start() override;
    void ShowPortion(int32_t index, bool shown);
};
