#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/Draggable.h"
#include "gameplay/kitchen/DropZone.h"

// The serving plate on which a dish is assembled: rice or bread, one kebab and each side
// once. It is a drop zone and carries its own draggable, whose food set grows with every
// item dropped on it.
class KababiPlate : public DropZone {
public:
    // The stage's food names.
    static constexpr const char* KababKoobideh = "KababKoobideh";
    static constexpr const char* JujehKabab = "JujehKabab";
    static constexpr const char* KababBarg = "KababBarg";
    static constexpr const char* Tomato = "Tomato";
    static constexpr const char* Orange = "Orange";
    static constexpr const char* Herbs = "Herbs";
    static constexpr const char* Bread = "Bread";
    static constexpr const char* Rice = "Rice";

    void OnDrop(const ::FoodSet& foodSet) override;
    // Empties the plate (after it was served or thrown away).
    void ResetFoodSet();

    // Set by the scene builder.
    engine::Ref<Draggable> _draggable;
    engine::Ref<engine::GameObject> _breadParent;
    engine::Ref<engine::GameObject> _riceParent;
    engine::Ref<engine::GameObject> _bread;
    engine::Ref<engine::GameObject> _rice;
    std::vector<engine::Ref<engine::GameObject>> _kababKoobideh;
    std::vector<engine::Ref<engine::GameObject>> _jujehKabab;
    std::vector<engine::Ref<engine::GameObject>> _kababBarg;
    std::vector<engine::Ref<engine::GameObject>> _tomato;
    std::vector<engine::Ref<engine::GameObject>> _orange;
    std::vector<engine::Ref<engine::GameObject>> _herbs;
};
