/*
 * Keeps a run's score, stage best, ITEM points and event tallies, draws three of them on the side
 * panel, and publishes them when the task is destroyed. AddScore raises the score and pulls
 * stageBest up with it, BumpTally counts events, and GetScoreInfo copies the tallies out. The
 * destructor calls HandOver, which writes to the stage select, the stage records and the key
 * recorder. Draw scales the sprite by 0.75, so every glyph position is divided by that scale to
 * land on its intended screen point.
 */
#include "Score.h"

#include "core/StateSink.h"

#include <algorithm>
#include <cstring>

#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/StageRecords.h"
#include "frontend/StageSelect.h"
#include "platform/Graphics.h"
#include "text/GlyphSheet.h"

namespace {

constexpr float kPanelScale = 0.75f;

// Only the ids 9999 and 9998 count here. For them the constructor reads no record, HandOver writes
// none, and Draw draws nothing.
bool InMenus() {
    return stageId == 9999 || stageId == 9998;
}

// One glyph of the panel at screen point (x, y), under the panel's 0.75 transform.
void PanelGlyph(platform::Sprite* sprite, uint8_t c, float x, float y, uint32_t colour) {
    const platform::RectI cell = GlyphSheet::Cell(c);
    const platform::Vec3 centre = GlyphSheet::Centre();
    // The sprite transform multiplies positions by 0.75, so dividing first cancels it. For
    // example, x 900 becomes 1200 and is drawn back at 900.
    const platform::Vec3 position{x / kPanelScale, y / kPanelScale, 0.0f};
    sprite->Draw(textureSlots[GlyphSheet::kSlot], &cell, &centre, &position, colour);
    drawCount += 1;
}

void DrawHeading(platform::Sprite* sprite, const char* text, float y, uint32_t colour) {
    // This is the horizontal middle of the strip between the play field's right edge and the
    // 1024-wide screen.
    const float middle = fieldRight + (1024.0f - fieldRight) / 2.0f;
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    for (int32_t i = 0; i < n; ++i) {
        // Glyphs sit 12 apart and are centred on the middle. For four letters the offsets are -18,
        // -6, 6 and 18.
        const float x = middle + 12.0f * (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f);
        PanelGlyph(sprite, static_cast<uint8_t>(text[i]), x, y, colour);
    }
}

// Right-aligned, at least eight digits with leading zeros, as many as the value needs (at most
// ten for an unsigned 32-bit value).
void DrawNumber(platform::Sprite* sprite, uint32_t value, float y, uint32_t colour) {
    const float middle = fieldRight + (1024.0f - fieldRight) / 2.0f;
    uint32_t rest = value;
    // The first eight places are always drawn, as zeros if needed; places nine and ten are drawn
    // only while digits remain. Digit k sits at middle+42-12k, so the eight digits are centred and
    // extra ones extend left. For example, 123 shows as 00000123.
    for (int32_t k = 0; k < 10 && (k < 8 || rest != 0); ++k) {
        PanelGlyph(sprite, static_cast<uint8_t>('0' + rest % 10),
                   middle + 42.0f - 12.0f * static_cast<float>(k), y, colour);
        rest /= 10;
    }
}

} // namespace

Score::Score(int32_t mode, int32_t itemPoints_) {
    kind = mode;
    groupId = TaskGroup::Score;
    screenX = screenY = 0.0f;
    if (!InMenus()) {
        // If BestOf returns null, stageBest is not assigned here.
        if (const int32_t* best = StageRecords::BestOf(difficulty, stageId)) {
            stageBest = static_cast<uint32_t>(*best);
        }
    }
    itemPoints = itemPoints_;
}

Score::~Score() {
    // Deleting the task is what publishes its numbers, so HandOver must stay in the destructor.
    HandOver();
}

void Score::AddScore(uint32_t points, int32_t code, float x, float y) {
    score += points;
    if (score > stageBest) {
        stageBest = score;
    }
    // Only the last destroyed target's position is kept; each later kill overwrites it.
    if (code == kTallyDestroyed) {
        destroyedCount += 1;
        screenX = x;
        screenY = y;
    } else if (code == kTallyOverBreak) {
        overBreakCount += 1;
    }
}

void Score::BumpTally(int32_t code, int32_t unused) {
    (void)unused;
    // Codes outside 0..5 are ignored. Code 3 and AddScore's code 99 both raise overBreakCount.
    // Four light hits (0.25 each) weigh the same as one full hit.
    switch (code) {
    case 0:
        appearedCount += 1;
        break;
    case 1:
        itemsAppeared += 1;
        break;
    case 2:
        damageTaken += 1.0f;
        break;
    case 3:
        overBreakCount += 1;
        break;
    case 4:
        itemsCollected += 1;
        break;
    case 5:
        damageTaken += 0.25f;
        break;
    default:
        break;
    }
}

void Score::GetScoreInfo(ScoreInfo* info) const {
    // A null destination is accepted and does nothing.
    if (info == nullptr) {
        return;
    }
    info->destroyedCount = destroyedCount;
    info->appearedCount = appearedCount;
    info->itemsAppeared = itemsAppeared;
    info->damageTaken = damageTaken;
    info->overBreakCount = overBreakCount;
    info->itemsCollected = itemsCollected;
    info->itemPoints = itemPoints;
}

// At the end of a run: the ITEM points go back to the stage select, the stage best into the
// record of the run's stage, the score and the best over all difficulties to the key recorder.
// A replay being watched earns nothing and beats no record.
void Score::HandOver() {
    const bool watching = replayPlayback == 1;
    if (StageSelect* select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0))) {
        // When the run ended by quitting to the menu, the stage select keeps its own ITEM points.
        if (runState != kRunQuitToMenu && !watching) {
            select->itemPoints = itemPoints;
        }
        if (!InMenus() && !watching) {
            // The stage select's stage id names the row; one outside the table writes nothing.
            if (int32_t* record = StageRecords::StrictBestOf(difficulty, select->stageId)) {
                // The comparison is unsigned, and the record is only ever raised, never lowered.
                if (stageBest > static_cast<uint32_t>(*record)) {
                    *record = static_cast<int32_t>(stageBest);
                }
            }
        }
    }
    // The recorder is filled even while a replay is being watched.
    if (KeyGet* recorder = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))) {
        recorder->runScore = static_cast<int32_t>(score);
        recorder->bestScore = static_cast<int32_t>(BestOfAllDifficulties());
    }
}

uint32_t Score::BestOfAllDifficulties() const {
    uint32_t best = stageBest;
    // Other difficulties are consulted only when this difficulty and stage have a row. For
    // example, stageBest 5000 against 7000 and 3000 gives 7000. This uses the global stageId,
    // while HandOver uses the stage select's.
    if (!InMenus() && StageRecords::StrictBestOf(difficulty, stageId) != nullptr) {
        for (int32_t code : {StageRecords::kEasy, StageRecords::kNormal, StageRecords::kHard}) {
            if (code == difficulty) {
                continue;
            }
            if (const int32_t* other = StageRecords::StrictBestOf(code, stageId)) {
                best = std::max(best, static_cast<uint32_t>(*other));
            }
        }
    }
    return best;
}

void Score::Draw(platform::Sprite* sprite) {
    // Garage mode keeps the task alive but draws nothing.
    if (InMenus() || kind == kModeGarage) {
        return;
    }
    const platform::Vec2 scaling{kPanelScale, kPanelScale};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, 0.0f, nullptr));
    // The low byte of alpha goes into the top byte, so the colour is always white with that
    // opacity.
    const uint32_t colour = static_cast<uint32_t>(alpha & 0xFF) << 24 | 0xFFFFFFu;
    static const struct {
        const char* text;
        float y;
    } kHeadings[] = {{"STAGE HI-SCORE", 20.0f}, {"STAGE SCORE", 70.0f}, {"ITEM", 120.0f},
                     {"TIME LIMIT", 200.0f},    {"WEAPON", 274.0f},     {"MISSILE", 360.0f},
                     {"POWER SLAVE", 470.0f}};
    for (const auto& heading : kHeadings) {
        DrawHeading(sprite, heading.text, heading.y, colour);
    }
    DrawNumber(sprite, stageBest, 38.0f, colour);
    DrawNumber(sprite, score, 88.0f, colour);
    DrawNumber(sprite, static_cast<uint32_t>(itemPoints), 138.0f, colour);
    // Resetting the transform keeps later sprites from being drawn at 0.75 scale.
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void Score::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    // The stage best starts from the save file's record: it stays out (see DigestGlobals).
    s.Add("score", score), s.Add("itemPoints", itemPoints);
    s.Add("destroyedCount", destroyedCount), s.Add("appearedCount", appearedCount);
    s.Add("overBreakCount", overBreakCount), s.Add("itemsCollected", itemsCollected);
    s.Add("itemsAppeared", itemsAppeared), s.Add("damageTaken", damageTaken);
}
