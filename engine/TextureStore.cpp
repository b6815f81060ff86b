/*
 * Decodes picture files into RGBA pixels and keeps textures by name. Decode touches no shared
 * state: its result enters the store when passed to Register, which stamps it with a serial. Find
 * hands out shared ownership, so a texture already obtained outlives its removal from the store.
 */
#include "engine/TextureStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <map>

#include "engine/Runtime.h"

namespace engine {
namespace {

struct State {
    std::map<std::string, std::shared_ptr<const Texture>> textures;
    uint64_t nextSerial = 1;
};

// A function-local static is built on first use, so it is ready even for other static objects that
// ask for it during start-up.
State& Store() {
    static State state;
    return state;
}

const StaticReset resetStore{[] { TextureStore::Reset(); }};

uint32_t BigEndian32(const unsigned char* p) {
    // Each byte is widened before the shift, so the top one cannot run into a sign bit. Bytes 0,
    // 0, 4, 0 give 1024.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// A PNG says its size in its first chunk: a picture too large is refused before its pixels are
// unpacked (a small file can claim a picture of gigabytes).
bool PngHeaderTooLarge(const std::string& bytes) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20. Other formats and shorter data return false and are left
    // to the decoder and the size check after it.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), signature, 8) != 0) {
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    return BigEndian32(p + 16) > static_cast<uint32_t>(TextureStore::MaxSide) ||
           BigEndian32(p + 20) > static_cast<uint32_t>(TextureStore::MaxSide);
}

} // namespace

std::shared_ptr<Texture> TextureStore::Decode(const std::string& bytes, std::string* error) {
    auto fail = [error](const std::string& why) -> std::shared_ptr<Texture> {
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    if (bytes.empty()) {
        return fail("no data");
    }
    if (PngHeaderTooLarge(bytes)) {
        return fail("picture too large");
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        return fail(SDL_GetError());
    }
    // The 1 makes IMG_Load_RW close the stream, also on failure, so it must not be closed again
    // here. The stream reads `bytes` in place without copying.
    SDL_Surface* decoded = IMG_Load_RW(stream, 1);
    if (!decoded) {
        return fail(IMG_GetError());
    }
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > MaxSide || decoded->h > MaxSide) {
        SDL_FreeSurface(decoded);
        return fail("picture too large");
    }
    // RGBA32 means the byte order R, G, B, A in memory on any processor.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        return fail(SDL_GetError());
    }
    auto texture = std::make_shared<Texture>();
    texture->width = rgba->w;
    texture->height = rgba->h;
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    texture->rgba.resize(row * static_cast<size_t>(rgba->h));
    if (SDL_MUSTLOCK(rgba)) {
        SDL_LockSurface(rgba);
    }
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may include padding, while the texture's
        // rows are packed: 3 pixels take exactly 12 bytes.
        std::memcpy(texture->rgba.data() + row * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch, row);
    }
    if (SDL_MUSTLOCK(rgba)) {
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return texture;
}

void TextureStore::Register(const std::string& name, std::shared_ptr<Texture> texture) {
    if (!texture) {
        Remove(name);
        return;
    }
    // A new serial each time distinguishes a replacement from the texture that had the same name
    // before. Reset leaves the counter running, so numbers are not reused after it.
    texture->serial = Store().nextSerial++;
    Store().textures[name] = std::move(texture);
}

std::shared_ptr<const Texture> TextureStore::Find(const std::string& name) {
    auto& textures = Store().textures;
    auto it = textures.find(name);
    return it == textures.end() ? nullptr : it->second;
}

void TextureStore::Remove(const std::string& name) { Store().textures.erase(name); }

size_t TextureStore::Count() { return Store().textures.size(); }

void TextureStore::Reset() { Store().textures.clear(); }

} // namespace engine
