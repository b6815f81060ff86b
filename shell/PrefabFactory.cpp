/*
 * Derives a layout group's bottom padding from its spacing, which grows slightly at each enable.
 */
#include "shell/PrefabFactory.h"

int PrefabFactory::PaddingOnBottom(const engine::HorizontalOrVerticalLayoutGroup& layout, float itemHeight) {
    // The cast drops the fraction: spacing 10.01 plus height 100 gives 110.
    return static_cast<int>(layout.spacing + itemHeight);
}

void PrefabFactory::SetPaddingOnBottom(float itemHeight) {
    if (_layoutGroup) {
        _layoutGroup->padding.bottom = PaddingOnBottom(*_layoutGroup, itemHeight);
    }
}

void PrefabFactory::OnEnable() {
    if (_layoutGroup) {
        _layoutGroup->spacing += 0.01f;
    }
}
