/*
 * Works out a sprite's own material, its place in the drawing order and its corners. Layer and
 * order each come from the nearest enabled sorting group, looked up anew on each call, so moving
 * the object or disabling a group takes effect at once.
 */
#include "engine/SpriteRenderer.h"

#include "engine/GameObject.h"
#include "engine/SortingGroup.h"

namespace engine {

Material& SpriteRenderer::material() {
    if (!_ownsMaterial) {
        sharedMaterial =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        _ownsMaterial = true;
    }
    return *sharedMaterial;
}

SortingGroup* SpriteRenderer::sortingGroup() const {
    // Starts at this object and stops at the first enabled group; groups further up do not count.
    for (const GameObject* go = &gameObject(); go; go = go->parent()) {
        if (auto* group = go->GetComponent<SortingGroup>(); group && group->enabled()) {
            return group;
        }
    }
    return nullptr;
}

int SpriteRenderer::effectiveLayerRank() const {
    SortingGroup* group = sortingGroup();
    return group ? group->sortingLayerRank() : sortingLayerRank();
}

int SpriteRenderer::effectiveOrder() const {
    SortingGroup* group = sortingGroup();
    return group ? group->sortingOrder : sortingOrder;
}

void SpriteRenderer::WorldCorners(Vector3 (&corners)[4]) const {
    const Transform& t = gameObject().transform();
    // Half sizes put the object's origin at the centre: size 2 by 1 gives local corners at ±1 and
    // ±0.5.
    float hx = size.x / 2, hy = size.y / 2;
    corners[0] = t.TransformPoint({-hx, -hy, 0});
    corners[1] = t.TransformPoint({hx, -hy, 0});
    corners[2] = t.TransformPoint({hx, hy, 0});
    corners[3] = t.TransformPoint({-hx, hy, 0});
}

} // namespace engine
