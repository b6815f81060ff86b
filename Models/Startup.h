#pragma once

namespace Pelmora::Models {

// The one registration of the record codec, run once when the app starts, before the
// first scene loads. The codec's tables are built at compile time, so this only marks
// the codec ready; a second call does nothing.
class Startup {
public:
    static void Initialize();
    static bool IsInitialized();
};

} // namespace Pelmora::Models
