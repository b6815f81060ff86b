/*
 * Fills the results screen from a finished run and then opens it. Initialize writes the figures,
 * switches between the rewards block and the no-rewards text, and reuses or creates one row per
 * raw material. The popup is enabled last, so it opens with its content in place. Unset scene
 * references are skipped.
 */
#include "festival/FoodFestivalFinishRunPopup.h"

#include <cstdio>

#include "engine/SceneManager.h"

using namespace engine;
using namespace Pelmora::Models;

namespace {
void Show(const Ref<GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}
void Write(const Ref<Text>& text, const std::string& value) {
    if (text) {
        text->text = value;
    }
}
} // namespace

std::string FoodFestivalFinishRunPopup::FormatTotalTime(int32_t totalSeconds) {
    // A negative time (none is ever granted) shows as none rather than as a minus sign.
    const int32_t seconds = totalSeconds > 0 ? totalSeconds : 0;
    char text[8];
    // Both numbers stay within 0 to 59, so the text takes five characters and fits the buffer. 125
    // gives "02:05", and so does 3725, since whole hours are dropped.
    std::snprintf(text, sizeof text, "%02d:%02d", (seconds / 60) % 60, seconds % 60);
    return text;
}

void FoodFestivalFinishRunPopup::Initialize(int32_t notServedCustomers, const FoodFestivalFinishRun& run) {
    Write(_servedCustomersText, std::to_string(run.ServedCustomers));
    Write(_notServedCustomersText, std::to_string(notServedCustomers));
    Write(_totalTimeText, FormatTotalTime(run.TotalTime));

    // Static, so the reference below can bind to an empty list that outlives the statement,
    // without copying the run's list.
    static const std::vector<FoodFestivalRawMaterialCount> noRewards;
    const std::vector<FoodFestivalRawMaterialCount>& rawMaterials =
        run.RawMaterialRewards ? *run.RawMaterialRewards : noRewards;
    const bool hasRewards = run.CoinReward > 0 || run.GemReward > 0 || !rawMaterials.empty();
    Show(_rewardsObject, hasRewards);
    Show(_winParticles, hasRewards);
    Show(_rewardsTitleObject, hasRewards);
    Show(_noRewardsTextObject, !hasRewards);

    Show(_coinRewardObject, run.CoinReward > 0);
    Show(_gemRewardObject, run.GemReward > 0);
    Write(_coinRewardAmountText, std::to_string(run.CoinReward));
    Write(_gemRewardAmountText, std::to_string(run.GemReward));

    // Hides rows left from an earlier fill; those needed are shown again by their own Initialize.
    for (FoodFestivalFinishRunPopupRawMaterial* row : _rawMaterials) {
        if (row && row->_object) {
            row->_object->SetActive(false);
        }
    }
    if (_rawMaterialsPrefabFactory && !rawMaterials.empty()) {
        _rawMaterialsPrefabFactory->CreateInstances(_rawMaterials, static_cast<int>(rawMaterials.size()));
    }
    // Bounded by both lists: three rewards with two rows fill two rows.
    for (size_t i = 0; i < rawMaterials.size() && i < _rawMaterials.size(); ++i) {
        if (_rawMaterials[i]) {
            _rawMaterials[i]->Initialize(rawMaterials[i]);
        }
    }
    if (_popup) {
        _popup->EnablePopup();
    }
}

void FoodFestivalFinishRunPopup::OnContinueButtonClick() {
    if (_isButtonClicked) {
        return;
    }
    // Set before the load and not cleared here, so further taps cannot load the scene again.
    _isButtonClicked = true;
    SceneManager::LoadScene(MainMenuSceneName, LoadSceneMode::Single);
}
