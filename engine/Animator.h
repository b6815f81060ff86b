#pragma once
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

// The states of an animated object and the triggers that move between them. A state is a
// clip of `length` seconds that loops or, when it does not, ends (and goes on to `next`
// when that is set). Named events fire when the clip passes their time; the end of the
// clip is the time `length`.
//
// A clip may also move its object or a child: each track sets one property of its target
// every frame the clip plays, from keys (time in the clip, value) with straight lines
// between them; before the first key the first value holds, after the last the last.
// The target is the animator's object, or its direct child named `child`; positions are a
// rectangle's anchored position (a transform's local position for world objects), the scale
// is uniform, the alpha is a UI graphic's or a sprite's colour alpha.
struct AnimatorController {
    struct AnimationEvent {
        float time;
        std::string function;
    };
    struct Track {
        enum class Property { PositionX, PositionY, Scale, Alpha };
        std::string child;  // empty: the animator's own object
        Property property = Property::PositionX;
        std::vector<std::pair<float, float>> keys;  // (time, value), by time

        float Evaluate(float time) const;
    };
    struct State {
        std::string name;
        float length = 1;
        bool loop = true;
        std::string next;
        std::vector<AnimationEvent> events;
        std::vector<Track> tracks{};
    };
    struct Transition {
        std::string from;  // empty: from any state
        std::string trigger;
        std::string to;
    };
    std::string name;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;  // empty: the first state

    const State* Find(const std::string& state) const;
};

// Plays a controller's states on its object while enabled. Animation events are sent to
// `onAnimationEvent` with their function name (the scene wires them to components, such
// as the one that hides its object at the end of a clip).
class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
    float speed = 1;
    bool useUnscaledTime = false;
    Event<const std::string&> onAnimationEvent;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    void Play(const std::string& state);
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    const std::string& currentState() const { return _state; }
    // Seconds into the current state's clip (counting loops).
    float stateTime() const { return _time; }
    bool IsInState(const std::string& state) const { return _state == state; }

private:
    void OnEnable() override;
    void Update() override;
    void Advance(float delta);
    void ApplyTriggers();
    void ApplyTracks();
    std::string _state;
    float _time = 0;
    std::set<std::string> _triggers;
};

} // namespace engine
