/*
 * Plays one set of story lines at a time: a set is chosen by how many dishes are made, copied into
 * the component, faded in over the menu and typed out character by character.
 * CheckShowingDialogues stores the callback and hands over to PrepareDialoguesToShow, whose fade
 * ends in ShowNextDialogue; from there OnScreenClick drives everything. The index and the tween
 * handles are the shared state: a running fade blocks taps, and a running typing tween turns a tap
 * into "finish this line".
 */
#include "festival/FoodFestivalDialoguesManager.h"

#include <memory>

#include "engine/Tweens.h"
#include "festival/FoodFestivalManager.h"
#include "state/PlayerPrefsManager.h"

using namespace engine;
namespace M = Pelmora::Models;

namespace {
// The setter keeps a reference to the group, so callers hold the returned tween's handle and kill
// it when the component is disabled or destroyed.
Tween& FadeTo(CanvasGroup& group, float to, float seconds) {
    return Tweens::To([&group] { return group.alpha; }, [&group](const float& v) { group.alpha = v; }, to, seconds,
                      &group)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
}
} // namespace

std::string FoodFestivalDialoguesManager::LastSeenDialoguesIndexKey(int32_t festivalId) {
    return "FoodFestival_" + std::to_string(festivalId) + "_LastSeenDialoguesIndex";
}

int FoodFestivalDialoguesManager::CharacterCount(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code
    // points: "é" is C3 A9 and gives 1.
    int count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

std::string FoodFestivalDialoguesManager::FirstCharacters(const std::string& text, int count) {
    if (count <= 0) return {};
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // The cut falls where the next code point starts, so a multi-byte character is never
            // split. For "aéb" and a count of 2 it returns at byte 3, giving "aé".
            if (seen == count) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

void FoodFestivalDialoguesManager::CheckShowingDialogues(std::function<void()> onCompleteAction) {
    _onCompleteAction = std::move(onCompleteAction);
    if (!FoodFestivalManager::FoodFestivalData || !FoodFestivalManager::FoodFestivalData->FoodFestivalConfig) {
        return;
    }
    const auto& sets = FoodFestivalManager::FoodFestivalData->FoodFestivalConfig->Dialogues;
    // One made dish gives set 0; with none made the index is -1 and nothing plays. After a jump
    // from one dish to three, set 2 plays and set 1 is passed over.
    const int32_t setIndex = static_cast<int32_t>(FoodFestivalManager::MadeDishesIds.size()) - 1;
    const std::string key = LastSeenDialoguesIndexKey(FoodFestivalManager::FoodFestivalData->ID);
    if (setIndex >= 0 && sets && setIndex < static_cast<int32_t>(sets->size()) &&
        PlayerPrefsManager::GetInt(key, -1) < setIndex) {
        // Saved before the first line appears, so a dialogue left halfway does not start again.
        PlayerPrefsManager::SetInt(key, setIndex);
        PrepareDialoguesToShow(setIndex, ShowDelaySeconds);
    }
}

void FoodFestivalDialoguesManager::PrepareDialoguesToShow(int32_t dialoguesIndex, float delay) {
    if (!FoodFestivalManager::FoodFestivalData || !FoodFestivalManager::FoodFestivalData->FoodFestivalConfig) {
        return;
    }
    const auto& sets = FoodFestivalManager::FoodFestivalData->FoodFestivalConfig->Dialogues;
    if (!sets || dialoguesIndex < 0 || dialoguesIndex >= static_cast<int32_t>(sets->size())) {
        return;
    }
    // Copied, so the lines being played do not depend on the festival data staying loaded.
    _dialogues = (*sets)[static_cast<size_t>(dialoguesIndex)];
    _nextDialogueIndex = 0;
    // Everyone starts hidden and appears with their own first line.
    for (GameObject* character : {_ravodaObject.get(), _rerorObject.get(), _vedodObject.get()}) {
        if (character) character->SetActive(false);
    }
    for (Image* image : {_ravodaImage.get(), _rerorImage.get(), _vedodImage.get()}) {
        if (image) image->color = _normalMaterial;
    }
    _fullLine.clear();
    if (_dialogueText) _dialogueText->text.clear();
    (_object ? _object.get() : &gameObject())->SetActive(true);
    if (_dialogueCanvasGroup) _dialogueCanvasGroup->alpha = 0;
    // With no group to fade, the first line starts at once: the delay is not applied and the menu
    // stays visible.
    if (!_dialogueCanvasGroup) {
        ShowNextDialogue();
        return;
    }
    Ref<FoodFestivalDialoguesManager> self(this);
    _fadeTween = FadeTo(*_dialogueCanvasGroup, 1, FadeSeconds).SetDelay(delay).OnComplete([self] {
        if (self) self->ShowNextDialogue();
    });
    if (_menuCanvasGroup) {
        _menuFadeTween = FadeTo(*_menuCanvasGroup, 0, FadeSeconds).SetDelay(delay);
    }
}

// Shows the line at the current index without moving it; OnScreenClick advances the index first.
void FoodFestivalDialoguesManager::ShowNextDialogue() {
    if (_nextDialogueIndex < 0 || _nextDialogueIndex >= static_cast<int32_t>(_dialogues.size())) {
        return;
    }
    const M::FoodFestivalDialogue& line = _dialogues[static_cast<size_t>(_nextDialogueIndex)];
    auto show = [](const Ref<GameObject>& go, bool active) {
        if (go) go->SetActive(active);
    };
    auto look = [this](const Ref<Image>& image, bool speaking) {
        if (image) image->color = speaking ? _normalMaterial : _grayScaleMaterial;
    };
    // Ravoda stays on screen once shown and is only dimmed, while Reror and Vedod replace each
    // other. After lines by Ravoda, Reror and Vedod, Ravoda is dimmed, Reror hidden and Vedod lit.
    switch (line.Character) {
    case M::FoodFestivalCharacter::Ravoda:
        show(_ravodaObject, true);
        look(_ravodaImage, true);
        look(_rerorImage, false);
        look(_vedodImage, false);
        break;
    case M::FoodFestivalCharacter::Reror:
        show(_rerorObject, true);
        show(_vedodObject, false);
        look(_ravodaImage, false);
        look(_rerorImage, true);
        break;
    case M::FoodFestivalCharacter::Vedod:
        show(_vedodObject, true);
        show(_rerorObject, false);
        look(_ravodaImage, false);
        look(_vedodImage, true);
        break;
    }
    _fullLine = line.Text.value_or("");
    if (!_dialogueText) {
        return;
    }
    Text& text = *_dialogueText;
    text.text.clear();
    const int length = CharacterCount(_fullLine);
    // Both tween lambdas outlive this call, so they share the animated value through a shared_ptr
    // and keep their own copy of the line. Truncating to int shows 2 characters at 2.9; a line of
    // 50 characters takes 1 second.
    auto visible = std::make_shared<float>(0.0f);
    std::string full = _fullLine;
    _dialogueTween = Tweens::To([visible] { return *visible; },
                                [visible, &text, full](const float& v) {
                                    *visible = v;
                                    text.text = FirstCharacters(full, static_cast<int>(v));
                                },
                                static_cast<float>(length), static_cast<float>(length) * SecondsPerCharacter, &text)
                         .SetEase(Ease::Linear);
}

void FoodFestivalDialoguesManager::ShowWholeLine() {
    // Killed first, so a later tween step cannot overwrite the whole line with a shorter piece.
    _dialogueTween.Kill();
    if (_dialogueText) _dialogueText->text = _fullLine;
}

void FoodFestivalDialoguesManager::OnScreenClick() {
    // Keeps taps during the fade-in from skipping an unseen line, and taps during the fade-out
    // from closing twice.
    if (_fadeTween.IsActive()) {
        return;
    }
    if (_dialogueTween.IsActive()) {
        ShowWholeLine();
        return;
    }
    // With two lines, the first advance shows index 1 and the second reaches 2, which closes the
    // dialogue.
    ++_nextDialogueIndex;
    if (_nextDialogueIndex < static_cast<int32_t>(_dialogues.size())) {
        ShowNextDialogue();
        return;
    }
    Ref<FoodFestivalDialoguesManager> self(this);
    if (_menuCanvasGroup) {
        _menuFadeTween = FadeTo(*_menuCanvasGroup, 1, FadeSeconds);
    }
    if (_dialogueCanvasGroup) {
        _fadeTween = FadeTo(*_dialogueCanvasGroup, 0, FadeSeconds).OnComplete([self] {
            if (self) (self->_object ? self->_object.get() : &self->gameObject())->SetActive(false);
        });
    } else {
        (_object ? _object.get() : &gameObject())->SetActive(false);
    }
    if (_onCompleteAction) {
        // Moved out and cleared before the call, so it runs once and may itself store a new
        // callback. It runs as the fade-out starts, not when it ends.
        auto action = std::move(_onCompleteAction);
        _onCompleteAction = nullptr;
        action();
    }
}

bool FoodFestivalDialoguesManager::IsShowing() const {
    const GameObject* go = _object ? _object.get() : &gameObject();
    return go->activeInHierarchy();
}

void FoodFestivalDialoguesManager::OnDisable() {
    _dialogueTween.Kill();
    _fadeTween.Kill();
    _menuFadeTween.Kill();
    // Sets the closed state directly, so hiding the dialogue in mid-fade cannot leave the menu
    // transparent. The tweens are killed first, or they could write over these values.
    if (_dialogueCanvasGroup) _dialogueCanvasGroup->alpha = 0;
    if (_menuCanvasGroup) _menuCanvasGroup->alpha = 1;
}

void FoodFestivalDialoguesManager::OnDestroy() {
    _dialogueTween.Kill();
    _fadeTween.Kill();
    _menuFadeTween.Kill();
}
