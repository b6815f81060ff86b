#pragma once
#include <memory>
#include <vector>

namespace engine {

class Object;
class Tween;

// Owns and advances every tween that is not inside a sequence. The frame loop calls
// Update once per frame, after the routines; Reset drops every tween without callbacks.
class TweenManager {
public:
    static void Update();
    static void Reset();

    // Takes ownership of a new tween; it first advances in the next Update.
    static Tween& Add(std::shared_ptr<Tween> tween);
    // Hands a not-yet-started tween over to a sequence (which then owns it).
    static std::shared_ptr<Tween> Release(Tween& tween);
    static int KillTarget(const Object* target, bool complete);
    static bool HasTarget(const Object* target);
    static int ActiveCount();
};

} // namespace engine
