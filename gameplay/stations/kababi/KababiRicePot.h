#pragma once
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/stations/kababi/KababiPot.h"

// The rice pot: one cooking gives as many portions as its capacity. A tap on a pot from
// which portions were taken throws the rest away and cooks anew.
class KababiRicePot : public KababiPot {
public:
    // A portion was taken.
    void OnSuccessfulDrop();
    void OnPotClick() override;

    int32_t successfulDrops() const { return _successfulDrops; }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _rice;  // the cooked rice

private:
    void HideRice();

    int32_t _successfulDrops = -1;  // an empty pot never used
};
