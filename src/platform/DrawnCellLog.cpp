/*
 * Holds the process-wide active-log pointer and, per log, the clipped source rectangles drawn from
 * each live texture. Note files them under the texture pointer; Fold then moves a texture's set
 * into a map keyed by name and size and forgets the pointer.
 */
#include "DrawnCellLog.h"

#include <algorithm>

#include "Graphics.h"

namespace platform {

namespace {
DrawnCellLog* activeLog = nullptr;
} // namespace

void DrawnCellLog::SetActive(DrawnCellLog* log) {
    activeLog = log;
}

DrawnCellLog* DrawnCellLog::Active() {
    return activeLog;
}

// Each edge gets 16 bits, left highest, so {1,2,3,4} packs as 0x0001000200030004; Note only passes
// edges in 0..0xFFFF, so UnpackCell gives them back unchanged.
uint64_t DrawnCellLog::PackCell(const RectI& r) {
    return (static_cast<uint64_t>(static_cast<uint16_t>(r.left)) << 48) |
           (static_cast<uint64_t>(static_cast<uint16_t>(r.top)) << 32) |
           (static_cast<uint64_t>(static_cast<uint16_t>(r.right)) << 16) |
           static_cast<uint64_t>(static_cast<uint16_t>(r.bottom));
}

RectI DrawnCellLog::UnpackCell(uint64_t p) {
    return RectI{static_cast<int32_t>((p >> 48) & 0xFFFF), static_cast<int32_t>((p >> 32) & 0xFFFF),
                 static_cast<int32_t>((p >> 16) & 0xFFFF), static_cast<int32_t>(p & 0xFFFF)};
}

void DrawnCellLog::Note(const Texture* texture, const RectI& src) {
    // A mirrored rectangle shows the same texels; the part outside the texture shows none.
    const int32_t left = std::max(0, std::min(src.left, src.right));
    const int32_t right = std::min(texture->Width(), std::max(src.left, src.right));
    const int32_t top = std::max(0, std::min(src.top, src.bottom));
    const int32_t bottom = std::min(texture->Height(), std::max(src.top, src.bottom));
    // Nothing is noted when clipping leaves an empty rectangle or an edge too large for 16-bit
    // packing.
    if (left >= right || top >= bottom || right > 0xFFFF || bottom > 0xFFFF) {
        return;
    }
    // Caching the last texture's set saves a hash lookup when draws from one texture follow each
    // other; pointers to unordered_map elements stay valid while other keys are inserted.
    if (texture != lastTexture_) {
        lastTexture_ = texture;
        lastCells_ = &live_[texture];
    }
    lastCells_->insert(PackCell(RectI{left, top, right, bottom}));
}

void DrawnCellLog::Fold(const Texture* texture) {
    const auto it = live_.find(texture);
    if (it == live_.end()) {
        return;
    }
    if (!texture->name.empty() && !it->second.empty()) {
        std::set<uint64_t>& cells = sheets_[Sheet{texture->name, texture->Width(), texture->Height()}];
        cells.insert(it->second.begin(), it->second.end());
    }
    // The cache must forget the texture here, because the erase below frees the set that
    // lastCells_ points to.
    if (lastTexture_ == texture) {
        lastTexture_ = nullptr;
        lastCells_ = nullptr;
    }
    live_.erase(it);
}

} // namespace platform
