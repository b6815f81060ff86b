/*
 * Sets bottom padding to spacing plus item height, cut to whole units: 10.5 + 100 gives 110.
 */
#include "shell/PrefabFactory.h"

void PrefabFactory::SetPaddingOnBottom(float itemHeight) {
    if (_layoutGroup) {
        _layoutGroup->padding.bottom = static_cast<int>(_layoutGroup->spacing + itemHeight);
    }
}

void PrefabFactory::OnEnable() {
    if (_layoutGroup) {
        _layoutGroup->spacing += 0.01f;
    }
}
