#pragma once
#include <memory>
#include <string>

namespace engine {

// A named sound of the packaged assets: "Sounds/<name>" with the extension .wav, .ogg or
// .mp3 under the assets folder. A clip whose file does not exist still has its name; it
// plays silently, and the first load of that name logs it once.
class AudioClip {
public:
    const std::string& name() const { return _name; }
    // Empty when no file of that name exists.
    const std::string& path() const { return _path; }

    // The clip of that name (one shared clip per name).
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    static void ClearCache();

    AudioClip(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}

private:
    std::string _name;
    std::string _path;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

} // namespace engine
