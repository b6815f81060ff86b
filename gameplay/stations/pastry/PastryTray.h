#pragma once
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/DropZone.h"

// A tray on which an empty mold is put, and which takes a baked mold back from the oven
// as the cake or cupcake to decorate. It takes nothing while it holds something.
class PastryTray : public DropZone {
public:
    static constexpr const char* CakeMold = "CakeMold";
    static constexpr const char* CupcakeMold = "CupcakeMold";

    void EnableCakeMold();
    void EnableCupcakeMold();
    void OnDrop(const ::FoodSet& foodSet) override;
    bool IsOccupied() const;

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _cakeMold;
    engine::Ref<engine::GameObject> _cupcakeMold;
    engine::Ref<engine::GameObject> _cookedCake;
    engine::Ref<engine::GameObject> _cookedCupcake;
};
