/*
 * Fetches pictures over HTTP, keeps them as files named after the hash of their address, and shows
 * them on a UI image, raw image or sprite renderer. Chained setters fill a loader, then start()
 * normalises the address and goes by way of AfterHashKnown, FromCache and, on a cache miss,
 * Download to LoadFile and ImageLoader, which decodes and fades in. Failures go through Error, and
 * Finish closes the operation. Loaders share a static pool and a static table of downloads in
 * progress, so one address is not fetched twice at once. A callback may restart its loader, so
 * code after a callback compares operation numbers before going on.
 */
#include "shell/ImageAssetManager.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PictureDecoder.h"
#include "engine/RawImage.h"
#include "engine/Runtime.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextureStore.h"
#include "engine/Time.h"
#include "platform/HttpRequest.h"
#include "shell/ProjectExtensions.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* ObjectName = "ImageAssetManager";
// The slashes at both ends matter: CacheFolder() appends this straight to the data path, and
// CachePath() appends a file name straight to the result.
constexpr const char* CacheFolderName = "/ImageAssetManager/";
constexpr const char* TexturePrefix = "ImageAssetManager/";
constexpr const char* TemporarySuffix = ".part";

constexpr const char* LogUrlSet = "[ImageAssetManager] Url set : ";
constexpr const char* LogFadeSet = "[ImageAssetManager] Fading time set : ";
constexpr const char* LogUiTargetSet = "[ImageAssetManager] Target as UIImage set : ";
constexpr const char* LogRendererTargetSet = "[ImageAssetManager] Target as Renderer set : ";
constexpr const char* LogStartActionSet = "[ImageAssetManager] On start action set : ";
constexpr const char* LogDownloadedActionSet = "[ImageAssetManager] On downloaded action set : ";
constexpr const char* LogProgressActionSet = "[ImageAssetManager] On download progress changed action set : ";
constexpr const char* LogLoadedActionSet = "[ImageAssetManager] On loaded action set : ";
constexpr const char* LogErrorActionSet = "[ImageAssetManager] On error action set : ";
constexpr const char* LogEndActionSet = "[ImageAssetManager] On end action set : ";
constexpr const char* LogLoggingEnabled = "[ImageAssetManager] Logging enabled : ";
constexpr const char* LogCacheEnabled = "[ImageAssetManager] Cache enabled : ";
constexpr const char* LogLoadingPlaceholderSet = "[ImageAssetManager] Loading placeholder has been set.";
constexpr const char* LogErrorPlaceholderSet = "[ImageAssetManager] Error placeholder has been set.";
constexpr const char* LogStartWorking = "[ImageAssetManager] Start Working.";
constexpr const char* LogExistsInCache = "[ImageAssetManager] Image exists in the cache";
constexpr const char* LogDownloadStarted = "[ImageAssetManager] Download started.";
constexpr const char* LogProgress = "[ImageAssetManager] Downloading progress : ";
constexpr const char* LogStartLoading = "[ImageAssetManager] Start loading image.";
constexpr const char* LogLoaded = "[ImageAssetManager] Image has been loaded.";
constexpr const char* LogError = "[ImageAssetManager] Error : ";
constexpr const char* LogFinished = "[ImageAssetManager] Operation has been finished.";
constexpr const char* LogCacheCleared = "[ImageAssetManager] Cached file has been cleared: ";
constexpr const char* LogRemoveFailed = "[ImageAssetManager] Error while removing cached file: ";
constexpr const char* LogAllCleared = "[ImageAssetManager] All ImageAssetManager cached files has been cleared.";

// Hands the engine a function that puts this class's static state back to its starting values.
const engine::StaticReset resetStatics{[] { ImageAssetManager::ResetStatics(); }};

std::string BoolText(bool value) { return value ? "True" : "False"; }

template <class F>
std::string ActionText(const F& action) {
    return action ? "set" : "none";
}

// %g keeps the log short: 0.5 prints as "0.5" and 2 as "2", without trailing zeros.
std::string FloatText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::string CachePath(const std::string& hash) { return ImageAssetManager::CacheFolder() + hash; }

// False means the file could not be opened or a read failed. An empty file is a success with empty
// bytes, so the decoder has to turn that case down.
bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes the bytes under a temporary name in the cache folder, then renames it into place, so that a
// cache file is either whole or absent. Empty on success, else what went wrong.
std::string WriteWhole(const std::string& path, const std::string& bytes) {
    static uint64_t counter = 0;
    // The counter gives each write of this run its own temporary name, such as the hash followed
    // by ".1.part". Cache lookups use the bare hash, so they do not match a half-written file, and
    // the suffix is what PrepareCacheFolder looks for when it sweeps.
    const std::string temporary = path + "." + std::to_string(++counter) + TemporarySuffix;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return "cannot create " + temporary;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings a late write error, such as a full disk, into the check below. Left
        // to the destructor, it would go unnoticed and a short file would be renamed into place.
        // The enclosing block also closes the stream before the rename.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return "cannot write " + temporary;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return ec.message();
    }
    return {};
}

} // namespace

// --- statics ---------------------------------------------------------------------------------------

void ImageAssetManager::PrepareCacheFolder() {
    // The folder is created on each call, ahead of the early return, because ClearAllCachedFiles
    // removes the folder itself and the next download needs it again. An existing folder is no
    // error.
    std::error_code ec;
    fs::create_directories(CacheFolder(), ec);
    if (_cacheFolderSwept) {
        return;
    }
    // A download cut off by the end of an earlier run leaves its temporary file: removed once a run.
    _cacheFolderSwept = true;
    // The error-code forms are used throughout so that an unreadable folder ends the sweep instead
    // of throwing out of start().
    for (auto it = fs::directory_iterator(CacheFolder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().ends_with(TemporarySuffix)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

void ImageAssetManager::ResetStatics() {
    ENABLE_GLOBAL_LOGS = true;
    DownloadTimeoutMs = DefaultDownloadTimeoutMs;
    _cacheFolderSwept = false;
    _imageAssetManagers.clear();
    underProcessAssets.clear();
}

std::string ImageAssetManager::CacheFolder() { return engine::Application::persistentDataPath() + CacheFolderName; }

// This one name is used both to register the decoded picture in the texture store and to put it on
// the target, so the two must keep going through this function.
std::string ImageAssetManager::TextureNameFor(const std::string& uniqueHash) { return TexturePrefix + uniqueHash; }

// Hands out a pooled loader. An inactive object marks an idle loader: Finish deactivates it, and
// activating it here reserves it for the caller. A new loader is added to the pool and counts as
// taken until its operation finishes. Loaders that are gone or about to be destroyed are dropped
// first, so the loop can dereference each entry.
ImageAssetManager* ImageAssetManager::get() {
    std::erase_if(_imageAssetManagers, [](const auto& loader) { return !loader || loader->IsDestroyRequested(); });
    for (auto& loader : _imageAssetManagers) {
        if (!loader->gameObject().activeSelf()) {
            loader->gameObject().SetActive(true);
            return loader.get();
        }
    }
    auto* loader = engine::GameObject::Create(ObjectName)->AddComponent<ImageAssetManager>();
    _imageAssetManagers.emplace_back(loader);
    return loader;
}

// Unlike get(), this leaves the new loader out of the pool, so get() will not hand it to someone
// else once it has finished.
ImageAssetManager* ImageAssetManager::getNew() {
    return engine::GameObject::Create(ObjectName)->AddComponent<ImageAssetManager>();
}

// Gives one spelling per address, so that equal addresses share a hash, a cache file and a
// download. The host is lowered, a default port such as 443 under https is dropped, and a space in
// "a b.png" becomes "%20". The case of the path is kept, so "A.png" and "a.png" stay two pictures.
// The result is empty for anything that does not parse, has no host, or uses a scheme other than
// http or https, and an address without a scheme does not parse.
std::string ImageAssetManager::NormaliseUrl(const std::string& url) {
    // curl reads a C string and would stop at an embedded null character, silently accepting only
    // the first part of the address.
    if (url.empty() || url.find('\0') != std::string::npos) {
        return {};
    }
    CURLU* handle = curl_url();
    if (!handle) {
        return {};
    }
    std::string result;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_URLENCODE | CURLU_ALLOW_SPACE) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        bool web = false;
        if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
            std::string s = scheme;
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which a plain char can hold for non-ASCII bytes.
            std::transform(s.begin(), s.end(), s.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            web = s == "http" || s == "https";
        }
        if (web && curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host) {
            std::string h = host;
            std::transform(h.begin(), h.end(), h.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            char* full = nullptr;
            if (curl_url_set(handle, CURLUPART_HOST, h.c_str(), 0) == CURLUE_OK &&
                curl_url_get(handle, CURLUPART_URL, &full, CURLU_NO_DEFAULT_PORT) == CURLUE_OK && full) {
                result = full;
            }
            // The strings from curl_url_get belong to the caller. Those that were not filled in
            // are still null, which curl_free accepts, so one release covers success and failure
            // alike.
            curl_free(full);
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(handle);
    return result;
}

std::string ImageAssetManager::CreateMD5(const std::string& input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return {};
    }
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(length * 2);
    // Each byte gives two digits, high half first: 0xA7 becomes "A7". The 16 bytes of an MD5
    // digest make a 32-character name. Changing the digits' case would give new file names on a
    // case-sensitive file system and orphan the files already cached.
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0x0F];
    }
    return out;
}

bool ImageAssetManager::IsExistsInCache(const std::string& url) {
    // The address goes through the same normalising as in start(); hashing the raw text would miss
    // files stored under the normalised spelling.
    std::string absolute = NormaliseUrl(url);
    if (absolute.empty()) {
        return false;
    }
    std::error_code ec;
    return fs::is_regular_file(CachePath(CreateMD5(absolute)), ec);
}

void ImageAssetManager::ClearCache(const std::string& url) {
    std::string absolute = NormaliseUrl(url);
    if (absolute.empty()) {
        return;
    }
    std::error_code ec;
    // Removing a file that is not there sets no error, so clearing an address that was never
    // cached is logged as cleared too.
    fs::remove(CachePath(CreateMD5(absolute)), ec);
    if (!ENABLE_GLOBAL_LOGS) {
        return;
    }
    if (ec) {
        engine::Log::Info(LogRemoveFailed + ec.message());
    } else {
        engine::Log::Info(LogCacheCleared + url);
    }
}

void ImageAssetManager::ClearAllCachedFiles() {
    std::error_code ec;
    fs::remove_all(CacheFolder(), ec);
    if (!ENABLE_GLOBAL_LOGS) {
        return;
    }
    if (ec) {
        engine::Log::Info(LogRemoveFailed + ec.message());
    } else {
        engine::Log::Info(LogAllCleared);
    }
}

// --- chained setters ---------------------------------------------------------------------------------

void ImageAssetManager::Log(const std::string& text) const {
    // The per-loader switch covers the messages of an operation; ENABLE_GLOBAL_LOGS covers those
    // of the static cache-clearing functions.
    if (enableLog) {
        engine::Log::Info(text);
    }
}

ImageAssetManager& ImageAssetManager::load(const std::string& url) {
    Log(LogUrlSet + url);
    _url = url;
    return *this;
}

ImageAssetManager& ImageAssetManager::setFadeTime(float seconds) {
    Log(LogFadeSet + FloatText(seconds));
    // Seconds. Zero or less means no fade: ImageLoader then leaves the target's alpha untouched.
    fadeTime = seconds;
    return *this;
}

ImageAssetManager& ImageAssetManager::into(engine::Image* image) {
    Log(LogUiTargetSet + (image ? image->gameObject().name() : std::string("null")));
    // A null target sets the kind to none, which turns the operation into a prefetch: the picture
    // is downloaded and checked by decoding it, but not registered or shown. ImageLoader also uses
    // the kind to tell "no target was given" from "the target has since gone away".
    rendererType = image ? RendererType::uiImage : RendererType::none;
    targetObj = image;
    return *this;
}

ImageAssetManager& ImageAssetManager::into(engine::RawImage* rawImage) {
    Log(LogUiTargetSet + (rawImage ? rawImage->gameObject().name() : std::string("null")));
    rendererType = rawImage ? RendererType::uiImage : RendererType::none;
    targetObj = rawImage;
    return *this;
}

ImageAssetManager& ImageAssetManager::into(engine::SpriteRenderer* renderer) {
    Log(LogRendererTargetSet + (renderer ? renderer->gameObject().name() : std::string("null")));
    rendererType = renderer ? RendererType::renderer : RendererType::none;
    targetObj = renderer;
    return *this;
}

ImageAssetManager& ImageAssetManager::withStartAction(std::function<void()> action) {
    Log(LogStartActionSet + ActionText(action));
    onStartAction = std::move(action);
    return *this;
}

ImageAssetManager& ImageAssetManager::withDownloadedAction(std::function<void()> action) {
    Log(LogDownloadedActionSet + ActionText(action));
    onDownloadedAction = std::move(action);
    return *this;
}

ImageAssetManager& ImageAssetManager::withDownloadProgressChangedAction(std::function<void(int32_t)> action) {
    Log(LogProgressActionSet + ActionText(action));
    onDownloadProgressChange = std::move(action);
    return *this;
}

ImageAssetManager& ImageAssetManager::withLoadedAction(std::function<void()> action) {
    Log(LogLoadedActionSet + ActionText(action));
    onLoadedAction = std::move(action);
    return *this;
}

ImageAssetManager& ImageAssetManager::withErrorAction(std::function<void(const std::string&)> action) {
    Log(LogErrorActionSet + ActionText(action));
    onErrorAction = std::move(action);
    return *this;
}

ImageAssetManager& ImageAssetManager::withEndAction(std::function<void()> action) {
    Log(LogEndActionSet + ActionText(action));
    onEndAction = std::move(action);
    return *this;
}

ImageAssetManager& ImageAssetManager::setEnableLog(bool enable) {
    enableLog = enable;
    // Only switching on is reported, since Log() would already drop the message when switching
    // off. Setters called before this one in the chain go unlogged.
    if (enable) {
        Log(LogLoggingEnabled + BoolText(enable));
    }
    return *this;
}

ImageAssetManager& ImageAssetManager::setLoadingPlaceholder(const std::string& texture) {
    // This is the name of a texture that ShowTexture can put on the target, not an address to
    // download.
    loadingPlaceholder = texture;
    Log(LogLoadingPlaceholderSet);
    return *this;
}

ImageAssetManager& ImageAssetManager::setErrorPlaceholder(const std::string& texture) {
    errorPlaceholder = texture;
    Log(LogErrorPlaceholderSet);
    return *this;
}

ImageAssetManager& ImageAssetManager::setCached(bool value) {
    Log(LogCacheEnabled + BoolText(value));
    // Read only when the operation finishes. Even with false the picture passes through a cache
    // file, which Finish then deletes.
    cached = value;
    return *this;
}

void ImageAssetManager::DiscardActions() {
    onStartAction = nullptr;
    onDownloadedAction = nullptr;
    onLoadedAction = nullptr;
    onEndAction = nullptr;
}

// --- the operation -----------------------------------------------------------------------------------

engine::GameObject* ImageAssetManager::target() const {
    // Null both when no target was set and when the target has been destroyed, so callers look it
    // up again after each wait instead of keeping the pointer.
    auto* component = targetObj.get();
    return component ? &component->gameObject() : nullptr;
}

void ImageAssetManager::ShowTexture(const std::string& textureName) {
    engine::GameObject* go = target();
    if (!go) {
        return;
    }
    if (rendererType == RendererType::uiImage) {
        // Both UI kinds share one renderer type, so the component is looked up here. Only a raw
        // image has its aspect ratio adjusted, and that must follow the texture assignment.
        if (auto* raw = go->GetComponent<engine::RawImage>()) {
            raw->texture = textureName;
            ProjectExtensions::KeepAspectRatio(raw);
        } else if (auto* image = go->GetComponent<engine::Image>()) {
            image->sprite = textureName;
        }
    } else if (rendererType == RendererType::renderer) {
        if (auto* renderer = go->GetComponent<engine::SpriteRenderer>()) {
            renderer->sprite = textureName;
        }
    }
}

void ImageAssetManager::start() {
    // The new number makes whatever is left of an earlier operation on this loader stale: code
    // that resumes or returns from a callback with the old number stops there.
    const uint64_t operation = ++_operation;
    _working = true;
    _success = false;
    _progress = 0;
    // Cleared before the address checks, because Finish deletes the file of a non-empty hash when
    // caching is off. A bad address must not remove the previous picture's file.
    _uniqueHash.clear();
    if (_url.empty()) {
        Error(ErrorNoUrl);
        return;
    }
    std::string absolute = NormaliseUrl(_url);
    if (absolute.empty()) {
        Error(ErrorBadUrl);
        return;
    }
    _url = absolute;
    Log(LogStartWorking);
    gameObject().SetActive(true);
    if (!loadingPlaceholder.empty()) {
        ShowTexture(loadingPlaceholder);
    }
    if (onStartAction) {
        onStartAction();
        // The start action may have called start() again. That newer call has already set its own
        // state, so this one must not go on.
        if (operation != _operation) {
            return;
        }
    }
    PrepareCacheFolder();
    _uniqueHash = CreateMD5(_url);
    AfterHashKnown();
}

void ImageAssetManager::AfterHashKnown() {
    // An entry of this same loader is no reason to wait, as it would be waiting for itself;
    // FromCache replaces that entry with the current operation.
    auto it = underProcessAssets.find(_uniqueHash);
    if (it != underProcessAssets.end() && it->second.loader && it->second.loader.get() != this) {
        // Another loader is fetching this address: wait for it, then take the file from the cache.
        StopAllCoroutines();
        StartCoroutine(WaitForOtherDownload());
        return;
    }
    FromCache();
}

engine::Routine ImageAssetManager::WaitForOtherDownload() {
    const std::string hash = _uniqueHash;
    // The wait ends when the entry is gone, its loader is destroyed or idle, or its loader has
    // moved on to another operation. Success is not checked: FromCache then finds the file or, if
    // the other download failed, starts one for this loader.
    auto downloading = engine::WaitUntil::Holding([hash] {
        auto it = underProcessAssets.find(hash);
        return it == underProcessAssets.end() || !it->second.loader || !it->second.loader->isWorking() ||
               it->second.loader->_operation != it->second.operation;
    });
    co_await downloading;
    FromCache();
}

void ImageAssetManager::FromCache() {
    std::error_code ec;
    if (fs::is_regular_file(CachePath(_uniqueHash), ec)) {
        Log(LogExistsInCache);
        const uint64_t operation = _operation;
        if (onDownloadedAction) {
            onDownloadedAction();
            if (operation != _operation) {
                return;
            }
        }
        LoadFile();
        return;
    }
    // Entered before the routine starts, so that another loader starting on the same address finds
    // it and waits. The operation number lets waiters and the release function tell this download
    // from a later one by the same loader.
    underProcessAssets[_uniqueHash] = UnderProcess{this, _operation};
    StopAllCoroutines();
    StartCoroutine(Download());
}

namespace {
// Takes a hash out of the downloads in progress when the download that put it there ends, however
// it ends (finished, failed, or its routine stopped with its object).
struct DownloadRegistration {
    std::function<void()> release;
    ~DownloadRegistration() {
        if (release) {
            release();
        }
    }
};
} // namespace

engine::Routine ImageAssetManager::Download() {
    const uint64_t operation = _operation;
    const std::string hash = _uniqueHash;
    // Erases the entry only if it still belongs to this loader and this operation. If operation 3
    // was replaced by operation 4 for the same address, the entry holds 4, and the late end of 3
    // leaves it alone.
    DownloadRegistration registration{[hash, operation, self = this] {
                                          auto it = underProcessAssets.find(hash);
                                          if (it != underProcessAssets.end() && it->second.loader.get() == self &&
                                              it->second.operation == operation) {
                                              underProcessAssets.erase(it);
                                          }
                                      }};
    Log(LogDownloadStarted);
    std::shared_ptr<platform::HttpRequest> request = platform::HttpRequest::Get(_url, DownloadTimeoutMs, true);
    while (!request->isDone()) {
        // Rounded down, so 0.567 is reported as 56. The callback runs once per frame while the
        // request is pending, whether or not the number has changed.
        _progress = static_cast<int32_t>(std::floor(request->downloadProgress() * 100.0f));
        if (onDownloadProgressChange) {
            onDownloadProgressChange(_progress);
            if (operation != _operation) {
                co_return;
            }
        }
        Log(LogProgress + std::to_string(_progress) + "%");
        co_await engine::NextFrame{};
    }
    std::string failure;
    // A completed exchange can still carry an error status, so 404 becomes the failure "HTTP/1.1
    // 404" and its body is not cached. A failed file write ends up in the same text, so one branch
    // below handles all three.
    if (!request->succeeded()) {
        failure = request->error();
    } else if (request->responseCode() < 200 || request->responseCode() > 299) {
        failure = "HTTP/1.1 " + std::to_string(request->responseCode());
    } else {
        failure = WriteWhole(CachePath(hash), request->text());
    }
    request.reset();
    if (!failure.empty()) {
        // The entry is taken out before the error action runs, so that a retry started from it, or
        // another loader, does not find this failed download still listed. Clearing the function
        // keeps the destructor from releasing a second time.
        registration.release();
        registration.release = nullptr;
        Error(ErrorDownload + failure);
        co_return;
    }
    if (onDownloadedAction) {
        onDownloadedAction();
        if (operation != _operation) {
            co_return;
        }
    }
    // The file is already in place, so a loader that was waiting finds it once the entry goes. The
    // release is done by hand before LoadFile, because that stops all of this loader's routines,
    // this one included.
    registration.release();
    registration.release = nullptr;
    LoadFile();
}

void ImageAssetManager::LoadFile() {
    // Cache hits come through here as well, so the progress action gets a final 100 even when
    // nothing was downloaded.
    _progress = 100;
    const uint64_t operation = _operation;
    if (onDownloadProgressChange) {
        onDownloadProgressChange(100);
        if (operation != _operation) {
            return;
        }
    }
    Log(LogProgress + std::to_string(_progress) + "%");
    std::error_code ec;
    // Checked again because the actions called since the file was found or written may have
    // cleared the cache.
    if (!fs::is_regular_file(CachePath(_uniqueHash), ec)) {
        Error(ErrorLoadFile);
        return;
    }
    StopAllCoroutines();
    StartCoroutine(ImageLoader({}));
}

// An empty name means "decode the cached file"; any other name is a texture to show as it is,
// which is how Error shows its placeholder. The parameter is taken by value because the routine
// outlives the call: a reference to LoadFile's temporary would dangle after the first wait.
engine::Routine ImageAssetManager::ImageLoader(std::string texture) {
    const uint64_t operation = _operation;
    Log(LogStartLoading);
    if (texture.empty()) {
        std::string bytes;
        const std::string path = CachePath(_uniqueHash);
        // Decoded on the picture decoder's thread: a large picture never holds up a frame.
        struct Decoding {
            bool done = false;
            std::shared_ptr<engine::Texture> texture;
        };
        // Shared between this routine and the callback, so the callback still has somewhere to
        // write if the routine is stopped before decoding ends.
        auto decoding = std::make_shared<Decoding>();
        if (ReadFile(path, bytes)) {
            engine::PictureDecoder::Decode(std::move(bytes),
                                           [decoding](std::shared_ptr<engine::Texture> texture, const std::string&) {
                                               // The texture is stored before the flag is set,
                                               // since the waiting routine takes the texture as
                                               // soon as it sees the flag.
                                               decoding->texture = std::move(texture);
                                               decoding->done = true;
                                           });
            auto decoded = engine::WaitUntil::Holding([decoding] { return decoding->done; });
            co_await decoded;
            if (operation != _operation) {
                co_return;
            }
        }
        std::shared_ptr<engine::Texture> decoded = std::move(decoding->texture);
        // Null covers a file that could not be read as well as one that did not decode.
        if (!decoded) {
            // A body that is no picture (an error page, a cut-off file) must not be served again.
            std::error_code ignored;
            fs::remove(path, ignored);
            Error(ErrorLoadFile);
            co_return;
        }
        // Without a target the picture was only checked (a prefetch): its pixels are not kept.
        if (target()) {
            texture = TextureNameFor(_uniqueHash);
            engine::TextureStore::Register(texture, std::move(decoded));
        }
    }
    ShowTexture(texture);
    // Looks the alpha up afresh on each call. The pointer leads into a component that may be
    // destroyed between frames, so it must not be kept across a wait.
    auto alphaOf = [this]() -> float* {
        engine::GameObject* go = target();
        if (!go) {
            return nullptr;
        }
        if (rendererType == RendererType::uiImage) {
            if (auto* raw = go->GetComponent<engine::RawImage>()) {
                return &raw->color.a;
            }
            if (auto* image = go->GetComponent<engine::Image>()) {
                return &image->color.a;
            }
        } else if (rendererType == RendererType::renderer) {
            if (auto* renderer = go->GetComponent<engine::SpriteRenderer>()) {
                return &renderer->color.a;
            }
        }
        return nullptr;
    };
    if (float* alpha = alphaOf(); alpha && fadeTime > 0) {
        // The fade rises to the alpha the target had at the start, not to 1. With alpha 0.8 and a
        // fade of 2 seconds, half a second in gives part 0.25 and alpha 0.2. The clamp makes the
        // last step land on 0.8 exactly, even when a slow frame overshoots the time.
        const float maximum = *alpha;
        const double startTime = engine::Time::time();
        *alpha = 0;
        while (true) {
            alpha = alphaOf();
            if (!alpha) {
                break;
            }
            float part = std::clamp(static_cast<float>((engine::Time::time() - startTime) / fadeTime), 0.0f, 1.0f);
            *alpha = maximum * part;
            if (part >= 1.0f) {
                break;
            }
            co_await engine::NextFrame{};
        }
    }
    // A prefetch has no target either, but its kind is none, so it goes on to the loaded action.
    // In this branch success stays false, while Finish still runs the end action.
    if (rendererType != RendererType::none && !target()) {
        // The picture's place went away while it loaded (its screen closed): nothing was shown,
        // so nobody is told it was.
        Finish();
        co_return;
    }
    if (onLoadedAction) {
        onLoadedAction();
        if (operation != _operation) {
            co_return;
        }
    }
    Log(LogLoaded);
    _success = true;
    Finish();
}

void ImageAssetManager::Error(const std::string& message) {
    _success = false;
    // Noted before the error action, which may start the loader again, for instance to retry. The
    // placeholder and Finish would then disturb the new operation.
    const uint64_t operation = _operation;
    Log(LogError + message);
    if (onErrorAction) {
        onErrorAction(message);
        if (operation != _operation) {
            return;
        }
    }
    if (!errorPlaceholder.empty()) {
        // start() reports an empty or malformed address before it activates the object, so the
        // object may still be inactive when the placeholder routine is to run on it.
        gameObject().SetActive(true);
        StopAllCoroutines();
        StartCoroutine(ImageLoader(errorPlaceholder));
        return;
    }
    Finish();
}

void ImageAssetManager::Finish() {
    Log(LogFinished);
    // The hash is empty when the operation failed before reaching the cache, and then there is no
    // file to remove. A file that was never written is no error.
    if (!cached && !_uniqueHash.empty()) {
        std::error_code ec;
        fs::remove(CachePath(_uniqueHash), ec);
        if (ec) {
            Log(LogRemoveFailed + ec.message());
        }
    }
    // The loader is made idle before the end action runs. The action can therefore call start()
    // again, or receive this same loader from get(), without the lines above undoing the new
    // operation.
    _working = false;
    gameObject().SetActive(false);
    if (onEndAction) {
        onEndAction();
    }
}

void ImageAssetManager::OnDestroy() {
    _imageAssetManagers.clear();
    underProcessAssets.clear();
}
