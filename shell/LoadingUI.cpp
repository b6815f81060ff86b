#include "shell/LoadingUI.h"

// The spin is added with the tweens.
void LoadingUI::OnEnable() {
    if (_loadingIconRectTransform) {
        _loadingIconRectTransform->transform().localEulerAngles = {};
    }
}

void LoadingUI::OnDisable() {}
