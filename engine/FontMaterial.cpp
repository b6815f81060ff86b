/*
 * Keeps one process-wide table of outline styles keyed by name, with a single mutex held during
 * registration, lookup and clearing.
 */
#include "engine/FontMaterial.h"

#include <map>
#include <mutex>

namespace engine {
namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, FontMaterial> materials;
};
Registry& R() {
    static Registry registry;
    return registry;
}
} // namespace

void FontMaterial::Register(FontMaterial material) {
    std::lock_guard lock(R().mutex);
    // The key is copied before the move takes the name away; registering a name again replaces its
    // earlier style.
    std::string key = material.name;
    R().materials[key] = std::move(material);
}

std::optional<FontMaterial> FontMaterial::Find(const std::string& name) {
    std::lock_guard lock(R().mutex);
    auto it = R().materials.find(name);
    if (it == R().materials.end()) {
        return std::nullopt;
    }
    // Returns a copy, so a later Register or ClearAll cannot change what the caller holds.
    return it->second;
}

void FontMaterial::ClearAll() {
    std::lock_guard lock(R().mutex);
    R().materials.clear();
}

} // namespace engine
