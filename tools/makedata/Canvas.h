#pragma once
// A picture the data tool draws into: 32-bit ARGB pixels (0xAARRGGBB) with the few shapes the
// stand-in sheets need. Every operation clips to the picture.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Image.h"

struct Point2 {
    float x, y;
};

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&&) = default;
    Canvas& operator=(Canvas&&) = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return image_.width; }
    int Height() const { return image_.height; }
    const platform::Image& Image() const { return image_; }
    uint32_t At(int x, int y) const { return image_.At(x, y); }

    // Rectangles are [x0, x1) x [y0, y1).
    void Fill(int x0, int y0, int x1, int y1, uint32_t argb);      // replaces the pixels
    void FillBlend(int x0, int y0, int x1, int y1, uint32_t argb); // drawn over them
    void Clear(int x0, int y0, int x1, int y1) { Fill(x0, y0, x1, y1, 0); }
    void Outline(int x0, int y0, int x1, int y1, uint32_t argb, int thickness = 1);
    void Blend(int x, int y, uint32_t argb);
    // A disc whose colour runs from `inner` at the centre to `outer` at radius r.
    void Disc(float cx, float cy, float r, uint32_t inner, uint32_t outer);
    void Ring(float cx, float cy, float r, float thickness, uint32_t argb);
    void Polygon(const std::vector<Point2>& points, uint32_t argb);
    void Line(float x0, float y0, float x1, float y1, uint32_t argb);
    // Text in the pixel font, each font pixel sx x sy pixels, top-left corner at (x, y).
    void Text(int x, int y, const std::string& text, uint32_t argb, int sx = 1, int sy = 1);
    static int TextWidth(const std::string& text, int sx = 1);

  private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < image_.width && y < image_.height; }
    platform::Image image_;
};

// ARGB helpers.
uint32_t Argb(int a, int r, int g, int b);
uint32_t WithAlpha(uint32_t argb, int alpha);
uint32_t Mix(uint32_t a, uint32_t b, float t); // t = 0 gives a, 1 gives b (all four channels)
// A saturated colour for a tint index: neighbouring indexes get far-apart hues.
uint32_t TintColour(int index, int alpha = 255);
