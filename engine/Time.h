#pragma once

namespace engine {

// Frame time. Scaled values follow the time scale; unscaled values do not.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    // Pausers (popups that stop the game while they are open) hold a pause each: the
    // time scale reads 0 while any pause is held, whoever releases first.
    static void PushPause();
    static void PopPause();
    static int pauseCount();
    static double time();          // scaled seconds since start
    static double unscaledTime();  // unscaled seconds since start
    static int frameCount();

    // The frame loop calls this once at the start of each frame.
    static void BeginFrame(float unscaledDelta);
    static void Reset();
};

} // namespace engine
