// Reads arbitrary text as a configuration file the server sent, with the reader of the
// configuration files (JSON into the file's record), for every kind of file the game
// reads; the first byte picks the kind. A file that does not fit throws a std::exception
// (the reading caller logs it and stops); whatever is read must write out and read back
// to the same JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <vector>

#include "state/Configs/Achievement.h"
#include "state/Configs/ExtraCustomersData.h"
#include "state/Configs/LevelConfig.h"
#include "state/Configs/PlayerLevel.h"
#include "state/Configs/StageConfig.h"
#include "state/Configs/StageTask.h"
#include "state/Configs/UpgradesConfig.h"
#include "state/Configs/JsonMapping.h"

namespace {

template <class T> void Read(std::string_view text) {
    T value;
    try {
        value = JsonMapping::FromText<T>(text);
    } catch (const std::exception&) {
        return;
    }
    std::string written = JsonMapping::ToText(value);
    if (JsonMapping::ToText(JsonMapping::FromText<T>(written)) != written) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Pelmora::Models;
    if (size == 0) {
        return 0;
    }
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 7) {
    case 0: Read<LevelConfig>(text); break;
    case 1: Read<ExtraCustomersData>(text); break;
    case 2: Read<UpgradesConfig>(text); break;
    case 3: Read<std::vector<PlayerLevel>>(text); break;
    case 4: Read<std::vector<Achievement>>(text); break;
    case 5: Read<std::vector<StageConfig>>(text); break;
    default: Read<std::vector<StageTask>>(text); break;
    }
    return 0;
}
