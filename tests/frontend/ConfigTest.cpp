// The key-configuration screen: moving the cursor, handing keys and buttons between rows (on the
// screen and in the key map), DEFAULT, RETURN, and the key map kept in the save file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FadeInOut.h"
#include "core/InputDevices.h"
#include "core/KeyMapWords.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/Config.h"
#include "frontend/Replay.h"
#include "frontend/Title.h"
#include "harness/DigestCoverage.h"
#include "harness/GameHarness.h"
#include "platform/Input.h"
#include "text/TextFixtures.h"
#include "text/message.h"

namespace ConfigTest_file {

namespace fs = std::filesystem;

namespace {

namespace kc = platform::kc;

constexpr int kPad = 7;
constexpr uint32_t kDefaultKeys[10] = {kc::X, kc::C, kc::V, kc::Z, kc::A, kc::S, kc::D, kc::F, kc::G, kc::Q};

// Each test starts from the state SetUp leaves: only one fresh TaskEx alive, the key map reset,
// every key and button up, and the sound and message logs empty.
class KeyConfigScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.Start());
        // KillOtherTasks removes every task but the one just made, so no screen or scene from an
        // earlier test is updated alongside the new one.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        runState = kRunRunning;
        // After ResetKeyMap the first ten slots hold kDefaultKeys, which the screen shows as
        // "XCVZASDFGQ".
        ResetKeyMap();
        h.Input().ReleaseAll();
        h.Audio().ClearCalls();
        h.System().ClearMessages();
    }
    // Returns null once the screen has removed itself, which the RETURN test relies on to see it
    // has gone.
    static Config* Screen() { return static_cast<Config*>(FindTaskByGroup(TaskGroup::Config, 0)); }
    // The sound effects played since the last call, in order.
    std::vector<int> Sounds() {
        std::vector<int> out;
        for (const auto& call : h.Audio().CallsNamed("PlayEffect")) {
            out.push_back(call.id);
        }
        // Clearing after reading makes each call report only the effects played since the previous
        // one.
        h.Audio().ClearCalls();
        return out;
    }
    // Copies exactly kRows characters, so the letters array need not end in a terminator.
    std::string Letters(const Config* c) const { return std::string(c->letters, Config::kRows); }
    // One frame with exactly these keys and pad buttons held.
    void Frame(Config* c, const std::vector<int>& keys, const std::vector<int>& buttons = {}) {
        // Releasing everything first means a key from the previous frame is up unless listed
        // again; a frame with empty lists is how a test lets go, which re-arms the screen's
        // once-per-press handling.
        h.Input().ReleaseAll();
        for (int k : keys) {
            h.SetKey(k, true);
        }
        for (int b : buttons) {
            h.Input().SetControllerButton(kPad, b, true);
        }
        c->Update();
    }
    // Slots 0..9 hold keyboard codes and slots 10..19 pad button numbers, one per row (after
    // DEFAULT, slot 10 + row holds row).
    uint32_t Slot(int slot) const { return inputDevices->keyMap[slot]; }

    GameHarness h{HarnessBackend::Null, true};
};

TEST_F(KeyConfigScreen, ScriptedFramesMoveAssignRefuseAndRestore) {
    struct Step {
        std::vector<int> keys;
        int32_t cursor;
        const char* letters;
        std::vector<int> sounds;
        uint32_t slot1, slot9; // the key map's slots 1 and 9 afterwards
        const char* what;
    };
    // Each step is one frame; in this table 22 follows every cursor move, 18 every swap, 25 a
    // refusal and 1 DEFAULT. Row 9 is PAUSE, 10 DEFAULT and 11 RETURN, and the cursor wraps
    // between 0 and 11. For example, Q pressed on row 1 finds Q on row 9, so rows 1 and 9 trade
    // letters (XCVZ... becomes XQVZ...GC) and slots 1 and 9 trade codes.
    const std::vector<Step> steps = {
        {{}, 0, "XCVZASDFGQ", {}, kc::C, kc::Q, "nothing held"},
        {{kc::Down}, 1, "XCVZASDFGQ", {22}, kc::C, kc::Q, "down one row"},
        {{kc::Down}, 1, "XCVZASDFGQ", {}, kc::C, kc::Q, "held down steps once"},
        {{}, 1, "XCVZASDFGQ", {}, kc::C, kc::Q, "released"},
        {{kc::Q}, 1, "XQVZASDFGC", {18}, kc::Q, kc::C, "Q on row 1 swaps with row 9"},
        {{kc::Q}, 1, "XQVZASDFGC", {}, kc::Q, kc::C, "a held key acts once"},
        {{}, 1, "XQVZASDFGC", {}, kc::Q, kc::C, "released"},
        {{kc::C}, 1, "XCVZASDFGQ", {18}, kc::C, kc::Q, "C swaps them back"},
        {{}, 1, "XCVZASDFGQ", {}, kc::C, kc::Q, "released"},
        {{kc::C}, 1, "XCVZASDFGQ", {25}, kc::C, kc::Q, "the row's own key is refused"},
        {{}, 1, "XCVZASDFGQ", {}, kc::C, kc::Q, "released"},
        {{kc::Up, kc::Down}, 0, "XCVZASDFGQ", {22}, kc::C, kc::Q, "up wins over down"},
        {{}, 0, "XCVZASDFGQ", {}, kc::C, kc::Q, "released"},
        {{kc::Up}, 11, "XCVZASDFGQ", {22}, kc::C, kc::Q, "up from row 0 wraps to RETURN"},
        {{}, 11, "XCVZASDFGQ", {}, kc::C, kc::Q, "released"},
        {{kc::Down}, 0, "XCVZASDFGQ", {22}, kc::C, kc::Q, "down from RETURN wraps to row 0"},
        {{}, 0, "XCVZASDFGQ", {}, kc::C, kc::Q, "released"},
        {{kc::Up}, 11, "XCVZASDFGQ", {22}, kc::C, kc::Q, "to RETURN"},
        {{}, 11, "XCVZASDFGQ", {}, kc::C, kc::Q, "released"},
        {{kc::Up}, 10, "XCVZASDFGQ", {22}, kc::C, kc::Q, "to DEFAULT"},
        {{}, 10, "XCVZASDFGQ", {}, kc::C, kc::Q, "released"},
        {{kc::Up}, 9, "XCVZASDFGQ", {22}, kc::C, kc::Q, "to PAUSE"},
        {{}, 9, "XCVZASDFGQ", {}, kc::C, kc::Q, "released"},
        {{kc::Up}, 8, "XCVZASDFGQ", {22}, kc::C, kc::Q, "to the last unused row"},
        {{}, 8, "XCVZASDFGQ", {}, kc::C, kc::Q, "released"},
        {{kc::X}, 8, "GCVZASDFXQ", {18}, kc::C, kc::Q, "an unused row takes X; row 0 takes G"},
        {{}, 8, "GCVZASDFXQ", {}, kc::C, kc::Q, "released"},
        {{kc::Down}, 9, "GCVZASDFXQ", {22}, kc::C, kc::Q, "to PAUSE"},
        {{}, 9, "GCVZASDFXQ", {}, kc::C, kc::Q, "released"},
        {{kc::C}, 9, "GQVZASDFXC", {18}, kc::Q, kc::C, "PAUSE takes C"},
        {{}, 9, "GQVZASDFXC", {}, kc::Q, kc::C, "released"},
        {{kc::Down}, 10, "GQVZASDFXC", {22}, kc::Q, kc::C, "to DEFAULT"},
        {{}, 10, "GQVZASDFXC", {}, kc::Q, kc::C, "released"},
        {{kc::A}, 10, "XCVZASDFGQ", {1}, kc::C, kc::Q, "DEFAULT restores the keys"},
        {{kc::A}, 10, "XCVZASDFGQ", {}, kc::C, kc::Q, "held: nothing more"},
        {{}, 10, "XCVZASDFGQ", {}, kc::C, kc::Q, "released"},
    };
    Config* c = CreateTask<Config>(0.5f);
    ASSERT_NE(c, nullptr);
    // Drops any sound the screen made while being created, so step 0 expects none.
    Sounds();
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        Frame(c, s.keys);
        EXPECT_EQ(c->Cursor(), s.cursor) << i << ": " << s.what;
        EXPECT_EQ(Letters(c), s.letters) << i << ": " << s.what;
        EXPECT_EQ(Sounds(), s.sounds) << i << ": " << s.what;
        EXPECT_EQ(Slot(1), s.slot1) << i << ": " << s.what;
        EXPECT_EQ(Slot(9), s.slot9) << i << ": " << s.what;
        // None of these steps chooses RETURN, so the screen never leaves its choosing state.
        EXPECT_EQ(c->state, Config::kChoosing) << i << ": " << s.what;
    }
    // The rows' letters always name the key map's keys.
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(c->letters[row], Config::KeyLetter(static_cast<int32_t>(Slot(row)))) << row;
    }
}

TEST_F(KeyConfigScreen, DefaultRestoresKeysAndButtonsOfAMixedMap) {
    // Slots 3 and 9 hold each other's default keys, and button slots 10 and 14 hold 4 and 0; a
    // label shows the number plus one, so row 0 reads "BUTTON 5" and row 4 "BUTTON 1".
    inputDevices->keyMap[3] = kc::Q;
    inputDevices->keyMap[9] = kc::Z;
    inputDevices->keyMap[10] = 4;
    inputDevices->keyMap[14] = 0;
    Config* c = CreateTask<Config>(0.5f);
    EXPECT_EQ(Letters(c), "XCVQASDFGZ");
    EXPECT_STREQ(c->buttonLabels[0], "BUTTON 5");
    EXPECT_STREQ(c->buttonLabels[4], "BUTTON 1");
    // The cursor is put straight on DEFAULT rather than walked there with key presses.
    c->counter2 = Config::kRowDefault;
    c->buttonLatch = 0;
    Sounds();
    // Two frames with nothing held come before the pad is plugged in, so the button press that
    // follows is a fresh one.
    Frame(c, {}, {});
    Frame(c, {}, {});
    h.Input().PlugController(kPad);
    Frame(c, {}, {3});
    EXPECT_EQ(Sounds(), std::vector<int>{1}) << "a pad button works DEFAULT too";
    EXPECT_EQ(Letters(c), "XCVZASDFGQ");
    const char* labels[10] = {"BUTTON 1", "BUTTON 2", "BUTTON 3", "BUTTON 4", "BUTTON 5",
                              "BUTTON 6", "BUTTON 7", "BUTTON 8", "BUTTON 9", "BUTTON10"};
    for (int row = 0; row < 10; ++row) {
        EXPECT_STREQ(c->buttonLabels[row], labels[row]) << row;
        EXPECT_EQ(Slot(row), kDefaultKeys[row]) << row;
        // DEFAULT restores both halves of the map: keys to kDefaultKeys and button slots 10..19 to
        // 0..9.
        EXPECT_EQ(Slot(10 + row), static_cast<uint32_t>(row)) << row;
    }
    EXPECT_EQ(c->state, Config::kChoosing) << "the screen stays open";
}

// Each slot's default key is pressed on the row three below it, wrapping; for slot 8 that is row
// 1, where G lands while row 8 takes C.
TEST_F(KeyConfigScreen, EveryKeyboardByteAssignsTheKeyOfItsOwnSlot) {
    for (int slot = 0; slot < 10; ++slot) {
        // A fresh map and a fresh screen per slot keep each swap independent of the one before.
        ResetKeyMap();
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        Config* c = CreateTask<Config>(0.5f);
        const int row = (slot + 3) % 10;
        c->counter2 = row;
        Frame(c, {static_cast<int>(kDefaultKeys[slot])});
        EXPECT_EQ(c->letters[row], Config::KeyLetter(static_cast<int32_t>(kDefaultKeys[slot]))) << slot;
        EXPECT_EQ(c->letters[slot], Config::KeyLetter(static_cast<int32_t>(kDefaultKeys[row]))) << slot;
        EXPECT_EQ(Slot(row), kDefaultKeys[slot]) << slot;
        EXPECT_EQ(Slot(slot), kDefaultKeys[row]) << slot;
    }
}

TEST_F(KeyConfigScreen, KeyLettersAndUnknownCodes) {
    const struct {
        int32_t code;
        char letter;
    } cases[] = {{0x2D, 'X'}, {0x2E, 'C'}, {0x2F, 'V'}, {0x2C, 'Z'}, {0x1E, 'A'}, {0x1F, 'S'}, {0x20, 'D'},
                 {0x21, 'F'}, {0x22, 'G'}, {0x10, 'Q'}, {0x11, 'U'}, {0, 'U'},    {-1, 'U'},   {0x1C, 'U'}};
    for (const auto& c : cases) {
        EXPECT_EQ(Config::KeyLetter(c.code), c.letter) << c.code;
    }
    inputDevices->keyMap[4] = kc::W; // a key the screen has no letter for
    Config* screen = CreateTask<Config>(0.5f);
    // Row 4 shows 'U' because W has no letter, but the slot still holds the real code.
    EXPECT_EQ(Letters(screen), "XCVZUSDFGQ");
    // Its key still moves: W on row 0 swaps the rows and the slots.
    Frame(screen, {kc::W});
    EXPECT_EQ(Letters(screen), "UCVZXSDFGQ");
    EXPECT_EQ(Slot(0), static_cast<uint32_t>(kc::W));
    EXPECT_EQ(Slot(4), static_cast<uint32_t>(kc::X));
}

// FindButtonRow returns the row showing that button number plus one, or 0 when no row shows it, as
// for 10, -1 and 127.
TEST_F(KeyConfigScreen, APadButtonSwapsLabelsThroughTheRowThatShowsIt) {
    h.Input().PlugController(kPad);
    Config* c = CreateTask<Config>(0.5f);
    const struct { int32_t number, row; } before[] = {{0, 1}, {5, 6}, {9, 10}, {10, 0}, {-1, 0}, {127, 0}};
    for (const auto& f : before) {
        EXPECT_EQ(c->FindButtonRow(f.number), f.row) << f.number;
    }
    // The cursor sits on row 2; the empty frame and the Sounds call that follow leave nothing held
    // and the sound log empty before the press.
    c->counter2 = 2;
    Frame(c, {});
    Sounds();
    // Row 2 showed button 2 and row 5 button 5, so pressing 5 swaps their labels and button slots
    // 12 and 15.
    Frame(c, {}, {5});
    EXPECT_EQ(Sounds(), std::vector<int>{18});
    EXPECT_STREQ(c->buttonLabels[2], "BUTTON 6");
    EXPECT_STREQ(c->buttonLabels[5], "BUTTON 3");
    EXPECT_EQ(Slot(12), 5u);
    EXPECT_EQ(Slot(15), 2u);
    EXPECT_EQ(c->FindButtonRow(5), 3);
    EXPECT_EQ(c->FindButtonRow(2), 6);
    // Button 5 is still held, so it does not act a second time.
    Frame(c, {}, {5});
    EXPECT_TRUE(Sounds().empty()) << "held: once";
    Frame(c, {});
    // Button 5 is now the cursor row's own: refused.
    Frame(c, {}, {5});
    EXPECT_EQ(Sounds(), std::vector<int>{25});
    EXPECT_EQ(Slot(12), 5u);
    // The pad's PAUSE button number (9) onto row 2.
    Frame(c, {});
    // Row 9 showed button 9, so it takes row 2's 5: row 2 reads "BUTTON10" and row 9 "BUTTON 6".
    Frame(c, {}, {9});
    EXPECT_STREQ(c->buttonLabels[2], "BUTTON10");
    EXPECT_STREQ(c->buttonLabels[9], "BUTTON 6");
    EXPECT_EQ(Slot(12), 9u);
    EXPECT_EQ(Slot(19), 5u);
}

// V on row 0 swaps with row 2 (sound 18); X is already row 0's key and is refused (sound 25).
// Either way the screen stays open.
TEST_F(KeyConfigScreen, AKeyHeldAtTheOpeningIsAssignedToRowZeroNotTakenAsAChoice) {
    const struct {
        int key;
        const char* letters;
        int sound;
    } cases[] = {{kc::V, "VCXZASDFGQ", 18}, {kc::X, "XCVZASDFGQ", 25}};
    for (const auto& c : cases) {
        ResetKeyMap();
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        Config* screen = CreateTask<Config>(0.5f);
        Sounds();
        Frame(screen, {c.key});
        EXPECT_EQ(Letters(screen), c.letters) << c.key;
        EXPECT_EQ(Sounds(), std::vector<int>{c.sound}) << c.key;
        EXPECT_EQ(screen->state, Config::kChoosing);
        // Holding the key for a second frame changes nothing further.
        Frame(screen, {c.key});
        EXPECT_EQ(Letters(screen), c.letters) << "held: once";
    }
}

TEST_F(KeyConfigScreen, ReturnFadesOutAndOpensTheTitleOnTheBlackFrame) {
    Config* c = CreateTask<Config>(0.5f);
    // Creating the screen sets these globals and makes 12 message tasks and one music task,
    // without opening music.
    EXPECT_EQ(titlePhase, 1);
    EXPECT_EQ(gamePhase, 8);
    EXPECT_EQ(stageId, 9999);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Message), 12);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::OggMusic), 1);
    EXPECT_TRUE(h.Audio().CallsNamed("MusicOpen").empty()) << "the screen is silent";
    Frame(c, {});
    // Up from row 0 wraps to RETURN, with empty frames before and after so the Up and the later Z
    // are fresh presses.
    Frame(c, {kc::Up});
    Frame(c, {});
    ASSERT_EQ(c->Cursor(), Config::kRowReturn);
    Sounds();
    // Z on RETURN plays 36, moves the screen to leaving and starts the fade's fade-out.
    Frame(c, {kc::Z});
    EXPECT_EQ(Sounds(), std::vector<int>{36});
    EXPECT_EQ(c->state, Config::kLeaving);
    auto* fade = static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0));
    ASSERT_NE(fade, nullptr);
    ASSERT_EQ(fade->state, FadeInOut::kFadingOut);
    // Keys are no longer read while it fades.
    Frame(c, {kc::Down});
    EXPECT_EQ(c->Cursor(), Config::kRowReturn);
    int frames = 0;
    // The 200-frame bound stops the loop if the fade never turns black; the screen is updated
    // before the fade in every frame and must stay alive until then.
    while (fade->state != FadeInOut::kBlack && frames < 200) {
        c->Update();
        ASSERT_EQ(Screen(), c) << "waits for black";
        fade->Update();
        ++frames;
    }
    ASSERT_EQ(fade->state, FadeInOut::kBlack);
    // The update that finds the fade black removes the screen, the message tasks and the fade, and
    // leaves one Title in its intro.
    c->Update();
    EXPECT_EQ(Screen(), nullptr);
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Title), 1);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Title, 0)->state, Title::kIntro);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Message), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 0);
}

TEST_F(KeyConfigScreen, TheRearrangedMapIsInTheSaveFileWrittenAtShutdown) {
    Config* c = CreateTask<Config>(0.5f);
    // Q on row 1 swaps keys with row 9; then button 7 on row 1 swaps with row 7, so slot 11 holds
    // 7 and slot 17 holds 1, as in the expected words below.
    c->counter2 = 1;
    Frame(c, {});
    Frame(c, {kc::Q});
    h.Input().PlugController(kPad);
    Frame(c, {});
    Frame(c, {}, {7});
    ASSERT_EQ(Slot(1), static_cast<uint32_t>(kc::Q));
    // The save file is written while the harness shuts down, so it is read only after this.
    h.Finish();
    std::FILE* f = std::fopen((h.GameDir() + "/Sdata.dat").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The read must return all 2800 bytes (700 four-byte words), or the assertion fails.
    unsigned char bytes[700 * 4] = {};
    ASSERT_EQ(std::fread(bytes, 1, sizeof bytes, f), sizeof bytes);
    std::fclose(f);
    // Assembles word w from four bytes, lowest byte first.
    const auto word = [&](int w) {
        return static_cast<uint32_t>(bytes[4 * w]) | static_cast<uint32_t>(bytes[4 * w + 1]) << 8 |
               static_cast<uint32_t>(bytes[4 * w + 2]) << 16 | static_cast<uint32_t>(bytes[4 * w + 3]) << 24;
    };
    const uint32_t expected[20] = {kc::X, kc::Q, kc::V, kc::Z, kc::A, kc::S, kc::D, kc::F, kc::G, kc::C,
                                   0,     7,     2,     3,     4,     5,     6,     1,     8,     9};
    for (int slot = 0; slot < 20; ++slot) {
        // The twenty slots lie in consecutive words starting at kKeyMapFirstWord.
        EXPECT_EQ(word(kKeyMapFirstWord + slot), expected[slot]) << slot;
    }
    // The next start of the game reads it back.
    const std::string saved = h.GameDir() + "/Sdata.dat";
    GameHarness next(HarnessBackend::Null, true);
    // The file is copied into the second harness's directory before Start, so that start loads it.
    fs::copy_file(saved, next.GameDir() + "/Sdata.dat", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(next.Start());
    ASSERT_NE(inputDevices, nullptr);
    for (int slot = 0; slot < 20; ++slot) {
        EXPECT_EQ(inputDevices->keyMap[slot], expected[slot]) << slot;
    }
    Config* again = CreateTask<Config>(0.5f);
    EXPECT_EQ(Letters(again), "XQVZASDFGC");
    EXPECT_STREQ(again->buttonLabels[1], "BUTTON 8");
}

TEST_F(KeyConfigScreen, DigestCoversEveryField) {
    Config* c = CreateTask<Config>(0.5f);
    ExpectDigestCoversFields(*c);
}

} // namespace

namespace {

using texttest::DrawProbe;

// slot is the texture slot index, or -1 when the drawn texture is in no slot.
struct Placed {
    int slot;
    platform::RectI src;
    float x, y, w, h; // top-left corner and size on the screen
    uint32_t colour;
};

// Clears the probe, draws the screen once and turns each logged draw into a Placed; the top-left
// corner is the centre minus half the size, and the source rectangle is read against a 512 x 512
// texture.
std::vector<Placed> DrawConfig(Config* c, DrawProbe& probe) {
    probe.Clear();
    c->Draw(probe.Sprite());
    std::vector<Placed> out;
    for (const auto& r : probe.Log()) {
        int slot = -1;
        // Without a break the loop keeps the last matching slot; null slots are skipped so an
        // unset texture cannot match.
        for (int k = 0; k < kTextureSlotCount; ++k) {
            if (textureSlots[k] != nullptr && textureSlots[k] == r.texture) {
                slot = k;
            }
        }
        const platform::Vec2 centre = DrawProbe::Centre(r), size = DrawProbe::Size(r);
        out.push_back({slot, DrawProbe::Source(r, 512, 512), centre.x - size.x / 2.0f,
                       centre.y - size.y / 2.0f, size.x, size.y, r.firstQuad.color});
    }
    return out;
}

bool SameRect(const platform::RectI& a, const platform::RectI& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(KeyConfigScreen, DrawShowsTheHelpForTheCursorRowTheMarkerTheLettersAndTheLabels) {
    DrawProbe probe;
    for (int slot : {10, 27}) {
        probe.GiveSlot(slot, 512, 512);
    }
    Config* c = CreateTask<Config>(0.5f);
    // A pulse of 120 is what the pulsing banner's alpha byte must show below.
    c->pulse = 120;
    struct Case {
        int32_t cursor;
        std::vector<int> strips; // source tops, drawn at y 184 then 204
        float markerX, markerY;
    };
    const std::vector<Case> cases = {
        {0, {0, 32}, 614.0f, 272.0f},    {1, {64}, 614.0f, 292.0f},   {2, {96}, 614.0f, 312.0f},
        {3, {384, 416}, 614.0f, 332.0f}, {4, {}, 614.0f, 352.0f},     {8, {}, 614.0f, 432.0f},
        {9, {128}, 614.0f, 452.0f},      {10, {160}, 614.0f, 472.0f}, {11, {192}, 638.0f, 492.0f},
    };
    for (const Case& k : cases) {
        // The marker's y is 272 plus 20 per row, and on RETURN it moves right to 638; rows 4..8
        // show no help strips.
        c->counter2 = k.cursor;
        const int32_t before = drawCount;
        const std::vector<Placed> all = DrawConfig(c, probe);
        // drawCount must rise by one per logged draw, so the screen counts every draw it makes.
        EXPECT_EQ(drawCount - before, static_cast<int32_t>(all.size())) << k.cursor;
        std::vector<int> strips;
        int markers = 0, banners = 0, glyphs = 0;
        for (const Placed& p : all) {
            // Draws from slot 27 are sorted by source rectangle: full-width strips above 448 are
            // help, the 20 x 32 cell is the marker and the two bands at 448 and 480 are banners;
            // anything else fails.
            if (p.slot == 10) {
                ++glyphs;
            } else if (p.slot == 27 && p.src.right - p.src.left == 512 && p.src.top < 448) {
                EXPECT_EQ(p.x, 144.0f);
                EXPECT_EQ(p.y, strips.empty() ? 184.0f : 204.0f) << k.cursor;
                strips.push_back(p.src.top);
            } else if (p.slot == 27 && SameRect(p.src, platform::RectI{240, 224, 260, 256})) {
                ++markers;
                EXPECT_EQ(p.x, k.markerX) << k.cursor;
                EXPECT_EQ(p.y, k.markerY) << k.cursor;
            } else if (p.slot == 27 && SameRect(p.src, platform::RectI{0, 448, 512, 480})) {
                ++banners;
                EXPECT_EQ(p.x, 368.0f);
                EXPECT_EQ(p.y, 584.0f);
                EXPECT_EQ(p.colour >> 24, 120u) << "the pulsing banner";
            } else if (p.slot == 27 && SameRect(p.src, platform::RectI{0, 480, 512, 512})) {
                ++banners;
                EXPECT_EQ(p.x, 418.0f);
                EXPECT_EQ(p.y, 636.0f);
            } else {
                ADD_FAILURE() << "unexpected draw from slot " << p.slot;
            }
        }
        EXPECT_EQ(strips, k.strips) << k.cursor;
        EXPECT_EQ(markers, 1) << k.cursor;
        EXPECT_EQ(banners, 2) << k.cursor;
        // Ten row letters plus ten labels of eight characters each.
        EXPECT_EQ(glyphs, 10 + 10 * 8) << k.cursor;
    }
    // Row 9's letter and the last character of its label, 12 x 18 each.
    const std::vector<Placed> all = DrawConfig(c, probe);
    std::vector<Placed> glyphs;
    for (const Placed& p : all) {
        if (p.slot == 10) {
            glyphs.push_back(p);
        }
    }
    ASSERT_EQ(glyphs.size(), 90u);
    // Glyph 9 is row 9's letter, 180 below row 0 at 20 per row; its 16 x 24 source cell is drawn
    // at 12 x 18.
    const Placed& q = glyphs[9];
    EXPECT_EQ(q.x, 818.0f);
    EXPECT_EQ(q.y, 278.0f + 180.0f);
    EXPECT_EQ(q.w, 12.0f);
    EXPECT_EQ(q.h, 18.0f);
    EXPECT_TRUE(SameRect(q.src, platform::RectI{16 * 1, 24 * 3, 16 * 2, 24 * 4})) << "'Q' is cell 49";
    // The last glyph is the eighth character of "BUTTON10", 70 to the right of the label's start
    // at 10 per character.
    const Placed& zero = glyphs[89]; // "BUTTON10": its '0'
    EXPECT_EQ(zero.x, 848.0f + 70.0f);
    EXPECT_EQ(zero.y, 278.0f + 180.0f);
    EXPECT_TRUE(SameRect(zero.src, platform::RectI{16 * 0, 24 * 1, 16 * 1, 24 * 2})) << "'0' is cell 16";
}

} // namespace

namespace {

// Config and Replay are updated on the same frames and must agree on pulse and clock every frame;
// the pinned values show a climb of 5 a frame to 250 at frame 50 and a fall back to 0 at frame
// 100.
TEST_F(KeyConfigScreen, BothMenuScreensPulseTheirBannerAlike) {
    Config* c = CreateTask<Config>(0.5f);
    Replay* r = CreateTask<Replay>(0.5f);
    ASSERT_NE(r, nullptr);
    const struct {
        int frame;
        int32_t pulse;
    } pinned[] = {{1, 5},   {2, 10},  {50, 250}, {51, 245}, {99, 5},
                  {100, 0}, {101, 0}, {102, 5},  {202, 0},  {203, 5}};
    size_t next = 0;
    for (int frame = 1; frame <= 203; ++frame) {
        c->Update();
        r->Update();
        ASSERT_EQ(c->pulse, r->pulse) << frame;
        // Config's clock is cast to float because Replay keeps its clock as a float.
        ASSERT_EQ(static_cast<float>(c->pulseClock), r->pulseClock) << frame;
        if (next < std::size(pinned) && pinned[next].frame == frame) {
            EXPECT_EQ(c->pulse, pinned[next].pulse) << frame;
            ++next;
        }
    }
    // Checks that every pinned frame was reached and compared.
    EXPECT_EQ(next, std::size(pinned));
}

} // namespace

} // namespace ConfigTest_file
