// A kept run's digest trace: a playback that parts from the run is caught at the first checkpoint
// that differs, with the field families that differ there, also after the trace went through its
// text; small made-up states stand in for the game's.
#include "harness/KeptTrace.h"
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace KeptTraceTest_file {

namespace {

// A state of two globals, a pool and (from `bossFrom` to frame 449) a boss, all moving with the frame.
std::vector<StateField> State(int64_t frame, int64_t bossFrom = 1 << 30) {
    // The boss lives only on frames in [bossFrom, 450), so the default bossFrom of 1 << 30 leaves
    // it out entirely; with bossFrom 250, checkpoints 300 and 400 see it and 200 and 500 do not.
    const bool boss = frame >= bossFrom && frame < 450;
    const uint64_t f = static_cast<uint64_t>(frame);
    // Field order matters to the cases below, which change fields by index: s[0] runState, s[1]
    // rand, s[2..4] worldX, s[5..7] hp, then the two boss fields when present, and taskCount
    // always last.
    std::vector<StateField> s = {
        {"runState", 4},
        {"rand", f * 2654435761u},
        {"task[0].EnemyL.worldX[0]", f},
        {"task[0].EnemyL.worldX[1]", f + 7},
        {"task[0].EnemyL.worldX[2]", f + 9},
        {"task[0].EnemyL.hp[0]", 30},
        {"task[0].EnemyL.hp[1]", 30},
        {"task[0].EnemyL.hp[2]", 30},
    };
    if (boss) {
        s.push_back({"task[1].Boss.hp", 900 - f});
        s.push_back({"task[1].Boss.worldX", f / 3});
    }
    s.push_back({"taskCount", boss ? 2u : 1u});
    return s;
}

// Stands in for the game's digest: every name and value.
uint64_t DigestOf(const std::vector<StateField>& s) {
    // Folds the FNV-1a way, with the 64-bit offset basis and prime, over each name byte and then
    // the whole 64-bit value at once, so a change to any name, value or the field count changes
    // the digest.
    uint64_t h = 1469598103934665603ull;
    for (const StateField& f : s) {
        for (const char c : f.name) {
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        h = (h ^ f.bits) * 1099511628211ull;
    }
    return h;
}

using Change = std::function<void(int64_t frame, std::vector<StateField>& s)>;

// The kept run: 530 frames, the boss from frame 250 to 449; through its text and back.
KeptTrace KeptRun() {
    KeptTrace t;
    for (int64_t frame = 1; frame <= 530; ++frame) {
        // The last frame is kept even when it is not due; the cases expect checkpoints at 100 to
        // 500 and one at 530, six in all.
        if (KeptTrace::Due(frame) || frame == 530) {
            const auto s = State(frame, 250);
            t.Add(frame, DigestOf(s), DigestFamilies(s));
        }
    }
    t.Set("score", "4100");
    KeptTrace back;
    std::string error;
    EXPECT_TRUE(back.Parse(t.Text(), error)) << error << "\n" << t.Text();
    EXPECT_EQ(back.Text(), t.Text());
    return back;
}

// A playback of `frames` frames whose states `change` alters, followed against the kept run.
KeptTraceCheck Follow(const KeptTrace& kept, int64_t frames, const Change& change) {
    KeptTraceCheck check(kept);
    for (int64_t frame = 1; frame <= frames; ++frame) {
        auto s = State(frame, 250);
        change(frame, s);
        // The lambda holds its own copy of `s`, so the full state is built only if the check asks
        // for it.
        check.After(frame, DigestOf(s), [s] { return s; });
    }
    // End tells the check how far the playback went, which is how a playback that stops short of a
    // checkpoint, or runs past the kept run's last frame, is caught.
    check.End(frames);
    return check;
}

// `departs` is the checkpoint frame expected to differ first, or 0 when none does; `lastAgreeing`
// is 0 when no checkpoint agreed, which the description calls "none".
struct Case {
    const char* what;
    int64_t frames;
    Change change;
    int64_t departs; // 0: follows the kept run to its end
    int64_t lastAgreeing;
    std::vector<std::string> families;
    const char* description;
};

const Case kCases[] = {
    {.what = "the same run",
     .frames = 530,
     .change = [](int64_t, std::vector<StateField>&) {},
     .departs = 0,
     .lastAgreeing = 530,
     .families = {},
     .description = ""},
    {.what = "one entry of a pool's field moves from frame 260 on",
     .frames = 530,
     .change =
         [](int64_t frame, std::vector<StateField>& s) {
             if (frame >= 260) {
                 // s[4] is worldX[2]; the checkpoint at 200 still agrees, so 300 is the first to
                 // differ.
                 s[4].bits += 1;
             }
         },
     .departs = 300,
     .lastAgreeing = 200,
     .families = {"EnemyL.worldX"},
     .description = "first differs at frame 300 (last agreeing 200) in EnemyL.worldX"},
    {.what = "a global from the first frame",
     .frames = 530,
     .change = [](int64_t, std::vector<StateField>& s) { s[1].bits ^= 0x10000; },
     .departs = 100,
     .lastAgreeing = 0,
     .families = {"rand"},
     .description = "first differs at frame 100 (last agreeing none) in rand"},
    {.what = "the boss never comes",
     .frames = 530,
     .change =
         [](int64_t frame, std::vector<StateField>& s) {
             if (frame >= 250 && frame < 450) {
                 // Drops the two boss fields at indices 8 and 9 and sets taskCount, now s.back(),
                 // to 1, as on a frame without the boss. taskOrder is no field name of State, yet
                 // it is expected among the families.
                 s.erase(s.begin() + 8, s.begin() + 10);
                 s.back().bits = 1;
             }
         },
     .departs = 300,
     .lastAgreeing = 200,
     .families = {"taskOrder", "taskCount", "Boss.hp", "Boss.worldX"},
     .description = "first differs at frame 300 (last agreeing 200) in taskOrder, taskCount, Boss.hp/worldX"},
    {.what = "a pool's field changes in every entry, at the last frame only",
     .frames = 530,
     .change =
         [](int64_t frame, std::vector<StateField>& s) {
             // The change is on frame 530 only, so it reaches only the extra checkpoint kept at
             // that frame.
             if (frame == 530) {
                 s[5].bits = s[6].bits = s[7].bits = 31;
             }
         },
     .departs = 530,
     .lastAgreeing = 500,
     .families = {"EnemyL.hp"},
     .description = "first differs at frame 530 (last agreeing 500) in EnemyL.hp"},
    {.what = "the playback ends early",
     .frames = 450,
     .change = [](int64_t, std::vector<StateField>&) {},
     .departs = 500,
     .lastAgreeing = 400,
     .families = {},
     .description = "first differs at frame 500 (last agreeing 400): the playback ended after 450 frames"},
    {.what = "the playback goes on",
     .frames = 700,
     .change = [](int64_t, std::vector<StateField>&) {},
     .departs = 531,
     .lastAgreeing = 530,
     .families = {},
     .description = "first differs at frame 531 (last agreeing 530): the playback went on past the kept "
                    "run's last frame"},
};

class Departures : public ::testing::TestWithParam<Case> {};

// Each case runs on a freshly built and reparsed kept run, so no check shares state with another.
TEST_P(Departures, TheFirstDifferingCheckpointAndItsFamiliesAreNamed) {
    const Case& c = GetParam();
    const KeptTrace kept = KeptRun();
    const KeptTraceCheck check = Follow(kept, c.frames, c.change);
    EXPECT_EQ(check.Departed(), c.departs != 0);
    EXPECT_EQ(check.Frame(), c.departs);
    EXPECT_EQ(check.LastAgreeing(), c.lastAgreeing);
    EXPECT_EQ(check.Families(), c.families);
    EXPECT_EQ(check.Description(), c.description);
}

INSTANTIATE_TEST_SUITE_P(KeptTrace, Departures, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// A class's families go together; past sixteen the rest are counted.
TEST(KeptTraceDescription, GroupsAClassesFamiliesAndCountsThoseBeyondSixteen) {
    const auto state = [](uint64_t v) {
        std::vector<StateField> s;
        // Fields with i % 3 == 0 are globals g0, g3 … g18 (seven); the rest are f-fields of
        // classes C1 and C2 (six each), making nineteen families, all of which change from 1 to 2.
        for (int i = 0; i < 19; ++i) {
            const std::string k = std::to_string(i % 3);
            std::string name = i % 3 == 0 ? std::string("g") : "task[" + k + "].C" + k + ".f";
            name += std::to_string(i);
            s.push_back({std::move(name), v});
        }
        return s;
    };
    KeptTrace kept;
    kept.Add(100, DigestOf(state(1)), DigestFamilies(state(1)));
    KeptTraceCheck check(kept);
    const auto changed = state(2);
    check.After(100, DigestOf(changed), [&] { return changed; });
    // Sixteen families are listed in field order, a class's families joined after its first
    // (C1.f1/f4/…), and the three beyond sixteen (C1.f16, C2.f17, g18) are counted.
    EXPECT_EQ(check.Description(),
              "first differs at frame 100 (last agreeing none) in g0, C1.f1/f4/f7/f10/f13, "
              "C2.f2/f5/f8/f11/f14, g3, g6, g9, g12, g15 (and 3 other families)");
}

// The frames around a checkpoint cost nothing: the state is asked for only where it differs.
TEST(KeptTraceCheckCost, TheStateIsAskedForOnlyAtTheFirstDifferingCheckpoint) {
    const KeptTrace kept = KeptRun();
    KeptTraceCheck check(kept);
    int asked = 0;
    for (int64_t frame = 1; frame <= 530; ++frame) {
        auto s = State(frame, 250);
        // runState moves from frame 350, so the checkpoint at 400 is the first to differ; if the
        // check went on asking after that, `asked` would exceed 1.
        if (frame >= 350) {
            s[0].bits = 5;
        }
        check.After(frame, DigestOf(s), [&asked, s] {
            ++asked;
            return s;
        });
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(check.Families(), std::vector<std::string>{"runState"});
}

TEST(KeptTraceFamily, IsTheNameWithoutTaskNumberAndIndices) {
    // The task prefix and numeric indices are stripped; a non-numeric index such as [x] and a
    // template argument such as <3> stay part of the family.
    EXPECT_EQ(FamilyOf("task[3].EnemyL.worldX[37]"), "EnemyL.worldX");
    EXPECT_EQ(FamilyOf("task[12].Efect4.cells[3][4]"), "Efect4.cells");
    EXPECT_EQ(FamilyOf("runState"), "runState");
    EXPECT_EQ(FamilyOf("task[0].Grid<3>.row[x]"), "Grid<3>.row[x]");
}

TEST(KeptTraceText, KeepsFactsFamiliesAndCheckpoints) {
    const KeptTrace kept = KeptRun();
    EXPECT_EQ(kept.Get("score"), "4100");
    EXPECT_EQ(kept.Get("phase"), "");
    ASSERT_EQ(kept.Checkpoints().size(), 6u);
    EXPECT_EQ(kept.Checkpoints()[5].frame, 530);
    // Before and after the boss the trace has no code for its families; while it lives, both.
    const FamilyDigests before = kept.FamiliesAt(1);
    const FamilyDigests during = kept.FamiliesAt(2);
    const FamilyDigests after = kept.FamiliesAt(4);
    EXPECT_EQ(before.size() + 2, during.size());
    EXPECT_EQ(after.size(), before.size());
    // Index 6 holds Boss.hp: the boss's families come after the eight families of the other fields
    // in `during`, in field order.
    EXPECT_EQ(during[6].first, "Boss.hp");
    EXPECT_EQ(kept.Families().front(), "taskOrder");
}

TEST(KeptTraceText, RejectsWhatItDidNotWrite) {
    // Each text is malformed in one way, for example checkpoints out of frame order or a fact with
    // no value.
    const char* kBad[] = {
        "every 50\n",
        "family a\nat 100 0123 A\n",
        "family a\nat 100 00000000000000zz A\n",
        "family a\nat 100 0000000000000001 AB\n",
        "family a\nat 100 0000000000000001 ~\n",
        "family a\nfamily b\nat 100 0000000000000001 2A\n",
        "family a\nat 200 0000000000000001 A\nat 100 0000000000000001 A\n",
        "at x100 0000000000000001 -\n",
        "score\n",
    };
    for (const char* text : kBad) {
        KeptTrace t;
        std::string error;
        EXPECT_FALSE(t.Parse(text, error)) << text;
        // A rejection has to name the line it failed on, not merely return false.
        EXPECT_NE(error.find("line "), std::string::npos) << error;
    }
}

} // namespace

} // namespace KeptTraceTest_file
