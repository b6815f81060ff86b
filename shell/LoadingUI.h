#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

// The start-up scene's spinner: turns while the scene is shown.
class LoadingUI : public engine::Component {
public:
    // Set by the scene builder.
    engine::Ref<engine::GameObject> _loadingIconRectTransform;

private:
    void OnEnable() override;
    void OnDisable() override;
};
