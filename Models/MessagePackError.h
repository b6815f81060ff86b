#pragma once
#include <stdexcept>

namespace Pelmora::Models {

// Bytes that do not decode as the type asked for. A decode either returns a whole value or
// throws this; nothing partial is ever returned.
class MessagePackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Pelmora::Models
