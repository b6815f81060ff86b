#pragma once

namespace engine {

// Runs every tween once per frame (after the routines).
class TweenManager {
public:
    static void Update();
    static void Reset();
};

} // namespace engine
