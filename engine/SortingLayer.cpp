/*
 * Maps layer names to drawing ranks through a small ordered table. IsKnown tests a name silently,
 * while Rank also reports an unknown one and falls back to rank 0.
 */
#include "engine/SortingLayer.h"

#include <array>
#include <mutex>
#include <set>

#include "engine/Log.h"

namespace engine {
namespace {
// The position in this array is the rank, so reordering entries changes what is drawn over what;
// Default must stay first, since 0 is also the fallback.
constexpr std::array<std::string_view, 5> Layers = {SortingLayer::Default, SortingLayer::CustomerMoving,
                                                    SortingLayer::CustomerStill, SortingLayer::OnTable,
                                                    SortingLayer::OnAir};
constexpr const char* UnknownLayerMessage = "Unknown sorting layer, drawn on the default layer: ";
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
    // Logged once per name: the renderer asks every frame.
    static std::mutex mutex;
    // Shared by all callers, hence the lock; known names return before reaching it.
    static std::set<std::string, std::less<>> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(std::string(name)).second) {
        Log::Warning(std::string(UnknownLayerMessage) + std::string(name));
    }
    return 0;
}

} // namespace engine
