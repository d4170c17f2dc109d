// The final stage's section change (phases 103 to 108) and what each section places when it begins.
#include <array>
#include <cmath>
#include <cstdio>

#include "Stage13.h"
#include "StagePartners.h"
#include "core/FadeInOut.h"
#include "core/Gdat.h"
#include "core/KeyGet.h"
#include "core/Ogg_music.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect0.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/EfectBG.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/z/EnemyZ.h"
#include "player/Item2.h"
#include "player/Player.h"

namespace {

// Used only to place the type-45 sky piece from the view angle in section 0.
constexpr double kPi = 3.14159265358979323846;
// A quarter turn in radians, written a little under pi/2; it is the heading of every exit and of
// most arrivals.
constexpr float kQuarter = 1.57075f;

// The flag is set before the print, so each caller's own static flag lets its message out once per
// run, however many frames hit the same case.
void LogOnce(bool& said, const char* what) {
    if (!said) {
        said = true;
        std::fprintf(stderr, "stage: %s\n", what);
    }
}

// Returns the group's first task cast to T without a check; every caller here tests the result for
// null before use.
template <class T> T* First(int32_t group) {
    return static_cast<T*>(FindTaskByGroup(group, 0));
}

// One EnemyL entry; PlaceL passes the fields to AddEnemyL in this order, with a fresh objectSerial
// between angle and owner.
struct LRow {
    int32_t kind;
    float x, y, angle;
    int32_t owner, param;
};

// One EnemyH entry; PlaceH adds angle 0 and owner -2 to each.
struct HRow {
    int32_t kind;
    float x, y;
};

// The heading, the running count, the arrival's heading, the exit and the barrier of a section.
struct SectionRow {
    // PopulateSection writes viewAngle only when `turns` is set, so a section without it keeps the
    // angle the previous one left.
    bool turns = false;
    float viewAngle = 0.0f;
    // Copied into targetsDestroyed when the section begins, so a section starts with this running
    // count rather than zero.
    int32_t targets = 0;
    float arrivalAngle = 0.0f;
    // When false no exit entry is placed; only section 8, the boss's, has none in this table.
    bool exit = false;
    float exitX = 0.0f, exitY = 0.0f;
    // Sections 4, 6, 7 and 8 place no barrier; gateParam is the EnemyZ param of the barrier entry.
    bool gate = false;
    float gateX = 0.0f, gateY = 0.0f, gateAngle = 0.0f;
    int32_t gateParam = 0;
};

// Indexed by section number. Entry 0 is never read: PopulateSection returns early for section 0,
// whose exit and barrier PopulateSectionZero places itself.
constexpr SectionRow kSectionRows[Stage13::kSections] = {
    {}, // section 0 is placed by the constructor
    {.turns = false,
     .targets = 1,
     .arrivalAngle = kQuarter,
     .exit = true,
     .exitX = 704,
     .exitY = -656,
     .gate = true,
     .gateX = 704,
     .gateY = -448,
     .gateAngle = 0.0f,
     .gateParam = -2},
    {.turns = true,
     .viewAngle = 3.1415f,
     .targets = 3,
     .arrivalAngle = kQuarter,
     .exit = true,
     .exitX = 3872,
     .exitY = 4432,
     .gate = true,
     .gateX = 3872,
     .gateY = 4256,
     .gateAngle = 0.0f,
     .gateParam = 1},
    {.turns = true,
     .viewAngle = 4.71225f,
     .targets = 6,
     .arrivalAngle = 6.283f,
     .exit = true,
     .exitX = 2496,
     .exitY = 2160,
     .gate = true,
     .gateX = 2496,
     .gateY = 2496,
     .gateAngle = 0.0f,
     .gateParam = -2},
    {.turns = true,
     .viewAngle = 3.1415f,
     .targets = 9,
     .arrivalAngle = kQuarter,
     .exit = true,
     .exitX = 1280,
     .exitY = 2960},
    {.turns = true,
     .viewAngle = 0.0f,
     .targets = 9,
     .arrivalAngle = kQuarter,
     .exit = true,
     .exitX = 5760,
     .exitY = 3248,
     .gate = true,
     .gateX = 4544,
     .gateY = 4352,
     .gateAngle = kQuarter,
     .gateParam = 2},
    {.turns = true,
     .viewAngle = 4.71225f,
     .targets = 10,
     .arrivalAngle = 3.1415f,
     .exit = true,
     .exitX = 3328,
     .exitY = 6864},
    {.turns = true,
     .viewAngle = 0.0f,
     .targets = 10,
     .arrivalAngle = kQuarter,
     .exit = true,
     .exitX = 3328,
     .exitY = 3536},
    {.turns = true, .viewAngle = 0.0f, .targets = 99, .arrivalAngle = kQuarter},
};

// The four kind-2000 entries that open section 0's EnemyL placements, ahead of the scattered
// fighters.
constexpr LRow kSectionZeroFixed[4] = {
    {2000, 0, 432, 4.71f, -1, 0},
    {2000, 32, 264, 4.71f, -1, 0},
    {2000, 0, 384, 4.71f, -1, 0},
    {2000, 32, 320, 4.71f, -1, 0},
};
// The scattered fighters: y from this base (drawn first), then x, and the heading.
constexpr float kSectionZeroFighters[4][2] = {{288, 3.0f}, {352, 3.2f}, {416, 10.2f}, {224, 6.28f}};

// Its three kind-421 rows are the section-1 shuttle blocks that ShuttlePlaces reports.
constexpr LRow kSectionOneL[] = {
    {417, 3264, 3200, 0.0f, 1, -3200}, {417, 2880, 0, 0.0f, 0, -3200},   {430, 3712, 3936, 0.0f, -2, -2},
    {430, 1504, 3840, 0.0f, -2, -2},   {421, 240, 128, kQuarter, -2, 1}, {421, -16, 384, kQuarter, -2, 2},
    {421, -272, 128, kQuarter, -2, 3},
};
// Three kind-1001 EnemyH entries in one row at y 256, 256 pixels apart.
constexpr HRow kSectionOneH[] = {{1001, 112, 256}, {1001, -144, 256}, {1001, -400, 256}};

// The rotating bars stand in two lines, then the fortresses.
constexpr LRow kSectionTwoL[] = {
    {435, 2304, -64, 1.0625f, 0, 0},  {435, 2304, 480, 1.0625f, 1, 0},  {435, 2304, 1024, 1.0625f, 0, 0},
    {435, 2304, 1568, 1.0625f, 1, 0}, {435, 2304, 2112, 1.0625f, 0, 0}, {435, 2304, 2656, 1.0625f, 1, 0},
    {435, 2656, 2432, 0.56f, 1, 0},   {435, 2944, 2432, 0.56f, 0, 0},   {435, 3232, 2432, 0.56f, 1, 0},
    {435, 3520, 2432, 0.56f, 0, 0},   {435, 3808, 2432, 0.56f, 1, 0},   {435, 1888, 2432, 0.56f, 1, 0},
    {435, 1600, 2432, 0.56f, 0, 0},   {435, 1312, 2432, 0.56f, 1, 0},   {435, 1024, 2432, 0.56f, 0, 0},
    {430, 6400, 1152, 0.0f, -2, -2},  {430, 5792, 3808, 0.0f, -2, -2},  {430, 4736, 2912, 0.0f, -2, -2},
};
// Two kind-1001 EnemyH entries side by side above the section's top.
constexpr HRow kSectionTwoH[] = {{1001, 2112, -496}, {1001, 2432, -496}};

// Its six kind-421 rows are the section-3 shuttle blocks that ShuttlePlaces reports.
constexpr LRow kSectionThreeL[] = {
    {417, 2880, 3680, 0.0f, 0, -928},  {417, 3008, 4608, 0.0f, 1, -928}, {417, 3136, 3680, 0.0f, 0, -928},
    {417, 3264, 4608, 0.0f, 1, -928},  {417, 3392, 3680, 0.0f, 0, -928}, {417, 3520, 4608, 0.0f, 1, -928},
    {430, 5120, 2752, 0.0f, 0, 0},     {430, 3712, 1984, 0.0f, 0, 0},    {430, 4352, 1984, 0.0f, 0, 0},
    {421, 2000, 4128, 3.1415f, -2, 5}, {421, 2000, 4288, 6.283f, -2, 5}, {421, 2000, 4448, 3.1415f, -2, 5},
    {421, 2000, 4608, 6.283f, -2, 5},  {421, 5136, 3680, 6.283f, -2, 6}, {421, 5136, 3776, 3.1415f, -2, 6},
};

// ShuttlePlaces selects rows by this kind alone, so changing a row's kind in the section-1 or
// section-3 tables changes the span it returns.
constexpr int32_t kShuttleKind = 421;

// Runs at compile time so ShuttlePlaces can size its array from the same predicate its fill loop
// uses.
template <size_t N> constexpr size_t CountOfKind(const LRow (&rows)[N], int32_t kind) {
    size_t n = 0;
    for (const LRow& r : rows) {
        n += r.kind == kind ? 1 : 0;
    }
    return n;
}

// Without an EnemyL pool nothing is placed and objectSerial does not advance; otherwise each row
// takes the next serial.
template <size_t N> void PlaceL(const LRow (&rows)[N]) {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0);
    if (pool == nullptr) {
        return;
    }
    for (const LRow& r : rows) {
        StagePartners::Get().AddEnemyL(pool, r.kind, r.x, r.y, r.angle, objectSerial++, r.owner, r.param);
    }
}

// Every row is added with angle 0 and owner -2, which HRow does not carry.
template <size_t N> void PlaceH(const HRow (&rows)[N]) {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    if (pool == nullptr) {
        return;
    }
    for (const HRow& r : rows) {
        StagePartners::Get().AddEnemyH(pool, r.kind, r.x, r.y, 0.0f, objectSerial++, -2);
    }
}

// objectSerial advances only when the EnemyZ pool exists, as in PlaceL and PlaceH.
void AddZ(int32_t kind, float x, float y, float angle, int32_t owner, int32_t param) {
    if (auto* pool = First<EnemyZ>(TaskGroup::EnemyZ)) {
        pool->AddEntry(kind, x, y, angle, objectSerial++, owner, param);
    }
}

// The rows of clouds seen far below: `count` rows of pieces of one scale.
void CloudRows(float base, float reach, bool sectionSix) {
    // A missing pool does not stop the loops: GameRand is still drawn for every row, only the
    // AddEntry calls are skipped.
    auto* clouds = First<Efect0>(TaskGroup::Efect0);
    // Always seven rows; only `base`, `reach` and the section-six switch vary between callers.
    for (int32_t n = 0; n < 7; ++n) {
        const int32_t rs = GameRand();
        // For a non-negative GameRand the scale falls in 0.3 to 0.5 (0 to 2999 over 10000, plus
        // 0.3).
        const float s = static_cast<float>((rs % 3000) / 10000.0 + 0.3);
        const int32_t ry = GameRand();
        // Left edge of the row; with s = 0.5 it is (-192 - 256) / 0.5 = -896 outside section six,
        // and -300 / 0.25 = -1200 in it.
        const double x0 = sectionSix ? -300.0 / s / s : (-192.0 - 128.0 / s) / s;
        const float y0 =
            static_cast<float>(sectionSix ? cameraY - 1000.0 - ry % 2000 : cameraY + base + ry % 3000);
        // The piece count grows as the scale shrinks: reach 7 with s = 0.5 gives i < 28, so 28
        // pieces 128 apart.
        for (int32_t i = 0; i < reach / (0.5 * s); ++i) {
            if (clouds != nullptr) {
                clouds->AddEntry(1, static_cast<float>(i * 128 + x0), y0, s, 3.1415f, s, 0, -1);
            }
        }
    }
}

// The same EfectBG (priority 0.2, argument 13) is created by section 0 and by section 6.
void SkyPicture() {
    CreateTask<EfectBG>(0.2f, 13);
}

} // namespace

// ---------------------------------------------------------------- the section change

bool Stage13::SectionChangeStep(int32_t phase) {
    // Each phase does one step and moves gamePhase to the next, so 103 to 107 take at least one
    // frame each; every path returns true.
    switch (phase) {
    // Waits on the fade: a clear screen starts a fade-out, black moves on, and any other state
    // waits another frame. With no fade task the state counts as black and the change goes
    // straight on.
    case 103: {
        auto* fade = First<FadeInOut>(TaskGroup::FadeInOut);
        int32_t fadeState = FadeInOut::kBlack;
        if (fade == nullptr) {
            static bool said = false;
            LogOnce(said, "no fade task at a section change; going on without the fade");
        } else {
            TaskInfo info{};
            GetTaskInfo(&info, fade);
            fadeState = info.state;
        }
        // `fade` is non-null here, because a missing task leaves the state at black.
        if (fadeState == FadeInOut::kClear) {
            fade->Restart(FadeInOut::kFadingOut, FadeInOut::kDefaultStep);
        } else if (fadeState == FadeInOut::kBlack) {
            gamePhase = 104;
            playerDockState = 81;
        }
        return true;
    }
    case 104:
        // The next section is chosen from the one being left, then its three files are read; the
        // field is cleared only in the following frames.
        section = NextSection(section, difficulty);
        LoadSection(section);
        gamePhase = 105;
        return true;
    case 105: {
        // Killed a frame after the load, so the new maps are in place before the old section's
        // tasks go.
        static constexpr int32_t kGroups[] = {
            TaskGroup::EnemyM,    TaskGroup::Enemy,   TaskGroup::EnemyX, TaskGroup::Boss,
            TaskGroup::Explosion, TaskGroup::Warning, TaskGroup::Mother, TaskGroup::Object,
            TaskGroup::EfectBG,   TaskGroup::AEcount, TaskGroup::Title,  TaskGroup::SelectWeapon,
            TaskGroup::Shadow,    TaskGroup::YesNo,   TaskGroup::LowShot};
        for (const int32_t g : kGroups) {
            KillTasksOfGroup(this, g);
        }
        gamePhase = 106;
        return true;
    }
    case 106: {
        // The pools are emptied rather than killed, so the pool tasks survive for the new
        // section's placements.
        if (auto* p = First<EnemyH>(TaskGroup::EnemyH)) {
            p->ResetPool();
        }
        if (auto* p = First<EnemyL>(TaskGroup::EnemyL)) {
            p->ResetPool();
        }
        if (auto* p = First<EnemyZ>(TaskGroup::EnemyZ)) {
            p->ResetPool();
        }
        if (auto* p = First<Item2>(TaskGroup::Item)) {
            p->ResetPool();
        }
        if (auto* p = First<Efect0>(TaskGroup::Efect0)) {
            p->ResetPool();
        }
        if (auto* p = First<Efect1>(TaskGroup::Efect1)) {
            p->ResetPool();
        }
        if (auto* p = First<Efect2>(TaskGroup::Efect2)) {
            p->ResetPool();
        }
        if (auto* p = First<Efect3>(TaskGroup::Efect3)) {
            p->ResetPool();
        }
        if (auto* p = First<Efect4>(TaskGroup::Efect4)) {
            p->ResetPool();
        }
        // Cells are 32 pixels: a start cell at column 40, row 10 puts the camera at 1280, 320.
        int32_t col, row;
        StartCell(section, col, row);
        cameraX = static_cast<float>(col * 32);
        cameraY = static_cast<float>(row * 32);
        // The window is reset after the camera moves, then layer 3's one-time objects are placed
        // from the new maps.
        ResetScrollWindow();
        PlaceMapObjects(kLayerPlacements);
        if (auto* player = First<Player>(TaskGroup::Player)) {
            player->PrepareStart(40);
        }
        if (auto* keys = First<KeyGet>(TaskGroup::KeyGet)) {
            keys->PlaceShip(KeyGet::kPlaceHold, 13);
        }
        gamePhase = 107;
        return true;
    }
    // Runs after 106 has emptied every pool, so each placement lands in an empty pool.
    case 107:
        PopulateSection();
        gamePhase = 108;
        return true;
    // Starts the fade-in and leaves gamePhase at 108.
    case 108:
        if (auto* fade = First<FadeInOut>(TaskGroup::FadeInOut)) {
            fade->Restart(FadeInOut::kFadingIn, FadeInOut::kDefaultStep);
        } else {
            static bool said = false;
            LogOnce(said, "no fade task after a section change; going on without the fade");
        }
        return true;
    default:
        return true;
    }
}

// ---------------------------------------------------------------- section 0

void Stage13::DistantClouds(bool efect0) {
    // `efect0` picks which pool receives the hundred pieces; when that pool is missing each pass
    // draws only the scale and skips the rest.
    auto* far0 = First<Efect0>(TaskGroup::Efect0);
    auto* far1 = First<Efect1>(TaskGroup::Efect1);
    const bool pool = efect0 ? far0 != nullptr : far1 != nullptr;
    for (int32_t n = 0; n < 100; ++n) {
        const int32_t rs = GameRand();
        // Scale from 0.1 up to just under 0.5 for a non-negative draw.
        const float s = static_cast<float>((rs % 1000) / 2500.0 + 0.1);
        if (!pool) {
            continue;
        }
        const int32_t ry = GameRand();
        const int32_t rx = GameRand();
        // Positions are divided by the scale, so smaller pieces spread farther: with s = 0.5 and
        // rx % 800 = 400 the x is 2 * cameraX.
        const float x = static_cast<float>((cameraX - 400.0 + rx % 800) / s);
        const float y = static_cast<float>((cameraY - 512.0 + ry % 768) / s);
        if (efect0) {
            far0->AddEntry(8, x, y, 1.0f, 1.0f, s, -1, 0);
        } else {
            far1->AddEntry(8, x, y, 1.0f, 1.0f, s, -1, 0);
        }
    }
}

void Stage13::PopulateSectionZero() {
    // Section 0 starts the count at zero, where later sections take theirs from kSectionRows.
    forwardSpeed = 12.0f;
    targetsDestroyed = 0;
    DistantClouds(false);
    auto* sky = First<Efect1>(TaskGroup::Efect1);
    if (sky != nullptr) {
        // Ten rounds, each adding one piece of each of five types and then one type-19 piece.
        for (int32_t n = 0; n < 10; ++n) {
            for (const int32_t type : {11, 12, 16, 17, 18}) {
                const int32_t rp = GameRand();
                const int32_t ra = GameRand();
                const int32_t ry = GameRand();
                const int32_t rx = GameRand();
                const float p = static_cast<float>((rp % 5000) / 10000.0 + 0.3);
                // A heading from 0 to 6.279 radians.
                const float a = static_cast<float>((ra % 6280) / 1000.0);
                sky->AddEntry(type, static_cast<float>(cameraX - 400.0 + rx % 1000),
                              static_cast<float>(cameraY - 1400.0 + ry % 3000), 0.0f, a, p, -1, 0);
            }
            const int32_t rp = GameRand();
            const int32_t rq = GameRand();
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            const float p = static_cast<float>((rp % 4000) / 10000.0 + 0.3);
            const float q = static_cast<float>((rq % 4000) / 10000.0 + 0.7);
            // This x does not follow the camera: it ranges from -199 to 200.
            sky->AddEntry(19, static_cast<float>(200 - rx % 400),
                          static_cast<float>(cameraY - 1400.0 + ry % 3000), q, 3.1415f, p, -1, 0);
        }
        const double h = viewAngle;
        // With viewAngle 0, cos(pi/2) is 0 and sin(pi/2) is 1, so the piece lands at cameraX +
        // 256, cameraY - 640.
        sky->AddEntry(45, static_cast<float>(cameraX - 128.0 * std::cos(kPi / 2.0 - h) + 256.0),
                      static_cast<float>(cameraY - 128.0 * std::sin(h + kPi / 2.0) - 512.0), 0.75f, 0.25f,
                      0.75f, -1, 0);
    }
    // Seven cloud rows from 2360 above the camera, with reach 7.
    CloudRows(-2360.0f, 7.0f, false);
    if (sky != nullptr) {
        static constexpr struct {
            float dy, scale;
        } kBanks[3] = {{-2310.0f, 0.85f}, {-2385.0f, 0.9f}, {-2410.0f, 0.95f}};
        // Five columns 192 apart, from -192 to 576, each with three banks: fifteen type-20 pieces.
        for (int32_t i = 0; i <= 4; ++i) {
            for (const auto& b : kBanks) {
                sky->AddEntry(20, static_cast<float>(192 * i - 192), cameraY + b.dy, b.scale, 0.0f, b.scale,
                              -1, 0);
            }
        }
    }
    auto* haze = First<Efect2>(TaskGroup::Efect2);
    // Ten haze rows of fifteen pieces, 128 apart from x -800 to 992; GameRand is drawn even when
    // the pool is missing.
    for (int32_t n = 0; n < 10; ++n) {
        const int32_t rs = GameRand();
        const int32_t ry = GameRand();
        const float s = static_cast<float>((rs % 3000) / 10000.0 + 0.6);
        const float y0 = static_cast<float>(cameraY - 2360.0 + ry % 3000);
        for (int32_t j = 0; j <= 14 && haze != nullptr; ++j) {
            haze->AddEntry(16, static_cast<float>(j * 128 - 800), y0, s, s, 3.1415f, s, 0);
        }
    }
    SkyPicture();
    // Six type-60 pieces, each jittered by up to 31 pixels in x and y around its point, then two
    // fixed pieces of types 61 and 62.
    if (auto* smoke = First<Efect3>(TaskGroup::Efect3)) {
        static constexpr float kSmoke[6][2] = {{-48, 272}, {-16, 272}, {-16, 304},
                                               {-16, 336}, {-16, 368}, {-16, 400}};
        for (const auto& at : kSmoke) {
            const int32_t rs = GameRand();
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            const float scale = static_cast<float>(1.0 + (rs % 2000) / 10000.0);
            smoke->AddEntry(60, static_cast<float>(rx % 32) + at[0], at[1] + static_cast<float>(ry % 32),
                            scale, 1.725f);
        }
        smoke->AddEntry(61, 0.0f, 224.0f, 1.25f, 0.01f);
        smoke->AddEntry(62, 0.0f, 176.0f, 1.25f, 0.01f);
    }
    // The fixed rows go first, then the four fighters (kind 5, x from -32 to 31, param 9999), then
    // one kind-430 entry.
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0)) {
        StagePartners& parts = StagePartners::Get();
        for (const LRow& r : kSectionZeroFixed) {
            parts.AddEnemyL(pool, r.kind, r.x, r.y, r.angle, objectSerial++, r.owner, r.param);
        }
        for (const auto& f : kSectionZeroFighters) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            parts.AddEnemyL(pool, 5, static_cast<float>(rx % 64 - 32), f[0] + static_cast<float>(ry % 64),
                            f[1], objectSerial++, -1, 9999);
        }
        parts.AddEnemyL(pool, 430, 1280.0f, 1152.0f, 0.0f, objectSerial++, -2, -2);
    }
    // Section 0's exit and barrier are placed here, as kSectionRows has no entry for it.
    AddZ(kExitKind, 1280.0f, 2256.0f, kQuarter, -2, -2);
    AddZ(kGateKind, 1280.0f, 1344.0f, 0.0f, -2, -2);
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
        // a and b each take -5, -3, -1, 1 and 3: 25 kind-32 entries with x from -160 to 96 and y
        // from 800 to 1056.
        for (int32_t a = -5; a <= 3; a += 2) {
            for (int32_t b = -5; b <= 3; b += 2) {
                StagePartners::Get().AddEnemyH(pool, 32, static_cast<float>(32 * a),
                                               static_cast<float>(32 * (b + 30)), 0.0f, objectSerial++, -2);
            }
        }
    }
}

// ---------------------------------------------------------------- sections 1 to 8

void Stage13::PopulateSection() {
    // Section 0 is populated only by PopulateSectionZero; this path also ignores any number past
    // the last section.
    if (section <= 0 || section >= kSections) {
        return;
    }
    auto* music = First<Ogg_music>(TaskGroup::OggMusic);
    // Section 7 sends command 55 with 5000; section 8 opens the ending's track, which ClosingTexts
    // starts at its count of 150.
    if (section == 7 || section == 8) {
        if (music == nullptr) {
            MusicMissing();
        } else if (section == 7) {
            music->Command(55, nullptr, 5000.0f);
        } else {
            // The ending's track waits on the stage channel until the closing texts.
            music->channel = 46;
            music->stagePlayer.Stop();
            music->stagePlayer.Open("DATA/music/ending_4.ogg");
            music->stagePlayer.SetIntParam(0);
        }
    }
    const SectionRow& r = kSectionRows[section];
    if (r.turns) {
        viewAngle = r.viewAngle;
    }
    targetsDestroyed = r.targets;
    // The arrival is placed at the camera, which phase 106 has just moved to the section's start
    // cell.
    AddZ(kArrivalKind, cameraX, cameraY, r.arrivalAngle, -2, -2);
    if (r.exit) {
        AddZ(kExitKind, r.exitX, r.exitY, kQuarter, -2, -2);
    }
    if (r.gate) {
        AddZ(kGateKind, r.gateX, r.gateY, r.gateAngle, -2, r.gateParam);
    }
    // Sections 4 and 7 place nothing beyond their table row.
    switch (section) {
    case 1:
        PopulateOne();
        break;
    case 2:
        PopulateTwo();
        break;
    case 3:
        PopulateThree();
        break;
    case 5:
        // objectSerial advances only when the creation reports success.
        if (StagePartners::Get().CreateEnemyM(0.65f, 51, 3648.0f, 4352.0f, 3.1415f, objectSerial, -1, 1.0f,
                                              -1)) {
            ++objectSerial;
        }
        break;
    case 6:
        PopulateSix();
        break;
    case 8:
        PopulateEight();
        break;
    default:
        break;
    }
}

void Stage13::PopulateOne() {
    PlaceL(kSectionOneL);
    PlaceH(kSectionOneH);
}

void Stage13::PopulateTwo() {
    PlaceL(kSectionTwoL);
    PlaceH(kSectionTwoH);
}

void Stage13::PopulateThree() {
    PlaceL(kSectionThreeL);
}

void Stage13::PopulateSix() {
    DistantClouds(true);
    CloudRows(0.0f, 12.0f, true);
    SkyPicture();
}

void Stage13::PopulateEight() {
    auto* clouds = First<Efect0>(TaskGroup::Efect0);
    // Ten columns of 40 pieces; for a non-negative draw x0 lies in 0 to 5119.
    for (int32_t n = 0; n < 10; ++n) {
        const int32_t rs = GameRand();
        const int32_t rx = GameRand();
        const float s = static_cast<float>((rs % 5000) / 10000.0 + 0.3);
        const float x0 = static_cast<float>(rx % 5120);
        for (int32_t i = 0; i <= 39 && clouds != nullptr; ++i) {
            // The (s - 0.3) * 4000 offset starts larger clouds lower: from 0 for s = 0.3 to about
            // 2000 for s near 0.8.
            clouds->AddEntry(1, x0, static_cast<float>(i * 128 + (s - 0.3) * 4000.0), s, kQuarter, s, 0, -1);
        }
    }
    // The three atlases are loaded before the three EfectBG tasks numbered 997 to 999.
    LoadGdat("DATA/GDAT/a-bg13-3.gdat", 512, 512, 6);
    LoadGdat("DATA/GDAT/a-bg13-4.gdat", 512, 512, 9);
    LoadGdat("DATA/GDAT/a-bg13-5.gdat", 512, 512, 8);
    CreateTask<EfectBG>(0.2f, 997);
    CreateTask<EfectBG>(0.2002f, 998);
    CreateTask<EfectBG>(0.2001f, 999);
    // The ending's scenes wait from here until the road starts the first.
    StagePartners::Get().CreateEndingScenes();
}

// Built once on the first call and kept: nine places, the three section-1 shuttles and then the
// six of section 3, in table order.
std::span<const Stage13::ShuttlePlace> Stage13::ShuttlePlaces() {
    constexpr size_t kCount =
        CountOfKind(kSectionOneL, kShuttleKind) + CountOfKind(kSectionThreeL, kShuttleKind);
    static const std::array<ShuttlePlace, kCount> places = [] {
        std::array<ShuttlePlace, kCount> all{};
        size_t n = 0;
        const auto take = [&](int32_t section, const auto& rows) {
            for (const LRow& r : rows) {
                if (r.kind == kShuttleKind) {
                    // `n` stays below kCount, because the count and this fill test the same kind
                    // over the same two tables.
                    all[n++] = {.section = section, .x = r.x, .y = r.y, .angle = r.angle};
                }
            }
        };
        take(1, kSectionOneL);
        take(3, kSectionThreeL);
        return all;
    }();
    return places;
}
