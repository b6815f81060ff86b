/*
 * Checks that pictures are accepted by format and declared size, decoded to the right pixels, kept
 * within a byte bound, and decoded on a worker thread with results handed over in the frame loop.
 * Test data comes from small files on disk and from PNGs made in memory, while the store's bound
 * is tested with blank textures that skip decoding. The worker test must step the driver to
 * receive anything, since finished pictures wait for a frame.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/PictureDecoder.h"
#include "engine/TextureStore.h"
#include "tests/shell/ImageAssetPictures.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Reads the whole file in binary mode. A missing or empty file is reported as a failure under its
// name and gives an empty string, but the calling test goes on, as EXPECT does not stop it.
std::string ReadBomb(const std::string& name) {
    std::ifstream in(std::string(PELMORA_TEST_DATA_DIR) + "/picture-bombs/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_TRUE(in.good() || in.eof()) << name;
    EXPECT_FALSE(bytes.str().empty()) << name;
    return bytes.str();
}

// An opaque white texture of four bytes per pixel: 64 x 64 takes 16384 bytes. The sides are
// widened before multiplying so the product is not computed in int.
std::shared_ptr<Texture> Pixels(int width, int height) {
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0xFF);
    return texture;
}

class TextureStoreTest : public testsupport::EngineTest {};

// Small files that claim pictures of gigabytes, each refused from its header (or its format)
// before any pixel is unpacked; the small pictures of other formats are refused too.
TEST_F(TextureStoreTest, OnlyPngAndJpegOfBoundedDeclaredSizeDecode) {
    struct Case {
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {"declares-30000.svg", "not a PNG or JPEG picture"},
        {"declares-30000.bmp", "not a PNG or JPEG picture"},
        {"declares-30000.ppm", "not a PNG or JPEG picture"},
        {"declares-30000.gif", "not a PNG or JPEG picture"},
        {"small-24x12.bmp", "not a PNG or JPEG picture"},
        {"declares-30000.png", "picture too large"},
        {"declares-30000.jpg", "picture too large"},
        {"wide-4097-after-comment.jpg", "picture too large"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier file cannot satisfy the check.
        std::string error;
        EXPECT_EQ(TextureStore::Decode(ReadBomb(c.file), &error), nullptr) << c.file;
        EXPECT_EQ(error, c.error) << c.file;
    }
}

TEST_F(TextureStoreTest, HeadersTellTheirFormatAndDeclaredSize) {
    int w = 0, h = 0;
    EXPECT_EQ(TextureStore::DeclaredSize(ReadBomb("small-24x12.jpg"), w, h), TextureStore::Format::Jpeg);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(TextureStore::DeclaredSize(ReadBomb("wide-4097-after-comment.jpg"), w, h), TextureStore::Format::Jpeg);
    EXPECT_EQ(w, 4097);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(TextureStore::DeclaredSize(imagetest::SolidPng(8, 4, 0x20C040FFu), w, h), TextureStore::Format::Png);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    // Cut short: the format is known, the size is not.
    EXPECT_EQ(TextureStore::DeclaredSize(ReadBomb("small-24x12.jpg").substr(0, 4), w, h), TextureStore::Format::Jpeg);
    // The width was 8 after the PNG above, so 0 shows that the call overwrites it even when it
    // finds no size.
    EXPECT_EQ(w, 0);
    EXPECT_EQ(TextureStore::DeclaredSize(ReadBomb("declares-30000.gif"), w, h), TextureStore::Format::None);
}

TEST_F(TextureStoreTest, SmallPngAndJpegPicturesDecodeToTheirPixels) {
    auto jpeg = TextureStore::Decode(ReadBomb("small-24x12.jpg"));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->width, 24);
    EXPECT_EQ(jpeg->height, 12);
    ASSERT_EQ(jpeg->rgba.size(), 24u * 12u * 4u);
    // JPEG is lossy, so the colour is only near 0x20, 0xC0, 0x40; the PNG below must match
    // exactly. JPEG carries no alpha, so that byte is full.
    EXPECT_NEAR(jpeg->rgba[0], 0x20, 6);
    EXPECT_NEAR(jpeg->rgba[1], 0xC0, 6);
    EXPECT_NEAR(jpeg->rgba[2], 0x40, 6);
    EXPECT_EQ(jpeg->rgba[3], 255);

    auto png = TextureStore::Decode(imagetest::SolidPng(8, 4, 0x20C040FFu));
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width, 8);
    EXPECT_EQ(png->height, 4);
    ASSERT_EQ(png->rgba.size(), 8u * 4u * 4u);
    EXPECT_EQ(png->rgba[1], 0xC0);
}

TEST_F(TextureStoreTest, TheStoreHoldsABoundedNumberOfBytesGivingBackTheLeastRecentlyUsed) {
    // One texture is 16384 bytes, so the bound of 49152 holds exactly three, and the fourth pushes
    // one out.
    const size_t each = 64 * 64 * 4;
    TextureStore::SetMaxBytes(3 * each);
    TextureStore::Register("a", Pixels(64, 64));
    TextureStore::Register("b", Pixels(64, 64));
    TextureStore::Register("c", Pixels(64, 64));
    EXPECT_EQ(TextureStore::Bytes(), 3 * each);
    ASSERT_NE(TextureStore::Find("a"), nullptr); // "a" drawn again: "b" is now the oldest
    TextureStore::Register("d", Pixels(64, 64));
    // Looked up first, since a successful Find also marks a picture as used and would change the
    // order.
    EXPECT_EQ(TextureStore::Find("b"), nullptr);
    EXPECT_NE(TextureStore::Find("a"), nullptr);
    EXPECT_NE(TextureStore::Find("c"), nullptr);
    EXPECT_NE(TextureStore::Find("d"), nullptr);
    EXPECT_EQ(TextureStore::Bytes(), 3 * each);

    // A name given a new picture counts its new size only.
    TextureStore::Register("d", Pixels(32, 32));
    // 2 x 16384 + 4096 = 36864 bytes; the old 16384 of "d" are no longer counted.
    EXPECT_EQ(TextureStore::Bytes(), 2 * each + 32 * 32 * 4);
    // A picture larger than the whole bound stays alone.
    TextureStore::Register("e", Pixels(128, 128));
    // 128 x 128 x 4 = 65536 bytes exceed the bound of 49152, so all the others are given back, yet
    // the newest picture is kept.
    EXPECT_EQ(TextureStore::Count(), 1u);
    EXPECT_NE(TextureStore::Find("e"), nullptr);
    TextureStore::Remove("e");
    EXPECT_EQ(TextureStore::Bytes(), 0u);

    // Without a bound set, the store's own: two of the largest pictures at most.
    TextureStore::Reset();
    // Together these place the default bound at two or more of the largest decoded pictures but
    // fewer than three.
    EXPECT_LE(2 * TextureStore::MaxDecodedBytes, TextureStore::MaxBytes);
    EXPECT_GT(3 * TextureStore::MaxDecodedBytes, TextureStore::MaxBytes);
}

// The worker decodes; the result reaches its receiver only from the frame loop, in order.
TEST_F(TextureStoreTest, PicturesDecodeOffTheMainThreadAndComeBackInAFrameInOrder) {
    std::vector<std::string> seen;
    const auto mainThread = std::this_thread::get_id();
    bool onMainThread = true;
    auto receiver = [&](const std::string& name) {
        // The name is copied because the outer parameter is gone when the result arrives. The rest
        // is captured by reference, so the test's locals must outlive each delivery.
        return [&, name](std::shared_ptr<Texture> texture, const std::string& error) {
            onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
            seen.push_back(name + (texture ? " " + std::to_string(texture->width) : " " + error));
        };
    };
    PictureDecoder::Decode(imagetest::SolidPng(8, 4, 0x20C040FFu), receiver("png"));
    PictureDecoder::Decode(ReadBomb("declares-30000.svg"), receiver("svg"));
    PictureDecoder::Decode(ReadBomb("small-24x12.jpg"), receiver("jpeg"));
    // No step has run yet, so nothing may have been delivered, even if the worker has already
    // finished.
    EXPECT_TRUE(seen.empty());
    // A time limit makes a stuck worker fail the checks below instead of hanging the run.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (PictureDecoder::Waiting() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (seen.size() == 3) {
            break;
        }
        driver.Step();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"png 8", "svg not a PNG or JPEG picture", "jpeg 24"}));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(PictureDecoder::Waiting(), 0u);

    // Forgotten decodes never reach their receivers.
    PictureDecoder::Decode(ReadBomb("small-24x12.jpg"), receiver("forgotten"));
    PictureDecoder::Reset();
    EXPECT_EQ(PictureDecoder::Waiting(), 0u);
    // Gives the worker time to finish the forgotten picture, so that a result wrongly kept would
    // be delivered by the next step and raise the count above 3.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    driver.Step();
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
