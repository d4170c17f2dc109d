#include "PngWriter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <zlib.h>

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 3; k >= 0; --k) {
        out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    }
}

void Chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) {
        out.insert(out.end(), data, data + size);
    }
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    Put32(out, static_cast<uint32_t>(crc));
}

} // namespace

std::vector<uint8_t> PngWriter::Encode(const platform::Image& image) {
    const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
    const size_t stride = 1 + 4 * w;
    // Kept between pictures: fresh megabyte buffers for each of the sheets cost more in page
    // faults and clearing than the encoding itself.
    static std::vector<uint8_t> raw, packed;
    raw.resize(stride * h);
    // Plain pointer loops: this runs over every pixel of every sheet, also in unoptimised builds.
    const uint32_t* src = image.pixels.data();
    uint8_t* dst = raw.data();
    for (size_t y = 0; y < h; ++y) {
        const uint32_t* line = src + y * w;
        const uint32_t* prev = y > 0 ? line - w : nullptr;
        uint8_t* out = dst + y * stride;
        *out++ = 2; // Up: the difference to the row above
        if (prev != nullptr && std::memcmp(line, prev, 4 * w) == 0) {
            std::memset(out, 0, 4 * w); // a row like the one above: the common case on a grid
            continue;
        }
        for (size_t x = 0; x < w; ++x) {
            // Byte-wise p - q without borrows between the channels, then 0xAARRGGBB into the
            // file's R, G, B, A byte order.
            const uint32_t p = line[x];
            const uint32_t q = prev != nullptr ? prev[x] : 0u;
            const uint32_t d = ((p | 0x80808080u) - (q & 0x7F7F7F7Fu)) ^ ((p ^ ~q) & 0x80808080u);
            const uint32_t rgba = (d >> 16 & 0xFFu) | (d & 0xFF00u) | (d & 0xFFu) << 16 | (d & 0xFF000000u);
            std::memcpy(out, &rgba, 4);
            out += 4;
        }
    }

    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) {
        return {};
    }
    packed.resize(std::max<size_t>(packed.size(), deflateBound(&z, static_cast<uLong>(raw.size()))));
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&z, Z_FINISH);
    const size_t packedSize = z.total_out;
    deflateEnd(&z);
    if (result != Z_STREAM_END) {
        return {};
    }

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.reserve(packedSize + 128);
    uint8_t header[13];
    for (int k = 0; k < 4; ++k) {
        header[k] = static_cast<uint8_t>(w >> (8 * (3 - k)));
        header[4 + k] = static_cast<uint8_t>(h >> (8 * (3 - k)));
    }
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering
    header[12] = 0; // not interlaced
    Chunk(png, "IHDR", header, sizeof header);
    Chunk(png, "IDAT", packed.data(), packedSize);
    Chunk(png, "IEND", nullptr, 0);
    return png;
}
