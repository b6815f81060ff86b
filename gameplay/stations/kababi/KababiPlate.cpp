/*
 * Builds a dish from single drops. The first name of each dropped set is added to the draggable's
 * food set, the pictures for that name are shown, and the names it rules out go to
 * DisableDroppable. ResetFoodSet empties the food set and brings the pictures back to those of a
 * bare plate.
 */
#include "gameplay/stations/kababi/KababiPlate.h"

namespace {

using Pictures = std::vector<engine::Ref<engine::GameObject>>;

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void ShowAll(const Pictures& pictures, bool shown) {
    for (const auto& picture : pictures) {
        Show(picture, shown);
    }
}

// Foods that rule each other out: taking one disables its whole group, so a plate with rice takes
// no bread, and a second kebab is refused whatever its kind.
const std::vector<std::string> RiceOrBread = {KababiPlate::Bread, KababiPlate::Rice};
const std::vector<std::string> Kababs = {KababiPlate::KababKoobideh, KababiPlate::JujehKabab, KababiPlate::KababBarg};

} // namespace

void KababiPlate::OnDrop(const ::FoodSet& foodSet) {
    if (foodSet.Foods.empty() || !_draggable) {
        return;
    }
    const std::string& name = foodSet.Foods.front();
    // Always appended, whatever the name.
    _draggable->FoodSet().Foods.push_back(name);

    // Rice and bread each have a picture and a parent object. The parent of the other food is
    // hidden, so nothing of it shows beside the chosen one.
    if (name == Rice) {
        DisableDroppable(RiceOrBread);
        Show(_rice, true);
        Show(_breadParent, false);
        Show(_riceParent, true);
    } else if (name == Bread) {
        DisableDroppable(RiceOrBread);
        Show(_bread, true);
        Show(_breadParent, true);
        Show(_riceParent, false);
    } else if (name == Tomato) {
        // A side disables only itself, so tomato, orange and herbs can share a plate, each once.
        DisableDroppable({Tomato});
        ShowAll(_tomato, true);
    } else if (name == Orange) {
        DisableDroppable({Orange});
        ShowAll(_orange, true);
    } else if (name == Herbs) {
        DisableDroppable({Herbs});
        ShowAll(_herbs, true);
    } else if (name == KababKoobideh) {
        DisableDroppable(Kababs);
        ShowAll(_kababKoobideh, true);
    } else if (name == JujehKabab) {
        DisableDroppable(Kababs);
        ShowAll(_jujehKabab, true);
    } else if (name == KababBarg) {
        DisableDroppable(Kababs);
        ShowAll(_kababBarg, true);
    }
}

void KababiPlate::ResetFoodSet() {
    if (_draggable) {
        _draggable->FoodSet().ResetToDefault({});
    }
    // A bare plate shows the bread parent, though neither the bread nor the rice picture is on it.
    Show(_breadParent, true);
    Show(_riceParent, false);
    Show(_bread, false);
    Show(_rice, false);
    for (const Pictures* pictures : {&_kababKoobideh, &_jujehKabab, &_kababBarg, &_tomato, &_orange, &_herbs}) {
        ShowAll(*pictures, false);
    }
}
