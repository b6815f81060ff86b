/*
 * Keeps a tab's enabled flag and mirrors it in the optional animator and image, full white or 60%
 * grey.
 */
#include "shop/ShopTab.h"

void ShopTab::EnableTab() {
    _isEnabled = true;
    Apply();
}

void ShopTab::DisableTab() {
    _isEnabled = false;
    Apply();
}

void ShopTab::Apply() {
    if (_animator) {
        _animator->Play(_isEnabled ? EnableState : DisableState);
    }
    if (_image) {
        _image->color = _isEnabled ? engine::Color{1, 1, 1, 1} : engine::Color{0.6f, 0.6f, 0.6f, 1};
    }
}
