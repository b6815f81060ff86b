/*
 * Loads pictures through pooled ImageAssetManager loaders, mostly from a stub HTTP server on the
 * local machine, and checks the target, the cache folder, the texture store and the callbacks. The
 * normalised address is hashed into both the cache file's name and the texture's name, and the
 * helpers rebuild those names the same way. A cached file is used without a request; otherwise the
 * download goes into the cache first and is then decoded and shown. Transfers run in real time and
 * fades on game time, so tests wait with StepUntil for the first and step the driver for the
 * second.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Application.h"
#include "engine/AspectFit.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextureStore.h"
#include "engine/Time.h"
#include "Networking/ServerManager.h"
#include "platform/HttpRequest.h"
#include "shell/ImageAssetManager.h"
#include "shell/ProjectExtensions.h"
#include "tests/shell/ImageAssetPictures.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/HttpStub.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Packed as 0xRRGGBBAA: red 0x20, green 0xC0, blue 0x40, opaque. The first test finds 0x20 and
// 0xC0 again as the first two bytes of the decoded texture.
constexpr uint32_t Green = 0x20C040FFu;

class ImageAssetLoadingTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Scene registrations outlast a single test, so a later test in the same process finds the
        // name taken and skips this.
        if (!SceneManager::HasScene("ImageAssets")) {
            SceneManager::RegisterScene("ImageAssets", [](Scene&) {});
        }
        SceneManager::LoadSceneNow("ImageAssets");
        _canvas = GameObject::Create("Canvas");
        _canvas->AddComponent<RectTransform>();
        _canvas->AddComponent<Canvas>();
        // Twice as wide as high, so that a test of the shape can tell width from height and expect
        // a ratio of 2.
        png = imagetest::SolidPng(8, 4, Green);
    }

    Image* NewImage(const std::string& name) {
        auto* go = GameObject::Create(name, _canvas);
        go->AddComponent<RectTransform>();
        return go->AddComponent<Image>();
    }

    // The game server's address as the loader reads it, without a connection.
    static void UseServer(const std::string& ip) {
        auto* go = GameObject::Create("ServerManager");
        // Made inactive before the component is added, so the manager never becomes active here.
        // Instance is therefore set by hand below, once the address fields are filled in.
        go->SetActive(false);
        auto* manager = go->AddComponent<ServerManager>();
        manager->_connectToLocalServer = true;
        manager->_defaultServerIP = ip;
        ServerManager::Instance = manager;
    }

    // Frames a little real time apart (the transfer runs in real time) until the condition holds.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the clock, so one that already holds returns true without
        // stepping a frame.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) {
                // A timeout only returns false. The caller has to wrap the call in an assertion,
                // or the test would go on as if the condition held.
                return false;
            }
            driver.Step();
            // Gives the transfer real time to move on; without the pause the loop would run
            // through a great many frames of game time while it waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Must follow the loader's own steps: normalise, hash, then append to the folder. Hashing the
    // raw address could name a different file.
    static std::string CacheFileOf(const std::string& url) {
        return ImageAssetManager::CacheFolder() + ImageAssetManager::CreateMD5(ImageAssetManager::NormaliseUrl(url));
    }
    // Starts from the same hash as the cache file, so two loads of one address share one texture
    // name.
    static std::string TextureOf(const std::string& url) {
        return ImageAssetManager::TextureNameFor(ImageAssetManager::CreateMD5(ImageAssetManager::NormaliseUrl(url)));
    }
    static void PutInCache(const std::string& url, const std::string& bytes) {
        // The folder may not exist yet, or may have been removed by ClearAllCachedFiles, and the
        // stream would not create it.
        fs::create_directories(ImageAssetManager::CacheFolder());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a loader can read it. The bytes are written unchecked, which lets a
        // test plant a damaged picture.
        std::ofstream(CacheFileOf(url), std::ios::binary) << bytes;
    }
    // Every file of the cache folder (no temporary file may stay behind).
    static std::vector<std::string> CacheFiles() {
        std::vector<std::string> names;
        std::error_code ec;
        // With an error code a missing folder gives an empty loop instead of an exception, so an
        // empty result means either no files or no folder.
        for (auto& entry : fs::directory_iterator(ImageAssetManager::CacheFolder(), ec)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    // Tells a download from a cache hit: the sprite looks the same in both cases, but only a
    // download raises this count.
    size_t RequestsFor(const std::string& path) const {
        size_t n = 0;
        for (auto& request : stub.Requests()) {
            // The comparison adds 1 for a match and 0 otherwise.
            n += request.path == path;
        }
        return n;
    }

    // One load through a pooled loader; what it reported.
    struct Outcome {
        bool loaded = false;
        bool ended = false;
        // Kept as a list so that a test can also see an error being reported twice.
        std::vector<std::string> errors;
    };
    // Runs one load to its end. The callbacks write into the local outcome by reference, so frames
    // are stepped until the end action has run. The fade time is 0, so the loaded action has no
    // fade to wait for.
    Outcome Load(const std::string& url, Image* image, bool cachedFile = true) {
        Outcome outcome;
        ImageAssetManager::get()
            ->load(url)
            .into(image)
            .setFadeTime(0)
            .setCached(cachedFile)
            .withLoadedAction([&outcome] { outcome.loaded = true; })
            .withErrorAction([&outcome](const std::string& message) { outcome.errors.push_back(message); })
            .withEndAction([&outcome] { outcome.ended = true; })
            .start();
        EXPECT_TRUE(StepUntil([&] { return outcome.ended; })) << url;
        return outcome;
    }

    // gtest builds a new fixture for each test, so the answers and the request counts start
    // afresh.
    testsupport::HttpStub stub;
    std::string png;

private:
    GameObject* _canvas = nullptr;
};

TEST_F(ImageAssetLoadingTest, SetSpriteLoadsFromTheServersAddressAndCachesUnderTheRewrittenName) {
    stub.Set("/dish.png", {200, png});
    UseServer("127.0.0.1");
    const std::string url = "http://203.0.113.9:" + std::to_string(stub.Port()) + "/dish.png";
    const std::string fixed = stub.Url("/dish.png");
    // Checked first because the names expected below are built from the rewritten address; with
    // another rewrite they would all fail for the same reason.
    ASSERT_EQ(ProjectExtensions::FixURL(url), fixed);
    auto* image = NewImage("Dish");
    bool completed = false;
    ProjectExtensions::SetSprite(image, url, [&] { completed = true; });
    ASSERT_TRUE(StepUntil([&] { return completed; }));

    EXPECT_EQ(image->sprite, TextureOf(fixed));
    auto texture = TextureStore::Find(image->sprite);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 8);
    EXPECT_EQ(texture->height, 4);
    EXPECT_EQ(texture->rgba[0], 0x20);
    EXPECT_EQ(texture->rgba[1], 0xC0);
    EXPECT_TRUE(ImageAssetManager::IsExistsInCache(ProjectExtensions::FixURL(url)));
    // Asking with the address as the server sent it misses: callers have to pass it through FixURL
    // before they ask the cache.
    EXPECT_FALSE(ImageAssetManager::IsExistsInCache(url));
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{ImageAssetManager::CreateMD5(fixed)}));
    std::ifstream in(CacheFileOf(fixed), std::ios::binary);
    // The cache keeps the served bytes as they came, not a picture encoded again.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), png);
    EXPECT_EQ(RequestsFor("/dish.png"), 1u);
    // The loader went back to the pool: the next request reuses it, from the cache.
    auto* loader = ImageAssetManager::get();
    // A loader taken from the pool still carries the result of its last load, here success and 100
    // percent, until it is started again.
    EXPECT_TRUE(loader->success());
    EXPECT_EQ(loader->progress(), 100);
    // Deactivating its object is what hands a loader back: the next get() returns the same
    // pointer.
    loader->gameObject().SetActive(false);
    EXPECT_EQ(ImageAssetManager::get(), loader);
    loader->gameObject().SetActive(false);

    // Clearing the cache, with its log texts.
    ImageAssetManager::ClearCache(fixed);
    EXPECT_FALSE(ImageAssetManager::IsExistsInCache(fixed));
    EXPECT_TRUE(Log::Contains("[ImageAssetManager] Cached file has been cleared: " + fixed));
    // Put back because ClearCache has just deleted it, so that clearing everything has a file to
    // remove. The folder itself goes as well.
    PutInCache(fixed, png);
    ImageAssetManager::ClearAllCachedFiles();
    EXPECT_FALSE(fs::exists(ImageAssetManager::CacheFolder()));
    EXPECT_TRUE(Log::Contains("[ImageAssetManager] All ImageAssetManager cached files has been cleared."));
}

TEST_F(ImageAssetLoadingTest, ACachedImageLoadsWithoutNetworkAndAnUncachedOneIsDeletedOnceShown) {
    // Nothing listens on the discard port: any request would fail.
    const std::string url = "http://127.0.0.1:9/offline.png";
    PutInCache(url, png);
    // What a download cut off by the end of an earlier run left behind goes with the first load.
    std::ofstream(ImageAssetManager::CacheFolder() + "0123456789ABCDEF0123456789ABCDEF.7.part") << "half";
    auto* first = NewImage("First");
    bool completed = false;
    ProjectExtensions::SetSprite(first, url, [&] { completed = true; });
    ASSERT_TRUE(StepUntil([&] { return completed; }));
    EXPECT_EQ(first->sprite, TextureOf(url));
    EXPECT_TRUE(ImageAssetManager::IsExistsInCache(url));
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{ImageAssetManager::CreateMD5(url)}));

    auto* second = NewImage("Second");
    // Not to be kept: the picture is read from the cached file, and the file is then deleted. The
    // texture stays in the store, so the image still has something to draw.
    Outcome outcome = Load(url, second, false);
    EXPECT_TRUE(outcome.loaded);
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_EQ(second->sprite, TextureOf(url));
    EXPECT_NE(TextureStore::Find(second->sprite), nullptr);
    EXPECT_FALSE(ImageAssetManager::IsExistsInCache(url));
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(ImageAssetLoadingTest, AFailedLoadLeavesNoFileAndALaterRequestDownloadsAgain) {
    struct Case {
        const char* path;
        testsupport::HttpStub::Response response;
        std::string error;
    };
    const std::string html = "<html><body>Service unavailable</body></html>";
    // The 404 fails in the download and reports the status line. The other four arrive with status
    // 200 and fail as pictures: a web page, the first half of a PNG, an empty body, and a
    // one-pixel PNG whose header claims 100000 by 100000.
    const Case cases[] = {
        {"/missing.png", {404, "not here"}, "Error while downloading the image : HTTP/1.1 404"},
        {"/page.png", {200, html}, "Loading image file has been failed."},
        {"/cut.png", {200, png.substr(0, png.size() / 2)}, "Loading image file has been failed."},
        {"/empty.png", {200, ""}, "Loading image file has been failed."},
        {"/huge.png", {200, imagetest::Png(1, 1, {Green}, 100000, 100000)}, "Loading image file has been failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        stub.Set(c.path, c.response);
        auto* image = NewImage(c.path);
        // A marker that shows a failed load leaves the target's picture alone rather than clearing
        // it.
        image->sprite = "Before";
        Outcome outcome = Load(stub.Url(c.path), image);
        EXPECT_FALSE(outcome.loaded);
        EXPECT_EQ(outcome.errors, std::vector<std::string>{c.error});
        EXPECT_EQ(image->sprite, "Before");
        EXPECT_FALSE(ImageAssetManager::IsExistsInCache(stub.Url(c.path)));
        EXPECT_TRUE(CacheFiles().empty());

        // The same address now serves a good picture. Two requests in total show that the failure
        // was neither cached nor remembered.
        stub.Set(c.path, {200, png});
        Outcome again = Load(stub.Url(c.path), image);
        EXPECT_TRUE(again.loaded);
        EXPECT_TRUE(again.errors.empty());
        EXPECT_EQ(image->sprite, TextureOf(stub.Url(c.path)));
        EXPECT_EQ(RequestsFor(c.path), 2u);
        // This case's good picture is in the cache by now; left there, it would break the next
        // case's check for an empty folder.
        ImageAssetManager::ClearAllCachedFiles();
    }
}

TEST_F(ImageAssetLoadingTest, ACorruptCachedFileIsNotReportedAsLoadedAndIsRemoved) {
    stub.Set("/dish.png", {200, png});
    const std::string url = stub.Url("/dish.png");
    // Forty bytes hold the 8-byte signature, the 25-byte header chunk, and 7 bytes of the next
    // chunk: its length and "IDA". The size can be read, but there is no pixel data.
    PutInCache(url, png.substr(0, 40));
    auto* image = NewImage("Dish");
    Outcome outcome = Load(url, image);
    EXPECT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.errors, std::vector<std::string>{ImageAssetManager::ErrorLoadFile});
    EXPECT_TRUE(image->sprite.empty());
    EXPECT_FALSE(ImageAssetManager::IsExistsInCache(url));
    // The damaged file ends this load with an error and does not turn it into a download. Removing
    // the file is what lets the next load fetch the picture.
    EXPECT_EQ(RequestsFor("/dish.png"), 0u);

    Outcome again = Load(url, image);
    EXPECT_TRUE(again.loaded);
    EXPECT_EQ(image->sprite, TextureOf(url));
    EXPECT_EQ(RequestsFor("/dish.png"), 1u);
}

TEST_F(ImageAssetLoadingTest, TwoRequestsForAnAddressBeingDownloadedBothShowIt) {
    // The delay keeps the first transfer running when the second request for the same address
    // arrives.
    stub.Set("/slow.png", {200, png, std::chrono::milliseconds(300)});
    const std::string url = stub.Url("/slow.png");
    auto* left = NewImage("Left");
    auto* right = NewImage("Right");
    int completed = 0;
    ProjectExtensions::SetSprite(left, url, [&] { ++completed; });
    ProjectExtensions::SetSprite(right, url, [&] { ++completed; });
    // Both callbacks must come. Waiting for one alone would miss a second request that is never
    // told the download has finished.
    ASSERT_TRUE(StepUntil([&] { return completed == 2; }));
    EXPECT_EQ(left->sprite, TextureOf(url));
    EXPECT_EQ(right->sprite, TextureOf(url));
    // The second request waits for the first one's file instead of fetching the picture again.
    EXPECT_EQ(RequestsFor("/slow.png"), 1u);
    // Both loaders went back to the pool: two requests take them again, a third makes a new one.
    auto* a = ImageAssetManager::get();
    auto* b = ImageAssetManager::get();
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->isWorking());
    EXPECT_FALSE(b->isWorking());
    EXPECT_TRUE(a->success());
    EXPECT_TRUE(b->success());
    // Loaders a and b were taken and not handed back, so the pool has nothing left to give.
    auto* c = ImageAssetManager::get();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

TEST_F(ImageAssetLoadingTest, AnImageClosedWhileItsPictureDownloadsIsNotReportedAsShown) {
    stub.Set("/slow.png", {200, png, std::chrono::milliseconds(200)});
    const std::string url = stub.Url("/slow.png");
    auto* image = NewImage("Closing");
    bool completed = false;
    ProjectExtensions::SetSprite(image, url, [&] { completed = true; });
    // One frame lets the load get under way, so that the image is destroyed in the middle of it.
    driver.Step();
    Destroy(&image->gameObject());
    // Losing its target does not cancel the transfer: the file still reaches the cache, for the
    // next time the picture is wanted.
    ASSERT_TRUE(StepUntil([&] { return ImageAssetManager::IsExistsInCache(url); }));
    // Leaves room for a late callback or texture to appear before checking that neither did.
    driver.Step(2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(TextureStore::Count(), 0u);
    // Its loader finished and went back to the pool.
    auto* loader = ImageAssetManager::get();
    // The address kept from the last load identifies this as the loader that was busy above, not a
    // new one.
    EXPECT_EQ(loader->url(), url);
    EXPECT_FALSE(loader->isWorking());
}

TEST_F(ImageAssetLoadingTest, ThePrefetchCachesEveryAddressAndGoesOnPastFailuresAndSharedDownloads) {
    UseServer("127.0.0.1");
    const std::string base = "http://198.51.100.20:" + std::to_string(stub.Port());
    stub.Set("/p1.png", {200, png});
    stub.Set("/p2.png", {404, ""});
    stub.Set("/p3.png", {200, png, std::chrono::milliseconds(200)});
    stub.Set("/p4.png", {200, png});
    // Another picture is already fetching p3 when the prefetch reaches it.
    auto* image = NewImage("Shown");
    bool shown = false;
    // Started before the prefetch, and p3 is answered slowly, so its download is still running
    // when the list gets there.
    ProjectExtensions::SetSprite(image, base + "/p3.png", [&] { shown = true; });
    for (const char* path : {"/p1.png", "/p2.png", "/p3.png", "/p4.png"}) {
        ProjectExtensions::AddToPendingToLoadURLs(base + path);
    }
    ProjectExtensions::StartLoadAndStoreSpriteFromURL();
    // Addresses leave the list as the prefetch works through it, failed ones included; if p2
    // stopped it, this wait would time out.
    ASSERT_TRUE(StepUntil([] { return ProjectExtensions::Urls.empty(); }));
    ASSERT_TRUE(StepUntil([&] { return shown; }));
    for (const char* path : {"/p1.png", "/p3.png", "/p4.png"}) {
        EXPECT_TRUE(ImageAssetManager::IsExistsInCache(ProjectExtensions::FixURL(base + path))) << path;
        // One request for p3 as well, although both the image and the prefetch asked for it.
        EXPECT_EQ(RequestsFor(path), 1u) << path;
    }
    EXPECT_FALSE(ImageAssetManager::IsExistsInCache(ProjectExtensions::FixURL(base + "/p2.png")));
    EXPECT_EQ(image->sprite, TextureOf(stub.Url("/p3.png")));
    // Prefetching shows nothing and keeps the files.
    EXPECT_EQ(CacheFiles().size(), 3u);
}

TEST_F(ImageAssetLoadingTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // The stub answers with a redirect, so the first address is acceptable and only the target
    // given in the header is not.
    stub.Set("/to-file", {302, "", {}, {"Location: file:///etc/hostname"}});
    stub.Set("/to-ftp", {302, "", {}, {"Location: ftp://127.0.0.1/x.png"}});
    stub.Set("/to-dish", {302, "", {}, {"Location: /dish.png"}});
    stub.Set("/dish.png", {200, png});
    struct Case {
        std::string url;
        // Compared as a beginning, because a download error goes on with details of its own.
        std::string errorStart;  // empty: it loads
    };
    const Case cases[] = {
        {"file:///etc/hostname", ImageAssetManager::ErrorBadUrl},
        {"ftp://127.0.0.1/x.png", ImageAssetManager::ErrorBadUrl},
        {"gopher://127.0.0.1/", ImageAssetManager::ErrorBadUrl},
        {"data:image/png;base64,AAAA", ImageAssetManager::ErrorBadUrl},
        {"dish.png", ImageAssetManager::ErrorBadUrl},
        {"", ImageAssetManager::ErrorNoUrl},
        {stub.Url("/to-file"), ImageAssetManager::ErrorDownload},
        {stub.Url("/to-ftp"), ImageAssetManager::ErrorDownload},
        {stub.Url("/to-dish"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto* image = NewImage("Target");
        Outcome outcome = Load(c.url, image);
        if (c.errorStart.empty()) {
            EXPECT_TRUE(outcome.loaded);
            // The names come from the address that was asked for, "/to-dish", not from "/dish.png"
            // where the redirect led.
            EXPECT_EQ(image->sprite, TextureOf(c.url));
            continue;
        }
        EXPECT_FALSE(outcome.loaded);
        ASSERT_EQ(outcome.errors.size(), 1u);
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means that the message begins with this text.
        EXPECT_EQ(outcome.errors[0].rfind(c.errorStart, 0), 0u) << outcome.errors[0];
        EXPECT_TRUE(image->sprite.empty());
    }
    EXPECT_EQ(CacheFiles().size(), 1u);  // the redirected picture alone
}

TEST_F(ImageAssetLoadingTest, ADownloadIsBoundedInTimeAndSize) {
    // Far below the stub's delay of 5000 ms, so the stuck request fails by timeout and well within
    // StepUntil's ten seconds.
    ImageAssetManager::DownloadTimeoutMs = 300;
    stub.Set("/stuck.png", {200, png, std::chrono::milliseconds(5000)});
    // One byte over the limit, the smallest body that has to be refused.
    stub.Set("/large.png", {200, std::string(platform::HttpRequest::MaxBodyBytes + 1, 'x')});
    for (const char* path : {"/stuck.png", "/large.png"}) {
        SCOPED_TRACE(path);
        auto* image = NewImage(path);
        Outcome outcome = Load(stub.Url(path), image);
        EXPECT_FALSE(outcome.loaded);
        ASSERT_EQ(outcome.errors.size(), 1u);
        EXPECT_EQ(outcome.errors[0].rfind(ImageAssetManager::ErrorDownload, 0), 0u) << outcome.errors[0];
        // Longer than the bare error text, so a reason must follow it.
        EXPECT_GT(outcome.errors[0].size(), std::string(ImageAssetManager::ErrorDownload).size());
        EXPECT_TRUE(CacheFiles().empty());
    }
}

TEST_F(ImageAssetLoadingTest, ADownloadWithLogsFadesInOnGameTime) {
    stub.Set("/dish.png", {200, png});
    const std::string url = stub.Url("/dish.png");
    auto* image = NewImage("Dish");
    // The fade has to end at the image's own alpha. With 0.8 instead of 1, a fade that always ran
    // to fully opaque would show up.
    image->color.a = 0.8f;
    bool loaded = false, ended = false;
    std::vector<int32_t> progress;
    ImageAssetManager::get()
        ->setEnableLog(true)
        .load(url)
        .into(image)
        .setFadeTime(1)
        .setLoadingPlaceholder("Loading")
        .withDownloadProgressChangedAction([&](int32_t percent) { progress.push_back(percent); })
        .withLoadedAction([&] { loaded = true; })
        .withEndAction([&] { ended = true; })
        .start();
    // The placeholder is set within start(), before any frame has been stepped.
    EXPECT_EQ(image->sprite, "Loading");
    ASSERT_TRUE(StepUntil([&] { return image->sprite != "Loading"; }));
    EXPECT_EQ(image->sprite, TextureOf(url));
    // The picture is put in place with alpha 0, and only then does the fade begin; the loaded
    // action waits for its end.
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_FALSE(loaded);
    driver.StepSeconds(0.5f);
    // Half of the one-second fade gives half of 0.8, which is 0.4. The tolerance allows for time
    // moving in whole frames.
    EXPECT_NEAR(image->color.a, 0.4f, 0.03f);
    EXPECT_FALSE(loaded);
    // Brings the total to about 1.1 seconds, just past the end of the fade.
    driver.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(image->color.a, 0.8f);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(ended);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    // Compares the order of the lines as well as their text. Of the progress lines only the one
    // for 100% is asked for, since the percentages before it depend on how the transfer arrives.
    EXPECT_EQ(LogLinesAmong({"[ImageAssetManager] Logging enabled : True", "[ImageAssetManager] Url set : " + url,
                             "[ImageAssetManager] Fading time set : 1",
                             "[ImageAssetManager] Loading placeholder has been set.",
                             "[ImageAssetManager] Start Working.", "[ImageAssetManager] Download started.",
                             "[ImageAssetManager] Downloading progress : 100%",
                             "[ImageAssetManager] Start loading image.", "[ImageAssetManager] Image has been loaded.",
                             "[ImageAssetManager] Operation has been finished."}),
              (std::vector<std::string>{"[ImageAssetManager] Logging enabled : True",
                                        "[ImageAssetManager] Url set : " + url,
                                        "[ImageAssetManager] Fading time set : 1",
                                        "[ImageAssetManager] Loading placeholder has been set.",
                                        "[ImageAssetManager] Start Working.", "[ImageAssetManager] Download started.",
                                        "[ImageAssetManager] Downloading progress : 100%",
                                        "[ImageAssetManager] Start loading image.",
                                        "[ImageAssetManager] Image has been loaded.",
                                        "[ImageAssetManager] Operation has been finished."}));
}

TEST_F(ImageAssetLoadingTest, AnErrorPlaceholderEndsTheLoadAsShown) {
    auto* image = NewImage("Dish");
    Outcome outcome;
    ImageAssetManager::get()
        ->load(stub.Url("/missing.png"))
        .into(image)
        .setFadeTime(0)
        .setErrorPlaceholder("Broken")
        .withLoadedAction([&] { outcome.loaded = true; })
        .withErrorAction([&](const std::string& message) { outcome.errors.push_back(message); })
        .withEndAction([&] { outcome.ended = true; })
        .start();
    ASSERT_TRUE(StepUntil([&] { return outcome.ended; }));
    EXPECT_EQ(image->sprite, "Broken");
    // Showing the error placeholder counts as loaded, although the error was reported too. Without
    // a placeholder, as in the failure tests above, the loaded action does not run.
    EXPECT_TRUE(outcome.loaded);
    EXPECT_EQ(outcome.errors.size(), 1u);
}

TEST_F(ImageAssetLoadingTest, ARawImageAndARendererShowThePictureAtItsShape) {
    stub.Set("/wide.png", {200, png});
    const std::string url = stub.Url("/wide.png");
    auto* go = GameObject::Create("Raw");
    go->AddComponent<RectTransform>();
    auto* raw = go->AddComponent<RawImage>();
    auto* fitter = go->AddComponent<AspectFit>();
    // The width stays as it is and the height follows from the ratio, so the loader only has to
    // set the ratio.
    fitter->aspectMode = AspectFit::AspectMode::WidthControlsHeight;
    bool completed = false;
    ProjectExtensions::SetSprite(raw, url, [&] { completed = true; });
    ASSERT_TRUE(StepUntil([&] { return completed; }));
    EXPECT_EQ(raw->texture, TextureOf(url));
    // The loader passes the picture's shape on to the fitter: 8 by 4 pixels give 2.
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 2);
    // The new ratio reaches the rectangle with the next frame's layout, so the box is read only
    // after a step.
    driver.Step();
    auto box = go->GetComponent<RectTransform>()->rect();
    EXPECT_FLOAT_EQ(box.width, 2 * box.height);

    // The third kind of target, a world object outside the canvas. The file is already cached by
    // the load above.
    auto* renderer = GameObject::Create("World")->AddComponent<SpriteRenderer>();
    bool ended = false;
    ImageAssetManager::get()->load(url).into(renderer).setFadeTime(0).withEndAction([&] { ended = true; }).start();
    ASSERT_TRUE(StepUntil([&] { return ended; }));
    EXPECT_EQ(renderer->sprite, TextureOf(url));
}

// A festival picture from the server that claims a huge size or comes in another format is
// refused without decoding it: the load fails, its file goes, and the game plays on. The decode
// runs off the main thread: start() returns before the picture is shown.
TEST_F(ImageAssetLoadingTest, PictureBombsFromTheServerAreRefusedAndDecodingLeavesTheFrameLoop) {
    const char* bombs[] = {"declares-30000.svg", "declares-30000.bmp", "declares-30000.ppm",
                           "declares-30000.gif", "declares-30000.png", "declares-30000.jpg"};
    for (const char* bomb : bombs) {
        std::ifstream in(std::string(PELMORA_TEST_DATA_DIR) + "/picture-bombs/" + bomb, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing data file would be served as an empty body, which fails with the same error as
        // a refused picture, so the test stops here instead of passing for the wrong reason.
        ASSERT_FALSE(bytes.empty()) << bomb;
        const std::string path = std::string("/festival/") + bomb;
        stub.Set(path, {200, bytes});
        auto* image = NewImage(bomb);
        Outcome outcome = Load(stub.Url(path), image);
        EXPECT_FALSE(outcome.loaded) << bomb;
        EXPECT_EQ(outcome.errors, std::vector<std::string>{ImageAssetManager::ErrorLoadFile}) << bomb;
        EXPECT_TRUE(image->sprite.empty()) << bomb;
        EXPECT_FALSE(ImageAssetManager::IsExistsInCache(stub.Url(path))) << bomb;
    }
    // Not one of the refused pictures got as far as a stored texture.
    EXPECT_EQ(TextureStore::Count(), 0u);

    const std::string url = "http://127.0.0.1:9/cached.png";
    PutInCache(url, png);
    auto* image = NewImage("Cached");
    bool loaded = false;
    // A pooled loader keeps its last callbacks: each is set anew.
    ImageAssetManager::get()
        ->load(url)
        .into(image)
        .setFadeTime(0)
        .withLoadedAction([&] { loaded = true; })
        .withErrorAction([](const std::string&) {})
        .withEndAction([] {})
        .start();
    // No frame has been stepped since start(). If the file were decoded inside that call, the
    // picture would already be in place and these three checks would fail.
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(image->sprite.empty());
    EXPECT_EQ(TextureStore::Find(TextureOf(url)), nullptr);
    ASSERT_TRUE(StepUntil([&] { return loaded; }));
    EXPECT_EQ(image->sprite, TextureOf(url));
}

} // namespace
