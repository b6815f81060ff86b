#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "tools/soundgen/Dsp.h"

namespace soundgen {

// One synthesised effect by kind ("Click", "Sizzle", "Voice", ...), shaped by the clip's
// parameters in the clip list. Throws std::invalid_argument for a kind it does not know.
Samples SynthesizeEffect(const std::string& kind, const nlohmann::json& params, uint64_t seed);

} // namespace soundgen
