#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Models/FoodFestivalDialogue.h"
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "engine/Tween.h"

// The festival's story: after the n-th dish is made, the n-th set of lines between Ravoda,
// Reror and Vedod plays over the menu, once per festival. A tap finishes the line being
// typed, the next tap shows the next line; after the last the menu comes back.
class FoodFestivalDialoguesManager : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.4f;
    static constexpr float SecondsPerCharacter = 0.02f;
    static constexpr float ShowDelaySeconds = 0.5f;

    static std::string LastSeenDialoguesIndexKey(int32_t festivalId);

    void CheckShowingDialogues(std::function<void()> onCompleteAction);
    void PrepareDialoguesToShow(int32_t dialoguesIndex, float delay);
    void ShowNextDialogue();
    void OnScreenClick();

    bool IsShowing() const;
    bool IsFading() const { return _fadeTween.IsActive(); }
    bool IsTyping() const { return _dialogueTween.IsActive(); }
    int32_t NextDialogueIndex() const { return _nextDialogueIndex; }

    // The first `count` characters (code points) of a UTF-8 text.
    static std::string FirstCharacters(const std::string& text, int count);
    static int CharacterCount(const std::string& text);

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _object;
    engine::Ref<engine::CanvasGroup> _dialogueCanvasGroup;
    engine::Ref<engine::CanvasGroup> _menuCanvasGroup;
    engine::Ref<engine::GameObject> _ravodaObject;
    engine::Ref<engine::GameObject> _rerorObject;
    engine::Ref<engine::GameObject> _vedodObject;
    engine::Ref<engine::Image> _ravodaImage;
    engine::Ref<engine::Image> _rerorImage;
    engine::Ref<engine::Image> _vedodImage;
    // The look of a character who is not speaking.
    engine::Color _grayScaleMaterial{0.45f, 0.45f, 0.45f, 1};
    engine::Color _normalMaterial = engine::Color::White();
    engine::Ref<engine::Text> _dialogueText;

private:
    void OnDisable() override;
    void OnDestroy() override;
    void ShowWholeLine();

    std::vector<Pelmora::Models::FoodFestivalDialogue> _dialogues;
    int32_t _nextDialogueIndex = 0;
    std::string _fullLine;
    engine::TweenHandle _dialogueTween;
    engine::TweenHandle _fadeTween;
    engine::TweenHandle _menuFadeTween;
    std::function<void()> _onCompleteAction;
};
