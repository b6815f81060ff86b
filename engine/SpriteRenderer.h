#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/SortingLayer.h"

namespace engine {

class SortingGroup;

// A picture in the 2D world, centred on its object. `sprite` names the art (a PNG under
// assets/sprites/, or a placeholder drawn from the name); `size` is in world units
// before the object's scale. Renderers are drawn back to front by sorting layer, then
// order in layer; a sorting group above the renderer takes its place in that order.
class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color = Color::White();
    std::string sortingLayerName = SortingLayer::Default;
    int sortingOrder = 0;
    Vector2 size{1, 1};
    bool flipX = false;
    bool flipY = false;

    // Shared between renderers until `material()` makes this renderer's own copy.
    std::shared_ptr<Material> sharedMaterial;
    // This renderer's own material: a copy of the shared one made on first use (or an
    // empty material when none was shared), so changing it affects no other renderer.
    Material& material();

    int sortingLayerRank() const { return SortingLayer::Rank(sortingLayerName); }
    // The nearest enabled sorting group on this object or above it, or null.
    SortingGroup* sortingGroup() const;
    // Layer rank and order this renderer takes among others: its group's, when grouped.
    int effectiveLayerRank() const;
    int effectiveOrder() const;

    // The four corners in world space, counter-clockwise from the lower left.
    void WorldCorners(Vector3 (&corners)[4]) const;

private:
    bool _ownsMaterial = false;
};

} // namespace engine
