/*
 * Fills or hides one value row; a negative next value, passed as -1 when no further upgrade
 * exists, hides the arrow and the next value.
 */
#include "menu/KitchenItemStat.h"

#include <string>

void KitchenItemStat::Initialize(int32_t current, int32_t next) {
    if (_currentValueText) _currentValueText->text = std::to_string(current);
    if (_nextValueText) _nextValueText->text = std::to_string(next);
    const bool showNext = next >= 0 && next != current;
    if (_arrow) _arrow->SetActive(showNext);
    if (_nextValue) _nextValue->SetActive(showNext);
    if (_row) _row->SetActive(true);
}

void KitchenItemStat::Disable() {
    if (_row) _row->SetActive(false);
}
