// The radar: which objects become which blips, where their dots and arrows go, the panel, the
// arrow animation, and a list that is full before the sources are.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bosses/Boss.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"
#include "hud/HudFixture.h"
#include "hud/Lader.h"
#include "player/mother.h"

namespace LaderTest_file {

namespace {

using hudtest::HudTest;

enum class From { L, H, X, M, Boss, Mother };

// Each radar test starts from a 4800 by 4800 world with the camera at its middle, the view
// unturned, stage 1 and scene frame 0; the expected panel scales, dot divisors and blip types
// below are worked out from these values.
class LaderTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        // With width and height equal at 4800, panelScaleX and panelScaleY are both 1;
        // StartsEmptyWithThePanelScaledToTheWorld shows a 9600 width doubling panelScaleX to 2.
        worldWidth = worldHeight = 4800.0f;
        cameraX = cameraY = 2400.0f;
        // With no turn, screen right is world right, so the dot offsets in
        // PanelDotsSitAtTheScaledDistance lie along x only.
        viewAngle = 0.0f;
        // Stage 1 gives the radar a divisor (hp) of 25 when it is created; stage 8 gives 125.
        stageId = 1;
        // Kind 107 of the L pool only becomes arrow-only from scene frame 100, so frame 0 keeps it
        // an ordinary enemy until a test moves the frame.
        sceneFrame = 0;
    }
    // Each call makes a new radar, which reads the world and stage globals as they stand, so tests
    // that change those globals create the radar afterwards.
    static Lader* Radar(int32_t mode = Lader::kRunMode) { return CreateTask<Lader>(0.84f, mode); }

    // Reusing the group's first task makes repeated Put calls append to one pool; the cast takes
    // for granted that whatever sits in that group is the matching pool type.
    template <class Pool> static Pool* PoolOf(int32_t group) {
        if (auto* pool = static_cast<Pool*>(FindTaskByGroup(group, 0))) {
            return pool;
        }
        return CreateTask<Pool>(0.5f);
    }
    // One object of a source at screen point (x, y).
    static void Put(From s, int32_t kind, float x, float y, float angle = 0.0f, int32_t state = 2) {
        // The L, H and X branches append one entry to a shared pool; M, Boss and Mother each
        // create a task of their own.
        switch (s) {
        case From::L: {
            EnemyL* p = PoolOf<EnemyL>(TaskGroup::EnemyL);
            // usedCount() returns a writable count, so the post-increment both claims the next
            // index and records it; nothing here checks capacity, and AFullListStopsCollecting
            // fills the L pool to exactly EnemyL::kEntries.
            const int i = p->usedCount()++;
            p->e.kind[i] = kind;
            p->e.boxX[i] = x;
            p->e.boxY[i] = y;
            p->e.angle[i] = angle;
            // Only L entries take the state argument; H and X drop it, so the state 45 and 63
            // cases use L or M.
            p->e.state[i] = state;
            break;
        }
        case From::H: {
            EnemyH* p = PoolOf<EnemyH>(TaskGroup::EnemyH);
            const int i = p->usedCount()++;
            p->e.kind[i] = kind;
            p->e.boxX[i] = x;
            p->e.boxY[i] = y;
            p->e.angle[i] = angle;
            break;
        }
        case From::X: {
            EnemyX* p = PoolOf<EnemyX>(TaskGroup::EnemyX);
            const int i = p->usedCount()++;
            p->e.kind[i] = kind;
            p->e.boxX[i] = x;
            p->e.boxY[i] = y;
            p->e.angle[i] = angle;
            break;
        }
        case From::M: {
            EnemyM* m = CreateTask<EnemyM>(0.5f);
            m->kind = kind;
            m->state = state;
            m->screenX = x;
            m->screenY = y;
            // The world point sits at the same offset from the camera as the screen point does
            // from the view anchor, so at scale 1 the two agree.
            m->worldX = cameraX + x - viewAnchorX;
            m->worldY = cameraY + y - viewAnchorY;
            m->scaleX = m->scaleY = 1.0f;
            m->angle = angle;
            break;
        }
        case From::Boss: {
            Boss* b = CreateTask<Boss>(0.5f);
            b->kind = kind;
            b->screenX = x;
            b->screenY = y;
            break;
        }
        case From::Mother: {
            // Kind 0 is the hull that becomes kMotherShip; kind 3 gives no blip.
            mother* m = CreateTask<mother>(0.5f, kind, 0.0f, 0.0f, 0.0f, 1.0f, 0);
            // The radar takes hull positions from radarX/radarY rather than a screen position.
            m->radarX = x;
            m->radarY = y;
            break;
        }
        }
    }
    // The killed tasks' blocks come back at once: the parts pool alone takes more than a megabyte.
    static void ClearWorld() {
        // Every task but the new empty TaskEx is killed, so the next case starts without the
        // previous pools, bosses, hulls or radars.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        CompactTaskArena();
    }

    // The logged draws of the radar's edge arrows (slot 0, the arrow row).
    std::vector<platform::NullGraphics::DrawRecord> Arrows() {
        std::vector<platform::NullGraphics::DrawRecord> out;
        for (const auto& r : probe.Log()) {
            // Slot 0 also holds the panel icons, the dots (texel row 336) and the boss icon (row
            // 448); the row 352 test keeps only the arrows.
            if (SlotOf(r) == 0 && Source(r).top == 352) {
                out.push_back(r);
            }
        }
        return out;
    }
    static float Rotation(const platform::NullGraphics::DrawRecord& r) {
        const platform::SpriteQuad& q = r.firstQuad;
        // The edge from the quad's first corner to its second follows the sprite's x axis, so its
        // angle is the draw's rotation.
        float a = std::atan2(q.pos[1].y - q.pos[0].y, q.pos[1].x - q.pos[0].x);
        // Negative angles are folded into 0 to 2π so a right-edge arrow reads 4.71, not -1.57; the
        // -0.001 margin keeps a zero rotation that comes out as a tiny negative from jumping to
        // 6.28.
        return a < -0.001f ? a + 6.2831853f : a;
    }
};

// A 9600 by 4800 world gives scales 2 and 1; at stage 8 the divisor goes from 25 to 125 and both
// scales shrink by the same factor of five, 2 to 0.4 and 1 to 0.2.
TEST_F(LaderTest, StartsEmptyWithThePanelScaledToTheWorld) {
    worldWidth = 9600.0f;
    worldHeight = 4800.0f;
    Lader* r = Radar();
    EXPECT_EQ(r->groupId, TaskGroup::Lader);
    EXPECT_EQ(r->kind, Lader::kRunMode);
    EXPECT_EQ(r->counter, 0);
    EXPECT_EQ(r->frame, 0);
    EXPECT_FLOAT_EQ(r->hp, 25.0f);
    EXPECT_FLOAT_EQ(r->panelScaleX, 2.0f);
    EXPECT_FLOAT_EQ(r->panelScaleY, 1.0f);
    // Entry 999 is the last of the kMaxBlips entries, so the whole type list starts empty.
    EXPECT_EQ(r->blipType[999], Lader::kNoBlip);
    EXPECT_EQ(r->blipAlpha[0], 255);
    // Changed after the first radar is built, so only the second radar sees stage 8.
    stageId = 8;
    Lader* wide = Radar();
    EXPECT_FLOAT_EQ(wide->hp, 125.0f);
    EXPECT_FLOAT_EQ(wide->panelScaleX, 0.4f);
    EXPECT_FLOAT_EQ(wide->panelScaleY, 0.2f);
}

// L entries in state 45 or 63 and M in state 63 give no blip, H gives kFighter from 1200 to 9990
// except 1500, X gives kFighter only strictly between 2000 and 3000, and L kind 107 turns
// arrow-only at frame 100.
TEST_F(LaderTest, EachSourceAndKindGivesItsBlipType) {
    constexpr int32_t none = -1;
    struct Case {
        From source;
        int32_t kind, state, sceneFrame;
        int32_t type;
    } cases[] = {
        {From::L, 350, 2, 0, Lader::kHeavy},
        {From::L, 10, 2, 0, Lader::kNamed},
        {From::L, 30, 2, 0, Lader::kFighter},
        {From::L, 60, 2, 0, Lader::kEnemy},
        {From::L, 107, 2, 99, Lader::kEnemy},
        {From::L, 107, 2, 100, Lader::kArrowOnly},
        {From::L, 9999, 2, 0, none},
        {From::L, 30, 45, 0, none},
        {From::L, 30, 63, 0, none},
        {From::H, 100, 2, 0, Lader::kEnemy},
        {From::H, 1200, 2, 0, Lader::kFighter},
        {From::H, 5000, 2, 0, Lader::kFighter},
        {From::H, 9990, 2, 0, Lader::kFighter},
        {From::H, 1500, 2, 0, none},
        {From::H, 9999, 2, 0, none},
        {From::X, 2001, 2, 0, Lader::kFighter},
        {From::X, 2999, 2, 0, Lader::kFighter},
        {From::X, 2000, 2, 0, none},
        {From::X, 3000, 2, 0, none},
        {From::M, 1, 2, 0, Lader::kTargetB},
        {From::M, 0, 2, 0, Lader::kTargetA},
        {From::M, 20, 2, 0, Lader::kLarge},
        {From::M, 60, 2, 0, Lader::kLarge},
        {From::M, 200, 2, 0, Lader::kHeavy},
        {From::M, 208, 2, 0, Lader::kHeavy},
        {From::M, 3, 2, 0, none},
        {From::M, 205, 2, 0, none},
        {From::M, 700, 2, 0, none},
        {From::M, 20, 63, 0, none},
        {From::Boss, 10005, 2, 0, Lader::kBossIcon},
        {From::Boss, 10003, 2, 0, Lader::kBoss},
        {From::Boss, 3, 2, 0, Lader::kBoss},
        {From::Mother, 0, 2, 0, Lader::kMotherShip},
        {From::Mother, 3, 2, 0, none},
    };
    for (const Case& c : cases) {
        // The two 107 rows differ only in this frame, 99 against 100, so it must be set before
        // Update.
        sceneFrame = c.sceneFrame;
        Put(c.source, c.kind, 300.0f, 200.0f, 0.0f, c.state);
        Lader* r = Radar();
        r->Update();
        const std::string what =
            std::to_string(static_cast<int>(c.source)) + " kind " + std::to_string(c.kind);
        if (c.type == none) {
            EXPECT_EQ(r->counter, 0) << what;
        } else {
            // With a wrong count blipType[0] says nothing about this case, so the test stops here.
            ASSERT_EQ(r->counter, 1) << what;
            EXPECT_EQ(r->blipType[0], c.type) << what;
        }
        // Without this, the next radar would also count this case's object, and the pools would
        // keep growing.
        ClearWorld();
    }
}

// The objects are put in one order and come back in the radar's source order (L, H, X, Mother,
// Boss, M), which here is the reverse.
TEST_F(LaderTest, BlipsKeepTheirPositionsAndHeadingsInSourceOrder) {
    Put(From::M, 60, 10.0f, 20.0f, 0.3f);
    Put(From::Boss, 10001, 30.0f, 40.0f);
    Put(From::Mother, 0, 50.0f, 60.0f);
    Put(From::Mother, 0, 999.0f, 999.0f); // a second hull is not shown
    Put(From::X, 2500, 70.0f, 80.0f, 2.0f);
    Put(From::H, 5, 90.0f, 100.0f, 1.5f);
    Put(From::L, 30, 110.0f, 120.0f, 0.7f);
    Lader* r = Radar();
    r->Update();
    // Seven objects put, six blips: only the first hull counts.
    ASSERT_EQ(r->counter, 6);
    // For unscaled objects the dot point (blip) and the arrow point (marker) are the same screen
    // point.
    const float expect[6][3] = {{110, 120, 0.7f}, {90, 100, 1.5f}, {70, 80, 2.0f},
                                {50, 60, 0.0f},   {30, 40, 0.0f},  {10, 20, 0.3f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(r->blipX[i], expect[i][0]) << i;
        EXPECT_FLOAT_EQ(r->blipY[i], expect[i][1]) << i;
        EXPECT_FLOAT_EQ(r->markerX[i], expect[i][0]) << i;
        EXPECT_FLOAT_EQ(r->markerY[i], expect[i][1]) << i;
    }
    EXPECT_FLOAT_EQ(r->blipAngle[0], 0.7f);
    EXPECT_FLOAT_EQ(r->blipAngle[1], 1.5f);
    EXPECT_FLOAT_EQ(r->blipAngle[2], 2.0f);
    r->Update();
    EXPECT_EQ(r->counter, 6) << "rebuilt from zero every update";
}

// A large object drawn at half scale sits half as far from the view as its world position: its
// dot goes where the position is, turned with the view; its arrow stays with the picture.
TEST_F(LaderTest, LargeObjectDotsAreCorrectedForTheirScale) {
    // The world point is 300 px right of the camera, while the picture is at 550 with scale 0.5.
    // The dot lands 150 px from the picture: along x with the view unturned, and along y at a
    // quarter turn.
    struct Case {
        float view;
        float dx, dy;
    } cases[] = {{0.0f, 150.0f, 0.0f}, {1.5707963f, 0.0f, 150.0f}};
    for (const Case& c : cases) {
        viewAngle = c.view;
        EnemyM* m = CreateTask<EnemyM>(0.5f);
        // Kind 5 is below 50, so its dot is corrected.
        m->kind = 5;
        m->worldX = cameraX + 300.0f;
        m->worldY = cameraY;
        m->screenX = 550.0f;
        m->screenY = 512.0f;
        m->scaleX = 0.5f;
        Lader* r = Radar();
        r->Update();
        ASSERT_EQ(r->counter, 1);
        EXPECT_NEAR(r->blipX[0], 550.0f + c.dx, 1e-3f) << c.view;
        EXPECT_NEAR(r->blipY[0], 512.0f + c.dy, 1e-3f) << c.view;
        EXPECT_FLOAT_EQ(r->markerX[0], 550.0f);
        EXPECT_FLOAT_EQ(r->markerY[0], 512.0f);
        m->kind = 60; // kinds from 50 on are not corrected
        // The same radar rebuilds its list from the changed kind, with no new task.
        r->Update();
        EXPECT_FLOAT_EQ(r->blipX[0], 550.0f);
        ClearWorld();
    }
}

// Arrows stay inside 32 to 768 across and 32 to 736 down, and view-centre x is 400. An object off
// the edge is pinned to the nearest edge and points outward: left π/2, right about 4.72, up π,
// down 0. At 900 px left, or at y 1300, nothing is drawn.
TEST_F(LaderTest, EdgeArrowsArePinnedToTheZoneAndPointOut) {
    struct Case {
        int32_t kind; // EnemyL kind: 60 red, 30 green (points by its heading), 10 named (no arrow)
        float x, y, heading;
        bool drawn;
        float ax, ay, rotation;
        uint32_t colour;
    } cases[] = {
        {60, 100, 512, 0, false, 0, 0, 0, 0},                 // 300 px left: in view
        {60, 0, 512, 0, true, 32, 512, 1.57f, 0xFFFF0000},    // 400 px left
        {60, -500, 512, 0, false, 0, 0, 0, 0},                // 900 px left: too far
        {60, 800, 512, 0, true, 768, 512, 4.72f, 0xFFFF0000}, // 400 px right
        {60, 0, -100, 0, true, 32, 32, 3.14f, 0xFFFF0000},    // up and left: the top decides
        {60, 400, 10, 0, true, 400, 32, 3.14f, 0xFFFF0000},   // just over the top
        {60, 400, 760, 0, true, 400, 736, 0.0f, 0xFFFF0000},  // under the bottom
        {60, 400, 1300, 0, false, 0, 0, 0, 0},                // too far under
        {30, 0, 512, 0.5f, true, 32, 512, 0.5f, 0xFF00FF00},  // by its heading
        {10, 0, 512, 0, false, 0, 0, 0, 0},                   // named fighters: dot only
    };
    for (const Case& c : cases) {
        Put(From::L, c.kind, c.x, c.y, c.heading);
        Lader* r = Radar();
        r->Update();
        // Cleared after Update so the log holds only this Draw's records.
        probe.Clear();
        r->Draw(probe.Sprite());
        const auto arrows = Arrows();
        const std::string what = std::to_string(c.x) + "," + std::to_string(c.y);
        if (!c.drawn) {
            EXPECT_TRUE(arrows.empty()) << what;
        } else {
            ASSERT_EQ(arrows.size(), 1u) << what;
            // The centre, not a corner, is compared with the pinned point, so the check holds at
            // any rotation.
            const platform::Vec2 mid = texttest::DrawProbe::Centre(arrows[0]);
            EXPECT_NEAR(mid.x, c.ax, 0.01f) << what;
            EXPECT_NEAR(mid.y, c.ay, 0.01f) << what;
            EXPECT_NEAR(Rotation(arrows[0]), c.rotation, 1e-3f) << what;
            EXPECT_EQ(arrows[0].firstQuad.color, c.colour) << what;
        }
        // Draw turns the sprite for arrows; any transform left behind would rotate the HUD draws
        // that follow.
        EXPECT_EQ(probe.Sprite()->GetTransform().m11, 1.0f) << "identity again";
        ClearWorld();
    }
}

// All three objects sit at the left edge, outside the view, so in run mode each gives an arrow.
TEST_F(LaderTest, ArrowColoursAndTheAttractModeWithoutArrows) {
    // Frame 200 is past 100, so kind 107 is arrow-only: it gets an arrow in run mode and nothing
    // in attract mode.
    sceneFrame = 200;
    Put(From::Mother, 0, 0.0f, 500.0f);
    Put(From::L, 107, 0.0f, 510.0f);
    Put(From::Boss, 10005, 0.0f, 520.0f);
    for (int32_t mode : {Lader::kRunMode, Lader::kAttractMode}) {
        Lader* r = Radar(mode);
        r->Update();
        probe.Clear();
        r->Draw(probe.Sprite());
        const auto arrows = Arrows();
        if (mode == Lader::kAttractMode) {
            EXPECT_TRUE(arrows.empty());
            // Four panel and icon draws, then one for the hull and one for the boss icon; kind 107
            // adds none.
            EXPECT_EQ(probe.Log().size(), 4u + 2u) << "panel, icons and two dots all the same";
            continue;
        }
        // Arrows come in list order: the L entry, then the hull, then the boss.
        ASSERT_EQ(arrows.size(), 3u);
        EXPECT_EQ(arrows[0].firstQuad.color, 0xFFFFFF00u) << "the late kind 107: yellow";
        EXPECT_EQ(arrows[1].firstQuad.color, 0xFFFF00FFu) << "the mother ship: magenta";
        EXPECT_EQ(arrows[2].firstQuad.color, 0xFFFF0000u) << "the boss: red";
    }
}

TEST_F(LaderTest, TheArrowCellChangesEverySevenUpdates) {
    Put(From::L, 60, 0.0f, 512.0f);
    Lader* r = Radar();
    // The expected cell at each check; after 2 it wraps back to 0, so the strip has three cells.
    const int32_t expect[] = {0, 1, 2, 0};
    for (int step = 0; step < 4; ++step) {
        // Six updates, then seven per step, put the checks after 6, 13, 20 and 27 updates.
        for (int i = 0; i < (step == 0 ? 6 : 7); ++i) {
            r->Update();
        }
        EXPECT_EQ(r->frame, expect[step]) << step;
        probe.Clear();
        r->Draw(probe.Sprite());
        ASSERT_EQ(Arrows().size(), 1u);
        // Cells are 32 texels wide, so cell 2 starts at texel 64.
        EXPECT_EQ(Source(Arrows()[0]).left, 32 * expect[step]);
    }
}

// Dots: a square per blip, its corner half a side up and left of the panel point; 1/R of the
// world distance from the ship.
TEST_F(LaderTest, PanelDotsSitAtTheScaledDistance) {
    // The panel centre is (128, 600) and view-centre x is 400. An object at 1650 is 1250 px right,
    // so it lands 1250 / 25 = 50 px out at stage 1 and 1250 / 125 = 10 px at stage 8. The corner
    // shift is half the side, except for the 3 px kTargetB dot, which shifts 3.
    struct Case {
        int32_t stage;
        From source;
        int32_t kind;
        float x;
        int side;
        float cornerShift;
        uint32_t colour;
    } cases[] = {
        {1, From::L, 60, 1650, 2, 1, 0xFFFF0000}, // 1250 px right: 50 px
        {8, From::L, 60, 1650, 2, 1, 0xFFFF0000}, // stage 8: 10 px
        {1, From::Mother, 0, 1650, 6, 3, 0xFFFFFF00}, {1, From::L, 350, 1650, 8, 4, 0xFFFF0000},
        {1, From::M, 1, 1650, 3, 3, 0xFFFFFF00}, // the 3 px dot sits up and left of its point
        {1, From::M, 20, 1650, 4, 2, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        stageId = c.stage;
        Put(c.source, c.kind, c.x, 512.0f);
        if (c.source == From::M) {
            static_cast<TaskEx*>(FindTaskByGroup(TaskGroup::EnemyM, 0))->worldX = cameraX; // no correction
        }
        Lader* r = Radar();
        r->Update();
        probe.Clear();
        drawCount = 0;
        r->Draw(probe.Sprite());
        const auto& log = probe.Log();
        ASSERT_FALSE(log.empty());
        // The dot is drawn after the panel and icons, so it is the last record.
        const auto& dot = log.back();
        const float offset = 1250.0f / (c.stage == 8 ? 125.0f : 25.0f);
        // The texels are read right to left: the quad's first corner (the rectangle's left texel
        // column 112 + side) lies on the square's right edge, and the square still starts at the
        // corner point.
        const platform::SpriteQuad& q = dot.firstQuad;
        // For a 2 px dot at stage 1 the square's left edge is 128 + 50 - 1 = 177.
        EXPECT_NEAR(std::min(q.pos[0].x, q.pos[1].x), 128.0f + offset - c.cornerShift, 0.01f) << c.kind;
        EXPECT_NEAR(q.pos[0].y, 600.0f - c.cornerShift, 0.01f) << c.kind;
        EXPECT_NEAR(std::fabs(q.pos[1].x - q.pos[0].x), static_cast<float>(c.side), 0.01f) << c.kind;
        EXPECT_GT(q.pos[0].x, q.pos[1].x) << c.kind;
        const platform::RectI src = Source(dot);
        EXPECT_EQ(src.left, 112 + c.side) << c.kind;
        EXPECT_EQ(src.right, 112) << c.kind;
        EXPECT_EQ(src.top, 336);
        EXPECT_EQ(dot.firstQuad.color, c.colour) << c.kind;
        // Each sprite draw also bumps the global drawCount, so the two counts must match.
        EXPECT_EQ(drawCount, static_cast<int32_t>(log.size()));
        ClearWorld();
    }
}

// The boss is 250 px right of and 125 px above the view centre (400, 512). Divided by 25 that is
// 10 right and 5 up from the panel centre: (138, 595). The icon is a 20 by 20 texel cell at (128,
// 448).
TEST_F(LaderTest, TheBossIconAndTheArrowOnlyBlip) {
    sceneFrame = 100;
    Put(From::Boss, 10005, 400.0f + 250.0f, 512.0f - 125.0f);
    Put(From::L, 107, 400.0f, 512.0f);
    // Attract mode draws no arrows, leaving only the panel, the icons and the boss icon.
    Lader* r = Radar(Lader::kAttractMode);
    r->Update();
    probe.Clear();
    r->Draw(probe.Sprite());
    const auto& log = probe.Log();
    ASSERT_EQ(log.size(), 5u) << "panel (2), icons (2), the boss icon; no dot for the arrow-only blip";
    const auto& icon = log.back();
    const platform::RectI src = Source(icon);
    EXPECT_EQ(src.left, 128);
    EXPECT_EQ(src.top, 448);
    EXPECT_EQ(src.right, 148);
    EXPECT_EQ(src.bottom, 468);
    const platform::Vec2 mid = texttest::DrawProbe::Centre(icon);
    EXPECT_NEAR(mid.x, 138.0f, 0.01f);
    EXPECT_NEAR(mid.y, 595.0f, 0.01f);
    EXPECT_EQ(icon.firstQuad.color, 0xFFFF0000u);
}

TEST_F(LaderTest, ThePanelTurnsWithTheViewAroundItsCentre) {
    viewAngle = 1.5707963f;
    // Scale 2 on both axes turns the 192 texel panel quads into 384 px.
    worldWidth = worldHeight = 9600.0f; // scale 2
    Lader* r = Radar();
    r->Update();
    probe.Clear();
    drawCount = 0;
    r->Draw(probe.Sprite());
    const auto& log = probe.Log();
    ASSERT_EQ(log.size(), 4u) << "nothing to show: panel and icons only";
    EXPECT_EQ(drawCount, 4);
    const platform::RectI rim = Source(log[0]), screen = Source(log[1]);
    EXPECT_EQ(rim.left, 192);
    EXPECT_EQ(rim.top, 320);
    EXPECT_EQ(screen.left, 0);
    EXPECT_EQ(screen.right, 192);
    // The rim is drawn at alpha 0x60, the screen opaque.
    EXPECT_EQ(log[0].firstQuad.color, 0x60FFFFFFu);
    EXPECT_EQ(log[1].firstQuad.color, 0xFFFFFFFFu);
    for (int i = 0; i < 2; ++i) {
        const platform::Vec2 mid = texttest::DrawProbe::Centre(log[i]);
        EXPECT_NEAR(mid.x, 128.0f, 0.01f);
        EXPECT_NEAR(mid.y, 600.0f, 0.01f);
        EXPECT_NEAR(Rotation(log[i]), 1.5707963f, 1e-3f);
        const platform::SpriteQuad& q = log[i].firstQuad;
        EXPECT_NEAR(std::hypot(q.pos[1].x - q.pos[0].x, q.pos[1].y - q.pos[0].y), 384.0f, 0.01f);
    }
    for (int i = 2; i < 4; ++i) {
        EXPECT_NEAR(Rotation(log[i]), 0.0f, 1e-3f) << "the icons stay upright";
        EXPECT_EQ(SlotOf(log[i]), 0);
    }
    // The first icon sits at the panel centre and stays upright while the panel turns under it.
    EXPECT_NEAR(texttest::DrawProbe::Centre(log[2]).x, 128.0f, 0.01f);
    EXPECT_NEAR(texttest::DrawProbe::Centre(log[2]).y, 600.0f, 0.01f);
}

// The sources can offer more than the list holds: collection stops at the last slot, the rest
// of the frame's candidates (later sources included) are dropped, and nothing past the list is
// touched.
TEST_F(LaderTest, AFullListStopsCollecting) {
    // L and H supply 999 blips; X 2001 is the 1000th and fills the last slot, while X 2002, the
    // hull and the boss are offered but dropped.
    for (int i = 0; i < EnemyL::kEntries; ++i) {
        Put(From::L, 60, 401.0f, 402.0f);
    }
    for (int i = 0; i < 349; ++i) {
        Put(From::H, 5, 403.0f, 404.0f);
    }
    Put(From::X, 2001, 405.0f, 406.0f); // the 1000th
    Put(From::X, 2002, 407.0f, 408.0f);
    Put(From::Mother, 0, 9.0f, 9.0f);
    Put(From::Boss, 10001, 9.0f, 9.0f);
    Lader* r = Radar();
    // Read before Update, so a write past the blip arrays into these fields would show up.
    const float scaleX = r->panelScaleX, scaleY = r->panelScaleY;
    r->Update();
    EXPECT_EQ(r->counter, Lader::kMaxBlips);
    EXPECT_EQ(r->blipType[999], Lader::kFighter);
    EXPECT_FLOAT_EQ(r->blipX[999], 405.0f) << "the last slot holds the first of the parts";
    EXPECT_FLOAT_EQ(r->panelScaleX, scaleX) << "nothing written past the list";
    EXPECT_FLOAT_EQ(r->panelScaleY, scaleY);
    // One update makes counter2 1 even though collection stopped early.
    EXPECT_EQ(r->counter2, 1) << "the arrow animation still runs";
    drawCount = 0;
    r->Draw(probe.Sprite());
    // Every blip lies near (400, 400), inside the view, so there are 4 panel and icon draws plus
    // one dot each.
    EXPECT_EQ(drawCount, 4 + Lader::kMaxBlips) << "every blip in view has its dot and no arrow";
}

TEST_F(LaderTest, AnUsedCountPastThePoolIsNotReadPastIt) {
    EnemyH* pool = CreateTask<EnemyH>(0.5f);
    // Only EnemyH::kEntries entries are read; of those only entry 0, kind 5, gives a blip, since
    // 9999 gives none.
    pool->usedCount() = 100000;
    pool->e.kind[0] = 5;
    for (int i = 1; i < EnemyH::kEntries; ++i) {
        pool->e.kind[i] = 9999;
    }
    Lader* r = Radar();
    r->Update();
    EXPECT_EQ(r->counter, 1);
    // A negative count reads nothing.
    pool->usedCount() = -4;
    r->Update();
    EXPECT_EQ(r->counter, 0);
}

TEST_F(LaderTest, NothingToShowWithoutPoolsOrShips) {
    Lader* r = Radar();
    r->Update();
    EXPECT_EQ(r->counter, 0);
    drawCount = 0;
    r->Draw(probe.Sprite());
    // With no pools, bosses or hulls, only the panel and icons are drawn.
    EXPECT_EQ(drawCount, 4);
}

} // namespace

} // namespace LaderTest_file
