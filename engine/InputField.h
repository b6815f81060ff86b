#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/EventHandlers.h"
#include "engine/Selectable.h"

namespace engine {

class Graphic;
class Text;

// A one-line text entry. A tap focuses it; while focused it takes the frame's typed text,
// Backspace removes the last character and Return ends the edit. `textComponent` shows the
// text, `placeholder` is shown while it is empty.
class InputField : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // 0: no limit; counted in characters, not bytes.
    int characterLimit = 0;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Update() override;
    void OnDisable() override;
    void Show();
    std::string Limited(std::string text) const;
    std::string _text;
    bool _focused = false;
};

} // namespace engine
