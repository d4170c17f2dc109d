#pragma once
// The graphics device: what the game's device code, texture loader and sprite expect of the
// graphics library, in our own words. Three backends implement it: SDL2 (a real window),
// software (draws into an ARGB buffer in memory) and null (draws nothing, counts calls).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Geometry.h"
#include "Image.h"

namespace platform {

// A texture: RGBA8 pixels at the size it was created with. Backends may derive from it to keep a
// handle of their own (an SDL_Texture); the game only keeps pointers and reads the size.
class Texture {
  public:
    virtual ~Texture() = default;
    int Width() const { return image.width; }
    int Height() const { return image.height; }
    Image image;      // the texels, kept for the software backend and for tests
    std::string name; // the file it was made from, when the game loaded it from one
};

enum class GfxResult {
    Ok,
    DeviceLost,     // the device is lost and cannot be reset yet
    DeviceNotReset, // the device is lost but can be reset now
    Failed,         // any other failure
};

enum class ColorFormat { Unknown, X8R8G8B8, X1R5G5B5, R5G6B5, A8R8G8B8, D24S8 };

struct DisplayMode {
    int width = 0;
    int height = 0;
};

// The presentation parameters the device is created and reset with.
struct PresentParams {
    int backBufferWidth = 0; // 0 = the window's client size
    int backBufferHeight = 0;
    ColorFormat backBufferFormat = ColorFormat::Unknown;
    int backBufferCount = 1;
    bool windowed = true;
    bool autoDepthStencil = false;
    bool lockableBackBuffer = true;
    int refreshRate = 0;
    bool presentImmediate = false; // false = wait for the vertical retrace (the default interval)
};

// One sprite quad: corners in screen pixels (top-left, top-right, bottom-right, bottom-left),
// texture coordinates 0..1, and the ARGB colour that modulates the texels.
struct SpriteQuad {
    Vec2 pos[4];
    Vec2 uv[4];
    uint32_t color = 0xFFFFFFFFu;
};

// Cuts a quad down to the part whose texture coordinates lie inside the texture (0..1), so that a
// source rectangle reaching past its texture draws only what is there; false when nothing is. Every
// drawing backend applies it before it reads a texel.
bool ClipQuadToTexture(SpriteQuad& quad);

class GraphicsDevice {
  public:
    virtual ~GraphicsDevice() = default;

    // Device settings: capabilities, formats and display modes of the default adapter.
    virtual bool ReadCaps(bool hardware) = 0;
    virtual bool CurrentDisplayFormat(ColorFormat& out) = 0;
    virtual bool CheckDeviceType(ColorFormat display, ColorFormat backBuffer, bool windowed) = 0;
    virtual bool CheckDepthStencil(ColorFormat adapter, ColorFormat renderTarget, ColorFormat depth) = 0;
    virtual std::vector<DisplayMode> DisplayModes(ColorFormat format) = 0;

    // The device itself.
    virtual GfxResult CreateDevice(const PresentParams& params, bool hardwareVertexProcessing) = 0;
    virtual void ReleaseDevice() = 0;
    virtual bool HasDevice() const = 0;
    virtual GfxResult Reset(const PresentParams& params) = 0;
    virtual GfxResult TestCooperativeLevel() = 0;
    virtual GfxResult SetViewport(int x, int y, int width, int height) = 0;
    virtual void SetRenderStates() = 0; // alpha blending src-alpha / inv-src-alpha, no culling
    virtual void Clear(uint32_t argb) = 0;
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual GfxResult Present() = 0; // paced to the 60 Hz tick except when headless

    // Textures (A8R8G8B8, one level). nullptr on failure. ReleaseTexture(nullptr) does nothing.
    virtual Texture* CreateTexture(Image image) = 0;
    virtual void ReleaseTexture(Texture* texture) = 0;

    // Drawing: quads of one texture, in order. A null texture draws untextured white.
    virtual void DrawQuads(const Texture* texture, const SpriteQuad* quads, size_t count) = 0;

    // The sprite is drawing `src` (within the texture or not) of the texture with a colour that does
    // not hide it (alpha above 0); nothing by default.
    virtual void NoteSourceRect(const Texture* texture, const RectI& src) {
        (void)texture;
        (void)src;
    }

    // Statistics the null backend and the benchmarks read.
    virtual uint64_t DrawCallCount() const { return 0; }
};

// The one sprite every task draws through. Sprites between Begin and End are batched: consecutive
// draws of one texture reach the device as one DrawQuads call.
class Sprite {
  public:
    explicit Sprite(GraphicsDevice* device) : device_(device) {}
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    void Begin();
    void End();
    void SetTransform(const Matrix2D& m) { transform_ = m; }
    const Matrix2D& GetTransform() const { return transform_; }
    // Draws `src` of the texture (null = the whole texture) so that the texel at `center` lands on
    // `position`, both taken before the transform; `color` (ARGB) modulates the texels.
    void Draw(const Texture* texture, const RectI* src, const Vec3* center, const Vec3* position,
              uint32_t color);
    // The device is about to be reset; the sprite drops what it has batched.
    void OnLostDevice();

  private:
    void Flush();
    GraphicsDevice* device_;
    Matrix2D transform_;
    bool inBatch_ = false;
    const Texture* batchTexture_ = nullptr;
    std::vector<SpriteQuad> batch_;
};

} // namespace platform
