#include "WallSheets.h"

#include <cmath>
#include <string>

#include "Canvas.h"
#include "enemies/m/EnemyMGround.h"

namespace {

struct Sheet {
    const char* stem;
    int32_t stage;
    int32_t slot; // the slot the stage loads it into
};

constexpr Sheet kSheets[] = {
    {"a-bg7a", 7, 11},    {"a-bg7b", 7, 15},   {"a-bg10-1", 10, 11},
    {"a-bg10-2", 10, 15}, {"a-bg13a", 13, 11}, {"a-bg13b", 13, 15},
};

constexpr float kPi = 3.1415927f;
constexpr float kWallScale = 1.125f; // the segment's draw scale

// The heading the stage gives a base of the segment's family (the segment takes it over).
float BaseAngle(int32_t kind, int32_t stage) {
    if (kind >= 752 && kind <= 797) {
        return kPi / 2.0f;
    }
    if (stage != 13) {
        return 0.0f;
    }
    switch (kind) {
    case 852:
    case 892:
        return kPi;
    case 862:
    case 872:
    case 877:
    case 887:
        return kPi / 2.0f;
    case 867:
    case 882:
        return -kPi / 2.0f;
    default:
        return 0.0f;
    }
}

// One segment: each box becomes a block of wall at the cell pixel it is drawn over when the base
// stands under the camera (the top is turned with the base and drawn at 1.125).
void PaintSegment(Canvas& c, const EnemyMGround::WallArt& art, float angle) {
    const uint32_t wall = Argb(255, 64, 68, 80);
    const uint32_t crest = Argb(255, 236, 238, 244);
    const float cx = (art.left + art.right) / 2.0f, cy = (art.top + art.bottom) / 2.0f;
    const float cosA = std::cos(angle), sinA = std::sin(angle);
    const float half = 16.0f / kWallScale;
    for (int32_t i = 0; i < art.boxes; ++i) {
        const float ox = art.xs[i], oy = art.ys[i];
        const float px = cx + (ox * cosA + oy * sinA) / kWallScale;
        const float py = cy + (-ox * sinA + oy * cosA) / kWallScale;
        auto clampX = [&](float v) { return static_cast<int>(std::fmax(art.left, std::fmin(art.right, v))); };
        auto clampY = [&](float v) { return static_cast<int>(std::fmax(art.top, std::fmin(art.bottom, v))); };
        const int x0 = clampX(px - half), x1 = clampX(px + half);
        const int y0 = clampY(py - half), y1 = clampY(py + half);
        // The labels of the cells (at their top left corners, on a 128 px grid) stay readable.
        bool overLabel = false;
        for (int gx : {x0 / 128 * 128, x1 / 128 * 128}) {
            for (int gy : {y0 / 128 * 128, y1 / 128 * 128}) {
                overLabel = overLabel || (x0 < gx + 96 && gx < x1 && y0 < gy + 32 && gy < y1);
            }
        }
        if (x0 + 6 < x1 && y0 + 6 < y1 && !overLabel) {
            c.Outline(x0, y0, x1, y1, wall, 2);
            c.Fill(x0 + 3, y0 + 3, x1 - 3, y0 + 5, crest);
        }
    }
}

} // namespace

void PaintWallSheet(Canvas& canvas, const std::string& stem) {
    for (const Sheet& sheet : kSheets) {
        if (stem != sheet.stem) {
            continue;
        }
        for (int32_t kind = 702; kind <= 897; kind += 5) {
            EnemyMGround::WallArt art{};
            // The map code that places the most common look of each kind (807 and 852 have a
            // second one, which the same wall covers closely enough).
            if (!EnemyMGround::DescribeWall(kind, sheet.stage, 0, art) || art.slot != sheet.slot) {
                continue;
            }
            PaintSegment(canvas, art, BaseAngle(kind, sheet.stage));
        }
    }
}
