#pragma once
#include "engine/Math.h"

namespace engine {

class GameObject;

// Position, rotation (degrees, z used for 2D turns) and scale of a game object
// relative to its parent. World values follow the parent chain.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}

    Vector3 localPosition{};
    Vector3 localEulerAngles{};
    Vector3 localScale = Vector3::One();

    GameObject& gameObject() const { return _owner; }
    Transform* parent() const;

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotationZ() const;
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    GameObject& _owner;
};

} // namespace engine
