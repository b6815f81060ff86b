#pragma once
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

// Moves a position along a Catmull-Rom curve through the position at the start and the
// waypoints, at constant speed along the curve. Made by Tweens::Path and LocalPath.
class PathTween final : public Tween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(const Vector3&)>;

    PathTween(Getter getter, Setter setter, std::vector<Vector3> waypoints, float duration, int resolution);

    // The point at `distance` along the curve (clamped to the curve), once started.
    Vector3 PointAtDistance(float distance) const;
    float length() const { return _cumulative.empty() ? 0.0f : _cumulative.back(); }

private:
    void Begin() override;
    void Render(float fraction, int loop) override;
    Vector3 Point(int segment, float t) const;

    Getter _getter;
    Setter _setter;
    std::vector<Vector3> _waypoints;
    int _resolution;
    std::vector<Vector3> _points;   // the start, then the waypoints, without repeats
    std::vector<float> _cumulative; // curve length up to each sample
};

} // namespace engine
