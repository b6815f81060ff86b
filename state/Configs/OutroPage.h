#pragma once
#include <cstdint>
#include <utility>

#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// The page of a stage scene: opened first, or shown after a level.
enum class OutroPage : int32_t {
    Kitchen = 0,
    Restaurant = 1,
    LevelSelection = 2,
};

} // namespace Pelmora::Models

template <> struct JsonEnumNames<Pelmora::Models::OutroPage> {
    using E = Pelmora::Models::OutroPage;
    static constexpr std::pair<E, const char*> names[] = {
        {E::Kitchen, "Kitchen"},
        {E::Restaurant, "Restaurant"},
        {E::LevelSelection, "LevelSelection"},
    };
};
