/*
 * Shows the garnish of the rice's upgrade level at the start: level 2 shows one extra, level 3
 * shows both.
 */
#include "gameplay/stations/kababi/KababiRice.h"

#include "gameplay/stations/kababi/KababiPlate.h"
#include "state/GameplayStaticData.h"

void KababiRice::Start() {
    const int32_t level = GameplayStaticData::GetItemLevel(KababiPlate::Rice);
    if (_riceLevel2Extra) {
        _riceLevel2Extra->SetActive(level > 1);
    }
    if (_riceLevel3Extra) {
        _riceLevel3Extra->SetActive(level == 3);
    }
}
