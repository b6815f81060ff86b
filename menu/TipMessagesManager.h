#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "shell/LocalizeRtlText.h"

// The menu's tip line: one tip, picked at random at each menu start.
class TipMessagesManager : public engine::Component {
public:
    // Set by the scene builder.
    engine::Ref<LocalizeRtlText> _tipMessageText;
    std::vector<std::string> _tipMessageKeys;

private:
    void Start() override;
};
