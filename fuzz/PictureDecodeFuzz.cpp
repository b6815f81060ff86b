// Feeds arbitrary bytes to the decoder of downloaded pictures: it must refuse what is not a PNG
// or JPEG of bounded size without reading past its input, and whatever it accepts must hold
// exactly the pixels its size says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/TextureStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    int declaredWidth = 0, declaredHeight = 0;
    (void)engine::TextureStore::DeclaredSize(bytes, declaredWidth, declaredHeight);
    std::string error;
    auto texture = engine::TextureStore::Decode(bytes, &error);
    if (texture) {
        const bool bounded = texture->width > 0 && texture->height > 0 &&
                             texture->width <= engine::TextureStore::MaxSide &&
                             texture->height <= engine::TextureStore::MaxSide;
        const bool asDeclared = texture->width == declaredWidth && texture->height == declaredHeight;
        const bool whole = texture->rgba.size() ==
                           static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4;
        if (!bounded || !asDeclared || !whole) {
            std::abort();
        }
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
