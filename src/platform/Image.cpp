#include "Image.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <jpeglib.h>
#include <png.h>

// Both libraries report errors by longjmp. Each decoder keeps everything it touches after setjmp in
// a state object owned by the caller's frame, so a longjmp never skips a destructor and never
// leaves a local of the jumping frame in an indeterminate state; the caller then frees the
// library's structures on every path.

namespace platform {

namespace {

// Bigger than any texture the game loads; a damaged header must not make us allocate gigabytes.
constexpr int kMaxSide = 8192;
// The largest chunk a sheet may carry besides its picture data (which is read as a stream).
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// ---- PNG decoding ----

struct PngDecodeState {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // read as R, G, B, A bytes, then turned into ARGB words in place
    std::vector<png_bytep> rows;
};

[[noreturn]] void PngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void PngIgnoreWarning(png_structp, png_const_charp) {}

size_t largestPngAllocation = 0;

png_voidp PngMalloc(png_structp, png_alloc_size_t size) {
    largestPngAllocation = size > largestPngAllocation ? size : largestPngAllocation;
    return std::malloc(size);
}

void PngFree(png_structp, png_voidp p) {
    std::free(p);
}

void PngReadFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* s = static_cast<PngDecodeState*>(png_get_io_ptr(png));
    if (count > s->size - s->pos)
        png_error(png, "truncated");
    std::memcpy(out, s->data + s->pos, count);
    s->pos += count;
}

bool RunPngDecode(PngDecodeState& s) {
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_read_fn(s.png, &s, PngReadFromMemory);
    png_set_user_limits(s.png, kMaxSide, kMaxSide);
    // A chunk claims its own length: no ancillary chunk may make the decoder allocate more than a
    // sheet could need, and the text chunks, which no sheet needs, are skipped unread.
    png_set_chunk_malloc_max(s.png, kMaxChunkBytes);
    static const png_byte kTextChunks[] = {'t', 'E',  'X', 't', '\0', 'z', 'T', 'X',
                                           't', '\0', 'i', 'T', 'X',  't', '\0'};
    png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, kTextChunks, 3);
    png_read_info(s.png, s.info);

    // Whatever the file holds, read 8-bit RGBA: palette and low-depth grey expanded, tRNS turned
    // into alpha, 16-bit samples cut to their high byte, grey copied to R, G and B, opaque alpha
    // added where the file has none.
    png_set_expand(s.png);
    png_set_strip_16(s.png);
    png_set_gray_to_rgb(s.png);
    png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);

    const png_uint_32 w = png_get_image_width(s.png, s.info);
    const png_uint_32 h = png_get_image_height(s.png, s.info);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || png_get_bit_depth(s.png, s.info) != 8 ||
        png_get_channels(s.png, s.info) != 4 || png_get_rowbytes(s.png, s.info) != size_t{w} * 4)
        return false;

    s.width = static_cast<int>(w);
    s.height = static_cast<int>(h);
    s.pixels.resize(size_t{w} * h);
    s.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        s.rows[y] = reinterpret_cast<png_bytep>(s.pixels.data() + size_t{y} * w);
    png_read_image(s.png, s.rows.data());
    // Reading up to IEND also catches a file cut short after its image data.
    png_read_end(s.png, nullptr);
    return true;
}

bool DecodePng(const uint8_t* data, size_t size, Image& out) {
    PngDecodeState s;
    s.data = data;
    s.size = size;
    s.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngIgnoreWarning, nullptr,
                                     PngMalloc, PngFree);
    if (!s.png)
        return false;
    s.info = png_create_info_struct(s.png);
    bool ok = false;
    if (s.info) {
        try {
            ok = RunPngDecode(s);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
    if (!ok)
        return false;

    out.width = s.width;
    out.height = s.height;
    // One buffer for the whole decode: a sheet is a megabyte, and the sanitizer builds pay for every
    // fresh page.
    for (uint32_t& px : s.pixels) {
        uint8_t p[4];
        std::memcpy(p, &px, 4);
        px = Argb(p[3], p[0], p[1], p[2]);
    }
    out.pixels = std::move(s.pixels);
    return true;
}

// ---- JPEG decoding ----

struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// libjpeg only warns about a truncated or corrupt stream and goes on with grey filler; for us a
// warning means the file is damaged.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0)
        std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void JpegIgnoreOutput(j_common_ptr) {}

struct JpegDecodeState {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err{};
    const uint8_t* data = nullptr;
    size_t size = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

bool RunJpegDecode(JpegDecodeState& s) {
    if (setjmp(s.err.jump))
        return false;
    jpeg_create_decompress(&s.cinfo);
    jpeg_mem_src(&s.cinfo, s.data, static_cast<unsigned long>(s.size));
    jpeg_read_header(&s.cinfo, TRUE);
    if (s.cinfo.image_width == 0 || s.cinfo.image_height == 0 || s.cinfo.image_width > kMaxSide ||
        s.cinfo.image_height > kMaxSide)
        return false;
    s.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&s.cinfo);
    if (s.cinfo.output_components != 3)
        return false;

    s.width = static_cast<int>(s.cinfo.output_width);
    s.height = static_cast<int>(s.cinfo.output_height);
    const size_t stride = size_t{s.cinfo.output_width} * 3;
    s.rgb.resize(stride * s.cinfo.output_height);
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        JSAMPROW row = s.rgb.data() + stride * s.cinfo.output_scanline;
        if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&s.cinfo);
    return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, Image& out) {
    JpegDecodeState s;
    s.data = data;
    s.size = size;
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = JpegErrorExit;
    s.err.pub.emit_message = JpegEmitMessage;
    s.err.pub.output_message = JpegIgnoreOutput;
    bool ok = false;
    try {
        ok = RunJpegDecode(s);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    jpeg_destroy_decompress(&s.cinfo);
    if (!ok)
        return false;

    out.width = s.width;
    out.height = s.height;
    out.pixels.resize(static_cast<size_t>(s.width) * s.height);
    const uint8_t* p = s.rgb.data();
    for (uint32_t& px : out.pixels) {
        px = Argb(0xFF, p[0], p[1], p[2]);
        p += 3;
    }
    return true;
}

// ---- PNG encoding ----

struct PngEncodeState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t>* out = nullptr;
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
};

void PngWriteToMemory(png_structp png, png_bytep data, size_t count) {
    auto* s = static_cast<PngEncodeState*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        s->out->insert(s->out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        ok = false; // an exception must not cross libpng's C frames
    }
    if (!ok)
        png_error(png, "out of memory");
}

void PngFlushNothing(png_structp) {}

bool RunPngEncode(PngEncodeState& s, const Image& img) {
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_write_fn(s.png, &s, PngWriteToMemory, PngFlushNothing);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Fixed settings and no time stamp: the same image always gives the same bytes.
    png_set_compression_level(s.png, 6);
    png_write_info(s.png, s.info);
    png_write_image(s.png, s.rows.data());
    png_write_end(s.png, nullptr);
    return true;
}

} // namespace

size_t LargestPngAllocation() {
    return largestPngAllocation;
}

void ResetLargestPngAllocation() {
    largestPngAllocation = 0;
}

bool DecodeImage(const uint8_t* data, size_t size, Image& out) {
    out = Image{};
    if (!data)
        return false;
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return DecodePng(data, size, out);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return DecodeJpeg(data, size, out);
    return false;
}

Image ResampleLinear(const Image& src, int width, int height) {
    if (width == src.width && height == src.height)
        return src;
    Image dst;
    if (width <= 0 || height <= 0 || src.width <= 0 || src.height <= 0 ||
        src.pixels.size() != static_cast<size_t>(src.width) * src.height)
        return dst;
    dst.width = width;
    dst.height = height;
    dst.pixels.resize(static_cast<size_t>(width) * height);

    // Texel centres line up: destination texel i samples the source at (i + 0.5) * scale - 0.5,
    // clamped to the edge texels.
    struct Tap {
        int i0, i1;
        float f;
    };
    auto taps = [](int dstSize, int srcSize) {
        std::vector<Tap> t(static_cast<size_t>(dstSize));
        const float scale = static_cast<float>(srcSize) / static_cast<float>(dstSize);
        for (int i = 0; i < dstSize; ++i) {
            const float s = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
            const float fl = std::floor(s);
            int i0 = static_cast<int>(fl);
            float f = s - fl;
            int i1 = i0 + 1;
            if (i0 < 0) {
                i0 = i1 = 0;
                f = 0.0f;
            } else if (i1 >= srcSize) {
                i0 = i1 = srcSize - 1;
                f = 0.0f;
            }
            t[static_cast<size_t>(i)] = Tap{i0, i1, f};
        }
        return t;
    };
    const std::vector<Tap> xs = taps(width, src.width);
    const std::vector<Tap> ys = taps(height, src.height);

    for (int y = 0; y < height; ++y) {
        const Tap& ty = ys[static_cast<size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const Tap& tx = xs[static_cast<size_t>(x)];
            const uint32_t c00 = src.At(tx.i0, ty.i0), c01 = src.At(tx.i1, ty.i0);
            const uint32_t c10 = src.At(tx.i0, ty.i1), c11 = src.At(tx.i1, ty.i1);
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const auto ch = [shift](uint32_t c) { return static_cast<float>((c >> shift) & 0xFF); };
                const float top = ch(c00) * (1.0f - tx.f) + ch(c01) * tx.f;
                const float bottom = ch(c10) * (1.0f - tx.f) + ch(c11) * tx.f;
                const float v = top * (1.0f - ty.f) + bottom * ty.f;
                const uint32_t rounded = static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
                result |= rounded << shift;
            }
            dst.At(x, y) = result;
        }
    }
    return dst;
}

std::vector<uint8_t> EncodePng(const Image& img) {
    std::vector<uint8_t> bytes;
    if (img.width <= 0 || img.height <= 0 || img.pixels.size() != static_cast<size_t>(img.width) * img.height)
        return bytes;

    PngEncodeState s;
    s.out = &bytes;
    s.rgba.resize(img.pixels.size() * 4);
    uint8_t* p = s.rgba.data();
    for (uint32_t px : img.pixels) {
        p[0] = static_cast<uint8_t>(px >> 16);
        p[1] = static_cast<uint8_t>(px >> 8);
        p[2] = static_cast<uint8_t>(px);
        p[3] = static_cast<uint8_t>(px >> 24);
        p += 4;
    }
    s.rows.resize(static_cast<size_t>(img.height));
    for (int y = 0; y < img.height; ++y)
        s.rows[static_cast<size_t>(y)] = s.rgba.data() + static_cast<size_t>(y) * img.width * 4;

    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngIgnoreWarning);
    if (!s.png)
        return {};
    s.info = png_create_info_struct(s.png);
    const bool ok = s.info && RunPngEncode(s, img);
    png_destroy_write_struct(&s.png, s.info ? &s.info : nullptr);
    if (!ok)
        bytes.clear();
    return bytes;
}

bool WritePng(const std::string& path, const Image& img) {
    const std::vector<uint8_t> bytes = EncodePng(img);
    if (bytes.empty())
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}

} // namespace platform
