#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Image;
class RawImage;
class SpriteRenderer;
} // namespace engine
namespace platform {
class HttpRequest;
}

// Downloads a picture named by an address into the cache folder "<persistent data>/ImageAssetManager/"
// (one file per address, named by the upper-case hex MD5 of the normalised address), decodes it into a
// runtime texture (engine::TextureStore) and shows it in a UI image, a raw image or a sprite renderer,
// optionally fading it in on game time. Only PNG and JPEG pictures of bounded size decode, on the
// picture decoder's thread (engine::PictureDecoder). Loaders are pooled components configured by
// chained calls:
//     ImageAssetManager::get()->load(url).into(image).setFadeTime(0).start();
// Every failure ends the operation through the error callback with one of four texts; a decoded
// picture that cannot be read counts as a failure and its cached file is removed. A second loader
// asked for an address that another is downloading waits for that download, then goes on from the
// cache. Only http and https addresses are fetched (also on redirects), each download is bounded in
// time and size, and each file is written under a temporary name and renamed into place.
class ImageAssetManager : public engine::Component {
public:
    enum class RendererType { none = 0, uiImage = 1, renderer = 2 };

    static inline bool ENABLE_GLOBAL_LOGS = true;
    // A download that has not finished after this long fails (connecting and transfer).
    static constexpr int DefaultDownloadTimeoutMs = 30000;
    static inline int DownloadTimeoutMs = DefaultDownloadTimeoutMs;

    // The first pooled loader whose object is inactive (keeping every setting of its last use), else a
    // new object "ImageAssetManager" with a loader, added to the pool; its object is activated.
    static ImageAssetManager* get();
    // A new loader outside the pool.
    static ImageAssetManager* getNew();
    // Whether the cache file that loading `url` would use exists (false for an address that does not
    // parse).
    static bool IsExistsInCache(const std::string& url);
    static void ClearCache(const std::string& url);
    static void ClearAllCachedFiles();
    // The 32 upper-case hex digits of the MD5 of the text's bytes.
    static std::string CreateMD5(const std::string& input);
    // The cache folder, with a trailing '/'.
    static std::string CacheFolder();
    // The absolute text of an http or https address (scheme and host lower-case, default port dropped,
    // dot segments resolved, spaces and non-ASCII percent-encoded); empty when it does not parse, is
    // relative or has another scheme.
    static std::string NormaliseUrl(const std::string& url);
    // The runtime texture name a loaded address is shown under.
    static std::string TextureNameFor(const std::string& uniqueHash);

    ImageAssetManager& load(const std::string& url);
    ImageAssetManager& setFadeTime(float seconds);
    ImageAssetManager& into(engine::Image* image);
    ImageAssetManager& into(engine::RawImage* rawImage);
    ImageAssetManager& into(engine::SpriteRenderer* renderer);
    ImageAssetManager& withStartAction(std::function<void()> action);
    ImageAssetManager& withDownloadedAction(std::function<void()> action);
    ImageAssetManager& withDownloadProgressChangedAction(std::function<void(int32_t)> action);
    ImageAssetManager& withLoadedAction(std::function<void()> action);
    ImageAssetManager& withErrorAction(std::function<void(const std::string&)> action);
    ImageAssetManager& withEndAction(std::function<void()> action);
    ImageAssetManager& setEnableLog(bool enable);
    // Placeholders name a texture: a runtime texture (engine::TextureStore) or a packaged sprite.
    ImageAssetManager& setLoadingPlaceholder(const std::string& texture);
    ImageAssetManager& setErrorPlaceholder(const std::string& texture);
    ImageAssetManager& setCached(bool cached);
    // Clears the start, downloaded, loaded and end callbacks (progress and error stay).
    void DiscardActions();
    void start();

    const std::string& url() const { return _url; }
    const std::string& uniqueHash() const { return _uniqueHash; }
    int32_t progress() const { return _progress; }
    bool success() const { return _success; }
    // Back to a fresh process: the pool and the downloads forgotten, global logs on.
    static void ResetStatics();
    // True from start() until the operation has finished.
    bool isWorking() const { return _working; }

    // Error texts.
    static constexpr const char* ErrorNoUrl = "Url has not been set. Use 'load' funtion to set image url.";
    static constexpr const char* ErrorBadUrl = "Url is not correct.";
    static constexpr const char* ErrorDownload = "Error while downloading the image : ";
    static constexpr const char* ErrorLoadFile = "Loading image file has been failed.";

private:
    void OnDestroy() override;

    void Log(const std::string& text) const;
    void ShowTexture(const std::string& textureName);
    void AfterHashKnown();
    void FromCache();
    void LoadFile();
    void Error(const std::string& message);
    void Finish();
    engine::Routine WaitForOtherDownload();
    engine::Routine Download();
    engine::Routine ImageLoader(std::string texture);
    engine::GameObject* target() const;

    bool enableLog = false;
    float fadeTime = 1;
    bool cached = true;
    RendererType rendererType = RendererType::none;
    engine::Ref<engine::Component> targetObj;
    std::string _url;
    std::string loadingPlaceholder;
    std::string errorPlaceholder;
    std::function<void()> onStartAction;
    std::function<void()> onDownloadedAction;
    std::function<void()> onLoadedAction;
    std::function<void()> onEndAction;
    std::function<void(int32_t)> onDownloadProgressChange;
    std::function<void(const std::string&)> onErrorAction;
    std::string _uniqueHash;
    int32_t _progress = 0;
    bool _success = false;
    bool _working = false;
    // Counts the operations started on this loader, so that a routine of an earlier one that is
    // still unwinding does nothing to a later one.
    uint64_t _operation = 0;

    // Creates the cache folder; the first time in a run, also removes temporary files left there.
    static void PrepareCacheFolder();

    static inline std::vector<engine::Ref<ImageAssetManager>> _imageAssetManagers;
    static inline bool _cacheFolderSwept = false;
    // Downloads in progress by hash: the loader and the operation of it that downloads.
    struct UnderProcess {
        engine::Ref<ImageAssetManager> loader;
        uint64_t operation = 0;
    };
    static inline std::map<std::string, UnderProcess> underProcessAssets;

};
