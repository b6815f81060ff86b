/*
 * Hides all looks at the start and shows the one at the index of the mold's upgrade level. A level
 * past the end is logged and takes the last look: with 3 objects, level 4 shows index 2.
 */
#include "gameplay/stations/pastry/PastryProperMoldObjectSetter.h"

#include <algorithm>

#include "engine/Log.h"
#include "gameplay/kitchen/StationPatterns.h"
#include "state/GameplayStaticData.h"

void PastryProperMoldObjectSetter::Start() {
    StationPatterns::ShowAll(_objectsPerLevel, false);
    // With an empty list, the size() - 1 below would wrap around to a huge index.
    if (_objectsPerLevel.empty()) {
        return;
    }
    size_t level = static_cast<size_t>(std::max(0, GameplayStaticData::GetItemLevel(_moldType)));
    if (level >= _objectsPerLevel.size()) {
        engine::Log::Error("PastryProperMoldObjectSetter: " + _moldType + " has no look for level " +
                           std::to_string(level));
        level = _objectsPerLevel.size() - 1;
    }
    StationPatterns::Show(_objectsPerLevel[level], true);
}
