#pragma once
#include <string>
#include <string_view>

namespace engine {

// The named sorting layers of the 2D world, back to front. A renderer on a later layer
// is drawn over (and hit before) one on an earlier layer, whatever their orders.
class SortingLayer {
public:
    static constexpr const char* Default = "Default";
    static constexpr const char* CustomerMoving = "CustomerMoving";
    static constexpr const char* CustomerStill = "CustomerStill";
    static constexpr const char* OnTable = "OnTable";
    static constexpr const char* OnAir = "OnAir";

    static bool IsKnown(std::string_view name);
    // The layer's place, back (0, the default layer) to front. An unknown name is
    // logged once and treated as the default layer.
    static int Rank(std::string_view name);
};

} // namespace engine
