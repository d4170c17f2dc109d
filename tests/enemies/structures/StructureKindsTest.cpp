/*
 * Tests the structure kinds of the EnemyL and EnemyZ pools: how they are built, the values they
 * set up, and how they fall, wreck, burst, burn and leave the field. Each test sets stageId,
 * places a kind through Place, then runs Update or Draw. It checks the entry tables, the EnemyM
 * objects recorded through StructurePartners and FakeObject, the random draws used and any effect,
 * bullet, explosion or sound tasks created. Draw counts are checked by building a sequence with
 * Draws, then comparing the next GameRand with the value just past the expected count. SetUp
 * installs the recorder and an EnemyL pool; MakeZ adds the final-stage pool only when a test needs
 * it.
 */
#include "enemies/structures/StructureKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio/RecordedSounds.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "enemies/l/EnemyL.h"
#include "enemies/pool/EnemyPartners.h"
#include "enemies/pool/EnemyPoolFixture.h"
#include "enemies/z/EnemyZ.h"
#include "platform/HeadlessAudio.h"
#include "platform/Platform.h"
#include "shots/EnemyShot2.h"
#include "stages/StageBase.h"

namespace structure_test {
namespace StructureKindsTest_file {
namespace {

// Expected body headings. Several cases place and expect 1.57075f, which is slightly below
// kHalfPi, so the two are not interchangeable in exact comparisons.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// One recorded AddEnemyM call, with its fields in argument order, so a test can compare kind,
// serial, size, mode and heading afterwards.
struct ObjectCall {
    float priority;
    int32_t kind;
    float x, y, angle;
    int32_t serial, link;
    float size;
    int32_t mode;
};
// Shared by every test in the file. SetUp and each table case clear it, so an index in it counts
// only the objects made since the last clear.
std::vector<ObjectCall> objects;
// When true, FakeObject refuses every object. A test uses this to show that a refused object takes
// no serial.
bool objectsRefused = false;

// Returns false and records nothing while objects are refused; otherwise it appends the call and
// reports success.
bool FakeObject(float priority, int32_t kind, float x, float y, float angle, int32_t serial, int32_t link,
                float size, int32_t mode) {
    if (objectsRefused) {
        return false;
    }
    objects.push_back({priority, kind, x, y, angle, serial, link, size, mode});
    return true;
}

// The recorder of the pool tests, with the structures' objects recorded too.
class StructurePartners : public enemy_test::RecordingEnemyPartners {
  public:
    // Sends every EnemyM object a structure creates into the file's record instead of a real pool.
    bool AddEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial, int32_t link,
                   float size, int32_t mode) override {
        return FakeObject(priority, kind, x, y, angle, serial, link, size, mode);
    }
};

// A snapshot of the fields the creation test compares, read from either pool.
struct Entry {
    int32_t kind, owner, serial, r, g, b;
    float angle;
};
// Templated on the table size so the same reader serves both the EnemyL and EnemyZ tables; i must
// be a valid index of t.
template <int N> Entry Read(const EnemyEntryTable<N>& t, int32_t i) {
    return {t.kind[i], t.ownerId[i], t.serial[i], t.colorR[i], t.colorG[i], t.colorB[i], t.angle[i]};
}

class StructureTest : public enemy_test::EnemyPoolTest {
  protected:
    // The base fixture's SetUp runs first, so these settings override its defaults. A forwardSpeed
    // of 3 is the speed every structure entry is expected to keep. The recorder must be installed
    // before any placement, or objects would not reach the record.
    void SetUp() override {
        EnemyPoolTest::SetUp();
        stageId = 6;
        forwardSpeed = 3.0f;
        objects.clear();
        objectsRefused = false;
        EnemyPartners::SetOverride(&structurePartners);
        // Priority 0.4 puts EnemyL ahead of EnemyZ at 0.41, so when both are updated in a frame,
        // the L pool runs first.
        l = CreateTask<EnemyL>(0.4f);
        ASSERT_NE(l, nullptr);
    }
    // Creates the final-stage pool on demand and keeps it in z. It is called once per test,
    // because the table loops reuse z after the first final case.
    EnemyZ* MakeZ() {
        z = CreateTask<EnemyZ>(0.41f);
        return z;
    }
    // Placed as a stage places: with the current serial, which advances after the call.
    template <class Pool>
    int32_t Place(Pool& p, int32_t kind, float dx, float dy, float angle, int32_t owner,
                  int32_t param = 9999) {
        const int32_t j = p.AddEntry(kind, cameraX + dx, cameraY + dy, angle, objectSerial, owner, param);
        objectSerial += 1;
        return j;
    }
    StructurePartners structurePartners;
    EnemyL* l = nullptr;
    EnemyZ* z = nullptr;
};

// --- creation ---

TEST_F(StructureTest, EveryFamilyBuildsItsEntriesAndItsObjectInBothPools) {
    // One expected EnemyM object; serial is counted from 10000.
    struct Obj {
        int32_t kind;
        float priority, size;
        int32_t mode, serial;
    };
    struct Case {
        const char* name;
        // Places into z when set, otherwise into l.
        bool final;
        int32_t stage, kind;
        float angle;
        int32_t owner, param;
        std::vector<int32_t> kinds, owners, serials; // the pool's entries from 0 (serials from 10000)
        std::vector<Obj> made;                       // the EnemyM objects
        float bodyAngle;
        // draws is how many GameRand values the add must consume. tintFrom is the index in that
        // sequence where the four tint draws begin.
        int32_t draws, tintFrom;      // random draws the add takes; where the tint starts (-1 none)
        std::vector<int32_t> mirrors; // what a final-stage body adds to EnemyL
    };
    const Case cases[] = {
        {"600",
         false,
         6,
         600,
         1.57075f,
         0,
         9999,
         {600, 601, 601},
         {0, 0, 0},
         {0, 0, 1},
         {{602, 0.665f, 0.0f, 0, 2}},
         1.57075f,
         4,
         0,
         {}},
        {"600 owner 62",
         false,
         6,
         600,
         0.0f,
         62,
         9999,
         {600, 601, 601},
         {62, 0, 0},
         {0, 0, 1},
         {{602, 0.665f, 62.0f, 0, 2}},
         0.0f,
         4,
         0,
         {}},
        {"605 at 0",
         false,
         6,
         605,
         0.0f,
         0,
         9999,
         {605, 606, 606},
         {0, 0, 0},
         {0, 0, 1},
         {{607, 0.665f, 0.0f, 0, 2}},
         0.0f,
         4,
         0,
         {}},
        {"605 at a quarter",
         false,
         6,
         605,
         1.57075f,
         0,
         9999,
         {605, 606, 606},
         {0, 0, 0},
         {0, 0, 1},
         {{608, 0.665f, 0.0f, 0, 2}},
         1.57075f,
         4,
         0,
         {}},
        {"610",
         false,
         6,
         610,
         1.57075f,
         0,
         9999,
         {610, 611, 611},
         {0, 0, 0},
         {0, 0, 1},
         {{612, 0.665f, 0.0f, 0, 2}},
         0.0f,
         4,
         0,
         {}},
        {"615 at 0",
         false,
         6,
         615,
         0.0f,
         0,
         9999,
         {615, 616, 616},
         {0, 0, 0},
         {0, 0, 1},
         {{617, 0.665f, 0.0f, 0, 2}},
         0.0f,
         4,
         0,
         {}},
        {"615 at a quarter",
         false,
         6,
         615,
         1.57075f,
         0,
         9999,
         {615, 616, 616},
         {0, 0, 0},
         {0, 0, 1},
         {{618, 0.665f, 0.0f, 0, 2}},
         1.57075f,
         4,
         0,
         {}},
        {"620",
         false,
         6,
         620,
         0.0f,
         0,
         9999,
         {620, 621, 621},
         {0, 0, 0},
         {0, 0, 1},
         {{622, 0.665f, 0.0f, 0, 2}},
         0.0f,
         4,
         0,
         {}},
        {"650",
         false,
         7,
         650,
         1.57075f,
         0,
         9999,
         {650, 651, 651},
         {0, 0, 0},
         {0, 0, 1},
         {{650, 0.449f, 1.0f, 0, 2}},
         1.57075f,
         1,
         -1,
         {}},
        {"652",
         false,
         7,
         652,
         0.0f,
         0,
         9999,
         {652, 653, 653},
         {0, 0, 0},
         {0, 0, 1},
         {{899, 0.449f, 1.0f, 0, 2}},
         0.0f,
         1,
         -1,
         {}},
        {"700",
         false,
         7,
         700,
         0.0f,
         63,
         9999,
         {700, 701, 701},
         {63, 0, 0},
         {0, 0, 1},
         {{702, 0.77f, 63.0f, 0, 2}},
         0.0f,
         0,
         -1,
         {}},
        {"700 stage 10",
         false,
         10,
         700,
         0.0f,
         63,
         9999,
         {700, 701, 701},
         {63, 0, 0},
         {0, 0, 1},
         {{702, 0.65f, 0.0f, 0, 2}},
         0.0f,
         0,
         -1,
         {}},
        {"750",
         false,
         7,
         750,
         0.0f,
         53,
         9999,
         {750, 751, 751},
         {53, 0, 0},
         {0, 0, 1},
         {{752, 0.77f, 53.0f, 0, 2}},
         kHalfPi,
         0,
         -1,
         {}},
        {"850",
         false,
         7,
         850,
         0.0f,
         39,
         9999,
         {850, 851, 851},
         {39, 0, 0},
         {0, 0, 1},
         {{852, 0.77f, 39.0f, 0, 2}},
         0.0f,
         0,
         -1,
         {}},
        {"Z 600",
         true,
         13,
         600,
         0.0f,
         29,
         9999,
         {600, 601, 601},
         {29, 0, 0},
         {0, 0, 1},
         {{602, 0.665f, 0.0f, 0, 2}},
         0.0f,
         4,
         0,
         {}},
        {"Z 605 at 0",
         true,
         13,
         605,
         0.0f,
         0,
         9999,
         {605, 606, 606},
         {0, 0, 0},
         {0, 0, 1},
         {{607, 0.665f, 0.0f, 0, 2}},
         0.0f,
         4,
         0,
         {}},
        {"Z 605 at a quarter",
         true,
         13,
         605,
         1.57075f,
         0,
         9999,
         {605, 606, 606},
         {0, 0, 0},
         {0, 0, 1},
         {{608, 0.665f, 0.0f, 0, 2}},
         1.57075f,
         4,
         0,
         {}},
        {"Z 610",
         true,
         13,
         610,
         0.0f,
         29,
         9999,
         {610, 611, 611},
         {29, 0, 0},
         {0, 0, 1},
         {{612, 0.665f, 0.0f, 0, 2}},
         0.0f,
         4,
         0,
         {}},
        {"Z 615",
         true,
         13,
         615,
         1.57075f,
         0,
         9999,
         {615, 616, 616},
         {0, 0, 0},
         {0, 0, 1},
         {{618, 0.665f, 0.0f, 0, 2}},
         1.57075f,
         4,
         0,
         {}},
        {"Z 620",
         true,
         13,
         620,
         0.0f,
         25,
         9999,
         {620, 621},
         {25, 0},
         {0, 0},
         {{6222, 0.665f, 0.0f, 0, 1}},
         -1.0f,
         5,
         1,
         {}},
        {"Z 650",
         true,
         13,
         650,
         1.57075f,
         502,
         9999,
         {650, 651, 651},
         {0, 0, 0},
         {0, 1, 2},
         {{650, 0.449f, 1.0f, 0, 3}},
         1.57075f,
         1,
         -1,
         {655}},
        {"Z 652",
         true,
         13,
         652,
         0.0f,
         0,
         9999,
         {652, 653, 653},
         {0, 0, 0},
         {0, 0, 1},
         {{899, 0.449f, 1.0f, 0, 2}},
         0.0f,
         1,
         -1,
         {}},
        {"Z 700",
         true,
         13,
         700,
         0.0f,
         63,
         9999,
         {700, 701, 701},
         {63, 0, 0},
         {0, 0, 1},
         {{702, 0.77f, 63.0f, 0, 2}},
         0.0f,
         0,
         -1,
         {}},
        {"Z 750",
         true,
         13,
         750,
         0.0f,
         53,
         9999,
         {750, 751, 751},
         {53, 0, 0},
         {0, 0, 1},
         {{752, 0.77f, 53.0f, 0, 2}},
         kHalfPi,
         0,
         -1,
         {}},
        {"Z 750 hidden",
         true,
         13,
         750,
         0.0f,
         53,
         7777,
         {750},
         {53},
         {0},
         {{752, 0.77f, 53.0f, 7777, 0}},
         kHalfPi,
         0,
         -1,
         {}},
        {"Z 850",
         true,
         13,
         850,
         0.0f,
         39,
         9999,
         {850, 851, 851},
         {39, 0, 0},
         {0, 0, 1},
         {{852, 0.77f, 39.0f, 0, 2}},
         kPi,
         0,
         -1,
         {}},
        {"Z 895",
         true,
         13,
         895,
         0.0f,
         30,
         9999,
         {895, 896, 896},
         {30, 0, 0},
         {0, 0, 1},
         {{897, 0.77f, 30.0f, 0, 2}},
         0.0f,
         0,
         -1,
         {}},
    };
    // Both pools are emptied per case, and z is created at the first final case, then only reset.
    // The non-final cases come first, so they never reset a z.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        l->ResetPool();
        if (z != nullptr) {
            z->ResetPool();
        } else if (c.final) {
            MakeZ();
        }
        objects.clear();
        stageId = c.stage;
        objectSerial = 10000;
        // The sequence holds one value more than the add may take, so d[c.draws] is the first
        // value the add must leave unused.
        const std::vector<int32_t> d = Draws(77, c.draws + 1);
        if (c.final) {
            EXPECT_EQ(Place(*z, c.kind, 0.0f, 0.0f, c.angle, c.owner, c.param), 0);
        } else {
            EXPECT_EQ(Place(*l, c.kind, 0.0f, 0.0f, c.angle, c.owner, c.param), 0);
        }
        EXPECT_EQ(GameRand(), d[c.draws]) << "the add takes exactly its draws";
        // Reads from whichever pool the case placed into; used must match the expected entry count
        // before the indexed reads.
        auto entry = [&](int32_t i) { return c.final ? Read(z->e, i) : Read(l->e, i); };
        const int32_t used = c.final ? z->usedCount() : l->usedCount();
        ASSERT_EQ(used, static_cast<int32_t>(c.kinds.size()));
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            const Entry got = entry(static_cast<int32_t>(i));
            EXPECT_EQ(got.kind, c.kinds[i]) << "entry " << i;
            EXPECT_EQ(got.owner, c.owners[i]) << "entry " << i;
            EXPECT_EQ(got.serial, 10000 + c.serials[i]) << "entry " << i;
        }
        const Entry body = entry(0);
        ASSERT_EQ(objects.size(), c.made.size());
        for (size_t n = 0; n < c.made.size(); ++n) {
            EXPECT_EQ(objects[n].kind, c.made[n].kind);
            EXPECT_EQ(objects[n].priority, c.made[n].priority);
            EXPECT_EQ(objects[n].size, c.made[n].size);
            EXPECT_EQ(objects[n].mode, c.made[n].mode);
            EXPECT_EQ(objects[n].serial, 10000 + c.made[n].serial);
            EXPECT_EQ(objects[n].link, 0);
            // Kind 600's object always has heading 0, even when the body is placed at a quarter
            // turn. Every other family's object copies the body's final heading.
            EXPECT_EQ(objects[n].angle, c.kind == 600 ? 0.0f : body.angle)
                << "the object takes the body's heading";
        }
        // For "Z 750 hidden", the only object has serial 0 and no children were made, so
        // objectSerial ends at 10000 + 1 + 1 = 10002.
        EXPECT_EQ(objectSerial, 10000 + (c.made.empty() ? 0 : c.made.back().serial + 1) + 1)
            << "one serial per child and object, then the placement's own";
        // A bodyAngle of -1 marks the case whose heading is drawn. With d[0] = 7 the expected
        // heading is (7 % 4) * 1.57075 = 4.71225.
        if (c.bodyAngle >= 0.0f) {
            EXPECT_FLOAT_EQ(body.angle, c.bodyAngle);
        } else {
            EXPECT_FLOAT_EQ(body.angle, static_cast<float>(d[0] % 4) * 1.57075f)
                << "a quarter turn drawn first";
        }
        // Each channel is 175, plus a shared offset from 0 to 63, plus its own offset from 0 to
        // 15, so each channel stays from 175 to 253. With d[tintFrom] = 70, a is 6; a red draw of
        // 20 adds 4, giving red 185.
        if (c.tintFrom >= 0) {
            const int32_t a = d[c.tintFrom] % 64;
            EXPECT_EQ(body.r, 175 + a + d[c.tintFrom + 1] % 16);
            EXPECT_EQ(body.g, 175 + a + d[c.tintFrom + 2] % 16);
            EXPECT_EQ(body.b, 175 + a + d[c.tintFrom + 3] % 16);
            for (size_t i = 1; i < c.kinds.size(); ++i) {
                EXPECT_EQ(entry(static_cast<int32_t>(i)).g, body.g) << "layers take the body's tint";
            }
        }
        // Only final-stage placements are checked for mirrors in EnemyL; every final case except
        // "Z 650" expects none.
        std::vector<int32_t> mirrors;
        for (int32_t i = 0; c.final && i < l->usedCount(); ++i) {
            mirrors.push_back(l->e.kind[i]);
            EXPECT_EQ(l->e.ownerId[i], 0) << "the mirror names the structure's index";
        }
        EXPECT_EQ(mirrors, c.mirrors);
    }
}

// Each case places one kind at heading 0 with owner 0 and reads one entry. wantKind checks that
// the index points at the expected entry, since children sit after the body.
TEST_F(StructureTest, SetUpValuesByKindAndPool) {
    struct Case {
        const char* name;
        bool final;
        int32_t stage, kind, param, index; // placed kind; the entry read
        int32_t wantKind, slot;
        float left, top, right, bottom, half, scale;
        int32_t state, hitLayer, shadow, drawLayer, timer, colour; // colour -1: not checked
    };
    const Case cases[] = {
        {"600 body", false, 6, 600, 9999, 0, 600, 11, 0, 0, 256, 256, 80, 1.0f, 45, -1, 1, 0, 0, -1},
        {"601 lower layer", false, 6, 600, 9999, 1, 601, 11, 0, 0, 256, 256, 0, 1.0f, 63, -1, 1, 0, 64, -1},
        {"601 upper layer", false, 6, 600, 9999, 2, 601, 11, 0, 0, 256, 256, 0, 1.0f, 63, -1, 1, 0, 32, -1},
        {"610 in stage 13",
         false,
         13,
         610,
         9999,
         0,
         610,
         15,
         256,
         384,
         384,
         512,
         40,
         1.0f,
         45,
         -1,
         1,
         0,
         0,
         -1},
        {"610 elsewhere keeps no rectangle",
         false,
         1,
         610,
         9999,
         1,
         611,
         15,
         0,
         0,
         0,
         0,
         0,
         1.0f,
         45,
         -1,
         1,
         0,
         64,
         -1},
        {"620 in stage 13",
         false,
         13,
         620,
         9999,
         0,
         620,
         15,
         256,
         256,
         352,
         352,
         40,
         1.0f,
         45,
         -1,
         1,
         0,
         0,
         -1},
        {"Z 620", true, 13, 620, 9999, 0, 620, 13, 384, 352, 480, 448, 40, 0.8f, 45, -1, 1, 0, 0, -1},
        {"Z 621", true, 13, 620, 9999, 1, 621, 13, 384, 352, 480, 448, 0, 0.85f, 45, -1, 1, 0, 32, -1},
        {"651 lower layer drawn above",
         false,
         7,
         650,
         9999,
         1,
         651,
         22,
         0,
         64,
         320,
         128,
         0,
         1.0f,
         45,
         -1,
         0,
         2,
         64,
         255},
        {"651 upper layer", false, 7, 650, 9999, 2, 651, 22, 0, 64, 320, 128, 0, 1.0f, 45, -1, 0, 1, 32, 255},
        {"654 in stage 13",
         false,
         13,
         650,
         9999,
         3,
         654,
         22,
         192,
         0,
         512,
         64,
         32,
         1.0f,
         2,
         76,
         0,
         0,
         16,
         255},
        {"Z 654", true, 13, 654, 9999, 0, 654, 22, 192, 0, 512, 64, 32, 1.0f, 2, 76, 0, 5, 0, 255},
        {"Z 650", true, 13, 650, 9999, 0, 650, 22, 192, 0, 512, 64, 0, 1.0f, 2, -1, 0, 0, 0, 255},
        {"652", false, 7, 652, 9999, 0, 652, 22, 384, 0, 512, 128, 0, 1.0f, 45, -1, 0, 0, 0, 255},
        {"700 base", false, 7, 700, 9999, 0, 700, 11, 0, 128, 128, 384, 0, 1.0f, 63, -1, 98, 0, 0, 160},
        {"701 first companion",
         false,
         7,
         700,
         9999,
         1,
         701,
         11,
         0,
         128,
         128,
         384,
         0,
         1.03125f,
         45,
         -1,
         -1,
         1,
         32,
         192},
        {"701 second companion",
         false,
         7,
         700,
         9999,
         2,
         701,
         11,
         0,
         128,
         128,
         384,
         0,
         1.0625f,
         45,
         -1,
         -1,
         2,
         16,
         224},
        {"Z 700 base", true, 13, 700, 9999, 0, 700, 11, 0, 128, 128, 384, 0, 1.0f, 45, -1, 0, 0, 0, 160},
        {"800 differs by pool",
         false,
         7,
         800,
         9999,
         0,
         800,
         15,
         0,
         0,
         128,
         256,
         0,
         1.0f,
         63,
         -1,
         98,
         0,
         0,
         160},
        {"Z 800", true, 13, 800, 9999, 0, 800, 15, 128, 0, 256, 256, 0, 1.0f, 45, -1, 0, 0, 0, 160},
        {"Z 870", true, 13, 870, 9999, 1, 871, 15, 256, 0, 512, 128, 0, 1.03125f, 45, -1, -1, 1, 32, 192},
    };
    // Same pool handling as the creation test: z appears at the first final case and is reset from
    // then on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        l->ResetPool();
        if (z != nullptr) {
            z->ResetPool();
        } else if (c.final) {
            MakeZ();
        }
        stageId = c.stage;
        if (c.final) {
            Place(*z, c.kind, 0.0f, 0.0f, 0.0f, 0, c.param);
        } else {
            Place(*l, c.kind, 0.0f, 0.0f, 0.0f, 0, c.param);
        }
        // A generic lambda, because the two pools' tables have different template sizes but the
        // same field names.
        auto check = [&](const auto& e) {
            const int32_t i = c.index;
            EXPECT_EQ(e.kind[i], c.wantKind);
            EXPECT_EQ(e.textureSlot[i], c.slot);
            EXPECT_EQ(e.srcLeft[i], c.left);
            EXPECT_EQ(e.srcTop[i], c.top);
            EXPECT_EQ(e.srcRight[i], c.right);
            EXPECT_EQ(e.srcBottom[i], c.bottom);
            EXPECT_EQ(e.hitHalfW[i], c.half);
            EXPECT_EQ(e.scaleX[i], c.scale);
            EXPECT_EQ(e.state[i], c.state);
            EXPECT_EQ(e.hitLayer[i], c.hitLayer);
            EXPECT_EQ(e.shadowMode[i], c.shadow);
            EXPECT_EQ(e.drawLayer[i], c.drawLayer);
            EXPECT_EQ(e.cycle[i], c.timer);
            if (c.colour >= 0) {
                EXPECT_EQ(e.colorR[i], c.colour);
                EXPECT_EQ(e.colorB[i], c.colour);
            }
            // Matches the forwardSpeed set in SetUp.
            EXPECT_EQ(e.speed[i], 3.0f) << "structures keep the scroll speed";
            EXPECT_EQ(e.killReport[i], -1);
        };
        if (c.final) {
            check(z->e);
        } else {
            check(l->e);
        }
    }
}

// Fills every slot except the last with a foreign kind and sets counter, so the base gets the only
// free index.
TEST_F(StructureTest, AFullPoolStillGetsTheBaseAndItsObject) {
    stageId = 7;
    for (int32_t i = 0; i < EnemyL::kEntries - 1; ++i) {
        l->e.kind[i] = 42;
    }
    l->counter = EnemyL::kEntries - 1;
    // Only the base fits, yet its object is still made; the companions that did not fit still
    // advanced the serial.
    EXPECT_EQ(Place(*l, 700, 0.0f, 0.0f, 0.0f, 63), EnemyL::kEntries - 1);
    EXPECT_EQ(l->usedCount(), EnemyL::kEntries);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].kind, 702);
    EXPECT_EQ(objects[0].serial, 10002) << "the dropped companions still took their serials";

    // With objects refused, the 605 family's entries take 10000, 10000 and 10001 and Place adds
    // one, giving 10003. An accepted object would have made it 10004.
    objectsRefused = true;
    l->ResetPool();
    objectSerial = 10000;
    Place(*l, 605, 0.0f, 0.0f, 0.0f, 0);
    EXPECT_EQ(objectSerial, 10003) << "a refused object takes no serial";
}

// --- the layered structures fall ---

TEST_F(StructureTest, ABodyThatFallsLeavesARuinAndSmokeAndIsDrawnOnceMore) {
    // The first Update gives the body its running state before the fall, and the tint read
    // afterwards is the one the ruin must carry.
    const int32_t body = Place(*l, 605, 0.0f, 0.0f, 0.0f, 0);
    l->Update();
    const int32_t tint = l->e.colorG[body];
    // Pick a start whose smoke lets no puff out in its first frame, so the draws stay countable.
    uint32_t seed = 1;
    // Keeps the draw count at exactly five by skipping seeds whose fifth value would let a puff
    // out in the first frame.
    while (Draws(seed, 5)[4] % 9 == 5) {
        ++seed;
    }
    const std::vector<int32_t> d = Draws(seed, 6);
    // State 63 is the value the object leaves when it falls.
    l->e.state[body] = 63; // as the fallen object leaves it
    const uint32_t before = drawCount;
    l->Update();
    EXPECT_EQ(GameRand(), d[5]) << "smoke timer, a discarded draw, its angle, then coin and chance";
    EXPECT_EQ(l->e.kind[body], 99989);
    EXPECT_EQ(l->e.kind[1], 99989);
    EXPECT_EQ(l->e.kind[2], 99989);
    EXPECT_EQ(l->e.textureSlot[body], 22);
    EXPECT_EQ(l->e.srcLeft[body], 256.0f);
    EXPECT_EQ(l->e.srcBottom[body], 128.0f);
    ASSERT_EQ(l->e.kind[3], 608);
    EXPECT_EQ(l->e.ownerId[3], -2);
    EXPECT_EQ(l->e.colorG[3], tint);
    ASSERT_EQ(l->e.kind[4], 609);
    EXPECT_EQ(l->e.ownerId[4], 3);
    // The smoke's lifetime is 2000 to 2999 frames, already one lower after its first frame. For
    // d[0] = 1234 it reads 2000 + 234 - 1 = 2233.
    EXPECT_EQ(l->e.lifeTimer[4], 2000 + d[0] % 1000 - 1) << "counted down in its first frame";
    // The smoke leans from -0.25 to about 0.2495 around heading 0: d[2] % 1000 divided by 2000,
    // minus a quarter.
    EXPECT_FLOAT_EQ(l->e.angle[4], 0.0f - 0.25f + static_cast<float>(d[2] % 1000) / 2000.0f);
    l->Draw(nullptr);
    EXPECT_EQ(drawCount - before, 10u) << "body, two layers, ruin and smoke: each with its shadow";
    // The next frame clears the body and both layers to 9999, while the ruin and smoke remain.
    l->Update();
    for (int32_t i : {0, 1, 2}) {
        EXPECT_EQ(l->e.kind[i], 9999);
    }
    const uint32_t next = drawCount;
    l->Draw(nullptr);
    EXPECT_EQ(drawCount - next, 4u) << "the ruin and its smoke stay";
    EXPECT_EQ(l->e.hitLayer[3], -1);
}

TEST_F(StructureTest, SmokeDrawsItsPuffInOrderAndCountsDownOffScreen) {
    // Adds the ruin by hand with the body's index as owner. The expected smoke at ruin + 1 shows
    // that adding a ruin also adds its smoke.
    const int32_t body = Place(*l, 600, 0.0f, 0.0f, 0.0f, 0);
    const int32_t ruin = l->AddEntry(603, cameraX, cameraY, 0.0f, 0, body, 9999);
    const int32_t smoke = ruin + 1;
    ASSERT_EQ(l->e.kind[smoke], 604);
    EXPECT_EQ(l->e.ownerId[ruin], 0) << "the first family's ruin keeps owner 0";
    // A start whose puff comes out: the chance draw is 5.
    uint32_t seed = 1;
    // Chooses a seed whose second value, the chance draw, modulo 8 is 5, so a puff does come out.
    while (Draws(seed, 2)[1] % 8 != 5) {
        ++seed;
    }
    const std::vector<int32_t> d = Draws(seed, 7);
    const int32_t timer = l->e.lifeTimer[smoke];
    l->Update();
    // Without an Efect2 pool the smoke still uses all six draws, so the random sequence does not
    // depend on whether the effect pool exists.
    EXPECT_EQ(GameRand(), d[6]) << "coin, chance, size, y, x, type: drawn without the effect pool too";
    EXPECT_EQ(l->e.lifeTimer[smoke], timer - 1);

    Efect2* puffs = CreateTask<Efect2>(0.6f);
    ASSERT_NE(puffs, nullptr);
    // Reseeding replays the same six values, so d describes this frame's puff too.
    GameSrand(seed);
    l->Update();
    ASSERT_EQ(puffs->usedCount(), 1);
    // An even coin gives a large puff from 1.5 to 2.49; an odd coin gives a small one from 0.25 to
    // 0.745. The puff kind starts at 5 or 13, and the last draw adds 0 or 1.
    const float size = d[0] % 2 == 0 ? 1.0f + 0.5f + static_cast<float>(d[2] % 100) / 100.0f
                                     : 0.25f + static_cast<float>(d[2] % 100) / 200.0f;
    EXPECT_EQ(puffs->e.kind[0], (d[0] % 2 == 0 ? 5 : 13) + d[5] % 2);
    EXPECT_FLOAT_EQ(puffs->e.scaleX[0], size);
    // The puff lands within -100 to +99 of the smoke on each axis, with y drawn before x.
    EXPECT_FLOAT_EQ(puffs->e.worldY[0], cameraY + static_cast<float>(d[3] % 200 - 100));
    EXPECT_FLOAT_EQ(puffs->e.worldX[0], cameraX + static_cast<float>(d[4] % 200 - 100));

    // Far off the screen: nothing is drawn, the timer still runs.
    cameraX += 3000.0f;
    // The first Update after the camera jump is not measured; the one after it must take no draws
    // at all. The timer counts down on all four frames since the first read.
    l->Update();
    const uint64_t draws = GameRandCount();
    l->Update();
    EXPECT_EQ(GameRandCount(), draws);
    EXPECT_EQ(l->e.lifeTimer[smoke], timer - 4);
}

// State 63 on the final-stage 620 block changes nothing over two frames: the body and its single
// layer keep their kinds and the pool keeps two entries.
TEST_F(StructureTest, TheFinalStageBlockNeverFallsAndKeepsItsOneLayer) {
    stageId = 13;
    MakeZ();
    const int32_t body = Place(*z, 620, 0.0f, 0.0f, 0.0f, 27);
    z->e.state[body] = 63;
    z->Update();
    z->Update();
    EXPECT_EQ(z->e.kind[body], 620);
    EXPECT_EQ(z->e.kind[1], 621);
    EXPECT_EQ(z->usedCount(), 2);
    EXPECT_EQ(z->e.hitLayer[body], -1);
}

TEST_F(StructureTest, LayersStandAwayFromTheCameraByTheirHeightInsideTheirWindow) {
    // The body is 100 right of and 50 below the camera. Layer 1 is pushed out by 100 / 64 = 1.5625
    // in x, and layer 2 by 50 / 32 = 1.5625 in y.
    const int32_t body = Place(*l, 600, 100.0f, 50.0f, 0.0f, 0);
    l->Update();
    EXPECT_FLOAT_EQ(l->e.worldX[1], cameraX + 100.0f + 100.0f / 64.0f);
    EXPECT_FLOAT_EQ(l->e.worldY[2], cameraY + 50.0f + 50.0f / 32.0f);
    // Far off the screen the layer keeps its place until it comes back.
    const float kept = l->e.worldX[1];
    l->e.worldX[body] += 2000.0f;
    // Puts the layer's screen position on the window's edge, which counts as outside, so this
    // frame's Update leaves its world position alone.
    l->e.spriteX[1] = 800.0f + 192.0f; // exactly on the window's edge: outside
    l->Update();
    EXPECT_EQ(l->e.worldX[1], kept);
    // Once recomputed, the layer's offset follows the body's new distance from the camera, divided
    // by 64.
    l->Update();
    EXPECT_FLOAT_EQ(l->e.worldX[1], l->e.worldX[body] + (l->e.worldX[body] - cameraX) / 64.0f);
}

// --- owners outside the pool, and heights of zero ---

TEST_F(StructureTest, AnOwnerOutsideThePoolIsReadAsFreeAndAZeroHeightStaysPut) {
    stageId = 7;
    const int32_t body = Place(*l, 700, 0.0f, 0.0f, 0.0f, 63);
    // An owner index beyond the pool's size must not be read as a live base.
    l->e.ownerId[1] = 5000;
    const int32_t layer = l->AddEntry(601, cameraX + 10.0f, cameraY, 0.0f, 0, body, 9999);
    // A zero cycle is the layer's height here, so the offset is skipped instead of dividing by
    // zero.
    l->e.cycle[layer] = 0;
    l->Update();
    EXPECT_EQ(l->e.kind[1], 99989) << "a companion whose base lies outside the pool lets itself go";
    EXPECT_EQ(l->e.kind[2], 701);
    EXPECT_EQ(l->e.worldX[layer], cameraX + 10.0f) << "no height: no division, no move";
    EXPECT_TRUE(std::isfinite(l->e.worldY[layer]));

    stageId = 13;
    MakeZ();
    // A final-stage mirror whose owner lies outside the pool keeps its kind and last copied
    // position instead of following anything.
    const int32_t mirror = l->AddEntry(655, cameraX + 30.0f, cameraY, 0.5f, 0, 4000, 0);
    l->e.state[mirror] = 2;
    l->Update();
    EXPECT_EQ(l->e.worldX[mirror], cameraX + 30.0f) << "the mirror keeps its last copy";
    EXPECT_EQ(l->e.kind[mirror], 655);
}

// --- long structures, towers, wall segments ---

TEST_F(StructureTest, ALongStructureWrecksWithItsLayersTiltedOnce) {
    stageId = 7;
    const int32_t body = Place(*l, 650, 0.0f, 0.0f, 0.0f, 0);
    // The object flashes its body and layers when hit, and fells all three.
    for (int32_t i = 0; i < 3; ++i) {
        l->e.state[i] = 63;
    }
    // Exactly two draws, one per layer; the body takes none.
    const std::vector<int32_t> d = Draws(31, 3);
    l->Update();
    EXPECT_EQ(GameRand(), d[2]) << "one tilt per layer";
    EXPECT_EQ(l->e.srcTop[body], 192.0f);
    EXPECT_EQ(l->e.colorR[body], 160);
    EXPECT_EQ(l->e.shadowMode[body], 1);
    EXPECT_EQ(l->e.hitLayer[body], 75);
    for (int32_t n = 0; n < 2; ++n) {
        const int32_t i = 1 + n;
        EXPECT_EQ(l->e.srcBottom[i], 256.0f);
        EXPECT_EQ(l->e.shadowMode[i], 1);
        // Each layer tilts from -0.1 to 0.0999. For d[n] = 1500 the angle is 0.15 - 0.1 = 0.05.
        EXPECT_FLOAT_EQ(l->e.angle[i], static_cast<float>(d[n] % 2000) / 10000.0f - 0.1f);
    }
    const uint64_t draws = GameRandCount();
    l->Update();
    // A second Update must take no draws and must keep the body and layers as wreck kinds, not
    // remove them.
    EXPECT_EQ(GameRandCount(), draws) << "the wreck is made once";
    EXPECT_EQ(l->e.kind[body], 650);
    EXPECT_EQ(l->e.kind[2], 651);
}

TEST_F(StructureTest, ATowerWrecksOnceAndItsLayersBurst) {
    stageId = 7;
    const int32_t body = Place(*l, 652, 0.0f, 0.0f, 0.0f, 0);
    l->e.state[body] = 63;
    // Three draws place the wreck: x and y offsets from -16 to 15, and a heading from 0 to 3.1414.
    // A fourth value is kept to prove nothing else was drawn.
    std::vector<int32_t> d = Draws(5, 4);
    l->Update();
    EXPECT_EQ(GameRand(), d[3]) << "without effects the layers draw nothing";
    EXPECT_EQ(l->e.worldX[body], cameraX + static_cast<float>(d[0] % 32 - 16));
    EXPECT_EQ(l->e.worldY[body], cameraY + static_cast<float>(d[1] % 32 - 16));
    EXPECT_FLOAT_EQ(l->e.angle[body], static_cast<float>(d[2] % 31415) / 10000.0f);
    EXPECT_EQ(l->e.maxHp[body], 9998.0f);
    EXPECT_EQ(l->e.scaleX[body], 1.15f);
    EXPECT_EQ(l->e.srcTop[body], 128.0f);
    EXPECT_EQ(l->e.kind[1], 99989);
    EXPECT_EQ(l->e.kind[2], 99989);
    // Marking the fallen tower again must not rebuild the wreck or draw again.
    l->e.state[body] = 63;
    const uint64_t draws = GameRandCount();
    l->Update();
    EXPECT_EQ(GameRandCount(), draws) << "a second fall finds the wreck made";

    // With the effect pool: one burst on the tower, two per layer, each drawing y then x.
    l->ResetPool();
    // An Efect4 pool in place makes the layers' bursts draw too. The layer position is read before
    // Update, because the bursts are placed relative to it.
    Efect4* fx = CreateTask<Efect4>(0.6f);
    ASSERT_NE(fx, nullptr);
    const int32_t again = Place(*l, 652, 0.0f, 0.0f, 0.0f, 0);
    l->e.state[again] = 63;
    const float layerX = l->e.worldX[1];
    const float layerY = l->e.worldY[1];
    d = Draws(9, 12);
    l->Update();
    // The eleven draws are the tower's three, then y and x for each layer burst. The tower's own
    // burst takes none, yet it is still one of the five bursts counted.
    EXPECT_EQ(GameRand(), d[11]) << "the tower's three, then y and x for each of four bursts";
    ASSERT_EQ(fx->usedCount(), 5);
    EXPECT_EQ(fx->e.angle[0], 1.0f);
    // The first layer burst comes from d[3] and d[4]: y from 0 to 15 below the layer, and x 32 to
    // 47 to its right.
    EXPECT_EQ(fx->e.worldX[1], layerX + 32.0f + static_cast<float>(d[4] % 16));
    EXPECT_EQ(fx->e.worldY[1], layerY + static_cast<float>(d[3] % 16));
    EXPECT_EQ(fx->e.angle[2], 3.0f);
}

TEST_F(StructureTest, InTheFinalStageALongStructureGoesOnTheFourthFrameAndItsMirrorBursts) {
    stageId = 13;
    MakeZ();
    Efect3* splash = CreateTask<Efect3>(0.6f);
    ASSERT_NE(splash, nullptr);
    // Owner 502 is the placement value whose case expects a mirror of kind 655 in EnemyL. The
    // first pair of Updates lets the mirror take its first copy.
    const int32_t body = Place(*z, 650, 0.0f, 0.0f, 1.57075f, 502);
    l->Update();
    z->Update();
    EXPECT_EQ(l->e.kind[0], 655);
    z->e.state[body] = 63; // its object fell
    std::vector<int32_t> kinds;
    std::vector<int32_t> splashes;
    // EnemyL is updated before EnemyZ each frame, matching their task priorities. The mirror sees
    // the fall one frame later and bursts on frame 2, and the body changes kind on frame 4 and is
    // cleared on frame 5.
    for (int frame = 1; frame <= 5; ++frame) {
        l->Update();
        z->Update();
        kinds.push_back(z->e.kind[body]);
        splashes.push_back(splash->usedCount());
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{650, 650, 650, 99999, 9999}));
    EXPECT_EQ(splashes, (std::vector<int32_t>{0, 3, 3, 3, 3})) << "the mirror copies the fall, then bursts";
    EXPECT_EQ(splash->e.kind[0], 64);
    EXPECT_EQ(splash->e.kind[1], 63);
    EXPECT_FLOAT_EQ(splash->e.angle[1], 1.57075f + 0.02f);
    EXPECT_EQ(splash->e.scale[2], 0.9f);
    EXPECT_NE(z->e.kind[1], 651) << "the layers went with the fall";
}

TEST_F(StructureTest, AWallSegmentStopsBulletsAndBurnsDownWhenWornOut) {
    stageId = 13;
    EnemyShot2* bullets = CreateTask<EnemyShot2>(0.8f);
    ASSERT_NE(bullets, nullptr);
    // In stage 13 the 650 family in EnemyL adds a wall segment at index 3 and makes no EnemyM
    // object.
    const int32_t body = Place(*l, 650, 0.0f, 0.0f, 0.0f, 0);
    const int32_t wall = 3;
    ASSERT_EQ(l->e.kind[wall], 654);
    EXPECT_TRUE(objects.empty()) << "in the final stage the long structure has no object of its own";
    // The first five boxes span 256 units, from +128 to -128 around the segment. Each later box
    // projects to a screen point that a bullet is placed on.
    l->Update(); // lays the five boxes out and projects them
    EXPECT_FLOAT_EQ(l->e.subWorldX[wall][0], l->e.worldX[wall] + 128.0f);
    EXPECT_FLOAT_EQ(l->e.subWorldX[wall][4], l->e.worldX[wall] - 128.0f);
    for (int32_t n = 0; n < 5; ++n) {
        // One harmful pellet per box, centred on it. Each pellet's own damage of 4 is not what the
        // segment loses.
        bullets->e.shotType[n] = BulletType::Pellet;
        bullets->e.hitState[n] = BulletHit::Harmful;
        bullets->e.screenX[n] = l->e.subScreenX[wall][n];
        bullets->e.screenY[n] = l->e.subScreenY[wall][n];
        bullets->e.hitHalfW[n] = bullets->e.hitHalfH[n] = 2.0f;
        bullets->e.damage[n] = 4.0f;
    }
    bullets->counter = 5;
    l->Update();
    // Five boxes hit take 0.5 each, so 128 drops to 125.5 whatever the bullets' damage. The body
    // also enters state 3.
    EXPECT_FLOAT_EQ(l->e.hp[wall], 128.0f - 2.5f) << "half a point for each box that took bullets";
    EXPECT_EQ(l->e.state[wall], 3);
    EXPECT_EQ(l->e.state[body], 3) << "the hit flashes the structure";

    // Below 16 the segment burns by 0.25 a frame, so from 15.75 it lasts 15.75 / 0.25 = 63 frames.
    // The cap of 100 frames stops the loop if it never burns down.
    l->e.hp[wall] = 15.75f;
    int frames = 0;
    const int before = CountTasksOfGroup(TaskGroup::Explosion);
    while (l->e.kind[wall] == 654 && frames < 100) {
        l->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 63) << "a quarter point a frame below 16";
    EXPECT_EQ(l->e.kind[wall], 99989);
    // One explosion task per burning frame plus one blast for each of the five boxes when the
    // segment goes.
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion) - before, 63 + 5)
        << "a burn each frame, a blast per box";
    EXPECT_EQ(l->e.state[body], 63);
    // The frame after the segment goes, the structure stays kind 650 and only changes its look.
    l->Update();
    EXPECT_EQ(l->e.srcTop[body], 128.0f) << "the structure darkens in place";
    EXPECT_EQ(l->e.colorG[body], 128);
    EXPECT_EQ(l->e.kind[body], 650);
}

// A stage whose object layer holds a placed structure's code (plus 100) in every cell.
class MapStage : public StageBase {
  public:
    // Every size, including capacity, is 16, matching the 256 cells the stage exposes.
    MapStage() {
        // The object layer is wrapped with the tile layer's size.
        mapCols = mapRows = objectMapCols = objectMapRows = capacity = 16;
        Fill();
    }
    // Only the object layer is backed; any other layer reports no cells.
    int32_t* LayerCells(int32_t layer) override { return layer == kLayerObjects ? cells : nullptr; }
    // Resets every cell to 163, so Sum starts at 163 * 256 = 41728.
    void Fill() {
        for (int32_t& c : cells) {
            c = 163;
        }
    }
    // A removed base frees one cell, lowering the total by exactly 100.
    int32_t Sum() const {
        int32_t n = 0;
        for (int32_t c : cells) {
            n += c;
        }
        return n;
    }
    int32_t cells[16 * 16];
};

TEST_F(StructureTest, ABaseFarOffTheFieldGoesAndFreesItsCell) {
    MapStage* stage = CreateTask<MapStage>(0.2f);
    ASSERT_NE(stage, nullptr);
    MakeZ();
    // The offsets mark the edge on each side: 1120 left or right, 1232 above and 1072 below still
    // stay, while one more unit makes the base go.
    struct Case {
        const char* name;
        int32_t stage;
        bool final;
        float dx, dy;
        int32_t param;
        bool removed;
    } cases[] = {
        {"720 left of the field stays", 7, false, -1120.0f, 0.0f, 9999, false},
        {"721 left goes", 7, false, -1121.0f, 0.0f, 9999, true},
        {"720 right stays", 7, false, 1120.0f, 0.0f, 9999, false},
        {"721 right goes", 7, false, 1121.0f, 0.0f, 9999, true},
        {"720 above stays", 7, false, 0.0f, -1232.0f, 9999, false},
        {"721 above goes", 7, false, 0.0f, -1233.0f, 9999, true},
        {"816 below stays", 7, false, 0.0f, 1072.0f, 9999, false},
        {"817 below goes", 7, false, 0.0f, 1073.0f, 9999, true},
        {"stage 10 keeps its bases", 10, false, -3000.0f, 0.0f, 9999, false},
        {"the final stage", 13, true, -1121.0f, 0.0f, 9999, true},
        {"the final stage's hidden base stays", 13, true, -3000.0f, 0.0f, 7777, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        l->ResetPool();
        z->ResetPool();
        stage->Fill();
        stageId = c.stage;
        // The final case uses 750 with owner 53 in EnemyZ, whose removed kind differs from
        // EnemyL's. A param of 7777 is the hidden placement that is never removed.
        const int32_t kind = c.final ? 750 : 700;
        if (c.final) {
            Place(*z, kind, c.dx, c.dy, 0.0f, 53, c.param);
            z->Update();
            EXPECT_EQ(z->e.kind[0], c.removed ? 99999 : kind);
        } else {
            Place(*l, kind, c.dx, c.dy, 0.0f, 63, c.param);
            l->Update();
            EXPECT_EQ(l->e.kind[0], c.removed ? 99989 : kind);
        }
        // A base that stays leaves the map untouched; only a removed one frees its cell.
        EXPECT_EQ(stage->Sum(), 163 * 256 - (c.removed ? 100 : 0));
    }
}

TEST_F(StructureTest, CompanionsFollowTheirBaseOneFrameLater) {
    stageId = 7;
    // Placed one unit past the left edge, so the base goes in its first frame.
    Place(*l, 700, -1121.0f, 0.0f, 0.0f, 63);
    std::vector<std::vector<int32_t>> kinds;
    for (int frame = 0; frame < 3; ++frame) {
        l->Update();
        kinds.push_back({l->e.kind[0], l->e.kind[1], l->e.kind[2]});
    }
    // The companions still hold their kind in the frame the base goes, turn in the next frame, and
    // are cleared in the third frame.
    EXPECT_EQ(kinds[0], (std::vector<int32_t>{99989, 701, 701}));
    EXPECT_EQ(kinds[1], (std::vector<int32_t>{9999, 99989, 99989}));
    EXPECT_EQ(kinds[2], (std::vector<int32_t>{9999, 9999, 9999}));
}

// The wall segment's sounds, on the recording audio backend.
class StructureSoundTest : public StructureTest {
  protected:
    // Installs recorded sounds under the name "structure" with ids 3 and 9 before any test runs.
    // SetUp fails the test if installation is refused, and TearDown uninstalls before the base
    // fixture tears down.
    void SetUp() override {
        StructureTest::SetUp();
        ASSERT_TRUE(sounds.Install("structure", {3, 9}));
    }
    void TearDown() override {
        sounds.Uninstall();
        StructureTest::TearDown();
    }
    // Collects the ids of every PlayEffect call recorded since the last clear, in call order.
    std::vector<int> Played() const {
        std::vector<int> ids;
        for (const auto& c : audio.CallsNamed("PlayEffect")) {
            ids.push_back(c.id);
        }
        return ids;
    }
    audiotest::RecordedSounds sounds;
    platform::HeadlessAudio& audio = sounds.audio;
};

TEST_F(StructureSoundTest, EveryBoxThatTakesBulletsSoundsOnce) {
    stageId = 13;
    EnemyShot2* bullets = CreateTask<EnemyShot2>(0.8f);
    ASSERT_NE(bullets, nullptr);
    // The first Update lays out and projects the wall segment's boxes, so the bullets can be aimed
    // at their screen positions.
    Place(*l, 650, 0.0f, 0.0f, 0.0f, 0);
    const int32_t wall = 3;
    l->Update();
    for (int32_t n = 0; n < 5; ++n) {
        bullets->e.shotType[n] = BulletType::Pellet;
        bullets->e.hitState[n] = BulletHit::Harmful;
        bullets->e.screenX[n] = l->e.subScreenX[wall][n];
        bullets->e.screenY[n] = l->e.subScreenY[wall][n];
        bullets->e.hitHalfW[n] = bullets->e.hitHalfH[n] = 2.0f;
        bullets->e.damage[n] = 4.0f;
    }
    bullets->counter = 5;
    // Calls are cleared just before the hit frame, so only that frame's sounds are compared.
    audio.ClearCalls();
    l->Update();
    // Each of the five hit boxes plays sound 3 once, and the segment loses 0.5 per box, from 128
    // to 125.5.
    EXPECT_EQ(Played(), (std::vector<int>{3, 3, 3, 3, 3}));
    EXPECT_FLOAT_EQ(l->e.hp[wall], 125.5f);
    // The next Update records no sound.
    audio.ClearCalls();
    l->Update();
    EXPECT_TRUE(Played().empty()) << "no bullets, no sound";
}

} // namespace
} // namespace StructureKindsTest_file
} // namespace structure_test

