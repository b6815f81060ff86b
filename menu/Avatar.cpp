/*
 * Fills one avatar cell and reports a tap with the avatar's ID; the visible selected mark doubles
 * as the state that makes OnAvatarClick ignore the avatar in use.
 */
#include "menu/Avatar.h"

void Avatar::Initialize(const AvatarData& avatarData, std::function<void(int32_t)> onAvatarClick) {
    _avatarData = avatarData;
    _onAvatarClick = std::move(onAvatarClick);
    if (_image) {
        _image->sprite = avatarData.Sprite;
    }
    if (_selectedObject) {
        _selectedObject->SetActive(avatarData.ID == ProfileStaticData::AvatarID());
    }
    gameObject().SetActive(true);
}

void Avatar::OnAvatarClick() {
    // The avatar in use is already chosen.
    if (IsSelected() || !_onAvatarClick) {
        return;
    }
    _onAvatarClick(_avatarData.ID);
}
