// The light column, the warning ray and the arm tip's beam: their phases, when they harm the ship,
// and the beam that stops when its source part is gone.
#include <cmath>

#include "enemies/m/EnemyMFixture.h"
#include "enemies/x/EnemyX.h"

namespace enemym_test {
namespace EnemyMBeamsTest_file {
namespace {

class EnemyMBeamsTest : public EnemyMTestBase {
  public:
    // The ship at the view anchor, as a group-0 record the contact test reads.
    static TaskEx* Ship() {
        TaskEx* ship = CreateTask<TaskEx>(0.01f);
        ship->groupId = TaskGroup::Player;
        ship->screenX = viewAnchorX;
        ship->screenY = viewAnchorY;
        ship->hitHalfW = ship->hitHalfH = 4.0f;
        ship->state = 2;
        return ship;
    }

    struct Phases {
        int flaring = 0, deadly = 0, fading = 0;
        int harmfulFrames = 0;
        bool deleted = false;
    };
    // Runs the object until it deletes itself (or 400 frames), counting the frames that start in
    // each phase and the frames that leave it harmful.
    Phases Run(EnemyM* m) {
        Phases p;
        for (int n = 0; n < 400 && !p.deleted; ++n) {
            const int32_t mode = m->moveMode;
            (mode == 1 ? p.flaring : mode == 64 ? p.deadly : p.fading) += 1;
            m->Update();
            p.deleted = !Alive(m);
            if (!p.deleted && m->state == 2) {
                ++p.harmfulFrames;
            }
        }
        return p;
    }
};

TEST_F(EnemyMBeamsTest, EachKindRunsItsPhasesForTheirLengthsAndHarmsOnlyWhileDeadly) {
    struct Case {
        int32_t kind;
        int flaring, deadly, fading;
        float damage;
    } cases[] = {
        {100, 49, 31, 49, 64.0f},
        {102, 49, 31, 33, 99999.0f},
        {101, 51, 0, 0, 0.0f}, // the warning ray fades from its first frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        InitTaskArena();
        rec.calls.clear();
        Ship();
        EnemyM* m = Make(c.kind);
        m->angle = 0.0f;
        const Phases p = Run(m);
        EXPECT_TRUE(p.deleted);
        EXPECT_EQ(p.flaring, c.flaring);
        EXPECT_EQ(p.deadly, c.deadly);
        EXPECT_EQ(p.fading, c.fading);
        EXPECT_EQ(p.harmfulFrames, c.deadly);
        const std::vector<Call> harm = rec.Named("harm");
        EXPECT_EQ(static_cast<int>(harm.size()), c.deadly);
        for (const Call& h : harm) {
            EXPECT_EQ(h.x, c.damage);
        }
    }
}

TEST_F(EnemyMBeamsTest, TheColumnStandsAcrossItsPointAndTheBeamRunsOutFromItsSource) {
    EnemyM* column = Make(100, 0.0f, 0.0f);
    column->angle = 0.0f; // boxes run along y
    column->Update();
    EXPECT_NEAR(column->boxWorldY[20], column->worldY, 1e-3f);
    EXPECT_NEAR(column->boxWorldY[0], column->worldY + 640.0f, 1e-2f);
    EXPECT_NEAR(column->boxWorldY[39], column->worldY - 608.0f, 1e-2f);

    EnemyM* beam = Make(102, 0.0f, 0.0f);
    beam->angle = 0.0f;
    beam->Update();
    EXPECT_NEAR(beam->boxWorldY[0], beam->worldY, 1e-3f);
    EXPECT_NEAR(beam->boxWorldY[39], beam->worldY - 624.0f, 1e-2f);
}

TEST_F(EnemyMBeamsTest, TheBeamFliesOffAlongItsOwnDirectionWhileItFades) {
    EnemyM* beam = Make(102);
    beam->angle = 1.5707963705f; // flies along +x
    beam->moveMode = -1;
    beam->alpha = 128;
    const float x = beam->worldX, y = beam->worldY;
    beam->Update();
    EXPECT_NEAR(beam->worldX, x + 32.0f, 1e-3f);
    EXPECT_NEAR(beam->worldY, y, 1e-3f);
}

TEST_F(EnemyMBeamsTest, TheBeamStopsWhenItsSourcePartIsFreedOrCannotBeRead) {
    struct Case {
        int32_t link;
        bool freed;   // the part is freed after ten frames
        bool stopped; // the beam is fading after the eleventh frame
    } cases[] = {
        {3, false, false},
        {3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        InitTaskArena();
        auto* parts = CreateTask<EnemyX>(0.5f);
        parts->e.kind[3] = 2001;
        parts->usedCount() = 4;
        EnemyM* beam = CreateTask<EnemyM>(0.68f, 102, cameraX, cameraY, 0.0f, 10000, c.link, 0.5f, 0);
        for (int n = 0; n < 10; ++n) {
            beam->Update();
        }
        if (c.freed) {
            parts->e.kind[3] = kFreeEntryKind;
        }
        beam->Update();
        EXPECT_EQ(beam->moveMode, c.stopped ? -1 : 1);
        EXPECT_EQ(beam->alpha, c.stopped ? 36 : 44); // flared ten frames, then faded or flared once more
    }
    // A part index outside the pool reads as a part that is gone: the beam leaves at once, before it
    // ever harms the ship.
    for (const int32_t link : {-1, 3000, 123456}) {
        SCOPED_TRACE(link);
        InitTaskArena();
        CreateTask<EnemyX>(0.5f);
        rec.calls.clear();
        Ship();
        EnemyM* beam = CreateTask<EnemyM>(0.68f, 102, cameraX, cameraY, 0.0f, 10000, link, 0.5f, 0);
        beam->Update();
        EXPECT_FALSE(Alive(beam));
        EXPECT_TRUE(rec.Named("harm").empty());
    }
    // Without the parts pool nothing stops the beam.
    InitTaskArena();
    EnemyM* beam = CreateTask<EnemyM>(0.68f, 102, cameraX, cameraY, 0.0f, 10000, 3, 0.5f, 0);
    for (int n = 0; n < 60; ++n) {
        beam->Update();
    }
    EXPECT_EQ(beam->moveMode, 64);
}

TEST_F(EnemyMBeamsTest, BeamsCannotBeLockedOrShot) {
    EnemyM* column = Make(100);
    column->Update();
    EXPECT_EQ(column->HitTestBoxes(0, viewAnchorX - 50, viewAnchorX + 50, viewAnchorY - 50, viewAnchorY + 50),
              -1);
    EXPECT_EQ(column->HitTestBoxes(2, viewAnchorX - 50, viewAnchorX + 50, viewAnchorY - 50, viewAnchorY + 50),
              -1);
}

} // namespace
} // namespace EnemyMBeamsTest_file
} // namespace enemym_test

