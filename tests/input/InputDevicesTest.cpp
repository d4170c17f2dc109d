// The key map, the keyboard and controllers into input entries, hot-plugging.
#include <gtest/gtest.h>

#include <cstring>

#include "core/InputDevices.h"
#include "core/KeyMapWords.h"
#include "core/globals.h"
#include "platform/ControllerSet.h"
#include "platform/HeadlessInput.h"

namespace InputDevicesTest_file {

namespace kc = platform::kc;

namespace {

class InputDevicesTest : public ::testing::Test {
  protected:
    // Runs one poll of the backend into devices.entries and returns entry 0, which holds the
    // keyboard plus the first open controller. The returned reference points into devices, so the
    // next Poll overwrites what it shows; tests that compare two polls copy the entry first.
    const InputEntry& Poll() {
        devices.Poll(&input);
        return devices.entries[0];
    }
    // Each held button reads 1 and each free one 0, so the sum counts the held buttons; one key
    // held gives 1.
    static int HeldButtons(const InputEntry& e) {
        int n = 0;
        for (uint8_t b : e.buttons) {
            n += b;
        }
        return n;
    }
    InputDevices devices;
    platform::HeadlessInput input;
};

// Slots 0 to 9 hold keyboard codes and slots 10 to 19 hold controller button numbers, by default
// buttons 0 to 9 in slot order.
TEST_F(InputDevicesTest, NewObjectHoldsTheDefaultKeyMap) {
    const uint32_t keys[10] = {kc::X, kc::C, kc::V, kc::Z, kc::A, kc::S, kc::D, kc::F, kc::G, kc::Q};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(devices.keyMap[i], keys[i]) << "slot " << i;
        EXPECT_EQ(devices.keyMap[10 + i], static_cast<uint32_t>(i)) << "slot " << 10 + i;
    }
}

TEST_F(InputDevicesTest, EachDefaultKeyLightsItsButtonIndex) {
    // Slot order X C V Z A S D F G Q; the PAUSE key (Q) sits at index 6, D F G move up one.
    const struct {
        int key, index;
    } cases[] = {{kc::X, 0}, {kc::C, 1}, {kc::V, 2}, {kc::Z, 3}, {kc::A, 4},
                 {kc::S, 5}, {kc::Q, 6}, {kc::D, 7}, {kc::F, 8}, {kc::G, 9}};
    // ReleaseAll before each case so exactly one key is down; HeldButtons equal to 1 then proves
    // no other slot lights up as well.
    for (const auto& c : cases) {
        input.ReleaseAll();
        input.SetKey(c.key, true);
        const InputEntry& e = Poll();
        EXPECT_EQ(e.buttons[c.index], 1) << "key " << c.key;
        EXPECT_EQ(HeldButtons(e), 1) << "key " << c.key;
        // A mapped key must not also produce a direction.
        EXPECT_EQ(e.up + e.down + e.left + e.right, 0);
    }
}

// Button k of the first controller lights entry slot 10 + k, for k from 0 to 9.
TEST_F(InputDevicesTest, ControllerButtonsFollowTheirSlots) {
    input.PlugController(1);
    for (int k = 0; k < 10; ++k) {
        input.ReleaseAll();
        input.SetControllerButton(1, k, true);
        const InputEntry& e = Poll();
        EXPECT_EQ(e.buttons[10 + k], 1) << "button " << k;
        EXPECT_EQ(HeldButtons(e), 1) << "button " << k;
    }
    // Remapped: LOCK-ON MODE (slot 10) on button 12 swaps with nothing, 12 is free.
    devices.SetKeyMapSlot(10, 12);
    input.ReleaseAll();
    input.SetControllerButton(1, 12, true);
    // After the remap, button 12 lights slot 10.
    EXPECT_EQ(Poll().buttons[10], 1);
    input.SetControllerButton(1, 12, false);
    input.SetControllerButton(1, 0, true);
    // Slot 10 held button 0 before the remap and now holds 12, and no other slot holds 0, so
    // pressing button 0 lights nothing.
    EXPECT_EQ(HeldButtons(Poll()), 0) << "button 0 no longer assigned";
}

TEST_F(InputDevicesTest, AssigningACodeSwapsWithTheSlotThatHeldIt) {
    const struct {
        int32_t slot, code;
        int otherSlot;        // -1: no other slot changes
        uint32_t otherBefore; // what the other slot held
    } cases[] = {
        {0, kc::C, 1, kc::C}, // C moves to LOCK-ON MODE, X goes to MAIN WEAPON
        {12, 0, 10, 0},       // button 0 to SUB WEAPON, button 2 to LOCK-ON MODE
        {19, 3, 13, 3},       // PAUSE button and LOCK-ON CANCEL swap
        {5, kc::W, -1, 0},    // a code nobody holds: only the slot changes
        {3, 1, -1, 0},        // code 1 is a controller button elsewhere: keyboard group untouched
        {14, kc::X, -1, 0},   // keyboard code X as a button number: controller group untouched
    };
    for (const auto& c : cases) {
        // ResetKeyMap restores the default map, so each case starts from the same twenty words.
        devices.ResetKeyMap();
        uint32_t before[kKeyMapSlots];
        std::memcpy(before, devices.keyMap, sizeof before);
        devices.SetKeyMapSlot(c.slot, c.code);
        for (int s = 0; s < kKeyMapSlots; ++s) {
            // Every slot keeps its old word except the assigned slot, which takes the new code,
            // and the other slot, which takes the assigned slot's old word. For the first case
            // slot 0 goes from X to C and slot 1 from C to X.
            uint32_t expected = before[s];
            if (s == c.slot) {
                expected = static_cast<uint32_t>(c.code);
            } else if (s == c.otherSlot) {
                expected = before[c.slot];
            }
            EXPECT_EQ(devices.keyMap[s], expected)
                << "assign " << c.code << " to " << c.slot << ", slot " << s;
        }
    }
}

// Assignments pile up without a reset: twenty slots times codes 0, 3, ... 39 make 280 calls. After
// each one the keyboard group 0-9 and the controller group 10-19 are checked pair by pair, 45
// pairs per group, for a repeated word.
TEST_F(InputDevicesTest, NoCodeHeldTwiceAfterAnyAssignment) {
    for (int32_t slot = 0; slot < kKeyMapSlots; ++slot) {
        for (int32_t code = 0; code < 40; code += 3) {
            devices.SetKeyMapSlot(slot, code);
            for (int g = 0; g < 20; g += 10) {
                for (int a = g; a < g + 10; ++a) {
                    for (int b = a + 1; b < g + 10; ++b) {
                        ASSERT_NE(devices.keyMap[a], devices.keyMap[b]) << a << "/" << b;
                    }
                }
            }
        }
    }
}

// Slots -1, 20 and 0x7fffffff all lie outside 0..19; the memcmp shows all twenty words unchanged.
TEST_F(InputDevicesTest, SlotsOutsideTheMapChangeNothing) {
    uint32_t before[kKeyMapSlots];
    std::memcpy(before, devices.keyMap, sizeof before);
    devices.SetKeyMapSlot(-1, kc::C);
    devices.SetKeyMapSlot(20, 1);
    devices.SetKeyMapSlot(0x7fffffff, 1);
    EXPECT_EQ(std::memcmp(before, devices.keyMap, sizeof before), 0);
}

// SetKeyMapWord works on the global inputDevices, so the test points it at the fixture's object
// and puts the old pointer back before polling. The checks below show words 6, 7, 16 and 17
// landing in slots 0, 1, 10 and 11.
TEST_F(InputDevicesTest, DamagedSaveFileCodesReadAsNotHeld) {
    InputDevices* const old = inputDevices;
    inputDevices = &devices;
    SetKeyMapWord(6, 256);         // keyboard slot 0 past the keyboard state
    SetKeyMapWord(7, 0xFFFFFFFFu); // slot 1
    SetKeyMapWord(16, 128);        // controller slot 10 past the buttons
    SetKeyMapWord(17, 0x80000000u);
    inputDevices = old;

    // Every keyboard code 0-255 and every controller button is held, so any slot with an in-range
    // code lights; only the four damaged slots can read 0.
    for (int k = 0; k < 256; ++k) {
        input.SetKey(k, true);
    }
    input.PlugController(1);
    for (int b = 0; b < platform::kControllerButtons; ++b) {
        input.SetControllerButton(1, b, true);
    }
    const InputEntry& e = Poll();
    EXPECT_EQ(e.buttons[0], 0);
    EXPECT_EQ(e.buttons[1], 0);
    EXPECT_EQ(e.buttons[10], 0);
    EXPECT_EQ(e.buttons[11], 0);
    EXPECT_EQ(e.buttons[2], 1) << "slot 2 still holds a good code";
    EXPECT_EQ(e.buttons[12], 1) << "slot 12 still holds a good code";
}

// Inside the dead zone (magnitude up to 200) a reading adds nothing and sets no direction byte.
// Beyond it the axis adds (|v| - 200) / 600 with the reading's sign, reaching 1 at 800 and staying
// there above it. For 500: (500 - 200) / 600 = 0.5; for 201: 1/600.
TEST_F(InputDevicesTest, AxisTableAtTheThresholds) {
    const struct {
        int32_t v;
        float contribution;
        bool negative, positive;
    } cases[] = {
        {-1000, -1.0f, true, false},      {-800, -1.0f, true, false},     {-500, -0.5f, true, false},
        {-201, -1.0f / 600, true, false}, {-200, 0.0f, false, false},     {0, 0.0f, false, false},
        {200, 0.0f, false, false},        {201, 1.0f / 600, false, true}, {500, 0.5f, false, true},
        {799, 599.0f / 600, false, true}, {800, 1.0f, false, true},       {1000, 1.0f, false, true},
    };
    // Whatever its id, the only plugged controller feeds entry 0.
    input.PlugController(7);
    for (const auto& c : cases) {
        input.SetControllerAxes(7, c.v, 0);
        // Copied by value because the Y poll below overwrites entry 0.
        const InputEntry x = Poll();
        EXPECT_FLOAT_EQ(x.axisX, c.contribution) << "x " << c.v;
        EXPECT_EQ(x.left, c.negative ? 1 : 0) << "x " << c.v;
        EXPECT_EQ(x.right, c.positive ? 1 : 0) << "x " << c.v;
        EXPECT_EQ(x.axisY, 0.0f);
        input.SetControllerAxes(7, 0, c.v);
        const InputEntry y = Poll();
        EXPECT_FLOAT_EQ(y.axisY, c.contribution) << "y " << c.v;
        EXPECT_EQ(y.up, c.negative ? 1 : 0) << "y " << c.v;
        EXPECT_EQ(y.down, c.positive ? 1 : 0) << "y " << c.v;
        EXPECT_EQ(y.axisX, 0.0f);
    }
}

// The first controller and the keyboard add into the same entry: a key gives plus or minus 1 and
// the stick adds its scaled value. Left plus a full right stick gives -1 + 1 = 0 with both bytes
// set; Up plus a stick at -500 gives -1 - 0.5 = -1.5.
TEST_F(InputDevicesTest, KeyboardAndFirstControllerAddUp) {
    input.PlugController(1);
    const struct {
        int key;
        int32_t padX, padY;
        float axisX, axisY;
        uint8_t up, down, left, right;
    } cases[] = {
        {kc::Left, 1000, 0, 0.0f, 0.0f, 0, 0, 1, 1},  // opposite ways cancel, both bytes set
        {kc::Right, 1000, 0, 2.0f, 0.0f, 0, 0, 0, 1}, // the same way adds up to 2
        {kc::Up, 0, -500, 0.0f, -1.5f, 1, 0, 0, 0},   // key plus half a stick
        {kc::Down, 0, 150, 0.0f, 1.0f, 0, 1, 0, 0},   // stick inside the dead zone adds nothing
        {-1, -1000, -1000, -1.0f, -1.0f, 1, 0, 1, 0}, // the pad alone
    };
    for (const auto& c : cases) {
        input.ReleaseAll();
        // A key of -1 means the case holds no key.
        if (c.key >= 0) {
            input.SetKey(c.key, true);
        }
        input.SetControllerAxes(1, c.padX, c.padY);
        const InputEntry& e = Poll();
        EXPECT_FLOAT_EQ(e.axisX, c.axisX) << c.key;
        EXPECT_FLOAT_EQ(e.axisY, c.axisY) << c.key;
        EXPECT_EQ(e.up, c.up) << c.key;
        EXPECT_EQ(e.down, c.down) << c.key;
        EXPECT_EQ(e.left, c.left) << c.key;
        EXPECT_EQ(e.right, c.right) << c.key;
    }
}

// With keyboard keys alone, opposite directions do not cancel: all four bytes are set, yet each
// axis reads -1, Up over Down and Left over Right.
TEST_F(InputDevicesTest, OppositeKeysSetBothBytesAndTheFirstWins) {
    input.SetKey(kc::Up, true);
    input.SetKey(kc::Down, true);
    input.SetKey(kc::Left, true);
    input.SetKey(kc::Right, true);
    const InputEntry& e = Poll();
    EXPECT_EQ(e.up + e.down + e.left + e.right, 4);
    EXPECT_EQ(e.axisY, -1.0f);
    EXPECT_EQ(e.axisX, -1.0f);
}

// Six controllers are plugged, each with a full right stick and button 0; each entry then reads
// axisX 1 and slot 10 lit, while controller 6 stays closed.
TEST_F(InputDevicesTest, ControllersFillTheirOwnEntriesAndASixthIsNeverRead) {
    for (int32_t id = 1; id <= 6; ++id) {
        input.PlugController(id);
        input.SetControllerAxes(id, 1000, 0);
        input.SetControllerButton(id, 0, true);
    }
    devices.Poll(&input);
    for (int i = 0; i < kInputEntryCount; ++i) {
        EXPECT_EQ(devices.entries[i].axisX, 1.0f) << "entry " << i;
        EXPECT_EQ(devices.entries[i].buttons[10], 1) << "entry " << i;
    }
    EXPECT_FALSE(input.ControllerIsOpen(6)) << "only five are ever open";
    // The second goes away: the others move up and the sixth takes the last place.
    input.UnplugController(2);
    // This poll sees controller 2 gone and opens controller 6, so the last entry is still filled.
    devices.Poll(&input);
    EXPECT_TRUE(input.ControllerIsOpen(6));
    EXPECT_EQ(devices.entries[4].axisX, 1.0f);
}

TEST_F(InputDevicesTest, WithoutControllersOnlyEntryZeroIsFilled) {
    input.SetKey(kc::Right, true);
    input.SetKey(kc::C, true);
    devices.Poll(&input);
    EXPECT_EQ(devices.entries[0].axisX, 1.0f);
    // memset zeroes the padding as well, so the memcmp below compares the whole struct byte for
    // byte.
    InputEntry cleared;
    std::memset(&cleared, 0, sizeof cleared);
    for (int i = 1; i < kInputEntryCount; ++i) {
        EXPECT_EQ(std::memcmp(&devices.entries[i], &cleared, sizeof cleared), 0) << "entry " << i;
    }
}

// Controller 1 fails to open; controller 2 then takes entry 0 and the keyboard still lights slot
// 0.
TEST_F(InputDevicesTest, AControllerThatFailsToOpenIsSkippedAndTheRestWork) {
    input.PlugController(1, /*opens=*/false);
    input.PlugController(2);
    input.SetControllerAxes(2, 0, 1000);
    input.SetKey(kc::X, true);
    const InputEntry& e = Poll();
    EXPECT_EQ(e.buttons[0], 1) << "the keyboard keeps working";
    EXPECT_EQ(e.axisY, 1.0f) << "the next pad takes entry 0";
    EXPECT_FALSE(input.ControllerIsOpen(1));
    // Unplugged and plugged again it gets another chance.
    input.UnplugController(1);
    // This poll lets the devices see controller 1 gone before it is plugged in again.
    Poll();
    input.PlugController(1, /*opens=*/true);
    Poll();
    EXPECT_TRUE(input.ControllerIsOpen(1));
}

// The Left key gives -1 and the pad adds -1 for -2; once it is unplugged the axis goes back to -1
// and the controller is closed.
TEST_F(InputDevicesTest, ControllersPluggedInDuringPlayArePickedUpAndDropped) {
    input.SetKey(kc::Left, true);
    EXPECT_EQ(Poll().axisX, -1.0f);
    input.PlugController(9);
    input.SetControllerAxes(9, -1000, 0);
    EXPECT_EQ(Poll().axisX, -2.0f);
    input.UnplugController(9);
    EXPECT_EQ(Poll().axisX, -1.0f);
    EXPECT_FALSE(input.ControllerIsOpen(9));
}

// While reads fail, the pad's full stick and button 9 (slot 19) add nothing, but the Z key still
// lights slot 3.
TEST_F(InputDevicesTest, AControllerThatCannotBeReadAddsNothingThisPoll) {
    input.PlugController(1);
    input.SetControllerAxes(1, 1000, 1000);
    input.SetControllerButton(1, 9, true);
    input.SetControllerReadFails(1, true);
    input.SetKey(kc::Z, true);
    const InputEntry e = Poll();
    EXPECT_EQ(e.axisX, 0.0f);
    EXPECT_EQ(e.buttons[19], 0);
    EXPECT_EQ(e.buttons[3], 1);
    input.SetControllerReadFails(1, false);
    EXPECT_EQ(Poll().buttons[19], 1) << "the next poll tries again";
}

// Here entry 0 works out to axisX (650 - 200) / 600 = 0.75 and axisY -1 - (350 - 200) / 600 =
// -1.25. The test only needs both polls to agree byte for byte.
TEST_F(InputDevicesTest, TwoPollsInOneFrameGiveTheSameEntries) {
    input.PlugController(1);
    input.SetControllerAxes(1, 650, -350);
    input.SetControllerButton(1, 4, true);
    input.SetKey(kc::Up, true);
    input.SetKey(kc::V, true);
    devices.Poll(&input);
    InputEntry first[kInputEntryCount];
    std::memcpy(first, devices.entries, sizeof first);
    // Scribble over the entries: the second poll must start from cleared entries, not add up.
    std::memset(devices.entries, 0x5a, sizeof devices.entries);
    devices.Poll(&input);
    EXPECT_EQ(std::memcmp(first, devices.entries, sizeof first), 0);
}

// After Release, even twice, a poll leaves the entry empty with a key and a pad still held.
TEST_F(InputDevicesTest, AfterReleaseEveryPollIsCleared) {
    input.SetKey(kc::X, true);
    input.PlugController(1);
    input.SetControllerAxes(1, 1000, 0);
    devices.Release();
    devices.Release(); // a second release does nothing
    const InputEntry& e = Poll();
    EXPECT_EQ(HeldButtons(e), 0);
    EXPECT_EQ(e.axisX, 0.0f);
}

// Entries are filled with 1 first, so a zero result shows that Poll(nullptr) clears them.
TEST_F(InputDevicesTest, NoInputBackendLeavesEntriesCleared) {
    std::memset(devices.entries, 1, sizeof devices.entries);
    devices.Poll(nullptr);
    EXPECT_EQ(HeldButtons(devices.entries[0]), 0);
}

// Raw readings run from -32768 to 32767; both -32768 and -32767 scale to -1000, 32767 to 1000, and
// 6554 to 200, the edge of the dead zone.
TEST(ControllerAxisScale, RawReadingsMapOntoPlusMinusThousand) {
    const struct {
        int32_t raw, scaled;
    } cases[] = {{-32768, -1000}, {-32767, -1000}, {-16384, -500}, {0, 0},
                 {6554, 200},     {16384, 500},    {32767, 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ScaleRawAxis(c.raw), c.scaled) << c.raw;
    }
}

} // namespace

} // namespace InputDevicesTest_file
