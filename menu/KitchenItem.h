#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "shell/LocalizeRtlText.h"

class KitchenPopupManager;

// One cell of the kitchen page: a piece of equipment or a food. Not the configuration record.
class KitchenItem : public engine::Component {
public:
    static constexpr const char* SeenKeyPrefix = "IsSeenKitchenItem_";

    // `upgradesCount` leaves out the starting level: a list of 4 entries gives 3.
    void Initialize(bool isUnlocked, int32_t upgradesCount, int32_t level);
    void OnItemClick();
    void Unselect();

    const std::string& ItemName() const { return _itemName; }
    std::string ItemCurrentLevelSprite() const;
    std::string PlayerPrefsKey() const;
    int32_t level() const { return _level; }

    // Set by the scene builder.
    engine::Ref<KitchenPopupManager> _kitchenPopupManager;  // the page it sits in: a click selects it there
    // Set by the scene builder.
    std::string _itemName;
    engine::Ref<LocalizeRtlText> _itemNameLocalize;
    engine::Ref<engine::Image> _itemImage;
    // One picture per level, starting at level 0; higher levels reuse the last.
    std::vector<std::string> _itemSprites;
    engine::Ref<engine::GameObject> _lockedUI;
    engine::Ref<engine::GameObject> _lockedSelectedBG;
    engine::Ref<engine::GameObject> _unlockedUI;
    engine::Ref<engine::GameObject> _unlockedSelectedBG;
    engine::Ref<engine::GameObject> _newItemTag;
    std::vector<engine::Ref<engine::GameObject>> _upgradesBullets;
    // Matched with _upgradesBullets by index; may be shorter.
    std::vector<engine::Ref<engine::GameObject>> _upgradesGreenBullets;

private:
    int32_t _level = 0;
};
