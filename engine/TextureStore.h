#pragma once
#include <cstddef>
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
// names up here before the packaged sprites. The store holds at most MaxBytes of pixels: a new
// texture pushes out the ones looked up least recently. Main thread only (Decode excepted).
class TextureStore {
public:
    // Largest side accepted when decoding; a bigger picture does not decode.
    static constexpr int MaxSide = 4096;
    // The most pixel bytes one decode may produce.
    static constexpr size_t MaxDecodedBytes = size_t{MaxSide} * MaxSide * 4;
    // The most pixel bytes the store holds.
    static constexpr size_t MaxBytes = size_t{128} << 20;

    enum class Format { None, Png, Jpeg };
    // The format of an encoded picture by its signature, and the size its header declares (0 x 0
    // when the header is missing or cut short). Only PNG and JPEG are known.
    static Format DeclaredSize(const std::string& bytes, int& width, int& height);

    // Decodes an encoded PNG or JPEG picture. Null when the bytes are of another format, are no
    // picture, are cut short, or declare a picture larger than MaxSide on a side (refused from the
    // header, before any pixel is unpacked); `error` then says why. Safe on any thread.
    static std::shared_ptr<Texture> Decode(const std::string& bytes, std::string* error = nullptr);
    // Registers the texture under `name`, replacing any before it (its serial is set anew), then
    // gives back the least recently looked-up others while the store holds more than its bound.
    static void Register(const std::string& name, std::shared_ptr<Texture> texture);
    // The texture of that name, or null; counts as a use of it.
    static std::shared_ptr<const Texture> Find(const std::string& name);
    static void Remove(const std::string& name);
    static size_t Count();
    // The pixel bytes held.
    static size_t Bytes();
    // Bounds the store by another byte count (until Reset), giving back textures at once.
    static void SetMaxBytes(size_t bytes);
    static void Reset();
};

} // namespace engine
