#pragma once
#include "Models/Message.h"
#include "Models/RecordFields.h"
#include "Models/RequestValidityState.h"

namespace Pelmora::Models {

// The base of every reply; `RequestValidityState` is the last key of every reply, and a
// caller's result callback runs only for a `Valid` one.
struct ResponseMessage : Message {
    Models::RequestValidityState RequestValidityState{};
};
PELMORA_RECORD(ResponseMessage, RequestValidityState);

} // namespace Pelmora::Models
