#pragma once
#include <functional>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

// Swings a vector away from its value at the start and back: `vibrato` swings over the
// duration, the first reaching `punch`, each later one smaller (fading linearly to
// nothing) and in the other direction, shortened by `elasticity` (0..1) when it goes back
// past the start. Ends exactly at the start value. Made by Tweens::PunchScale.
class PunchTween final : public Tween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(const Vector3&)>;

    PunchTween(Getter getter, Setter setter, Vector3 punch, float duration, int vibrato, float elasticity);

    // The offset from the start, as a multiple of `punch`, at eased progress t (0..1).
    static float Wave(float t, int vibrato, float elasticity);

private:
    void Begin() override;
    void Render(float fraction, int loop) override;

    Getter _getter;
    Setter _setter;
    Vector3 _punch;
    int _vibrato;
    float _elasticity;
    Vector3 _start{};
};

} // namespace engine
