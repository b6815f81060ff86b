/*
 * Assembles UI objects in code, from a bare rect up to scroll views, labelled buttons and whole
 * popups. The larger builders stack on the smaller ones: a button is an image object with a
 * localized text beneath it, and both go through MakeObject and Rect. The helpers at the end work
 * on finished objects and add what depends on the language, such as mirrored places, another
 * sprite or the outline. Nothing is kept here between calls; the new objects hang under the parent
 * given.
 */
#include "scenes/UiBuilder.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/RectMask2D.h"
#include "engine/CanvasGroup.h"
#include "shell/LocalizationManager.h"
#include "shell/LocalizeImage.h"
#include "shell/LocalizeImageFill.h"
#include "shell/LocalizeRectTransform.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"
#include "shell/SoundManager.h"

using namespace engine;

namespace UiBuilder {

// Reuses a rect the object already has, so it can be called again to resize or move it. Anchors
// and pivot stay as they were.
RectTransform* Rect(GameObject* go, Vector2 size, Vector2 position) {
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) {
        rt = go->AddComponent<RectTransform>();
    }
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return rt;
}

RectTransform* Stretch(GameObject* go) {
    // With the anchors at the parent's corners, a zero sizeDelta means no margin, so the object
    // follows the parent's size.
    auto* rt = Rect(go, {0, 0});
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    return rt;
}

GameObject* MakeObject(const std::string& name, GameObject* parent, Vector2 size, Vector2 position) {
    auto* go = GameObject::Create(name, parent);
    Rect(go, size, position);
    return go;
}

ScrollView MakeScrollView(const std::string& name, GameObject* parent, Vector2 size, Vector2 position,
                          const std::string& contentName, float contentHeight) {
    auto* view = MakeObject(name, parent, size, position);
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->viewport = view->GetComponent<RectTransform>();
    auto* viewBackground = view->AddComponent<Image>();
    viewBackground->color = {1, 1, 1, 0};  // takes the drags that scroll
    auto* content = MakeObject(contentName, view, size);
    auto* rect = content->GetComponent<RectTransform>();
    // Anchor and pivot share the top centre, so extra height grows downwards and position zero
    // shows the content's start.
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    rect->pivot = {0.5f, 1};
    rect->anchoredPosition = {0, 0};
    // In a view 600 tall, a content height of 400 becomes 600 and one of 1500 stays 1500.
    rect->sizeDelta = {size.x, std::max(size.y, contentHeight)};
    scroll->content = rect;
    return {scroll, content};
}

Image* MakeImage(const std::string& name, GameObject* parent, const std::string& sprite, Vector2 size,
                 Vector2 position) {
    auto* image = MakeObject(name, parent, size, position)->AddComponent<Image>();
    image->sprite = sprite;
    return image;
}

LocalizeRtlText* MakeLocalizedText(const std::string& name, GameObject* parent, const std::string& key, Vector2 size,
                                   Vector2 position, float fontSize) {
    auto* go = MakeObject(name, parent, size, position);
    auto* text = go->AddComponent<Text>();
    text->fontSize = fontSize;
    // The text lets taps through to what lies behind it; a button's label would otherwise catch
    // them.
    text->raycastTarget = false;
    auto* localize = go->AddComponent<LocalizeRtlText>();
    localize->TextProperties.Key = key;
    return localize;
}

Button* MakeButton(const std::string& name, GameObject* parent, const std::string& labelKey, Vector2 size,
                   std::function<void()> onClick, Vector2 position) {
    // The UI kit's button: its pressed and disabled looks follow the button's state.
    auto* image = MakeImage(name, parent, ButtonSprite, size, position);
    auto* button = image->gameObject().AddComponent<Button>();
    button->targetGraphic = image;
    // Registered before the caller's action so that the sound comes first. The manager is looked
    // up at each click, so it need not exist while the scene is being built.
    button->onClick.AddPersistentListener([] {
        if (SoundManager::Instance) {
            SoundManager::Instance->PlayButtonSound();
        }
    });
    // An empty function is left out, as calling one would throw.
    if (onClick) {
        button->onClick.AddPersistentListener(std::move(onClick));
    }
    LightOutlined(MakeLocalizedText("Label", &image->gameObject(), labelKey, size));
    return button;
}

Image* AddButtonIcon(Button* button, const std::string& sprite, Vector2 size, Vector2 position) {
    auto* icon = MakeImage("Icon", &button->gameObject(), sprite, size, position);
    icon->raycastTarget = false;
    return icon;
}

PopupParts MakePopup(const std::string& name, GameObject* parent, int order, Vector2 panelSize) {
    PopupParts parts{};
    parts.holder = GameObject::Create(name, parent);
    parts.root = GameObject::Create("Root", parts.holder);
    Stretch(parts.root);
    parts.root->AddComponent<Canvas>()->sortingOrder = order;
    auto* overlay = GameObject::Create("Overlay", parts.root);
    Stretch(overlay);
    auto* overlayImage = overlay->AddComponent<Image>();
    overlayImage->sprite = "Overlay";
    overlayImage->color = Popup::_enabledOverlayColor;
    parts.panel = MakeObject("Panel", parts.root, panelSize);
    auto* panelImage = parts.panel->AddComponent<Image>();
    panelImage->sprite = "PopupPanel";
    auto* group = parts.panel->AddComponent<CanvasGroup>();
    // The Popup sits on the holder, outside the root it shows and hides, so switching the root off
    // leaves the component itself active.
    parts.popup = parts.holder->AddComponent<Popup>();
    parts.popup->_popupObject = parts.root;
    parts.popup->_rectTransform = parts.panel->GetComponent<RectTransform>();
    parts.popup->_canvasGroup = group;
    parts.popup->_overlayImage = overlayImage;
    parts.root->SetActive(false);
    return parts;
}

void MirrorForRightToLeft(std::initializer_list<GameObject*> objects) {
    for (GameObject* object : objects) {
        // Null entries are skipped, so a caller can list optional objects.
        if (object) {
            object->AddComponent<LocalizeRectTransform>()->SetMirroredForRightToLeft();
        }
    }
}

void FillFromReadingSide(Image* image) {
    image->gameObject().AddComponent<LocalizeImageFill>()->SetFromReadingSide();
}

namespace {
// The kit's dark outline: its index among the languages' outline styles, -1 without one.
int DarkOutlineIndex() {
    // The first outline with the name wins; its position serves as the index into each language's
    // materials.
    const auto& outlines = LocalizationManager::Settings().Outlines;
    for (size_t i = 0; i < outlines.size(); ++i) {
        if (outlines[i].Name == "Dark") {
            return static_cast<int>(i);
        }
    }
    return -1;
}
} // namespace

void LightOutlined(Text* text) {
    text->color = Color::White();
    const auto& settings = LocalizationManager::Settings();
    if (int index = DarkOutlineIndex(); index >= 0 && !settings.Languages.empty()) {
        // The index was found in Outlines, so OutlineMaterials must list its materials in the same
        // order. The first language's material stands in here; without a language or a dark
        // outline the text just turns white.
        text->fontMaterial = settings.Languages.front().OutlineMaterials[static_cast<size_t>(index)];
    }
}

// Needs a Text on the same object, as MakeLocalizedText provides. Storing the index as well lets
// the localizer pick the outline again for another language.
void LightOutlined(LocalizeRtlText* text) {
    auto* target = text->gameObject().GetComponent<Text>();
    LightOutlined(target);
    if (int index = DarkOutlineIndex(); index >= 0) {
        text->OutlineIndex = index;
    }
}

void SpriteForRightToLeft(Image* image, const std::string& rightToLeftSprite) {
    auto* localize = image->gameObject().AddComponent<LocalizeImage>();
    // Adds one value per language flag, in the flags' order: false, true gives the image's own
    // sprite, then the other one. The own sprite is read now, so it must be set before this call.
    for (bool rightToLeft : RightToLeftLanguages()) {
        localize->_localizedValues.push_back(rightToLeft ? rightToLeftSprite : image->sprite);
    }
}

} // namespace UiBuilder
