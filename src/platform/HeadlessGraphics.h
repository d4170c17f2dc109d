#pragma once
// What the software and null backends share: they answer the device-settings queries like a
// desktop running 32-bit colour, keep the device state and own the textures they create.
#include <memory>
#include <vector>

#include "Graphics.h"

namespace platform {

class DrawnCellLog;

class HeadlessGraphics : public GraphicsDevice {
  public:
    // Feeds the drawn-cell log active at creation, if any (DrawnCellLog::SetActive).
    HeadlessGraphics();
    ~HeadlessGraphics() override;

    static constexpr int kBackBufferWidth = 1024;
    static constexpr int kBackBufferHeight = 768;

    bool ReadCaps(bool hardware) override;
    bool CurrentDisplayFormat(ColorFormat& out) override;
    bool CheckDeviceType(ColorFormat display, ColorFormat backBuffer, bool windowed) override;
    bool CheckDepthStencil(ColorFormat adapter, ColorFormat renderTarget, ColorFormat depth) override;
    std::vector<DisplayMode> DisplayModes(ColorFormat format) override;

    GfxResult CreateDevice(const PresentParams& params, bool hardwareVertexProcessing) override;
    void ReleaseDevice() override;
    bool HasDevice() const override { return hasDevice_; }
    GfxResult Reset(const PresentParams& params) override;
    GfxResult TestCooperativeLevel() override;
    // The viewport is kept clipped to the back buffer, so a window larger than it never fails here.
    GfxResult SetViewport(int x, int y, int width, int height) override;
    void SetRenderStates() override {}
    bool BeginScene() override;
    void EndScene() override;
    // Headless runs are unpaced: never waits.
    GfxResult Present() override;

    // Textures stay owned by the device: one the game forgets is freed with it, and releasing a
    // pointer the device does not know does nothing.
    Texture* CreateTexture(Image image) override;
    void ReleaseTexture(Texture* texture) override;
    void NoteSourceRect(const Texture* texture, const RectI& src) override;

    uint64_t PresentCount() const { return presentCount_; }
    size_t TextureCount() const { return textures_.size(); }
    const RectI& Viewport() const { return viewport_; }

  private:
    bool hasDevice_ = false;
    uint64_t presentCount_ = 0;
    RectI viewport_{0, 0, kBackBufferWidth, kBackBufferHeight};
    std::vector<std::unique_ptr<Texture>> textures_;
    DrawnCellLog* drawnCells_ = nullptr;
};

} // namespace platform
