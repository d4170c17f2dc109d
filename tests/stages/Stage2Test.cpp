// Stage 2: the start message after the launch, the stream from the kept point, the overlay
// animation, the three-pass draw, and the ground objects on the marker cells.
#include <cstring>

#include "StageFixture.h"
#include "core/FadeInOut.h"
#include "harness/DigestCoverage.h"
#include "player/Player.h"
#include "stages/Stage2.h"
#include "text/ControlMessage.h"
#include "text/TextFixtures.h"
#include "text/message.h"

namespace Stage2Test_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

struct OpenStage2 : Stage2 {
    explicit OpenStage2(int32_t mode) : Stage2(mode) {}
    using Stage2::ConstructTail;
};

class Stage2Run : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        difficulty = 2;
    }
    static bool LineShown(const char* text) {
        for (int i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Message, i); ++i) {
            if (std::strcmp(static_cast<message*>(t)->text, text) == 0) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(Stage2Run, DigestCoversEveryField) {
    Stage2* s = CreateTask<Stage2>(0.2f, 1);
    // The three counters end the object off its 8-byte alignment: 12 bytes of padding, no field.
    ExpectDigestCoversFields<Stage2, TaskEx>(*s, 0, 12);
}

// The start message opens on the second counted update and the title 100 later; without a fade the
// counter waits for the launch (81) first.
TEST_F(Stage2Run, StartMessageAndTitleWithAndWithoutAFade) {
    for (const bool fade : {true, false}) {
        SCOPED_TRACE(fade);
        ShutdownTaskArena();
        InitTaskArena();
        if (fade) {
            CreateTask<FadeInOut>(0.99f, FadeInOut::kClear);
        }
        auto* window = CreateTask<ControlMessage>(0.95f);
        Stage2* s = CreateTask<Stage2>(0.2f, 1);
        forwardSpeed = sideSpeed = 0.0f;
        EXPECT_EQ(s->startCounter, fade ? 0 : -1);
        const int waitFrames = fade ? 0 : 30;
        for (int f = 0; f < waitFrames; ++f) {
            s->Update();
        }
        EXPECT_EQ(s->startCounter, -1 + (fade ? 1 : 0));
        window->messageNumber = -1;
        if (!fade) {
            playerDockState = 81;
            s->Update(); // the launch: the counter starts at 0
            EXPECT_EQ(s->startCounter, 0);
        }
        s->Update();
        EXPECT_EQ(s->startCounter, 1);
        EXPECT_EQ(window->messageNumber, 6);
        for (int f = 0; f < 99; ++f) {
            s->Update();
        }
        EXPECT_FALSE(LineShown("STAGE 2-C"));
        s->Update();
        EXPECT_EQ(s->startCounter, 101);
        EXPECT_TRUE(LineShown("STAGE 2-C"));
    }
}

// Fifteen fighters from the point kept at timer 501, one every 25 frames of free flight; a timer
// that stands on a multiple of 25 adds again every frame it stands.
TEST_F(Stage2Run, StreamOfFifteenFromTheKeptPoint) {
    TaskEx* pool = Stand(TaskGroup::EnemyH, 0.675f);
    Stage2* s = CreateTask<Stage2>(0.2f, 1);
    playerDockState = 2;
    forwardSpeed = 3.0f;
    sideSpeed = 0.0f;
    objectSerial = 100;
    pool->counter2 = 7;
    for (int f = 0; f <= 301; ++f) {
        s->Update();
    }
    EXPECT_EQ(pool->counter2, 0); // the stream starts the pool's count afresh
    const int32_t startTimer = s->spawnTimer;
    ASSERT_GT(startTimer, 0);
    float keptX = 0.0f, keptY = 0.0f;
    while (s->spawnTimer != 501) {
        keptX = cameraX; // the camera of the frame, before this frame's scroll step
        keptY = cameraY;
        s->Update();
    }
    EXPECT_EQ(s->screenX, keptX);
    EXPECT_EQ(s->screenY, keptY);
    while (s->spawnTimer != 0) {
        s->Update();
    }
    const auto stream = fake.Named("AddEnemyH");
    ASSERT_EQ(stream.size(), 15u);
    for (size_t i = 0; i < stream.size(); ++i) {
        EXPECT_EQ(stream[i].kind, 9);
        EXPECT_EQ(stream[i].x, keptX);
        EXPECT_EQ(stream[i].y, keptY);
        EXPECT_EQ(stream[i].owner, 77777);
        EXPECT_EQ(stream[i].serial, static_cast<int32_t>(100 + i));
        EXPECT_NE(stream[i].cameraY, keptY); // the ship flew on
    }
    EXPECT_EQ(timedSpawnCount, 1);

    // A standing timer: out of free flight on 550, two more frames add two more.
    fake.calls.clear();
    s->spawnTimer = 549;
    s->Update();
    playerDockState = 80;
    s->Update();
    s->Update();
    EXPECT_EQ(s->spawnTimer, 550);
    EXPECT_EQ(fake.Count("AddEnemyH"), 3);
}

TEST_F(Stage2Run, NoStreamWhileOneFlies) {
    Stand(TaskGroup::EnemyH, 0.675f);
    Stage2* s = CreateTask<Stage2>(0.2f, 1);
    fake.countedKind = 9;
    fake.countAnswer = 1;
    for (int f = 0; f < 400; ++f) {
        s->Update();
    }
    EXPECT_EQ(s->spawnTimer, 0);
}

TEST_F(Stage2Run, OverlayStepsEvery13Frames) {
    Stage2* s = CreateTask<Stage2>(0.2f, 1);
    std::vector<int32_t> frames;
    for (int f = 0; f < 13 * 9; ++f) {
        s->Update();
        frames.push_back(s->animFrame);
    }
    for (int f = 0; f < 13 * 9; ++f) {
        EXPECT_EQ(frames[f], (f + 1) / 13 % 8) << f;
    }
}

TEST_F(Stage2Run, MarkerCellsBecomeGroundObjects) {
    Stand(TaskGroup::EnemyL, 0.4f);
    OpenStage2* s = CreateTask<OpenStage2>(0.2f, 1); // no fade: nothing placed yet
    EXPECT_EQ(fake.Count("AddEnemyL"), 0);
    std::memset(s->cells, 0, sizeof s->cells);
    s->mapCols = s->mapRows = 10;
    s->cells[7 * Stage2::kCapacity + 3] = 56;
    s->cells[1 * Stage2::kCapacity + 5] = 56;
    s->cells[2 * Stage2::kCapacity + 3] = 57;
    s->cells[0 * Stage2::kCapacity + 12] = 56; // outside the map
    objectSerial = 40;
    s->ConstructTail();
    const auto placed = fake.Named("AddEnemyL");
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].kind, 103);
    EXPECT_EQ(placed[0].x, 112.0f);
    EXPECT_EQ(placed[0].y, 240.0f);
    EXPECT_EQ(placed[0].serial, 40);
    EXPECT_EQ(placed[0].owner, 0);
    EXPECT_EQ(placed[0].mode, 9999);
    EXPECT_EQ(placed[1].x, 176.0f);
    EXPECT_EQ(placed[1].y, 48.0f);
    EXPECT_EQ(placed[1].serial, 41);
    EXPECT_EQ(s->startCounter, 0);
    EXPECT_EQ(s->cells[7 * Stage2::kCapacity + 3], 56); // the marker stays and is drawn
}

// One window row of a raised cell, an empty cell and a plain cell: ground, overlay, raised.
TEST_F(Stage2Run, ThreePassesPerRow) {
    texttest::DrawProbe probe;
    probe.GiveSlot(StageBase::kAtlasSlot, 256, 256);
    Stage2* s = CreateTask<Stage2>(0.2f, 1);
    s->brightness = 200;
    s->animFrame = 3;
    viewAngle = 0.0f; // sector 0: rows 2..39, columns 6..39
    s->mapCols = s->mapRows = 48;
    s->windowRow = s->windowCol = 0;
    s->subCellX = s->subCellY = 0.0f;
    for (int i = 0; i < Stage2::kCells; ++i) {
        s->cells[i] = 0;
    }
    for (int c = 0; c < 48; ++c) {
        s->cells[2 * Stage2::kCapacity + c] = c % 3 == 0 ? 30 : (c % 3 == 1 ? 0 : 9);
    }
    const int32_t before = drawCount;
    s->Draw(probe.Sprite());
    const auto& log = probe.Log();
    // Row 2 (the first drawn): 34 columns, 12 raised (columns 6, 9, .., 39), 11 empty, 11 plain.
    const size_t ground = 23, overlay = 34, raised = 12;
    ASSERT_GE(log.size(), ground + overlay + 2 * raised);
    for (size_t i = 0; i < ground; ++i) {
        const platform::RectI src = texttest::DrawProbe::Source(log[i], 256, 256);
        const bool raisedCell = src.left == 25 % 8 * 32 && src.top == 25 / 8 * 32;
        const bool plainCell = src.left == 9 % 8 * 32 && src.top == 9 / 8 * 32;
        EXPECT_TRUE(raisedCell || plainCell) << i;
        EXPECT_EQ(log[i].firstQuad.color, 0xFFC8C8C8u);
    }
    for (size_t i = ground; i < ground + overlay; ++i) {
        const platform::RectI src = texttest::DrawProbe::Source(log[i], 256, 256);
        EXPECT_EQ(src.left, 3 * 32);
        EXPECT_EQ(src.top, 0);
        EXPECT_EQ(log[i].firstQuad.color, 0x60C8C8C8u);
    }
    for (size_t i = ground + overlay; i < ground + overlay + 2 * raised; i += 2) {
        const platform::Vec2 shadow = texttest::DrawProbe::Centre(log[i]);
        const platform::Vec2 own = texttest::DrawProbe::Centre(log[i + 1]);
        EXPECT_EQ(texttest::DrawProbe::Source(log[i], 256, 256).left, 30 % 8 * 32);
        EXPECT_EQ(texttest::DrawProbe::Source(log[i + 1], 256, 256).top, 30 / 8 * 32);
        EXPECT_EQ(log[i].firstQuad.color, 0x40000000u);
        EXPECT_EQ(log[i + 1].firstQuad.color, 0xFFC8C8C8u);
        EXPECT_FLOAT_EQ(shadow.x, own.x + 16.0f);
        EXPECT_FLOAT_EQ(shadow.y, own.y);
    }
    // The next row is all empty: its overlay follows directly.
    const platform::RectI next = texttest::DrawProbe::Source(log[ground + overlay + 2 * raised], 256, 256);
    EXPECT_EQ(next.left, 3 * 32);
    EXPECT_EQ(drawCount - before, static_cast<int32_t>(log.size()));
    EXPECT_EQ(log.size(), ground + overlay + 2 * raised + 37u * 34u);
}

} // namespace

} // namespace Stage2Test_file
