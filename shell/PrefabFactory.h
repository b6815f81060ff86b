#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Log.h"

// Grows a list of UI items from a template, each new item right after the last.
class PrefabFactory : public engine::Component {
public:
    // Builds one instance of the template under the parent it is given.
    using Prefab = std::function<engine::GameObject*(engine::GameObject* parent)>;

    static constexpr const char* EmptyListError = "PrefabFactory needs the template item in the list to grow it";

    template <class T>
    void CreateInstances(std::vector<T*>& objects, int count) {
        if (objects.empty() || !objects.back()) {
            engine::Log::Error(EmptyListError);
            return;
        }
        while (static_cast<int>(objects.size()) < count) {
            engine::GameObject* instance = _prefab ? _prefab(_objectsParent.get()) : nullptr;
            T* component = instance ? instance->GetComponent<T>() : nullptr;
            if (!component) {
                engine::Log::Error("PrefabFactory's template did not build the item");
                return;
            }
            instance->SetSiblingIndex(objects.back()->gameObject().GetSiblingIndex() + 1);
            objects.push_back(component);
        }
    }

    // Room below the last item for one more: the layout's spacing and the item's height.
    void SetPaddingOnBottom(float itemHeight);
    static int PaddingOnBottom(const engine::HorizontalOrVerticalLayoutGroup& layout, float itemHeight);

    // Set by the scene builder.
    Prefab _prefab;
    engine::Ref<engine::GameObject> _objectsParent;
    engine::Ref<engine::HorizontalOrVerticalLayoutGroup> _layoutGroup;

private:
    void OnEnable() override;
};
