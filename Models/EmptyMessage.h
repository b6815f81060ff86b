#pragma once
#include <tuple>

#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A message without fields, written as an empty array (0x90). It has no union key and is
// not used by the client.
struct EmptyMessage final : Message {};

template <> struct RecordTraits<EmptyMessage> {
    static constexpr RecordShape shape = RecordShape::EmptyArray;
    static constexpr std::tuple<> fields{};
};

} // namespace Pelmora::Models
