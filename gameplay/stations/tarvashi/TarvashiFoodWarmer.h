#pragma once
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/DropZone.h"

// A warm place that keeps one cooked tarvash, hot dog or burger until it goes on a
// sandwich. It takes nothing more until it is switched on again (when the kept item is
// taken).
class TarvashiFoodWarmer : public DropZone {
public:
    static constexpr const char* Tarvash = "Tarvash";
    static constexpr const char* HotDog = "HotDog";
    static constexpr const char* Burger = "Burger";

    void OnDrop(const ::FoodSet& foodSet) override;

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _tarvash;
    engine::Ref<engine::GameObject> _hotDog;
    engine::Ref<engine::GameObject> _burger;
};
