#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// One configuration file that the server changes; a null `FileDataJson` deletes it.
struct ChangedGameplayConfig {
    std::optional<std::string> FilePath;
    std::optional<std::string> FileDataJson;
};
PELMORA_RECORD(ChangedGameplayConfig, FilePath, FileDataJson);

} // namespace Pelmora::Models
