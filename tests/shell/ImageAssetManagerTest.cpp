/*
 * Checks how a picture address turns into a cache file name, how a server address is swapped into
 * a URL and how addresses queue for loading. An address is first normalised and then hashed, so
 * different spellings of one address meet in the same cache file. The address and hash checks are
 * plain tables of input and expected text. The cache check also puts a real file in the cache
 * folder and looks it up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "Networking/ServerManager.h"
#include "shell/ImageAssetManager.h"
#include "shell/ProjectExtensions.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class ImageAssetManagerTest : public testsupport::EngineTest {};

TEST_F(ImageAssetManagerTest, CacheNamesAreTheUpperCaseMd5OfTheNormalisedAddress) {
    EXPECT_EQ(ImageAssetManager::CreateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(ImageAssetManager::CreateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
    struct Case {
        const char* url;
        const char* absolute;  // empty: refused
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/a/b.png", "http://127.0.0.1:8080/a/b.png"},
        {"HTTP://Example.COM:80/a/../b c.png", "http://example.com/b%20c.png"},
        {"https://cdn.example.com:443", "https://cdn.example.com/"},
        {"http://x.example/dish.png?size=2", "http://x.example/dish.png?size=2"},
        {"ftp://127.0.0.1/a.png", ""},
        {"file:///etc/passwd", ""},
        {"/relative/a.png", ""},
        {"not an address", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageAssetManager::NormaliseUrl(c.url), c.absolute) << c.url;
    }
    // An address that normalising refuses counts as not cached.
    EXPECT_FALSE(ImageAssetManager::IsExistsInCache("file:///etc/passwd"));
    // The folder has to exist first, because an ofstream creates the file but not its directories.
    std::filesystem::create_directories(ImageAssetManager::CacheFolder());
    // The file gets the hash of the normalised address, while the lookup below passes the raw one.
    // It is found only if the lookup lowers scheme and host, drops port 80, resolves `/a/..` and
    // writes the space as %20 before hashing.
    std::ofstream(ImageAssetManager::CacheFolder() + ImageAssetManager::CreateMD5("http://example.com/b%20c.png"))
        << "x";
    EXPECT_TRUE(ImageAssetManager::IsExistsInCache("HTTP://Example.COM:80/a/../b c.png"));
    EXPECT_FALSE(ImageAssetManager::IsExistsInCache("http://example.com/other.png"));
    EXPECT_EQ(ImageAssetManager::CacheFolder(), Application::persistentDataPath() + "/ImageAssetManager/");
}

TEST_F(ImageAssetManagerTest, FixUrlPutsTheServerAddressInPlaceOfEveryDottedAddress) {
    struct Case {
        const char* url;
        const char* server;
        const char* fixed;
    };
    // An address in the query is replaced as well as the host. `1.2.3` has three parts and stays.
    // The `$1` server must arrive literally, although a regex replacement string would read it as
    // a group reference.
    const Case cases[] = {
        {"http://203.0.113.9:8080/img/a.png", "127.0.0.1", "http://127.0.0.1:8080/img/a.png"},
        {"http://203.0.113.9/a.png?mirror=198.51.100.1", "192.0.2.5", "http://192.0.2.5/a.png?mirror=192.0.2.5"},
        {"http://cdn.example.com/a.png", "127.0.0.1", "http://cdn.example.com/a.png"},
        {"http://203.0.113.9/a.png", "", "http://203.0.113.9/a.png"},
        {"http://1.2.3/a.png", "127.0.0.1", "http://1.2.3/a.png"},
        {"http://10.0.0.1/a.png", "$1", "http://$1/a.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProjectExtensions::FixURL(c.url, c.server), c.fixed) << c.url;
    }
    // Without a known server the address stays as it is.
    EXPECT_EQ(ProjectExtensions::FixURL("http://203.0.113.9/a.png"), "http://203.0.113.9/a.png");
}

TEST_F(ImageAssetManagerTest, PendingAddressesQueueInOrder) {
    ProjectExtensions::AddToPendingToLoadURLs("http://a.example/1.png");
    ProjectExtensions::AddToPendingToLoadURLs("http://a.example/2.png");
    // Comparing the whole list also requires that it was empty when the test began.
    EXPECT_EQ(ProjectExtensions::Urls, (std::vector<std::string>{"http://a.example/1.png", "http://a.example/2.png"}));
}

} // namespace
