/*
 * Tests the platform image code: PNG and JPEG decoding through DecodeImage, PNG encoding through
 * EncodePng and WritePng, and linear resampling. Reference files are written directly with libpng
 * and libjpeg, in formats the encoder never writes, so the decoder is checked against output it
 * did not produce. Damaged inputs are made by editing encoded PNGs chunk by chunk, recomputing
 * CRCs where only one check should fail. Parameterised suites pair each input with its expected
 * pixels, or with the rule that a rejected decode leaves the output empty. Pixels are 32-bit ARGB
 * values, with alpha in the top byte and then red, green and blue.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include <unistd.h>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "platform/Image.h"

namespace ImageTest_file {

using platform::DecodeImage;
using platform::EncodePng;
using platform::Image;
using platform::ResampleLinear;

namespace {

using Bytes = std::vector<uint8_t>;

// Nothing here checks that the pixel count matches width times height; EncodingNothingFails relies
// on that to hand the encoder a short buffer.
Image MakeImage(int w, int h, std::vector<uint32_t> pixels) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels = std::move(pixels);
    return img;
}

// On success out holds the decoded image; the result is whatever DecodeImage returns.
bool Decode(const Bytes& bytes, Image& out) {
    return DecodeImage(bytes.data(), bytes.size(), out);
}

// ---- PNG files written with libpng directly, in formats our encoder never writes ----

struct RawPng {
    int width = 0;
    int height = 0;
    // Any libpng colour type; bitDepth must be one libpng accepts for that type, or the write
    // fails and WriteRawPng reports it as a test failure.
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    // When set, the file is written with Adam7 interlacing.
    bool interlaced = false;
    std::vector<Bytes> rows; // packed as the file stores them
    std::vector<png_color> palette;
    Bytes paletteAlpha;                     // tRNS for palette images
    const png_color_16* colorKey = nullptr; // tRNS for grey and RGB images
};

// Bundles what RunPngWrite needs so the libpng write callback can reach the output vector through
// the io pointer.
struct PngWriteJob {
    const RawPng* raw;
    Bytes* out;
    png_structp png;
    png_infop info;
    // Pointers into raw->rows in the form png_write_image takes; they are valid only while raw is
    // alive and its rows are not changed.
    std::vector<png_bytep> rows;
};

// The libpng write callback: it appends each block of encoded bytes to the job's output, so the
// whole file ends up in memory.
void AppendToJob(png_structp png, png_bytep data, size_t n) {
    auto* job = static_cast<PngWriteJob*>(png_get_io_ptr(png));
    job->out->insert(job->out->end(), data, data + n);
}

// With no error handler of its own, libpng longjmps back to this setjmp on a fatal error, and the
// function then returns false. The vectors are built in WriteRawPng, outside the frame the jump
// leaves.
bool RunPngWrite(PngWriteJob& job) {
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    const RawPng& r = *job.raw;
    png_set_write_fn(job.png, &job, AppendToJob, nullptr);
    // The header is copied straight from RawPng, so the test sets colour type, depth and
    // interlacing exactly.
    png_set_IHDR(job.png, job.info, r.width, r.height, r.bitDepth, r.colorType,
                 r.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!r.palette.empty())
        png_set_PLTE(job.png, job.info, r.palette.data(), static_cast<int>(r.palette.size()));
    // One tRNS chunk carries either palette alphas or a colour key; the alpha pointer is null when
    // only a key is given.
    if (!r.paletteAlpha.empty() || r.colorKey)
        png_set_tRNS(job.png, job.info, r.paletteAlpha.empty() ? nullptr : r.paletteAlpha.data(),
                     static_cast<int>(r.paletteAlpha.size()), r.colorKey);
    png_write_info(job.png, job.info);
    if (r.bitDepth == 16)
        png_set_swap(job.png); // rows below hold 16-bit samples little-endian, as the test writes them
    // Writes all rows; png_write_image runs the Adam7 passes itself when the image is interlaced.
    png_write_image(job.png, job.rows.data());
    png_write_end(job.png, nullptr);
    return true;
}

// Returns the encoded file. If libpng refuses the image, the current test fails and the bytes
// written before the error are returned.
Bytes WriteRawPng(const RawPng& raw) {
    Bytes out;
    PngWriteJob job{&raw, &out, nullptr, nullptr, {}};
    for (const Bytes& row : raw.rows)
        job.rows.push_back(const_cast<png_bytep>(row.data()));
    // Both structs use libpng's default error handling, so errors jump into RunPngWrite instead of
    // returning codes.
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    job.info = png_create_info_struct(job.png);
    const bool ok = RunPngWrite(job);
    // Runs whether or not the write succeeded, so neither struct leaks.
    png_destroy_write_struct(&job.png, &job.info);
    EXPECT_TRUE(ok) << "libpng refused the test image";
    return out;
}

// ---- JPEG files written with libjpeg ----

Bytes WriteJpeg(int w, int h, J_COLOR_SPACE space, const Bytes& pixel) {
    // Compresses a w by h image in which every pixel is the given sample bytes. The number of
    // bytes sets the component count: one byte with JCS_GRAYSCALE gives grey, three with JCS_RGB
    // give colour. Quality 95 keeps a flat colour close to its input.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the buffer itself and reports its final address and size here,
    // so the bytes are copied out before std::free releases it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = static_cast<int>(pixel.size());
    cinfo.in_color_space = space;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    Bytes row;
    for (int x = 0; x < w; ++x)
        row.insert(row.end(), pixel.begin(), pixel.end());
    // The same row is written for every scanline, so the whole image is one flat colour.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// A 16 by 16 flat RGB JPEG, used by the damage, truncation and corruption tests.
Bytes SampleJpeg() {
    return WriteJpeg(16, 16, JCS_RGB, {200, 100, 50});
}

// Used as the encoder's input, as the round-trip reference and as stale content that a failed
// decode must clear.
Image SampleImage() {
    // Every channel varies, and transparent texels keep their colour.
    return MakeImage(5, 3,
                     {0xFF000000, 0xFFFFFFFF, 0x00FF8040, 0x80123456, 0x01ABCDEF, //
                      0x7F7F7F7F, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x00000000, //
                      0xC0102030, 0x40FFFFFF, 0xFE010203, 0x02FEFDFC, 0xFF808080});
}

// ---- PNG chunk surgery for damaged files ----

uint32_t ReadBe32(const Bytes& b, size_t at) {
    // Reads a big-endian 32-bit value, the byte order PNG uses for chunk lengths and header
    // fields; at + 3 must lie inside b.
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Writes v big-endian, most significant byte first, into four bytes that must already exist.
void WriteBe32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Offset of the chunk's length field, or 0 when missing.
size_t FindChunk(const Bytes& png, const char* type) {
    // Chunks start after the 8-byte signature. Each is 4 length bytes, 4 type bytes, the data and
    // a 4-byte CRC, hence the step of 12 plus the length: IHDR at 8 with length 13 puts the next
    // chunk at 33. 0 can never be a chunk offset, because the signature sits there.
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + ReadBe32(png, at))
        if (std::memcmp(&png[at + 4], type, 4) == 0)
            return at;
    return 0;
}

// The CRC covers the type and the data, length + 4 bytes starting at the type field. It is stored
// right after the data, so an edited chunk passes libpng's check.
void FixCrc(Bytes& png, size_t chunk) {
    const uint32_t length = ReadBe32(png, chunk);
    const uint32_t crc = static_cast<uint32_t>(crc32(0, &png[chunk + 4], length + 4));
    WriteBe32(png, chunk + 8 + length, crc);
}

// ---- Tests ----

TEST(ImageTest, PngRoundTripKeepsEveryChannel) {
    // The encoder must be lossless, including the colour of fully transparent texels.
    const Image original = SampleImage();
    const Bytes png = EncodePng(original);
    ASSERT_FALSE(png.empty());
    Image decoded;
    ASSERT_TRUE(Decode(png, decoded));
    EXPECT_EQ(decoded.width, original.width);
    EXPECT_EQ(decoded.height, original.height);
    EXPECT_EQ(decoded.pixels, original.pixels);
}

TEST(ImageTest, WritePngSavesAFileThatDecodesBack) {
    // The process id keeps concurrent runs from writing the same file.
    const std::string path = testing::TempDir() + "image_test_write_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(platform::WritePng(path, SampleImage()));
    std::ifstream file(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Deleted before the checks, so a failing assertion below leaves no file behind.
    std::remove(path.c_str());
    Image decoded;
    ASSERT_TRUE(Decode(bytes, decoded));
    EXPECT_EQ(decoded.pixels, SampleImage().pixels);
}

// An empty image, a pixel buffer shorter than width times height, and a path whose folder does not
// exist must each make encoding fail.
TEST(ImageTest, EncodingNothingFails) {
    EXPECT_TRUE(EncodePng(Image{}).empty());
    EXPECT_TRUE(EncodePng(MakeImage(2, 2, {1, 2, 3})).empty()); // fewer pixels than the size says
    EXPECT_FALSE(platform::WritePng(testing::TempDir() + "no/such/dir/x.png", SampleImage()));
}

// One libpng-written file and the ARGB pixels it must decode to.
struct PngFormatCase {
    const char* name;
    RawPng raw;
    std::vector<uint32_t> expected;
};

// gtest prints a parameter with this overload, so a failure names the case instead of dumping its
// bytes.
void PrintTo(const PngFormatCase& c, std::ostream* os) {
    *os << c.name;
}

class PngFormatTest : public testing::TestWithParam<PngFormatCase> {};

// Each case checks how one stored format is converted to 8-bit ARGB.
TEST_P(PngFormatTest, DecodesToEightBitArgb) {
    const PngFormatCase& c = GetParam();
    Image decoded;
    ASSERT_TRUE(Decode(WriteRawPng(c.raw), decoded));
    EXPECT_EQ(decoded.width, c.raw.width);
    EXPECT_EQ(decoded.height, c.raw.height);
    EXPECT_EQ(decoded.pixels, c.expected);
}

// The grey value is the last field, 15, the largest 4-bit sample; the other fields are ignored for
// grey images.
const png_color_16 kGreyKey{0, 0, 0, 0, 15};
// Red 1, green 2, blue 3; the leading index and the trailing grey field are unused for RGB images.
const png_color_16 kRgbKey{0, 1, 2, 3, 0};

RawPng Raw(int w, int h, int type, int depth, std::vector<Bytes> rows) {
    RawPng r;
    r.width = w;
    r.height = h;
    r.colorType = type;
    r.bitDepth = depth;
    r.rows = std::move(rows);
    return r;
}

// The index byte 0x1B is binary 00 01 10 11, the indices 0, 1, 2, 3 from left to right, so each
// palette entry appears exactly once.
RawPng PalettePng() {
    // 2-bit indices 0, 1, 2, 3; tRNS covers the first three entries, the last stays opaque.
    RawPng r = Raw(4, 1, PNG_COLOR_TYPE_PALETTE, 2, {{0x1B}});
    r.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    r.paletteAlpha = {0xFF, 0x80, 0x00};
    return r;
}

RawPng GreyKeyPng() {
    // 0x5F packs the 4-bit samples 5 and 15; the second equals kGreyKey, so it must come out
    // transparent.
    RawPng r = Raw(2, 1, PNG_COLOR_TYPE_GRAY, 4, {{0x5F}});
    r.colorKey = &kGreyKey;
    return r;
}

RawPng RgbKeyPng() {
    // The second pixel, 1, 2, 3, equals kRgbKey, so it decodes with zero alpha but keeps its
    // colour, 0x00010203.
    RawPng r = Raw(2, 1, PNG_COLOR_TYPE_RGB, 8, {{10, 20, 30, 1, 2, 3}});
    r.colorKey = &kRgbKey;
    return r;
}

// Pixel i gets red i*20, green 255-i*20, blue i and alpha 0x80+i, so every position differs and
// any texel misplaced by the interlace passes shows up.
RawPng InterlacedPng() {
    RawPng r = Raw(3, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8, {});
    for (int y = 0; y < 3; ++y) {
        Bytes row;
        for (int x = 0; x < 3; ++x) {
            const int i = y * 3 + x;
            row.insert(row.end(), {uint8_t(i * 20), uint8_t(255 - i * 20), uint8_t(i), uint8_t(0x80 + i)});
        }
        r.rows.push_back(row);
    }
    r.interlaced = true;
    return r;
}

// The same pattern in ARGB, row by row; pixel 4, for example, is 0x84 alpha, 0x50 red, 0xAF green,
// 0x04 blue, which is 0x8450AF04.
std::vector<uint32_t> InterlacedExpected() {
    std::vector<uint32_t> px;
    for (uint32_t i = 0; i < 9; ++i)
        px.push_back((0x80 + i) << 24 | (i * 20) << 16 | (255 - i * 20) << 8 | i);
    return px;
}

// Grey1's byte 0xA0 is bits 1010: white, black, white, black. Rgb16's little-endian samples
// 0xFF00, 0x8000 and 0x0100 keep their high bytes and give 0xFFFF8001. The final lambda turns each
// case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Formats, PngFormatTest,
    testing::Values(
        PngFormatCase{"PaletteWithTrns", PalettePng(), {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFFFFFFFF}},
        PngFormatCase{"Grey8",
                      Raw(3, 1, PNG_COLOR_TYPE_GRAY, 8, {{0x00, 0x80, 0xFF}}),
                      {0xFF000000, 0xFF808080, 0xFFFFFFFF}},
        PngFormatCase{"Grey1",
                      Raw(4, 1, PNG_COLOR_TYPE_GRAY, 1, {{0xA0}}),
                      {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000}},
        // 4-bit grey 5 widens to 0x55; the key 15 (white) becomes transparent.
        PngFormatCase{"Grey4WithKey", GreyKeyPng(), {0xFF555555, 0x00FFFFFF}},
        // 16-bit samples keep their high byte (the rows hold them little-endian, see RunPngWrite).
        PngFormatCase{"GreyAlpha16",
                      Raw(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {{0x34, 0x12, 0xCD, 0xAB}}),
                      {0xAB121212}},
        PngFormatCase{
            "Rgb16", Raw(1, 1, PNG_COLOR_TYPE_RGB, 16, {{0x00, 0xFF, 0x00, 0x80, 0x00, 0x01}}), {0xFFFF8001}},
        PngFormatCase{"RgbWithKey", RgbKeyPng(), {0xFF0A141E, 0x00010203}},
        PngFormatCase{"InterlacedRgba", InterlacedPng(), InterlacedExpected()}),
    [](const testing::TestParamInfo<PngFormatCase>& info) { return std::string(info.param.name); });

// A colour space, one pixel's sample bytes for WriteJpeg, and the ARGB colour the decode should
// come close to.
struct JpegCase {
    const char* name;
    J_COLOR_SPACE space;
    Bytes pixel;
    uint32_t expected;
};

void PrintTo(const JpegCase& c, std::ostream* os) {
    *os << c.name;
}

class JpegColourTest : public testing::TestWithParam<JpegCase> {};

// JPEG is lossy, so each colour channel may differ from the expected value by up to 4, but alpha
// must be exactly 0xFF because JPEG stores none.
TEST_P(JpegColourTest, DecodesOpaqueToApproximatelyTheColour) {
    const JpegCase& c = GetParam();
    Image decoded;
    // The size is not square, so a swapped width and height fail these checks.
    ASSERT_TRUE(Decode(WriteJpeg(16, 8, c.space, c.pixel), decoded));
    ASSERT_EQ(decoded.width, 16);
    ASSERT_EQ(decoded.height, 8);
    for (uint32_t px : decoded.pixels) {
        EXPECT_EQ(px >> 24, 0xFFu);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((px >> shift) & 0xFF),
                        static_cast<int>((c.expected >> shift) & 0xFF), 4)
                << std::hex << px;
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, JpegColourTest,
                         testing::Values(JpegCase{"Rgb", JCS_RGB, {200, 100, 50}, 0xFFC86432},
                                         JpegCase{"Grey", JCS_GRAYSCALE, {0x60}, 0xFF606060}),
                         [](const testing::TestParamInfo<JpegCase>& info) {
                             return std::string(info.param.name);
                         });

// make is called inside the test body, so each damaged input is built when its test runs.
struct DamagedCase {
    const char* name;
    std::function<Bytes()> make;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedImageTest : public testing::TestWithParam<DamagedCase> {};

// A failed decode must also reset the output to zero width and height and no pixels, whatever it
// held before.
TEST_P(DamagedImageTest, IsRejectedAndLeavesTheOutputEmpty) {
    const Bytes bytes = GetParam().make();
    Image out = SampleImage(); // stale content must not survive a failure
    EXPECT_FALSE(Decode(bytes, out));
    EXPECT_EQ(out.width, 0);
    EXPECT_EQ(out.height, 0);
    EXPECT_TRUE(out.pixels.empty());
}

// fixCrc chooses which check catches the damage. Left false, the stale CRC fails the chunk check;
// set true, the CRC is recomputed, so the flipped bytes reach the inflater.
Bytes PngWithBrokenIdat(bool fixCrc) {
    Bytes png = EncodePng(SampleImage());
    const size_t idat = FindChunk(png, "IDAT");
    png[idat + 8 + 2] ^= 0xFF; // the first byte of the deflate stream after the zlib header
    png[idat + 8 + 3] ^= 0xFF;
    if (fixCrc)
        FixCrc(png, idat);
    return png;
}

// IHDR's data starts 8 bytes into the chunk, with width first and height next. The CRC is fixed,
// so only the claimed size is wrong while the pixel data still describes the original 5 by 3.
Bytes PngClaiming(uint32_t width, uint32_t height) {
    Bytes png = EncodePng(SampleImage());
    const size_t ihdr = FindChunk(png, "IHDR");
    WriteBe32(png, ihdr + 8, width);
    WriteBe32(png, ihdr + 12, height);
    FixCrc(png, ihdr);
    return png;
}

// Finds the first baseline frame marker and overwrites its precision byte, which follows the
// marker and its two length bytes at i + 4. With no such marker the JPEG is returned unchanged.
Bytes JpegWithPrecision(uint8_t bits) {
    Bytes jpeg = SampleJpeg();
    for (size_t i = 2; i + 4 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) { // baseline frame header: length, then precision
            jpeg[i + 4] = bits;
            break;
        }
    return jpeg;
}

// Covers empty input, bytes of another format, a bare PNG signature or JPEG start marker, a
// damaged IDAT caught by its CRC or only by the inflater, impossible header sizes, and JPEGs with
// a bad precision or no frame.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedImageTest,
    testing::Values(DamagedCase{"Empty", [] { return Bytes{}; }},
                    DamagedCase{"NotAnImage", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}; }},
                    DamagedCase{"PngSignatureOnly",
                                [] { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }},
                    DamagedCase{"JpegMarkerOnly",
                                [] {
                                    return Bytes{0xFF, 0xD8, 0xFF};
                                }},
                    DamagedCase{"PngIdatCrcMismatch", [] { return PngWithBrokenIdat(false); }},
                    DamagedCase{"PngIdatBadDeflate", [] { return PngWithBrokenIdat(true); }},
                    DamagedCase{"PngHugeDimensions", [] { return PngClaiming(100000, 100000); }},
                    DamagedCase{"PngZeroWidth", [] { return PngClaiming(0, 3); }},
                    DamagedCase{"JpegBadPrecision", [] { return JpegWithPrecision(13); }},
                    DamagedCase{"JpegWithoutFrame",
                                [] {
                                    Bytes j = SampleJpeg();
                                    j.resize(20); // SOI and the JFIF header, then the end marker
                                    j.insert(j.end(), {0xFF, 0xD9});
                                    return j;
                                }}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// A text chunk's length is the file's word: one that claims 2 GiB in a file of a few bytes must not
// make the decoder allocate it; a real text chunk beside a good picture is skipped, not read.
TEST(ImageTest, ATextChunkNeverDecidesWhatTheDecoderAllocates) {
    const Bytes good = EncodePng(SampleImage());
    // 8 signature bytes plus IHDR's 25 gives 33, so the new chunk goes straight after the header.
    const size_t afterHeader = FindChunk(good, "IHDR") + 8 + 13 + 4; // length, type, data, crc
    // claimed is the length written into the chunk, actual the number of data bytes that really
    // follow; in the first case the two differ, so the file ends long before the claimed length.
    struct Case {
        const char* what;
        uint32_t claimed;
        size_t actual;
        bool decodes;
    } cases[] = {
        {"claims 2 GiB", 0x7FFFFFF0u, 4, false},
        {"a real 9 MB text", 9u << 20, 9u << 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes png(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(afterHeader));
        // Length and type, actual bytes of 'a' as data, then four CRC bytes that are set only when
        // the chunk should be valid.
        Bytes chunk(8 + c.actual + 4, 'a');
        WriteBe32(chunk, 0, c.claimed);
        chunk[4] = 't', chunk[5] = 'E', chunk[6] = 'X', chunk[7] = 't';
        // A tEXt chunk begins with a keyword ended by a zero byte; the rest is the text.
        chunk[8] = 'k', chunk[9] = 0; // keyword, separator
        png.insert(png.end(), chunk.begin(), chunk.end());
        // Only the valid case gets a correct CRC and the rest of the good file. The lying case
        // stops at the cut-off chunk and must fail.
        if (c.decodes) {
            FixCrc(png, afterHeader);
            png.insert(png.end(), good.begin() + static_cast<std::ptrdiff_t>(afterHeader), good.end());
        }
        // Clears the decoder's largest-allocation record so each case is measured on its own; both
        // must stay under 1 MiB, even the 9 MB chunk that really is there.
        platform::ResetLargestPngAllocation();
        Image out;
        EXPECT_EQ(Decode(png, out), c.decodes);
        EXPECT_LT(platform::LargestPngAllocation(), size_t{1} << 20);
    }
}

// Every prefix shorter than the whole file, down to length 0, must fail. Because out first holds a
// successful decode, each failure must also clear pixels left from before.
TEST(ImageTest, EveryTruncationOfAPngOrJpegFails) {
    for (const Bytes& whole : {EncodePng(SampleImage()), SampleJpeg()}) {
        Image out;
        ASSERT_TRUE(Decode(whole, out));
        for (size_t length = 0; length < whole.size(); ++length) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_FALSE(Decode(cut, out)) << "cut to " << length << " of " << whole.size();
            EXPECT_TRUE(out.pixels.empty());
        }
    }
}

TEST(ImageTest, RandomBytesNeverCrashTheDecoders) {
    // Behind a real signature the bytes reach the libraries' parsers; nothing of this is an image.
    std::mt19937 rng(12345);
    // Index 0 is no prefix; the other two are the PNG signature and a JPEG start marker.
    const Bytes prefixes[] = {{}, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, {0xFF, 0xD8, 0xFF}};
    for (int i = 0; i < 300; ++i) {
        // i % 3 cycles through the three prefixes, so each kind gets 100 inputs.
        Bytes bytes = prefixes[i % 3];
        // Between 0 and 599 random bytes follow the prefix.
        const size_t tail = rng() % 600;
        for (size_t k = 0; k < tail; ++k)
            bytes.push_back(static_cast<uint8_t>(rng()));
        Image out;
        EXPECT_FALSE(Decode(bytes, out)) << "input " << i;
        EXPECT_TRUE(out.pixels.empty());
    }
}

TEST(ImageTest, CorruptingAnyByteOfAJpegKeepsTheResultConsistent) {
    // Damage inside the entropy-coded data can still decode to (wrong) pixels; whatever the
    // decoder says, it must not crash and must return a whole image or none.
    const Bytes jpeg = SampleJpeg();
    // Each byte is corrupted in turn on a fresh copy, so every input differs from the good file in
    // exactly one place.
    for (size_t i = 0; i < jpeg.size(); ++i) {
        Bytes bad = jpeg;
        bad[i] ^= 0x5A;
        Image out;
        if (Decode(bad, out)) {
            EXPECT_GT(out.width, 0);
            // A success must carry a positive width and exactly width times height pixels.
            EXPECT_EQ(out.pixels.size(), static_cast<size_t>(out.width) * out.height);
        } else {
            EXPECT_TRUE(out.pixels.empty());
        }
    }
}

TEST(ResampleLinearTest, SameSizeIsAnExactCopy) {
    const Image src = SampleImage();
    // At the same size no filtering may happen: the output must equal the input bit for bit.
    const Image out = ResampleLinear(src, src.width, src.height);
    EXPECT_EQ(out.width, src.width);
    EXPECT_EQ(out.height, src.height);
    EXPECT_EQ(out.pixels, src.pixels);
}

TEST(ResampleLinearTest, UpscaleInterpolatesBetweenTexelCentresChannelByChannel) {
    // Top right 0xFF804020, the rest transparent black. At 4 x 4 the destination centres fall at
    // source positions -0.25 (clamped), 0.25, 0.75, 1.25 (clamped), so along the top row the
    // weights of the right texel are 0, 1/4, 3/4, 1, and in row 1 they are scaled by 3/4.
    const Image src = MakeImage(2, 2, {0x00000000, 0xFF804020, 0x00000000, 0x00000000});
    const Image out = ResampleLinear(src, 4, 4);
    ASSERT_EQ(out.width, 4);
    ASSERT_EQ(out.height, 4);
    const std::vector<uint32_t> expected = {
        0x00000000, 0x40201008, 0xBF603018, 0xFF804020, // 1/4 of 0xFF is 63.75, rounded to 0x40
        0x00000000, 0x30180C06, 0x8F482412, 0xBF603018, // 3/16 and 9/16
        0x00000000, 0x10080402, 0x30180C06, 0x40201008, // 1/16 and 3/16
        0x00000000, 0x00000000, 0x00000000, 0x00000000,
    };
    EXPECT_EQ(out.pixels, expected);
}

// Halving puts each output centre midway between two source texels, so each channel is the plain
// mean of the pair. Blue (0 + 0xFE) / 2 gives 0x7F; alpha (0 + 0x80) / 2 gives 0x40, while red
// stays 0xFF. Channels are averaged on their own, not weighted by alpha.
TEST(ResampleLinearTest, HalvingAveragesNeighbourPairs) {
    const Image src = MakeImage(4, 1, {0xFF000000, 0xFF0000FE, 0x00FF0000, 0x80FF0000});
    const Image out = ResampleLinear(src, 2, 1);
    EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0xFF00007F, 0x40FF0000}));
}

// The sizes go larger, smaller and equal on each axis; since the weights sum to one, a flat colour
// must come back exactly, with no rounding drift.
TEST(ResampleLinearTest, ConstantImageStaysConstantAtAnySize) {
    const uint32_t colour = 0x7BC8641F;
    const Image src = MakeImage(3, 5, std::vector<uint32_t>(15, colour));
    for (auto [w, h] : {std::pair{7, 2}, {1, 1}, {64, 33}, {3, 9}}) {
        const Image out = ResampleLinear(src, w, h);
        ASSERT_EQ(out.width, w);
        ASSERT_EQ(out.height, h);
        EXPECT_EQ(out.pixels, std::vector<uint32_t>(static_cast<size_t>(w) * h, colour)) << w << "x" << h;
    }
}

} // namespace

} // namespace ImageTest_file
