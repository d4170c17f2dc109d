/*
 * Tests KeyCodeFromScancode, which maps SDL scancodes to the game's keyboard codes. A list of
 * known keys fixes their expected codes; unmapped keys and out-of-range values must give zero. A
 * full sweep of scancodes checks that no code comes from two keys, and that every code named in kc
 * can be reached from some key.
 */
#include <gtest/gtest.h>

#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <map>

#include "platform/Input.h"
#include "platform/KeyCodeTable.h"

namespace KeyCodeTableTest_file {

using platform::KeyCodeFromScancode;

namespace {

// One expected mapping from an SDL scancode to a keyboard code.
struct KeyCase {
    SDL_Scancode scancode;
    int code;
};

// The keys of the default key map and the menus, and the extended keys whose codes carry 0x80.
const KeyCase kKeys[] = {
    {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_LEFT, 0xCB},     {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_Z, 0x2C},        {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},      {SDL_SCANCODE_V, 0x2F},        {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},      {SDL_SCANCODE_D, 0x20},        {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},      {SDL_SCANCODE_Q, 0x10},        {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},        {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_SPACE, 0x39},  {SDL_SCANCODE_LSHIFT, 0x2A},   {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_LCTRL, 0x1D},  {SDL_SCANCODE_RCTRL, 0x9D},    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_RALT, 0xB8},   {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_KP_8, 0x48},   {SDL_SCANCODE_HOME, 0xC7},     {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_F1, 0x3B},       {SDL_SCANCODE_F12, 0x58},
};

TEST(KeyCodeTableTest, MapsKeysOntoTheirKeyboardCodes) {
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(SDL_GetScancodeName(k.scancode));
        EXPECT_EQ(KeyCodeFromScancode(k.scancode), k.code);
    }
}

// -1 and SDL_NUM_SCANCODES lie just outside the valid range at either end; like unmapped keys,
// both must give 0.
TEST(KeyCodeTableTest, KeysWithoutACodeGiveZero) {
    for (int scancode :
         {-1, static_cast<int>(SDL_SCANCODE_UNKNOWN), static_cast<int>(SDL_SCANCODE_COPY),
          static_cast<int>(SDL_SCANCODE_KP_HEXADECIMAL), static_cast<int>(SDL_NUM_SCANCODES)}) {
        EXPECT_EQ(KeyCodeFromScancode(scancode), 0) << scancode;
    }
}

// Zero means no code and is skipped. Every other code must be below 256 and come from a single
// scancode; the map keeps the first owner, so a clash names both keys.
TEST(KeyCodeTableTest, NoTwoKeysShareACode) {
    std::map<int, int> owner;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        int code = KeyCodeFromScancode(scancode);
        if (code == 0) {
            continue;
        }
        EXPECT_LT(code, 256);
        auto [it, fresh] = owner.emplace(code, scancode);
        EXPECT_TRUE(fresh) << "code 0x" << std::hex << code << " from both "
                           << SDL_GetScancodeName(static_cast<SDL_Scancode>(it->second)) << " and "
                           << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    }
}

// Every code reached by some scancode is collected first; operator[] then yields false for any kc
// code that no scancode reaches.
TEST(KeyCodeTableTest, EveryCodeTheGameNamesHasAKey) {
    namespace kc = platform::kc;
    std::map<int, bool> reachable;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        reachable[KeyCodeFromScancode(scancode)] = true;
    }
    for (int code : {kc::Escape, kc::Q, kc::W, kc::Enter, kc::A, kc::S, kc::D, kc::F, kc::G, kc::Z, kc::X,
                     kc::C, kc::V, kc::Space, kc::Up, kc::Left, kc::Right, kc::Down}) {
        EXPECT_TRUE(reachable[code]) << "0x" << std::hex << code;
    }
}

} // namespace

} // namespace KeyCodeTableTest_file
