#pragma once
// Which cells of which textures were drawn: every distinct (texture name, source rectangle) pair,
// each kept once. The headless backends feed the log that is active when they are created, so a
// test process can learn what the game showed over all its runs without keeping every draw.
#include <compare>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "Geometry.h"

namespace platform {

class Texture;

class DrawnCellLog {
  public:
    // A named texture at the size it had (one file may be loaded at two sizes).
    struct Sheet {
        std::string name;
        int width = 0;
        int height = 0;
        auto operator<=>(const Sheet&) const = default;
    };

    // The log the headless backends created from now on feed (null: none).
    static void SetActive(DrawnCellLog* log);
    static DrawnCellLog* Active();

    // A draw of `src` (already resolved: the whole texture when the caller gave none). Cheap: the
    // rectangles are kept by texture until the texture goes.
    void Note(const Texture* texture, const RectI& src);
    // The texture is about to go (or its device): its cells are filed under its name.
    void Fold(const Texture* texture);

    // The cells filed so far by texture name; textures without a name are not kept.
    // Each value holds PackCell of the source rectangles, clipped to the texture.
    const std::map<Sheet, std::set<uint64_t>>& Sheets() const { return sheets_; }

    static uint64_t PackCell(const RectI& r);
    static RectI UnpackCell(uint64_t packed);

  private:
    std::unordered_map<const Texture*, std::unordered_set<uint64_t>> live_;
    const Texture* lastTexture_ = nullptr;
    std::unordered_set<uint64_t>* lastCells_ = nullptr;
    std::map<Sheet, std::set<uint64_t>> sheets_;
};

} // namespace platform
