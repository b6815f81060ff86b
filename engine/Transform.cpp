/*
 * Converts points between local and world space by walking up the owner's parents on every call;
 * nothing is cached, so a changed field shows in the next read.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = _owner.parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate about z, then translate; then the same for every parent.
    Vector3 scaled = local.Scale(localScale);
    float rad = localEulerAngles.z * Deg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    Vector3 rotated{scaled.x * c - scaled.y * s, scaled.x * s + scaled.y * c, scaled.z};
    Vector3 inParent = rotated + localPosition;
    Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the outermost parent first, then this transform's steps in reverse order:
    // translation, rotation, scale.
    Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 d = inParent - localPosition;
    float rad = -localEulerAngles.z * Deg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    Vector3 r{d.x * c - d.y * s, d.x * s + d.y * c, d.z};
    // A zero scale has no inverse, so that axis gives 0 instead of infinity or NaN: 6 at scale 2
    // gives 3, at scale 0 gives 0.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(r.x, localScale.x), safeDiv(r.y, localScale.y), safeDiv(r.z, localScale.z)};
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
    Transform* p = parent();
    // The sum is not wrapped: 300 under a parent at 90 reads 390.
    return localEulerAngles.z + (p ? p->rotationZ() : 0.0f);
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? localScale.Scale(p->lossyScale()) : localScale;
}

} // namespace engine
