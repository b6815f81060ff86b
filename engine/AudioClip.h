#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A named sound: "Sounds/<name>" with the extension .wav, .ogg or .mp3, looked up first
// under the packaged assets folder (a file there replaces a made one) and then under the
// build's own assets folder, where the build writes the sounds it makes. A clip whose
// file does not exist still has its name; it plays silently, and the first load of that
// name logs it once.
class AudioClip {
public:
    static constexpr const char* NotFoundMessage = "Audio clip not found, it plays silently: ";

    const std::string& name() const { return _name; }
    // Empty when no file of that name exists.
    const std::string& path() const { return _path; }

    // The clip of that name (one shared clip per name).
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    // Every clip loaded since the cache was last cleared, by name.
    static std::vector<std::shared_ptr<AudioClip>> LoadedClips();
    static void ClearCache();
    // The folders searched for "Sounds/<name>", in order.
    static std::vector<std::string> SearchFolders();

    AudioClip(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}

private:
    std::string _name;
    std::string _path;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

} // namespace engine
