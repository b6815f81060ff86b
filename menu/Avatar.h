#pragma once
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "menu/ProfileStaticData.h"

// One cell of the profile's avatar list: the picture, and the mark on the avatar in use.
class Avatar : public engine::Component {
public:
    void Initialize(const AvatarData& avatarData, std::function<void(int32_t)> onAvatarClick);
    void OnAvatarClick();
    int32_t ID() const { return _avatarData.ID; }
    bool IsSelected() const { return _selectedObject && _selectedObject->activeSelf(); }

    // Set by the scene builder.
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::GameObject> _selectedObject;

private:
    AvatarData _avatarData;
    std::function<void(int32_t)> _onAvatarClick;
};
