/*
 * Turns the frame's key presses and typed text into edits of one stored string. A click gives
 * focus; while focused, Update builds the next text and passes it to SetText, which limits and
 * stores it, refreshes the display and raises onValueChanged if it differs. Return, disabling or a
 * direct call ends the edit and raises onEndEdit.
 */
#include "engine/InputField.h"

#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Text.h"

namespace engine {
namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

std::string InputField::Limited(std::string text) const {
    if (characterLimit <= 0) {
        return text;
    }
    int count = 0;
    // Cuts where the first character past the limit begins, so no UTF-8 sequence is split: with
    // limit 2, "aéb" is cut at byte 3.
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i])) && ++count > characterLimit) {
            text.resize(i);
            break;
        }
    }
    return text;
}

void InputField::SetText(const std::string& text) {
    std::string limited = Limited(text);
    // Compared after limiting, so typing into a full field raises no event.
    if (limited == _text) {
        return;
    }
    _text = std::move(limited);
    Show();
    onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    _text = Limited(text);
    Show();
}

void InputField::Show() {
    if (textComponent) {
        textComponent->text = _text;
    }
    if (placeholder) {
        placeholder->SetEnabled(_text.empty());
    }
}

void InputField::ActivateInputField() {
    if (IsInteractable()) {
        _focused = true;
    }
}

void InputField::DeactivateInputField() {
    if (_focused) {
        // Cleared before the event, so a handler that deactivates the field again does not raise
        // it twice.
        _focused = false;
        onEndEdit.Invoke(_text);
    }
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    if (!_focused) {
        return;
    }
    std::string next = _text;
    if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) {
        size_t i = next.size() - 1;
        while (i > 0 && IsContinuation(static_cast<unsigned char>(next[i]))) {
            --i;
        }
        next.resize(i);
    }
    for (char c : Input::TypedText()) {
        // One line: typed line breaks and control characters are not taken.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            next.push_back(c);
        }
    }
    // Applied before Return is handled, so onEndEdit carries text typed in the same frame.
    SetText(next);
    if (Input::GetKeyDown(KeyCode::Return)) {
        DeactivateInputField();
    }
}

void InputField::OnDisable() { DeactivateInputField(); }

} // namespace engine
