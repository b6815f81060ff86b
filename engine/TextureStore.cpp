#include "engine/TextureStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

#include "engine/Runtime.h"

namespace engine {
namespace {

struct Held {
    std::shared_ptr<const Texture> texture;
    uint64_t lastUse = 0;
};

struct State {
    std::map<std::string, Held> textures;
    uint64_t nextSerial = 1;
    uint64_t uses = 0;
    size_t bytes = 0;
    size_t maxBytes = TextureStore::MaxBytes;
};

// A function-local static is built on first use, so it is ready even for other static objects that
// ask for it during start-up.
State& Store() {
    static State state;
    return state;
}

const StaticReset resetStore{[] { TextureStore::Reset(); }};

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t BigEndian16(const unsigned char* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }

size_t BytesOf(const Texture& texture) { return texture.rgba.size(); }

// Gives back the least recently used textures, all but `keep`, while the store is over its bound.
void Shrink(State& state, const std::string* keep) {
    while (state.bytes > state.maxBytes) {
        auto oldest = state.textures.end();
        for (auto it = state.textures.begin(); it != state.textures.end(); ++it) {
            if ((!keep || it->first != *keep) && (oldest == state.textures.end() || it->second.lastUse < oldest->second.lastUse)) {
                oldest = it;
            }
        }
        if (oldest == state.textures.end()) {
            return;
        }
        state.bytes -= BytesOf(*oldest->second.texture);
        state.textures.erase(oldest);
    }
}

// The size in the first frame header of a JPEG: markers are walked as a decoder walks them
// (stray bytes before a marker skipped, fill bytes ignored), up to the first start of a frame.
bool JpegFrameSize(const unsigned char* p, size_t size, int& width, int& height) {
    size_t i = 2;
    while (i < size) {
        if (p[i] != 0xFF) {
            ++i;
            continue;
        }
        while (i < size && p[i] == 0xFF) {
            ++i;
        }
        if (i >= size) {
            return false;
        }
        const unsigned marker = p[i++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            continue; // no length follows
        }
        if (marker == 0xD9 || marker == 0xDA || i + 2 > size) {
            return false; // the image's end or its data before any frame header
        }
        const uint32_t length = BigEndian16(p + i);
        if (length < 2) {
            return false;
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || i + 7 > size) {
                return false;
            }
            height = static_cast<int>(BigEndian16(p + i + 3));
            width = static_cast<int>(BigEndian16(p + i + 5));
            return true;
        }
        i += length;
    }
    return false;
}

} // namespace

TextureStore::Format TextureStore::DeclaredSize(const std::string& bytes, int& width, int& height) {
    width = height = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(p, png, 8) == 0) {
        // The first chunk is the header: its length (13), "IHDR", then width and height.
        if (bytes.size() >= 24 && std::memcmp(p + 12, "IHDR", 4) == 0) {
            const uint32_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
            // Beyond any bound, the same as too large; kept in an int.
            width = static_cast<int>(std::min<uint32_t>(w, 0x7FFFFFFF));
            height = static_cast<int>(std::min<uint32_t>(h, 0x7FFFFFFF));
        }
        return Format::Png;
    }
    if (bytes.size() >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) {
        if (!JpegFrameSize(p, bytes.size(), width, height)) {
            width = height = 0;
        }
        return Format::Jpeg;
    }
    return Format::None;
}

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
    // A small file can claim a picture of gigabytes: only the two formats the game's pictures
    // come in are read, and their headers' sizes are checked before any pixel is unpacked.
    int width = 0, height = 0;
    const Format format = DeclaredSize(bytes, width, height);
    if (format == Format::None) {
        return fail("not a PNG or JPEG picture");
    }
    if (width <= 0 || height <= 0) {
        return fail("no picture size in the header");
    }
    if (width > MaxSide || height > MaxSide ||
        static_cast<size_t>(width) * static_cast<size_t>(height) * 4 > MaxDecodedBytes) {
        return fail("picture too large");
    }
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        return fail("picture too large");
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        return fail(SDL_GetError());
    }
    SDL_Surface* decoded = format == Format::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
    SDL_RWclose(stream);
    if (!decoded) {
        return fail(IMG_GetError());
    }
    // The decoder read the header checked above; a picture of any other size is refused too.
    if (decoded->w != width || decoded->h != height) {
        SDL_FreeSurface(decoded);
        return fail("picture size differs from its header");
    }
    auto texture = std::make_shared<Texture>();
    texture->width = decoded->w;
    texture->height = decoded->h;
    const int row = decoded->w * 4;
    texture->rgba.resize(static_cast<size_t>(row) * static_cast<size_t>(decoded->h));
    // Converted straight into the texture's pixels: no third copy of a large picture.
    bool ok = true;
    if (SDL_MUSTLOCK(decoded)) {
        ok = SDL_LockSurface(decoded) == 0;
    }
    if (ok) {
        ok = SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels, decoded->pitch,
                               SDL_PIXELFORMAT_RGBA32, texture->rgba.data(), row) == 0;
        if (SDL_MUSTLOCK(decoded)) {
            SDL_UnlockSurface(decoded);
        }
    }
    std::string why = ok ? std::string() : SDL_GetError();
    SDL_FreeSurface(decoded);
    if (!ok) {
        return fail(why);
    }
    return texture;
}

void TextureStore::Register(const std::string& name, std::shared_ptr<Texture> texture) {
    if (!texture) {
        Remove(name);
        return;
    }
    State& state = Store();
    Remove(name);
    texture->serial = state.nextSerial++;
    state.bytes += BytesOf(*texture);
    state.textures[name] = Held{std::move(texture), ++state.uses};
    Shrink(state, &name);
}

std::shared_ptr<const Texture> TextureStore::Find(const std::string& name) {
    State& state = Store();
    auto it = state.textures.find(name);
    if (it == state.textures.end()) {
        return nullptr;
    }
    it->second.lastUse = ++state.uses;
    return it->second.texture;
}

void TextureStore::Remove(const std::string& name) {
    State& state = Store();
    auto it = state.textures.find(name);
    if (it != state.textures.end()) {
        state.bytes -= BytesOf(*it->second.texture);
        state.textures.erase(it);
    }
}

size_t TextureStore::Count() { return Store().textures.size(); }

size_t TextureStore::Bytes() { return Store().bytes; }

void TextureStore::SetMaxBytes(size_t bytes) {
    Store().maxBytes = bytes;
    Shrink(Store(), nullptr);
}

void TextureStore::Reset() {
    State& state = Store();
    state.textures.clear();
    state.bytes = 0;
    state.maxBytes = MaxBytes;
}

} // namespace engine
