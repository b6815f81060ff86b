/*
 * Turns a layer name into its index in one fixed table by linear search. Names outside the table
 * rank 0 and are remembered in a mutex-guarded set, so their warning is not repeated until the
 * reset hook empties it.
 */
#include "engine/SortingLayer.h"

#include <array>
#include <mutex>
#include <set>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {
// The position here is the rank: OnTable at index 3 draws over CustomerStill at 2, so reordering
// changes what covers what.
constexpr std::array<std::string_view, 5> Layers = {SortingLayer::Default, SortingLayer::CustomerMoving,
                                                    SortingLayer::CustomerStill, SortingLayer::OnTable,
                                                    SortingLayer::OnAir};
constexpr const char* UnknownLayerMessage = "Unknown sorting layer, drawn on the default layer: ";

// The unknown names already logged: each is logged once per process (the renderer asks
// every frame).
struct Reported {
    std::mutex mutex;
    std::set<std::string, std::less<>> names;
};
Reported& ReportedNames() {
    static Reported reported;
    return reported;
}
const StaticReset resetReported{[] {
    std::lock_guard lock(ReportedNames().mutex);
    ReportedNames().names.clear();
}};
} // namespace

bool SortingLayer::IsKnown(std::string_view name) {
    for (auto layer : Layers) {
        if (layer == name) {
            return true;
        }
    }
    return false;
}

int SortingLayer::Rank(std::string_view name) {
    for (size_t i = 0; i < Layers.size(); ++i) {
        if (Layers[i] == name) {
            return static_cast<int>(i);
        }
    }
    // Reached only by unknown names, so ranking a known layer takes no lock.
    Reported& reported = ReportedNames();
    std::lock_guard lock(reported.mutex);
    if (reported.names.insert(std::string(name)).second) {
        Log::Warning(std::string(UnknownLayerMessage) + std::string(name));
    }
    return 0;
}

} // namespace engine
