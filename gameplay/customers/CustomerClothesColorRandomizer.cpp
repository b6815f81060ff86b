/*
 * Shuffles the colour list in Start by sorting it on random keys, then paints the sprite with the
 * colour at a cycling index each time the component is enabled.
 */
#include "gameplay/customers/CustomerClothesColorRandomizer.h"

#include <algorithm>
#include <utility>

#include "engine/Random.h"

void CustomerClothesColorRandomizer::Start() {
    std::vector<std::pair<float, engine::Color>> keyed;
    keyed.reserve(_colors.size());
    for (const auto& color : _colors) {
        keyed.emplace_back(engine::Random::value(), color);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        _colors[i] = keyed[i].second;
    }
}

void CustomerClothesColorRandomizer::OnEnable() {
    if (_colors.empty()) {
        return;
    }
    if (_spriteRenderer) {
        _spriteRenderer->color = _colors[static_cast<size_t>(_nextColorIndex)];
    }
    // Wraps at the end: three colours give 0, 1, 2, 0. The index advances even when no renderer is
    // set.
    _nextColorIndex = (_nextColorIndex + 1) % static_cast<int>(_colors.size());
}
