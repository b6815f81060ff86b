/*
 * Looks a property up without adding it, unlike the map's operator[].
 */
#include "engine/Material.h"

namespace engine {

float Material::GetFloat(const std::string& property) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? 0.0f : it->second;
}

} // namespace engine
