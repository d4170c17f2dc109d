/*
 * Plays the last ending scene from a tile map of its own. The constructor loads the map into
 * mapCells once, and a failed load marks the run fatal. StartBlock seeds the light columns and the
 * backdrop into the pools. Script adds the caption, banner, figures, edge effects and closing
 * lines at fixed values of sceneFrame. That counter carries on from the earlier scenes, since only
 * the first scene's row zeroes it. Motion speeds scrollY up and walks viewRow up the map, and
 * DrawScene draws the window those two select.
 */
#include "Ed6.h"

#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect0.h"
#include "effects/Efect2.h"
#include "stages/MapReader.h"
#include "text/message.h"

namespace {

constexpr int32_t kTileSlot = 49;
constexpr int32_t kCaptionAt = 15800, kBannerAt = 15900, kRisingFrom = 16506, kFiguresAt = 16600;
constexpr int32_t kScrollAfter = 16200;
constexpr float kTopSpeed = 8.0f;
constexpr float kLinePriority = 1.0f;
constexpr int32_t kLineKind = 17;

float Real(int32_t v) {
    return static_cast<float>(v);
}

} // namespace

Ed6::Ed6() : EndingScene(kEd6) {
    for (auto& row : mapCells) {
        for (int32_t& c : row) {
            c = 0;
        }
    }
    mapWidth = mapHeight = 0;
    scrollY = scrollAccel = scrollSpeed = 0.0f;
    brightness = 255;
    if (LoadMap() == 0) {
        runState = kRunFatal;
    }
    // This opens on the bottom kWindowRows rows of the map. A map shorter than 20 rows, or a
    // failed load (height 0, so -20), gives a negative row, and DrawScene skips those window rows.
    viewRow = mapHeight - kWindowRows;
}

int32_t Ed6::LoadMap() {
    // With a stride of kMapCols each map row occupies 32 ints of mapCells, and a map can be at
    // most 32 by 99.
    const MapLimits limits{.stride = kMapCols, .maxW = kMapCols, .maxH = kMapRows, .minSide = 0};
    int32_t w = 0, h = 0;
    if (!ReadMapFile(kMapPath, limits, &mapCells[0][0], w, h)) {
        return 0;
    }
    mapWidth = w;
    mapHeight = h;
    return 1;
}

void Ed6::StartBlock() {
    if (Efect2* pool = Pool2()) {
        pool->AddEntry(2006, 512.0f, 450.0f, 1.0f, 1.0f, 0.0f, 1.0f, -1);
    }
    AddLightColumns();
    AddBackdrop();
}

// Two banks of six columns of red lights, symmetric about the middle, and a white centre column.
void Ed6::AddLightColumns() {
    Efect2* pool = Pool2();
    if (pool == nullptr) {
        return;
    }
    struct Step {
        float s, leftX, rightX, spacing;
    };
    // In every step rightX equals 1024 minus leftX (274.4 + 749.6) and the spacing is 320 times
    // the scale (0.2 gives 64).
    static constexpr Step kSteps[6] = {{0.2f, 274.4f, 749.6f, 64.0f},  {0.3f, 225.6f, 798.4f, 96.0f},
                                       {0.4f, 176.8f, 847.2f, 128.0f}, {0.5f, 128.0f, 896.0f, 160.0f},
                                       {0.6f, 79.2f, 944.8f, 192.0f},  {0.7f, 30.4f, 993.6f, 224.0f}};
    // Eight rows per step, so 96 lights in all. Each light gets y = 500 - k*spacing; for example,
    // scale 0.2 puts k = -2 at 628 and k = 5 at 180. The right-hand copy is turned by about half a
    // turn.
    for (int32_t k = -2; k <= 5; ++k) {
        for (const Step& st : kSteps) {
            const float y = 500.0f - Real(k) * st.spacing;
            pool->AddEntry(6000, st.leftX, y, st.s, st.s, 0.0f, st.s, k);
            pool->AddEntry(6000, st.rightX, y, st.s, st.s, 3.1415f, st.s, k);
        }
    }
    // 85 centre entries 32 px apart, running from y 768 up to -1920.
    for (int32_t k = 0; k <= 84; ++k) {
        pool->AddEntry(6002, 512.0f, 768.0f - 32.0f * Real(k), 1.0f, 1.0f, 0.0f, 1.0f, k);
    }
}

void Ed6::AddBackdrop() {
    Efect0* pool = Pool0();
    if (pool == nullptr) {
        return;
    }
    // Six points on a 2-by-3 grid 512 apart, covering -256 to 768 down the screen. They are added
    // twice with different values for the last two parameters before the -1.
    static constexpr float kPoints[6][2] = {{256, -256}, {768, -256}, {256, 256},
                                            {768, 256},  {256, 768},  {768, 768}};
    for (const auto& p : kPoints) {
        pool->AddEntry(2000, p[0], p[1], 1.0f, 0.0f, 0.5f, 0, -1);
    }
    for (const auto& p : kPoints) {
        pool->AddEntry(2000, p[0], p[1], 1.0f, 0.0f, 0.6f, 1, -1);
    }
    pool->AddEntry(2001, 512.0f, 0.0f, 1.0f, 0.0f, 0.4f, -1, -1);
    pool->AddEntry(2002, 512.0f, -80.0f, 1.0f, 0.0f, 0.4f, -1, -1);
}

// Nine rising figures at random places: the scale is drawn first, then y, then x.
void Ed6::AddFigures() {
    Efect0* pool = Pool0();
    if (pool == nullptr) {
        return;
    }
    struct Figure {
        float scaleBase;
        int32_t xBase, xRange;
        int32_t yKind; // 0: R(768); 1: R(768) - 128; 2: -R(256) - 128
    };
    static constexpr Figure kFigures[9] = {{0.3f, 0, 256, 0},   {0.4f, 256, 256, 0}, {0.3f, 512, 256, 0},
                                           {0.4f, 768, 256, 0}, {0.5f, 0, 512, 1},   {0.5f, 512, 512, 2},
                                           {0.6f, 0, 512, 2},   {0.6f, 512, 512, 1}, {0.7f, 0, 1024, 1}};
    for (const Figure& f : kFigures) {
        // Adds 0 to 0.0999 to each figure's base scale.
        const float scale = f.scaleBase + Real(Pick(1000)) / 10000.0f;
        int32_t y = 0;
        if (f.yKind == 2) {
            y = -Pick(256) - 128;
        } else {
            y = Pick(768) - (f.yKind == 1 ? 128 : 0);
        }
        const int32_t x = f.xBase + Pick(f.xRange);
        pool->AddEntry(1100, Real(x), Real(y), scale, 0.0f, 1.0f, -1, -1);
    }
}

void Ed6::Script() {
    if (sceneFrame == kCaptionAt) {
        if (Efect2* pool = Pool2()) {
            pool->AddEntry(2030, 512.0f, 565.0f, 1.0f, 1.25f, 0.0f, 1.0f, 600);
        }
    }
    if (sceneFrame == kFiguresAt) {
        AddFigures();
    }
    // The && short-circuits, so the Pick(10) draw only starts at frame 16506. After that, about
    // one frame in ten adds an entry at the bottom edge.
    if (sceneFrame >= kRisingFrom && Pick(10) == 7) {
        if (Efect0* pool = Pool0()) {
            const float scale = 0.3f + Real(Pick(1000)) / 2000.0f;
            const int32_t x = Pick(1024);
            pool->AddEntry(1000, Real(x), 768.0f, scale, 0.0f, 1.0f, -1, -1);
        }
    }
    if (sceneFrame == kBannerAt) {
        if (Efect2* pool = Pool2()) {
            pool->AddEntry(2040, 512.0f, 320.0f, 1.0f, 1.0f, 0.0f, 1.0f, 600);
        }
    }
    // Drawn on every frame, so the random sequence moves on even when nothing is added.
    const int32_t r = Pick(10);
    if (state == kRunning && r == 7) {
        if (Efect0* pool = Pool0()) {
            const float s = 0.1f + Real(Pick(1000)) / 1000.0f;
            const int32_t x = Pick(1024);
            pool->AddEntry(1200, Real(x), 0.0f, 0.0f, s, 1.0f, -1, -1);
        }
    }
    ClosingLines();
}

// Lines are matched on single frames. The two credit lines start one frame apart and stay for 600
// frames, and the last line stays for 450.
void Ed6::ClosingLines() {
    switch (sceneFrame) {
    case 16900:
        CreateTask<message>(kLinePriority, 600, "PRESENTED BY", kLineKind, 512.0f, 348.0f, 1, 0.6f, 0.0f);
        break;
    case 16901:
        CreateTask<message>(kLinePriority, 600, "HARROW & PINE", kLineKind, 506.0f, 372.0f, 1, 0.9f, 0.0f);
        break;
    case 17900:
        CreateTask<message>(kLinePriority, 450, "SEE YOU NEXT GAMES", kLineKind, 512.0f, 356.0f, 1, 0.75f,
                            0.0f);
        break;
    default:
        break;
    }
}

// The map speeds up from frame 16201 until it passes 8 px a frame; the window steps up one row at a
// time while there are rows above it.
void Ed6::Motion() {
    if (sceneFrame > kScrollAfter) {
        if (scrollSpeed < kTopSpeed) {
            // The acceleration grows by 0.0013 each frame and the speed gains its square. After n
            // frames the speed is 0.0013² times the sum of 1² to n², which first passes 8 at about
            // n = 242, near frame 16442, and then stops growing. forwardSpeed follows the map
            // speed.
            scrollAccel += 0.0013f;
            scrollSpeed += scrollAccel * scrollAccel;
        }
        scrollY += scrollSpeed;
        forwardSpeed = scrollSpeed;
    }
    // At most one row is taken per frame. Once viewRow reaches 0, scrollY keeps growing and the
    // whole window slides down the screen.
    if (viewRow > 0 && scrollY >= 32.0f) {
        viewRow -= 1;
        scrollY -= 32.0f;
    }
}

void Ed6::DrawScene(platform::Sprite* sprite) {
    Tile t{};
    t.slot = kTileSlot;
    t.width = t.height = 32.0f;
    t.pointX = t.pointY = 16.0f;
    const uint32_t grey = static_cast<uint32_t>(brightness & 255);
    t.colour = static_cast<uint32_t>(alpha & 255) << 24 | grey << 16 | grey << 8 | grey;
    for (int32_t j = 0; j < kMapCols; ++j) {
        for (int32_t k = 0; k < kWindowRows; ++k) {
            const int32_t row = viewRow + k;
            if (row < 0 || row >= mapHeight || row >= kMapRows) {
                continue; // rows outside the map draw nothing
            }
            const int32_t v = mapCells[row][j];
            // Only cell values 1 to 63 are drawn. The sheet has eight 32-px tiles per row, so v =
            // 10 reads from left 64, top 32.
            if (v < 1 || v > 63) {
                continue;
            }
            t.left = 32.0f * Real(v % 8);
            t.top = 32.0f * Real(v / 8);
            t.x = 32.0f * Real(j) + 16.0f;
            t.y = scrollY + 32.0f * Real(k);
            DrawTile(sprite, t);
        }
    }
}

// Records the base task fields and then every member this scene adds, so the map and scroll state
// go to the sink as well.
void Ed6::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("mapCells", mapCells);
    s.Add("mapWidth", mapWidth);
    s.Add("mapHeight", mapHeight);
    s.Add("viewRow", viewRow);
    s.Add("scrollY", scrollY);
    s.Add("scrollAccel", scrollAccel);
    s.Add("scrollSpeed", scrollSpeed);
    s.Add("brightness", brightness);
}
