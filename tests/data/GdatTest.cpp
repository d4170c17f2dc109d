// Image archives: the addend, the texture they make, the missing-file message and slot reuse.
#include "core/Gdat.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "DataFiles.h"
#include "core/globals.h"
#include "platform/HeadlessSystem.h"
#include "platform/Image.h"
#include "platform/Platform.h"
#include "platform/SoftwareGraphics.h"

namespace GdatTest_file {

namespace fs = std::filesystem;

namespace {

// An image with every channel varying, alpha included, so any byte the loader got wrong shows.
platform::Image TestPicture(int w, int h) {
    // Packs each pixel as alpha in the top byte, then red, green and blue, the same order the
    // tests read with >> 24.
    platform::Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Alpha falls with x * 7 + y modulo 256, so neighbouring pixels differ in alpha; pixel
            // (1, 0) gets 248.
            const uint32_t a = static_cast<uint32_t>(255 - (x * 7 + y) % 256);
            // Red ramps across the width and green down the height; at x = 32 of 64, red is 32 *
            // 255 / 64 = 127.
            img.At(x, y) = a << 24 | static_cast<uint32_t>(x * 255 / w) << 16 |
                           static_cast<uint32_t>(y * 255 / h) << 8 | static_cast<uint32_t>((x ^ y) & 0xFF);
        }
    }
    return img;
}

// A game folder in /tmp as the working directory, the software device as `d3dDevice` and a system
// that records message boxes.
class GdatTest : public testing::Test {
  protected:
    // The working directory is switched before DATA/GDAT is made, so that folder and the relative
    // archive paths the tests pass to LoadGdat all land in the temporary folder. The slots are
    // cleared and runState reset so nothing an earlier test loaded or a fatal state it left
    // carries over.
    void SetUp() override {
        dir_ = MakeTempDir("gdat-test");
        ASSERT_FALSE(dir_.empty());
        oldDir_ = fs::current_path();
        fs::current_path(dir_);
        fs::create_directories("DATA/GDAT");
        system_.SetQuiet(true);
        platform::Platform p;
        p.system = &system_;
        p.graphics = &graphics_;
        p.headless = true;
        platform::SetCurrent(p);
        d3dDevice = &graphics_;
        for (platform::Texture*& t : textureSlots) {
            t = nullptr;
        }
        runState = kRunRunning;
    }
    // Restores the previous directory and an empty platform before removing the temporary folder,
    // so later suites see neither this device nor this system.
    void TearDown() override {
        for (platform::Texture*& t : textureSlots) {
            t = nullptr; // the device owns them and frees them with itself
        }
        d3dDevice = nullptr;
        platform::SetCurrent(platform::Platform{});
        fs::current_path(oldDir_);
        fs::remove_all(dir_);
    }
    // Writes `png` as an archive (the addend subtracted) and returns its path.
    static std::string WriteArchive(const std::string& path, const std::vector<uint8_t>& png) {
        // Stores the picture with the addend subtracted; the loader and the other suites add it
        // back before decoding.
        EXPECT_TRUE(WriteFileBytes(path, SubtractDataAddend(png)));
        return path;
    }

    std::string dir_;
    fs::path oldDir_;
    platform::HeadlessSystem system_;
    platform::SoftwareGraphics graphics_;
};

// Loads one 64x32 picture at its own size, at half and at double; the expected pixels come from
// ResampleLinear on the decoded PNG, so the loader must resample the same way, bit for bit.
TEST_F(GdatTest, ArchiveLoadsTheSamePixelsAsItsPicture) {
    const platform::Image picture = TestPicture(64, 32);
    const std::vector<uint8_t> png = platform::EncodePng(picture);
    ASSERT_FALSE(png.empty());
    platform::Image decoded;
    ASSERT_TRUE(platform::DecodeImage(png.data(), png.size(), decoded));
    WriteArchive("DATA/GDAT/test.gdat", png);

    struct Case {
        uint32_t width, height;
    } cases[] = {{64, 32}, {32, 16}, {128, 128}};
    for (const Case& c : cases) {
        // Every size goes to slot 5, so each load replaces the one before it.
        LoadGdat("DATA/GDAT/test.gdat", c.width, c.height, 5);
        const platform::Texture* t = textureSlots[5];
        ASSERT_NE(t, nullptr) << c.width << "x" << c.height;
        const platform::Image expected =
            platform::ResampleLinear(decoded, static_cast<int>(c.width), static_cast<int>(c.height));
        EXPECT_EQ(t->Width(), static_cast<int>(c.width));
        EXPECT_EQ(t->Height(), static_cast<int>(c.height));
        EXPECT_EQ(t->image.pixels, expected.pixels) << c.width << "x" << c.height;
    }
    // After the loop the slot holds the last load, 128 x 128 pixels.
    EXPECT_EQ(textureSlots[5]->image.pixels.size(), 128u * 128u);
    EXPECT_TRUE(system_.Messages().empty());
    EXPECT_EQ(runState, kRunRunning);
}

// No file is written, so the load fails: exactly one message naming the path, the run set to
// kRunFatal and slot 0 left empty.
TEST_F(GdatTest, MissingArchiveShowsItsPathAndEndsTheProgram) {
    LoadGdat("DATA/GDAT/a-player1.gdat", 512, 512, 0);
    ASSERT_EQ(system_.Messages().size(), 1u);
    EXPECT_EQ(system_.Messages()[0].caption, "確認");
    EXPECT_EQ(system_.Messages()[0].text, "[DATA/GDAT/a-player1.gdat]のロードに失敗");
    EXPECT_EQ(runState, kRunFatal);
    EXPECT_EQ(textureSlots[0], nullptr);
}

// DATA/GDAT is empty, so each of the 19 startup sheets fails; the messages must come in the order
// StartupSheets lists them, one per sheet, and each sheet's slot stays empty.
TEST_F(GdatTest, StartupWithoutArchivesShowsOneMessagePerSheetAndGoesOn) {
    LoadStartupArchives();
    const auto sheets = StartupSheets();
    ASSERT_EQ(sheets.size(), 19u);
    ASSERT_EQ(system_.Messages().size(), sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
        EXPECT_EQ(system_.Messages()[i].text,
                  std::string("[DATA/GDAT/") + sheets[i].name + "]のロードに失敗");
        EXPECT_EQ(textureSlots[sheets[i].slot], nullptr);
    }
}

// The device's texture count after the first load is the baseline; three more loads into slot 9
// must leave it unchanged.
TEST_F(GdatTest, ReloadingASlotGivesTheOldTextureBack) {
    WriteArchive("DATA/GDAT/one.gdat", platform::EncodePng(TestPicture(16, 16)));
    LoadGdat("DATA/GDAT/one.gdat", 16, 16, 9);
    const platform::Texture* first = textureSlots[9];
    ASSERT_NE(first, nullptr);
    const size_t live = graphics_.TextureCount();
    for (int i = 0; i < 3; ++i) {
        LoadGdat("DATA/GDAT/one.gdat", 16, 16, 9);
    }
    EXPECT_NE(textureSlots[9], nullptr);
    EXPECT_EQ(graphics_.TextureCount(), live) << "every reload must release the texture it replaces";
}

// Three broken files are loaded into a slot already holding a good texture: a valid PNG stored
// without the addend, so the loader's addend garbles it; 300 bytes of 0x41; and an empty file.
// Unlike a missing file, none of them may show a message or stop the run, and slot 4 keeps its old
// pointer.
TEST_F(GdatTest, ArchiveThatIsNoPictureLeavesTheSlotAsItWasWithoutAMessage) {
    const std::vector<uint8_t> png = platform::EncodePng(TestPicture(16, 16));
    WriteArchive("DATA/GDAT/good.gdat", png);
    LoadGdat("DATA/GDAT/good.gdat", 16, 16, 4);
    const platform::Texture* held = textureSlots[4];
    ASSERT_NE(held, nullptr);

    struct Case {
        const char* what;
        std::vector<uint8_t> stored;
    } cases[] = {
        {"a picture stored without the addend", png},
        {"bytes that are no picture", std::vector<uint8_t>(300, 0x41)},
        {"an empty file", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileBytes("DATA/GDAT/bad.gdat", c.stored));
        LoadGdat("DATA/GDAT/bad.gdat", 16, 16, 4);
        EXPECT_EQ(textureSlots[4], held) << c.what;
    }
    EXPECT_TRUE(system_.Messages().empty());
    EXPECT_EQ(runState, kRunRunning);
}

TEST_F(GdatTest, ArchiveNamesAreFoundByTheirCaseInsensitiveOrBlankTrimmedForm) {
    // The final stage asks for "a-bg13a.gdat  " (two trailing blanks); the stage select for "a-Op3".
    WriteArchive("DATA/GDAT/a-bg13a.gdat", platform::EncodePng(TestPicture(8, 8)));
    WriteArchive("DATA/GDAT/a-op3.gdat", platform::EncodePng(TestPicture(8, 8)));
    // The requested name carries two trailing blanks, yet the file written without them must be
    // found.
    LoadGdat("DATA/GDAT/a-bg13a.gdat  ", 8, 8, 11);
    // Mixed case in the request must still find the lower-case file a-op3.gdat.
    LoadGdat("DATA/GDAT/a-Op3.gdat", 8, 8, 13);
    EXPECT_NE(textureSlots[11], nullptr);
    EXPECT_NE(textureSlots[13], nullptr);
    EXPECT_TRUE(system_.Messages().empty());
}

} // namespace

} // namespace GdatTest_file
