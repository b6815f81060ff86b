/*
 * Shows one randomly chosen tip key in the text when the menu starts, or hides the text when there
 * are no keys.
 */
#include "menu/TipMessagesManager.h"

#include "engine/Random.h"

void TipMessagesManager::Start() {
    if (!_tipMessageText) {
        return;
    }
    if (_tipMessageKeys.empty()) {
        _tipMessageText->gameObject().SetActive(false);
        return;
    }
    const int index = engine::Random::Range(0, static_cast<int>(_tipMessageKeys.size()));
    _tipMessageText->SetKey(_tipMessageKeys[static_cast<size_t>(index)], {});
}
