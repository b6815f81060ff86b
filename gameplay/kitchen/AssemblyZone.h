#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/Draggable.h"
#include "gameplay/kitchen/DropZone.h"

// A plate on which a dish is put together: a drop zone that carries its own draggable.
// Every dropped set's first name is appended to the draggable's food set; a name the
// station's table lists closes its names for further drops and shows its pictures.
class AssemblyZone : public DropZone {
public:
    // One row of the station's table.
    struct Rule {
        std::string DroppedName;
        std::vector<std::string> ClosedNames;
        std::vector<engine::Ref<engine::GameObject>> ShownPictures;
    };

    void OnDrop(const ::FoodSet& foodSet) override;
    // Back to the default names with every ingredient picture hidden (after the dish was
    // served or thrown away); the entries reopen when the zone is switched on again.
    void ResetFoodSet();

    // Set by the scene builder.
    engine::Ref<Draggable> _draggable;

protected:
    virtual std::vector<std::string> DefaultFoods() const = 0;
    virtual std::vector<Rule> Rules() const = 0;
};
