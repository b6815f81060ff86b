#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture made at run time (a downloaded image): RGBA pixels, 8 bits a channel, rows top first.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Differs between any two textures ever registered, so a drawing backend that keeps an uploaded
    // copy by name sees when a name has been given a new picture.
    uint64_t serial = 0;
};

// The textures made at run time, by name. A UI image's `sprite`, a raw image's `texture` and a
// sprite renderer's `sprite` that name a texture registered here show it; the window backend looks
// names up here before the packaged sprites. Main thread only.
class TextureStore {
public:
    // Largest side accepted when decoding; a bigger picture does not decode.
    static constexpr int MaxSide = 4096;

    // Decodes an encoded picture (PNG, JPEG, ...). Null when the bytes are no picture, are cut
    // short, or the picture is larger than MaxSide on a side; `error` then says why.
    static std::shared_ptr<Texture> Decode(const std::string& bytes, std::string* error = nullptr);
    // Registers the texture under `name`, replacing any before it (its serial is set anew).
    static void Register(const std::string& name, std::shared_ptr<Texture> texture);
    // The texture of that name, or null.
    static std::shared_ptr<const Texture> Find(const std::string& name);
    static void Remove(const std::string& name);
    static size_t Count();
    static void Reset();
};

} // namespace engine
