#include "engine/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct TimeState {
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    double time = 0;
    double unscaledTime = 0;
    int frame = 0;
    int pauses = 0;
};
TimeState& S() {
    static TimeState state;
    return state;
}
// A long stall (a debugger, a slow disk) is not allowed to push game time by more
// than this in one frame, as game engines usually do.
constexpr float MaximumDeltaTime = 1.0f / 3.0f;
} // namespace

float Time::deltaTime() { return S().delta; }
float Time::unscaledDeltaTime() { return S().unscaledDelta; }
float Time::timeScale() { return S().pauses > 0 ? 0.0f : S().scale; }
void Time::SetTimeScale(float scale) { S().scale = std::max(0.0f, scale); }
double Time::time() { return S().time; }
double Time::unscaledTime() { return S().unscaledTime; }
int Time::frameCount() { return S().frame; }
void Time::PushPause() { ++S().pauses; }
void Time::PopPause() { S().pauses = std::max(0, S().pauses - 1); }
int Time::pauseCount() { return S().pauses; }

void Time::BeginFrame(float unscaledDelta) {
    auto& s = S();
    s.unscaledDelta = std::clamp(unscaledDelta, 0.0f, MaximumDeltaTime);
    s.delta = s.unscaledDelta * timeScale();
    s.time += s.delta;
    s.unscaledTime += s.unscaledDelta;
    ++s.frame;
}

void Time::Reset() { S() = TimeState{}; }

} // namespace engine
