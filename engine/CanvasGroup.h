#pragma once
#include "engine/Component.h"

namespace engine {

// Fades and gates a whole subtree: `alpha` multiplies the alpha of every graphic below,
// `blocksRaycasts` false lets pointer hits pass through them, `interactable` false
// switches every selectable below off. Groups multiply down the parent chain.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the walk up the chain: groups above this one do not count.
    bool ignoreParentGroups = false;

    static float AlphaOf(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
    static bool Interactable(const GameObject& object);
};

} // namespace engine
