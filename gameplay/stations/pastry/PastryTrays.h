#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "gameplay/stations/pastry/PastryTray.h"

// The trays: the cake and cupcake mold buttons put an empty mold on the first free tray.
class PastryTrays : public engine::Component {
public:
    void OnCakeMoldClick();
    void OnCupcakeMoldClick();

    // Set by the scene builder.
    std::vector<engine::Ref<PastryTray>> _trays;

private:
    PastryTray* FreeTray() const;
};
