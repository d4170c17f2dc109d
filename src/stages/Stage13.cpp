/*
 * Runs the last stage in sections, each read from three map files: ground, objects and placements.
 * Their sizes are checked against each other and against the world set by the first section.
 * Objects arrive two ways: PlaceObject turns object codes near the camera into EnemyZ entries,
 * while ConstructTail passes the placement layer through PlaceMapObject. Each scripted frame
 * checks the boss trigger, reinforcements, vents and gates in that order; section selects gate
 * counts, ambient effects and the alarm. DrawRow replaces the base draw with atlas rectangles, and
 * its animated tiles follow a counter stepped every 12 frames.
 */
#include "Stage13.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "StagePartners.h"
#include "core/Gdat.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect0.h"
#include "effects/Efect3.h"
#include "effects/Explosion.h"
#include "enemies/z/EnemyZ.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "player/Player.h"

namespace {

constexpr int32_t kPhasePlay = 2, kPhaseCleared = 11;
constexpr int32_t kSoundAlarm = 110;
// The animated ground tiles cycle through atlas tiles 0 to 6.
constexpr int32_t kAnimationFrames = 7;

// One picture of the ending, the slot it loads into and its square size in pixels.
struct EndingTexture {
    int32_t slot;
    const char* file;      // on every difficulty, or on HARD when `otherFile` is set
    const char* otherFile; // on EASY and NORMAL; null: the same file
    int32_t size;
};

// The ending's pictures, loaded after the first section's maps so the last section need not.
constexpr EndingTexture kEndingTextures[] = {
    {30, "DATA/GDAT/a-ed00.gdat", nullptr, 512},
    {31, "DATA/GDAT/a-ed01.gdat", nullptr, 512},
    {32, "DATA/GDAT/a-ed03.gdat", nullptr, 512},
    {33, "DATA/GDAT/a-ed02.gdat", nullptr, 512},
    {34, "DATA/GDAT/a-ed04.gdat", nullptr, 512},
    {35, "DATA/GDAT/a-edbh_02x.gdat", nullptr, 512},
    {36, "DATA/GDAT/a-ed05.gdat", nullptr, 512},
    {37, "DATA/GDAT/a-ed06.gdat", "DATA/GDAT/a-ed06b.gdat", 512},
    {38, "DATA/GDAT/a-bg_ed2.gdat", nullptr, 512},
    {39, "DATA/GDAT/a-bg12-1.gdat", "DATA/GDAT/a-bg12-1b.gdat", 512},
    {40, "DATA/GDAT/a-edbh_04.gdat", nullptr, 512},
    {41, "DATA/GDAT/a-ed07b.gdat", nullptr, 512},
    {42, "DATA/GDAT/a-mother1.gdat", nullptr, 512},
    {43, "DATA/GDAT/a-ed07c.gdat", "DATA/GDAT/a-ed07cb.gdat", 512},
    {44, "DATA/GDAT/a-ed08-2.gdat", "DATA/GDAT/a-ed08-2b.gdat", 512},
    {45, "DATA/GDAT/a-bg5-1.gdat", nullptr, 512},
    {46, "DATA/GDAT/a-ed22.gdat", "DATA/GDAT/a-ed22b.gdat", 1024},
    {47, "DATA/GDAT/a-edarth.gdat", nullptr, 1024},
    {48, "DATA/GDAT/a-player1b.gdat", nullptr, 512},
    {49, "DATA/GDAT/a-bg_ed1.gdat", nullptr, 256},
    {50, "DATA/GDAT/a-bg5-1.gdat", nullptr, 512},
    {51, "DATA/GDAT/a-ed_vuver.gdat", nullptr, 512},
};

// Does nothing when the platform has no system object.
void ShowBox(const char* caption, const char* text) {
    if (platform::System* system = platform::Current().system) {
        system->ShowMessage(caption, text);
    }
}

} // namespace

Stage13::Stage13(int32_t mode) {
    // Both are set before Construct, so they hold these values for everything Construct runs.
    hitLayer = -1;
    section = 0;
    Construct(mode);
}

Stage13::~Stage13() {
    // The mother ship's own sheet goes back into the slot the stage borrowed.
    LoadGdat("DATA/GDAT/a-mother2.gdat", 512, 512, 9);
}

void Stage13::DigestFields(StateSink& s) const {
    StageGrid::DigestFields(s);
    // The placement map and section join the base fields, so two runs that differ in either give
    // different digests.
    s.Add("placementMap", placementMap);
    s.Add("section", section);
}

// ---------------------------------------------------------------- tables

int32_t Stage13::ObjectKind(int32_t code) {
    // Code 63 gives 700 and code 40 gives 815. Codes 39..30 give 850..895, code 29 gives 610, and
    // codes 25..28 share 620.
    if (code >= 40 && code <= 63) {
        return 700 + 5 * (63 - code);
    }
    if (code >= 30 && code <= 39) {
        return 850 + 5 * (39 - code);
    }
    if (code == 29) {
        return 610;
    }
    if (code >= 25 && code <= 28) {
        return 620;
    }
    return -1;
}

bool Stage13::TileRect(int32_t value, int32_t animation, int32_t& left, int32_t& top, int32_t& right,
                       int32_t& bottom) {
    int32_t tile;
    // The boss trigger and negative codes have no picture and are skipped.
    if (value == kBossTrigger || value < 0) {
        return false;
    }
    if (value == kVent) {
        // The vent sits off the tile grid of the atlas.
        left = 112, top = 176, right = 144, bottom = 208;
        return true;
    }
    // The double modulo keeps the frame in range for a negative counter: -3 gives (−3 + 7) % 7 =
    // 4.
    if (value == 0 || value == 14 || value == 15 || value >= 54) {
        tile = (animation % kAnimationFrames + kAnimationFrames) % kAnimationFrames;
    } else if (value == 22 || value == 23) {
        tile = 37;
    } else {
        tile = value;
    }
    // The atlas holds 8 tiles of 32 px per row, so tile 37 sits at left 160, top 128.
    left = tile % 8 * 32;
    top = tile / 8 * 32;
    right = left + 32;
    bottom = top + 32;
    return true;
}

int32_t Stage13::GateCount(int32_t number) {
    // Sections with no case, such as 4 or any past 5, have no gate and return -1.
    switch (number) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 6;
    case 3:
        return 9;
    case 5:
        return 10;
    default:
        return -1;
    }
}

void Stage13::StartCell(int32_t number, int32_t& col, int32_t& row) {
    static constexpr int32_t kCells[kSections][2] = {{1, 90},   {22, 88},  {22, -20},  {54, 120}, {40, 132},
                                                     {68, 150}, {28, 188}, {104, 208}, {104, 183}};
    // Numbers outside the table are clamped to its first or last entry.
    const int32_t n = number < 0 ? 0 : number >= kSections ? kSections - 1 : number;
    col = kCells[n][0];
    row = kCells[n][1];
}

const char* Stage13::ExtensionText(int32_t sectionLeft, int32_t difficultyCode, int32_t& minutes,
                                   int32_t& seconds) {
    // Section numbers without a case, including 0 and 2, get 120 seconds.
    switch (sectionLeft) {
    case 1:
        minutes = 2, seconds = 30;
        return "EXTEND TIME 150 SECONDS";
    case 3:
        if (difficultyCode == 28) {
            minutes = 1, seconds = 30;
            return "EXTEND TIME 90 SECONDS";
        }
        minutes = 1, seconds = 0;
        return "EXTEND TIME 60 SECONDS";
    case 4:
        minutes = 1, seconds = 0;
        return "EXTEND TIME 60 SECONDS";
    case 5:
        minutes = 0, seconds = 30;
        return "EXTEND TIME 30 SECONDS";
    case 6:
        minutes = 0, seconds = 20;
        return "EXTEND TIME 20 SECONDS";
    default:
        minutes = 2, seconds = 0;
        return "EXTEND TIME 120 SECONDS";
    }
}

int32_t Stage13::NextSection(int32_t number, int32_t difficultyCode) {
    const int32_t next = number + 1;
    // On difficulty code 29, the step from section 2 jumps straight to 6; every other step adds 1.
    return difficultyCode == 29 && next == 3 ? 6 : next;
}

// ---------------------------------------------------------------- maps

uint32_t Stage13::WrongSizedLayers(const LayerSize (&sizes)[3], int32_t worldCols, int32_t worldRows) {
    const auto same = [&](const LayerSize& a, int32_t cols, int32_t rows) {
        return a.cols == cols && a.rows == rows;
    };
    uint32_t wrong = 0;
    if (worldCols > 0) {
        // The world was sized by the first section's ground: every later file has that size.
        for (uint32_t i = 0; i < 3; ++i) {
            // Once the world is sized, a file that failed to read is never flagged for size.
            wrong |= sizes[i].read && !same(sizes[i], worldCols, worldRows) ? 1u << i : 0u;
        }
        return wrong;
    }
    // The first section's files have only each other: a size two of them share is the right one,
    // and without one every file read is named.
    int32_t agreed = -1, readCount = 0;
    for (int32_t i = 0; i < 3; ++i) {
        readCount += sizes[i].read ? 1 : 0;
        for (int32_t j = i + 1; j < 3; ++j) {
            // Ground 100x100, objects 100x100 and placements 80x80 agree on index 0, so only bit 2
            // is set and the result is 4.
            if (sizes[i].read && sizes[j].read && same(sizes[i], sizes[j].cols, sizes[j].rows)) {
                agreed = i;
            }
        }
    }
    for (uint32_t i = 0; i < 3; ++i) {
        const bool atFault =
            agreed >= 0 ? !same(sizes[i], sizes[agreed].cols, sizes[agreed].rows) : readCount > 1;
        wrong |= sizes[i].read && atFault ? 1u << i : 0u;
    }
    return wrong;
}

bool Stage13::LoadSection(int32_t number) {
    static constexpr int32_t kLayers[3] = {kLayerTiles, kLayerObjects, kLayerPlacements};
    // Zero while the first section is read at construction: its ground sizes the world.
    const int32_t worldCols = mapCols, worldRows = mapRows;
    char paths[3][64];
    LayerSize sizes[3] = {};
    bool ok = true;
    for (int32_t i = 0; i < 3; ++i) {
        // Section 0 reads the files Stage13-1a, 1b and 1c.
        std::snprintf(paths[i], sizeof paths[i], "DATA/map/Stage13-%d%c.gmap", number + 1, "abc"[i]);
        // A file that cannot be read shows its own message and keeps the size in use.
        sizes[i].read = LoadMap(paths[i], kLayers[i]) != 0;
        // Each size is taken right after its own load, before the next file can change the shared
        // object size.
        sizes[i].cols = kLayers[i] == kLayerTiles ? mapCols : objectMapCols;
        sizes[i].rows = kLayers[i] == kLayerTiles ? mapRows : objectMapRows;
        ok = ok && sizes[i].read;
    }
    // The sizes are compared once all three are read, so that the file at fault is the one named.
    const uint32_t wrong = WrongSizedLayers(sizes, worldCols, worldRows);
    if (wrong != 0 && worldCols > 0) {
        // A later section of the wrong size must not resize the world, so the first section's size
        // is put back.
        mapCols = worldCols;
        mapRows = worldRows;
    }
    for (int32_t i = 0; i < 3; ++i) {
        if ((wrong & (1u << i)) != 0) {
            char text[600];
            // The box names the path of each file flagged for its size.
            std::snprintf(text, sizeof text, "[%s]のロードに失敗", paths[i]);
            ShowBox("確認", text);
            ok = false;
        }
    }
    if (!ok) {
        // Any unread or wrongly sized file makes the run fatal, but the rest of the section still
        // stays loaded.
        runState = kRunFatal;
    }
    return ok;
}

void Stage13::FillLayers() {
    LoadSection(0);
    for (const EndingTexture& t : kEndingTextures) {
        // Difficulty code 28 always loads file; other codes use otherFile where one is given.
        const char* file = t.otherFile != nullptr && difficulty != 28 ? t.otherFile : t.file;
        LoadGdat(file, static_cast<uint32_t>(t.size), static_cast<uint32_t>(t.size), t.slot);
    }
}

void Stage13::ConstructTail() {
    if (const auto* player = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0))) {
        // When the player's third loadout entry is anything but 99, hiddenItemCount is set to 77.
        if (player->loadout[2] != 99) {
            hiddenItemCount = 77;
        }
    }
    PopulateSectionZero();
    // The placement layer is read once here, after section 0 is populated.
    PlaceMapObjects(kLayerPlacements);
}

bool Stage13::PlaceObject(int32_t row, int32_t col, int32_t value) {
    const int32_t k = ObjectKind(value);
    if (k < 0) {
        return false;
    }
    auto* pool = static_cast<EnemyZ*>(FindTaskByGroup(TaskGroup::EnemyZ, 0));
    if (pool == nullptr) {
        return false;
    }
    // The map code goes with the entry along with its kind, so codes that share a kind stay
    // distinct.
    pool->AddEntry(k, static_cast<float>(col * 32), static_cast<float>(row * 32), 0.0f, objectSerial++, value,
                   9999);
    return true;
}

void Stage13::PlaceMapObject(int32_t row, int32_t col, int32_t value) {
    StagePartners& parts = StagePartners::Get();
    TaskEx* enemyL = FindTaskByGroup(TaskGroup::EnemyL, 0);
    auto* enemyZ = static_cast<EnemyZ*>(FindTaskByGroup(TaskGroup::EnemyZ, 0));
    // Most objects sit at the cell centre; codes 55 to 57 use an edge or corner instead.
    const float cx = static_cast<float>(col * 32 + 16), cy = static_cast<float>(row * 32 + 16);
    const float left = static_cast<float>(col * 32), top = static_cast<float>(row * 32);
    switch (value) {
    case 63:
    case 62:
    case 61:
    case 60:
        if (enemyL != nullptr) {
            // Index 63 - value maps code 63 to 501, 62 to 500, 61 to 503 and 60 to 502.
            static constexpr int32_t kOwners[4] = {501, 500, 503, 502}; // codes 63, 62, 61, 60
            parts.AddEnemyL(enemyL, 108, cx, cy, 0.0f, objectSerial++, kOwners[63 - value], 9999);
        }
        break;
    case 59:
        if (TaskEx* enemyH = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
            parts.AddEnemyH(enemyH, 28, cx, cy, 0.0f, objectSerial++, 0);
        }
        break;
    case 58:
        if (enemyL == nullptr) {
            break;
        }
        // The corners of the 3 x 3 block around the cell, each somewhere in its own cell.
        for (int32_t i = 0; i <= 2; i += 2) {
            for (int32_t j = 0; j <= 2; j += 2) {
                const int32_t ry = GameRand();
                const int32_t rx = GameRand();
                const float y = static_cast<float>(row * 32 - 32 + 32 * i + ry % 32);
                const float x = static_cast<float>(col * 32 - 32 + 32 * j + rx % 32);
                parts.AddEnemyL(enemyL, 110, x, y, 0.0f, objectSerial++, 0, 9999);
            }
        }
        break;
    case 57:
        if (enemyZ != nullptr) {
            // Code 57 sits on the top edge's midpoint and code 56 on the left edge's midpoint,
            // each with its own angle.
            enemyZ->AddEntry(650, cx, top, 1.57075f, objectSerial++, 502, 9999);
        }
        break;
    case 56:
        if (enemyZ != nullptr) {
            enemyZ->AddEntry(650, left, cy, 0.0f, objectSerial++, 502, 9999);
        }
        break;
    case 55:
        if (enemyL != nullptr) {
            parts.AddEnemyL(enemyL, 111, left, top, 0.0f, objectSerial++, -1, 0);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- the frame

void Stage13::AfterScroll() {
    // Stepping every 12 frames advances the ground animation one frame, so the seven-frame cycle
    // takes 84 frames.
    if (static_cast<uint32_t>(sceneFrame) % 12u == 0u) {
        ++counter;
    }
}

void Stage13::AfterClouds() {
    if (section == 0 || section == 6) {
        AmbientEffects();
    }
    // During play in sections 7 and 8, the alarm sounds on frames 1, 61, 121 and so on.
    if ((section == 7 || section == 8) && state == kStatePlay && sceneFrame % 60 == 1) {
        PlaySe(kSoundAlarm);
    }
}

void Stage13::AmbientEffects() {
    auto* clouds = static_cast<Efect0*>(FindTaskByGroup(TaskGroup::Efect0, 0));
    if (GameRand() % 60 == 7) {
        const int32_t rs = GameRand();
        // Explosion scale runs from 0.1 up to almost 0.35.
        const float s = static_cast<float>((rs % 1000) / 4000.0 + 0.1);
        // The place is drawn only once the block is there.
        if (void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), 0.201f)) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            // The spread is divided by the scale: at 0.25, x spans the camera ±1600.
            const float x = static_cast<float>(cameraX - 400.0 / s + (rx % 800) / static_cast<double>(s));
            const float y = static_cast<float>(cameraY - 384.0 / s + (ry % 768) / static_cast<double>(s));
            new (block) Explosion(7, x, y, s, s, s, 0.0f);
        }
    }
    if (GameRand() % 5 == 2) {
        const int32_t rs = GameRand();
        // The scale is drawn even when there is no cloud pool; only the position draws depend on
        // it.
        const float s = static_cast<float>((rs % 5000) / 10000.0 + 0.3);
        if (clouds != nullptr) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            const float x = static_cast<float>(cameraX - 400.0 / s + (rx % 800) / static_cast<double>(s));
            const float y = static_cast<float>(cameraY - 384.0 / s + (ry % 768) / static_cast<double>(s));
            clouds->AddEntry(10, x, y, s, 1.0f, 1.0f, 0, -1);
        }
    }
    // The chance draw happens before the pool check, so the random sequence is the same whether or
    // not the pool exists.
    if (GameRand() % 30 == 15 && clouds != nullptr) {
        const int32_t ry = GameRand();
        const int32_t rx = GameRand();
        clouds->AddEntry(9, cameraX - 400.0f + static_cast<float>(rx % 800),
                         cameraY - 300.0f + static_cast<float>(ry % 600), 1.0f, 1.0f, 1.0f, 0, -1);
    }
}

void Stage13::OnScript() {
    if (sceneFrame == 0) {
        PlaceObjectsNearCamera(4);
        OpenWindowMessage(Params().startMessage, 1, 336.0f, 400, 1);
    }
    BossTrigger();
    Reinforcements();
    Vents();
    Gates();
}

void Stage13::BossTrigger() {
    // Setting the phase to cleared below stops the trigger from firing a second time.
    if (gamePhase != kPhasePlay || section != 8 || TileAt(cameraX, cameraY) != kBossTrigger) {
        return;
    }
    gamePhase = kPhaseCleared;
    if (auto* pool = static_cast<EnemyZ*>(FindTaskByGroup(TaskGroup::EnemyZ, 0))) {
        // The boss appears at a fixed world point, not at the camera.
        pool->AddEntry(750, 3328.0f, 4512.0f, 1.57075f, objectSerial++, 53, 7777);
    }
}

void Stage13::Reinforcements() {
    // Code 28 spawns every 150 frames, code 29 every 300, and all others every 200.
    const int32_t period = difficulty == 28 ? 150 : difficulty == 29 ? 300 : 200;
    if (sceneFrame <= 200 || sceneFrame % period != 0 || mapCols <= 0 || mapRows <= 0) {
        return;
    }
    // The scan covers a 24 by 24 block running from 12 cells before the view cell to 11 after.
    int32_t found[24 * 24][2];
    int32_t count = 0;
    for (int32_t dy = -12; dy < 12; ++dy) {
        for (int32_t dx = -12; dx < 12; ++dx) {
            int32_t col = viewCellX + dx, row = viewCellY + dy;
            // Just left of the edge reads one short, as it always has; the wrap then keeps it inside.
            if (col < 0) {
                // With 200 columns, column -1 becomes 198, not 199.
                col += mapCols - 1;
            } else if (col >= mapCols) {
                col -= mapCols;
            }
            if (row < 0) {
                row += mapRows - 1;
            } else if (row >= mapRows) {
                row -= mapRows;
            }
            col = WrapIndex(col, mapCols);
            row = WrapIndex(row, mapRows);
            const int32_t v = cells[row * kCapacity + col];
            // Only ground codes 15 and 34..38 are candidates.
            if (v == 15 || (v >= 34 && v <= 38)) {
                found[count][0] = col;
                found[count][1] = row;
                ++count;
            }
        }
    }
    // At least 11 candidates are needed; one is chosen at random and the enemy appears at its cell
    // centre.
    if (count <= 10) {
        return;
    }
    const int32_t i = GameRand() % count;
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0)) {
        StagePartners::Get().AddEnemyL(pool, 109, static_cast<float>(found[i][0] * 32 + 16),
                                       static_cast<float>(found[i][1] * 32 + 16), 0.0f, objectSerial++, 1,
                                       3072);
    }
}

void Stage13::Vents() {
    // On average, one frame in four looks for a vent.
    if (GameRand() % 4 != 1) {
        return;
    }
    const int32_t rc = GameRand();
    const int32_t rr = GameRand();
    // Modulo the grid's side, whatever the map's size.
    const int32_t col = WrapIndex(rc % tileWindowCols + windowCol, kCapacity);
    // Both the row and column are picked from the drawn window, offset by a random amount.
    const int32_t row = WrapIndex(rr % tileWindowRows + windowRow, kCapacity);
    if (cells[row * kCapacity + col] != kVent) {
        return;
    }
    if (auto* puffs = static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0))) {
        // The puff starts at the cell's corner, not its centre.
        puffs->AddEntry(5, static_cast<float>(col * 32), static_cast<float>(row * 32), 1.0f, 0.0f);
    }
}

void Stage13::Gates() {
    const int32_t gate = GateCount(section);
    // At or past the count: one bomb can break a fortress and its rings together, and every
    // section starts below its count.
    if (gate < 0 || targetsDestroyed < gate) {
        return;
    }
    auto* pool = static_cast<EnemyZ*>(FindTaskByGroup(TaskGroup::EnemyZ, 0));
    if (pool == nullptr) {
        return;
    }
    const int32_t i = pool->FindKind(kGateKind);
    // A result of 0 is taken to mean no gate entry.
    if (i != 0) {
        pool->ReleaseEntry(EntryIndex(i));
    }
}

// ---------------------------------------------------------------- drawing

void Stage13::DrawRow(platform::Sprite* sprite, const int32_t* row, const RowDraw& d) {
    // The pivot is the middle of a 32 px tile.
    const platform::Vec3 centre{16.0f, 16.0f, 0.0f};
    const platform::Texture* atlas = textureSlots[kAtlasSlot];
    for (int32_t j = d.from; j < d.to; ++j) {
        int32_t l, t, r, b;
        if (!TileRect(row[WrapIndex(windowCol + j, mapCols)], counter, l, t, r, b)) {
            continue;
        }
        const platform::RectI src{l, t, r, b};
        const platform::Vec3 at{d.x0 + 32.0f * j, d.y, 0.0f};
        sprite->Draw(atlas, &src, &centre, &at, d.colour);
        // Only tiles actually drawn add to drawCount; skipped codes add nothing.
        ++drawCount;
    }
}
