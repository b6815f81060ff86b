#pragma once
#include "engine/Component.h"
#include "engine/InputField.h"
#include "engine/Object.h"
#include "menu/OutstandingRequest.h"

// The reward-code field: the code goes to the server, which answers with coins and gems
// or tells why the code gives nothing.
class RewardCodeManager : public engine::Component {
public:
    // Codes are short; anything longer is no code the server knows.
    static constexpr size_t MaxCodeLength = 32;

    void OnSubmitButtonClick();
    void AfterGetReward();

    // Set by the scene builder.
    engine::Ref<engine::InputField> _rewardCodeInputField;

private:
    OutstandingRequest _request;
};
