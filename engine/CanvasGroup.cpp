/*
 * Every query here walks from the object up its parents and folds the enabled groups it meets into
 * one product or one logical AND, so no groups gives 1 or true.
 */
#include "engine/CanvasGroup.h"

#include "engine/GameObject.h"

namespace engine {
namespace {
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const GameObject* go = &object; go; go = go->parent()) {
        for (auto* group : go->GetComponents<CanvasGroup>()) {
            // Skipped before ignoreParentGroups is read, so a disabled group can't end the walk.
            if (!group->enabled()) {
                continue;
            }
            visit(*group);
            // Tested after the visit, so the stopping group itself still counts.
            if (group->ignoreParentGroups) {
                return;
            }
        }
    }
}
} // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

bool CanvasGroup::Interactable(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
    return interactable;
}

} // namespace engine
