/*
 * Moves a position along a smooth curve. Begin reads the start position, drops repeated points and
 * samples every segment into a table of running lengths. Render turns the eased fraction into a
 * distance, and PointAtDistance finds the segment and curve parameter for it in that table, so
 * Begin has to run first.
 */
#include "engine/PathTween.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// A point closer than this to the one before adds no length to the path, so it is
// dropped: a repeated point would make a segment of nothing (a start point given twice).
constexpr float SamePointDistance = 1e-5f;

// Gives p1 at t 0 and p2 at t 1; p0 and p3 only shape the tangents, so neighbouring segments join
// without a kink.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}
} // namespace

PathTween::PathTween(Getter getter, Setter setter, std::vector<Vector3> waypoints, float duration,
                     int resolution)
    : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)),
      _waypoints(std::move(waypoints)), _resolution(std::max(1, resolution)) {}

void PathTween::Begin() {
    if (TargetLost()) {
        return;
    }
    _points.clear();
    _points.push_back(_getter());
    for (const Vector3& p : _waypoints) {
        if ((p - _points.back()).Length() > SamePointDistance) {
            _points.push_back(p);
        }
    }
    // Entry 0 is length 0, and sample j of segment s lands at index s * _resolution + j.
    // PointAtDistance relies on this layout.
    _cumulative.assign(1, 0.0f);
    const int segments = static_cast<int>(_points.size()) - 1;
    for (int s = 0; s < segments; ++s) {
        Vector3 previous = _points[static_cast<size_t>(s)];
        for (int j = 1; j <= _resolution; ++j) {
            Vector3 p = Point(s, static_cast<float>(j) / static_cast<float>(_resolution));
            _cumulative.push_back(_cumulative.back() + (p - previous).Length());
            previous = p;
        }
    }
}

Vector3 PathTween::Point(int segment, float t) const {
    // The ends are their own outer neighbours.
    const int last = static_cast<int>(_points.size()) - 1;
    auto at = [&](int i) { return _points[static_cast<size_t>(std::clamp(i, 0, last))]; };
    return CatmullRom(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), t);
}

Vector3 PathTween::PointAtDistance(float distance) const {
    if (_points.empty()) {
        return {};
    }
    const float total = length();
    // A single point, or a curve without length, has no interval to search.
    if (_points.size() < 2 || !(total > 0)) {
        return _points.back();
    }
    if (distance >= total) {
        return _points.back();
    }
    // Written as a negation so that a NaN distance also ends up at the start.
    if (!(distance > 0)) {
        return _points.front();
    }
    // The sample interval holding the distance, then the curve parameter within it.
    const auto above = std::upper_bound(_cumulative.begin(), _cumulative.end(), distance);
    // upper_bound gives the first entry beyond the distance, so the one before it opens the
    // interval. The checks above keep the distance strictly between 0 and the total, so both
    // entries exist.
    const size_t sample = static_cast<size_t>(std::distance(_cumulative.begin(), above)) - 1;
    const float span = _cumulative[sample + 1] - _cumulative[sample];
    const float within = span > 0 ? (distance - _cumulative[sample]) / span : 0.0f;
    // With resolution 10, sample 23 and within 0.5, this is segment 2 at t 0.35.
    const int segment = static_cast<int>(sample) / _resolution;
    const float t = (static_cast<float>(static_cast<int>(sample) % _resolution) + within) /
                    static_cast<float>(_resolution);
    return Point(segment, t);
}

void PathTween::Render(float fraction, int loop) {
    if (TargetLost() || _points.empty()) {
        return;
    }
    Vector3 p = PointAtDistance(Eased(fraction) * length());
    // Each further loop starts where the one before ended: loop 2 is shifted by twice the offset
    // from first to last point.
    if (loopType() == LoopType::Incremental && loop > 0) {
        p = p + (_points.back() - _points.front()) * static_cast<float>(loop);
    }
    _setter(p);
}

} // namespace engine
