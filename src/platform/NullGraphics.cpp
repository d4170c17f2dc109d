/*
 * Counts draw calls and quads, and keeps a bounded log of the latest calls, dropping the oldest
 * when it is full.
 */
#include "NullGraphics.h"

namespace platform {

void NullGraphics::DrawQuads(const Texture* texture, const SpriteQuad* quads, size_t count) {
    ++drawCalls_;
    quads_ += count;
    if (maxRecords_ == 0)
        return;
    DrawRecord record;
    record.texture = texture;
    record.quadCount = count;
    // With no quads, firstQuad stays default-constructed and quads is never read.
    if (count > 0)
        record.firstQuad = quads[0];
    if (log_.size() == maxRecords_)
        log_.pop_front();
    log_.push_back(record);
}

void NullGraphics::SetDrawLogSize(size_t maxRecords) {
    maxRecords_ = maxRecords;
    while (log_.size() > maxRecords_)
        log_.pop_front();
}

void NullGraphics::ResetCounts() {
    drawCalls_ = 0;
    quads_ = 0;
    log_.clear();
}

} // namespace platform
