/*
 * Paints into a straight-alpha ARGB pixel buffer that starts as transparent black. Fill and
 * Outline overwrite pixels, while Blend and everything built on it (FillBlend, Disc, Ring,
 * Polygon, Line, Text) composite "over" and clip each pixel to the image. Pixel buffers are
 * recycled through a static pool: the destructor parks up to four of them and the constructor
 * takes the first one that is large enough. Argb, WithAlpha, Mix and TintColour pack, replace and
 * interpolate the four 8-bit channels.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PixelFont.h"

namespace {

// Shifts 24, 16, 8 and 0 give alpha, red, green and blue.
int Channel(uint32_t argb, int shift) {
    return static_cast<int>(argb >> shift & 0xFF);
}

} // namespace

// Clamping before packing makes out-of-range values saturate instead of spilling into the
// neighbouring channel.
uint32_t Argb(int a, int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

uint32_t WithAlpha(uint32_t argb, int alpha) {
    return (argb & 0x00FFFFFFu) | static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24;
}

uint32_t Mix(uint32_t a, uint32_t b, float t) {
    auto ch = [&](int shift) {
        return static_cast<int>(std::lround(Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t));
    };
    return Argb(ch(24), ch(16), ch(8), ch(0));
}

// The hue is split into a sector and a fraction f. up rises from 60 to 240 across the sector and
// down falls from 240 to 60, so each sector ramps one channel between two fixed ones. Example:
// index 1 gives 137.508 / 60 = 2.29, which is sector 2 with f = 0.29 and up = 113, so the colour
// is (60, 240, 113).
uint32_t TintColour(int index, int alpha) {
    // Golden-angle steps round the hue circle.
    const float hue = std::fmod(static_cast<float>(index) * 137.508f, 360.0f) / 60.0f;
    const int sector = static_cast<int>(hue);
    const float f = hue - static_cast<float>(sector);
    const int up = static_cast<int>(std::lround(60 + 180 * f));
    const int down = static_cast<int>(std::lround(240 - 180 * f));
    switch (sector % 6) {
    case 0:
        return Argb(alpha, 240, up, 60);
    case 1:
        return Argb(alpha, down, 240, 60);
    case 2:
        return Argb(alpha, 60, 240, up);
    case 3:
        return Argb(alpha, 60, down, 240);
    case 4:
        return Argb(alpha, up, 60, 240);
    default:
        return Argb(alpha, 240, 60, down);
    }
}

namespace {

// Pixel buffers of finished pictures, handed to the next picture: the tool paints well over a
// hundred large sheets, and fresh buffers cost more in page faults than the painting.
std::vector<std::vector<uint32_t>>& SpareBuffers() {
    // The function-local static keeps the parked buffers for the life of the program.
    static std::vector<std::vector<uint32_t>> spare;
    return spare;
}

} // namespace

Canvas::Canvas(int width, int height) {
    image_.width = width;
    image_.height = height;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<std::vector<uint32_t>>& spare = SpareBuffers();
    for (size_t i = 0; i < spare.size(); ++i) {
        // First fit by capacity, so a large parked buffer can serve a much smaller canvas.
        if (spare[i].capacity() >= count) {
            image_.pixels = std::move(spare[i]);
            spare.erase(spare.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // A reused buffer still holds the old picture, and resize only initialises elements it adds,
    // hence the explicit zeroing.
    image_.pixels.resize(count);
    std::memset(image_.pixels.data(), 0, count * sizeof(uint32_t));
}

Canvas::~Canvas() {
    // Only four buffers are kept. The capacity test skips empty buffers, such as one from a
    // zero-sized canvas.
    if (image_.pixels.capacity() > 0 && SpareBuffers().size() < 4) {
        SpareBuffers().push_back(std::move(image_.pixels));
    }
}

// The rectangle is half-open, x0 <= x < x1, and clipped to the image. An empty or inverted
// rectangle paints nothing, and the colour is stored without blending.
void Canvas::Fill(int x0, int y0, int x1, int y1, uint32_t argb) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image_.width);
    y1 = std::min(y1, image_.height);
    uint32_t* pixels = image_.pixels.data();
    for (int y = y0; y < y1; ++y) {
        uint32_t* p = pixels + static_cast<size_t>(y) * static_cast<size_t>(image_.width);
        for (int x = x0; x < x1; ++x) {
            p[x] = argb;
        }
    }
}

void Canvas::FillBlend(int x0, int y0, int x1, int y1, uint32_t argb) {
    for (int y = std::max(y0, 0); y < std::min(y1, image_.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, image_.width); ++x) {
            Blend(x, y, argb);
        }
    }
}

// All four bands lie inside the rectangle. A rectangle thinner than twice the thickness ends up
// completely filled.
void Canvas::Outline(int x0, int y0, int x1, int y1, uint32_t argb, int thickness) {
    Fill(x0, y0, x1, y0 + thickness, argb);
    Fill(x0, y1 - thickness, x1, y1, argb);
    Fill(x0, y0, x0 + thickness, y1, argb);
    Fill(x1 - thickness, y0, x1, y1, argb);
}

void Canvas::Blend(int x, int y, uint32_t argb) {
    if (!Inside(x, y)) {
        return;
    }
    uint32_t& dst = image_.At(x, y);
    const int sa = Channel(argb, 24);
    // Opaque sources replace the pixel outright and fully transparent ones change nothing. This
    // also keeps ao above zero in the division below.
    if (sa == 255) {
        dst = argb;
        return;
    }
    if (sa == 0) {
        return;
    }
    // Straight (not premultiplied) alpha, "over".
    const float as = sa / 255.0f;
    // Example: alpha 128 over an opaque pixel gives ao = 1, and each channel becomes 0.502 of the
    // source plus 0.498 of the destination.
    const float ad = Channel(dst, 24) / 255.0f;
    const float ao = as + ad * (1.0f - as);
    auto ch = [&](int shift) {
        const float c = (Channel(argb, shift) * as + Channel(dst, shift) * ad * (1.0f - as)) / ao;
        return static_cast<int>(std::lround(c));
    };
    dst = Argb(static_cast<int>(std::lround(ao * 255.0f)), ch(16), ch(8), ch(0));
}

// Samples pixel centres across the bounding box. The colour runs from inner at the centre to outer
// at the rim through Mix(d / r). The r <= 0 guard also rules out dividing by zero.
void Canvas::Disc(float cx, float cy, float r, uint32_t inner, uint32_t outer) {
    if (r <= 0.0f) {
        return;
    }
    const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
    const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d <= r) {
                Blend(x, y, Mix(inner, outer, d / r));
            }
        }
    }
}

void Canvas::Ring(float cx, float cy, float r, float thickness, uint32_t argb) {
    const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
    const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Keeps only pixels whose centre lies in the band from r - thickness to r.
            if (d <= r && d >= r - thickness) {
                Blend(x, y, argb);
            }
        }
    }
}

void Canvas::Polygon(const std::vector<Point2>& points, uint32_t argb) {
    if (points.size() < 3) {
        return;
    }
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Point2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Even-odd rule at pixel centres.
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        for (int x = static_cast<int>(std::floor(minX)); x <= static_cast<int>(std::ceil(maxX)); ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            bool inside = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Point2& a = points[i];
                const Point2& b = points[j];
                // The sign test on y skips horizontal edges, so the division never has a zero
                // denominator. Each edge crossed to the right of the pixel centre flips inside.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
                    inside = !inside;
                }
            }
            if (inside) {
                Blend(x, y, argb);
            }
        }
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, uint32_t argb) {
    const float length = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    // Steps over the larger axis span, so each step moves at most one pixel. Both end points are
    // plotted, and a zero-length line plots its start.
    const int steps = std::max(1, static_cast<int>(std::ceil(length)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Blend(static_cast<int>(std::floor(x0 + (x1 - x0) * t)),
              static_cast<int>(std::floor(y0 + (y1 - y0) * t)), argb);
    }
}

void Canvas::Text(int x, int y, const std::string& text, uint32_t argb, int sx, int sy) {
    int penX = x;
    for (char ch : text) {
        const int c = static_cast<unsigned char>(ch);
        for (int col = 0; col < PixelFont::kWidth; ++col) {
            for (int row = 0; row < PixelFont::kHeight; ++row) {
                if (PixelFont::Pixel(c, col, row)) {
                    const int px = penX + col * sx, py = y + row * sy;
                    for (int dy = 0; dy < sy; ++dy) {
                        for (int dx = 0; dx < sx; ++dx) {
                            Blend(px + dx, py + dy, argb);
                        }
                    }
                }
            }
        }
        // Each glyph advances its width plus one blank column, scaled by sx.
        penX += (PixelFont::kWidth + 1) * sx;
    }
}

int Canvas::TextWidth(const std::string& text, int sx) {
    // Matches Text's advance without the trailing blank column: n characters take n * (kWidth + 1)
    // * sx - sx.
    return text.empty() ? 0 : static_cast<int>(text.size()) * (PixelFont::kWidth + 1) * sx - sx;
}
