#pragma once
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

// A star of the finish popup: each time it is shown it flies in, turning and shrinking,
// then lights its particles and plays its sound.
class LevelWinStar : public engine::Component {
public:
    static constexpr float FlySeconds = 0.5f;
    static constexpr float StartScale = 3;

    // Set by the scene builder.
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Vector2 _animationStartPosition{};
    engine::Vector2 _animationDestinationPosition{};
    std::vector<engine::Ref<engine::GameObject>> _particles;
    engine::AudioClipRef _sound;

private:
    void OnEnable() override;
    void OnArrived();
};
