// The key-configuration screen frame by frame: the cursor, the assignments, DEFAULT and RETURN.
#include "Config.h"

#include <cstdio>
#include <cstring>

#include "LoadGdat512.h"
#include "MenuPulse.h"
#include "Title.h"
#include "TitleSprite.h"
#include "core/FadeInOut.h"
#include "core/InputDevices.h"
#include "core/Ogg_music.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/Graphics.h"
#include "text/GlyphSheet.h"
#include "text/message.h"

namespace {

// Sound effect numbers passed to PlaySe for DEFAULT, a taken assignment, a cursor step, a refused
// assignment and RETURN.
constexpr int32_t kSeDefault = 1, kSeAssigned = 18, kSeCursor = 22, kSeRefused = 25, kSeConfirm = 36;
// Written to the gamePhase and stageId globals by the constructor while this screen runs.
constexpr int32_t kMenuPhase = 8, kMenuStage = 9999;
constexpr int kSheetSlot = 27;
// Key-map slots 0-9 hold keyboard codes for the ten rows, and slots 10-19 hold controller button
// numbers for the same rows.
constexpr int32_t kControllerFirstSlot = 10;

struct RowLine {
    const char* text;
    float x, y;
};
// One caption for each of the twelve rows, 20 pixels apart, each made into a message task by the
// constructor. RETURN sits further right than the others.
constexpr RowLine kRowLines[Config::kLastRow + 1] = {
    {.text = "LOCK-ON MODE", .x = 640.0f, .y = 288.0f}, {.text = "MAIN WEAPON", .x = 640.0f, .y = 308.0f},
    {.text = "SUB WEAPON", .x = 640.0f, .y = 328.0f},   {.text = "LOCK-ON CANCEL", .x = 640.0f, .y = 348.0f},
    {.text = "NO USED", .x = 640.0f, .y = 368.0f},      {.text = "NO USED", .x = 640.0f, .y = 388.0f},
    {.text = "NO USED", .x = 640.0f, .y = 408.0f},      {.text = "NO USED", .x = 640.0f, .y = 428.0f},
    {.text = "NO USED", .x = 640.0f, .y = 448.0f},      {.text = "PAUSE", .x = 640.0f, .y = 468.0f},
    {.text = "DEFAULT", .x = 640.0f, .y = 488.0f},      {.text = "RETURN", .x = 664.0f, .y = 508.0f},
};

struct KeyLetterRow {
    int32_t code;
    char letter;
};
// KeyLetter searches this list one row after another, so a code missing from it shows as 'U'.
constexpr KeyLetterRow kKeyLetters[] = {
    {.code = 0x2D, .letter = 'X'}, {.code = 0x2E, .letter = 'C'}, {.code = 0x2F, .letter = 'V'},
    {.code = 0x2C, .letter = 'Z'}, {.code = 0x1E, .letter = 'A'}, {.code = 0x1F, .letter = 'S'},
    {.code = 0x20, .letter = 'D'}, {.code = 0x21, .letter = 'F'}, {.code = 0x22, .letter = 'G'},
    {.code = 0x10, .letter = 'Q'},
};

// The help strips shown for the cursor row (a top of -1: no strip).
struct HelpStrips {
    int first, second;
};
// The values are the top y of 32-pixel strips on the config sheet, looked up by cursor row.
constexpr HelpStrips kHelp[Config::kLastRow + 1] = {
    {.first = 0, .second = 32},    {.first = 64, .second = -1},  {.first = 96, .second = -1},
    {.first = 384, .second = 416}, {.first = -1, .second = -1},  {.first = -1, .second = -1},
    {.first = -1, .second = -1},   {.first = -1, .second = -1},  {.first = -1, .second = -1},
    {.first = 128, .second = -1},  {.first = 160, .second = -1}, {.first = 192, .second = -1},
};

constexpr float kGlyphScale = 0.75f;

// Covers all twenty entries, keyboard (0-9) and controller (10-19), so any of them counts as a
// press.
bool AnyButton(const InputEntry& e) {
    for (int b = 0; b < 20; ++b) {
        if (e.buttons[b] != 0) {
            return true;
        }
    }
    return false;
}

// The first set byte of buttons[first .. first + 9], or -1.
int FirstHeld(const InputEntry& e, int first) {
    for (int b = first; b < first + 10; ++b) {
        if (e.buttons[b] != 0) {
            return b;
        }
    }
    return -1;
}

int32_t KeyMapCode(int32_t slot) {
    // Without input devices the code is -1, which KeyLetter shows as 'U' and ButtonLabel ignores.
    return inputDevices != nullptr ? static_cast<int32_t>(inputDevices->keyMap[slot]) : -1;
}

platform::RectI Strip(int top) {
    return platform::RectI{0, top, 512, top + 32};
}

} // namespace

// buttonLatch starts at 1, so a button still held from the previous screen is not taken as a press
// until every button has been let go.
Config::Config() {
    groupId = TaskGroup::Config;
    state = kChoosing;
    subState = -1;
    alpha = 255;
    screenX = 320.0f;
    screenY = 240.0f;
    counter = 0;
    counter2 = 0;
    buttonLatch = 1;
    moveLatch = 0;
    pulse = 0;
    pulseClock = 0;
    titlePhase = 1;
    gamePhase = kMenuPhase;
    stageId = kMenuStage;
    // Fills letters and labels before the first Draw, from the key map as it stands.
    ShowKeyMap();
    LoadGdat512("DATA/GDAT/a-config_BG.gdat", 16);
    LoadGdat512("DATA/GDAT/a-config1.gdat", kSheetSlot);
    for (const RowLine& line : kRowLines) {
        CreateTask<message>(0.999f, 20, line.text, 15, line.x, line.y, -1, 0.75f, 0.0f);
    }
    // The screen is silent; the music task is there for the screens that follow.
    CreateTask<Ogg_music>(0.999991f);
    FindMusicTask();
}

char Config::KeyLetter(int32_t code) {
    for (const KeyLetterRow& row : kKeyLetters) {
        if (row.code == code) {
            return row.letter;
        }
    }
    return 'U';
}

void Config::ButtonLabel(int32_t number, int32_t row) {
    if (number < 0 || number > 9 || row < 0 || row >= kRows) {
        return;
    }
    // Button 10 has no space ("BUTTON10"), so every label is eight characters plus the terminator
    // and fits kLabelSize 9.
    std::snprintf(buttonLabels[row], kLabelSize, number < 9 ? "BUTTON %d" : "BUTTON%d", number + 1);
}

int32_t Config::FindButtonRow(int32_t number) const {
    if (number < 0 || number > 9) {
        return 0;
    }
    char label[kLabelSize];
    // Built with the same format as ButtonLabel, so the strncmp match works only on labels that
    // ButtonLabel made.
    std::snprintf(label, kLabelSize, number < 9 ? "BUTTON %d" : "BUTTON%d", number + 1);
    for (int32_t row = 0; row < kRows; ++row) {
        if (std::strncmp(buttonLabels[row], label, kLabelSize) == 0) {
            return row + 1;
        }
    }
    return 0;
}

void Config::ShowKeyMap() {
    // Rows whose controller slot holds a number outside 0-9 are left with an empty label, so they
    // draw nothing.
    std::memset(buttonLabels, 0, sizeof buttonLabels);
    for (int32_t row = 0; row < kRows; ++row) {
        letters[row] = KeyLetter(KeyMapCode(row));
    }
    for (int32_t row = 0; row < kRows; ++row) {
        ButtonLabel(KeyMapCode(kControllerFirstSlot + row), row);
    }
}

void Config::AssignKey(char letter, int32_t code) {
    // The cursor row; DEFAULT (10) and RETURN (11) fail this check and take nothing.
    const int32_t k = counter2;
    if (k < 0 || k >= kRows) {
        return;
    }
    // Pressing the key the row already shows is refused and changes nothing.
    if (letters[k] == letter) {
        PlaySe(kSeRefused);
        return;
    }
    // Only the first other row showing the letter is changed, and on screen it takes the cursor
    // row's old letter. Then the cursor row's letter and its keyboard slot k take the new key.
    for (int32_t row = 0; row < kRows; ++row) {
        if (row != k && letters[row] == letter) {
            letters[row] = letters[k];
            break;
        }
    }
    letters[k] = letter;
    SetKeyMapSlot(k, code);
    PlaySe(kSeAssigned);
}

void Config::AssignButton(int32_t foundRow, int32_t number) {
    const int32_t k = counter2;
    if (k < 0 || k >= kRows) {
        return;
    }
    // foundRow 0 means no row shows this button, and k + 1 means the cursor row already has it.
    // Both are refused.
    if (foundRow <= 0 || foundRow > kRows || foundRow == k + 1) {
        PlaySe(kSeRefused);
        return;
    }
    char held[kLabelSize];
    // Swaps the two labels on screen, then writes the number into the cursor row's controller
    // slot.
    std::memcpy(held, buttonLabels[k], kLabelSize);
    std::memcpy(buttonLabels[k], buttonLabels[foundRow - 1], kLabelSize);
    std::memcpy(buttonLabels[foundRow - 1], held, kLabelSize);
    SetKeyMapSlot(kControllerFirstSlot + k, number);
    PlaySe(kSeAssigned);
}

void Config::Update() {
    // The pulse runs every frame, in both states.
    StepMenuPulse(pulse, pulseClock);
    if (state == kLeaving) {
        StepLeaving();
    } else if (state == kChoosing) {
        StepChoosing();
    }
}

void Config::StepLeaving() {
    const TaskEx* fade = FindTaskByGroup(TaskGroup::FadeInOut, 0);
    // Waits until a fade task exists and has reached black. Then the other tasks are killed before
    // the title is created, and the screen deletes itself last.
    if (fade == nullptr || fade->state != FadeInOut::kBlack || counter2 != kRowReturn) {
        return;
    }
    KillOtherTasks(this);
    CreateTask<Title>(0.9f, Title::kIntro);
    DeleteTask(this);
}

void Config::StepChoosing() {
    PollInput();
    if (inputDevices == nullptr) {
        return;
    }
    const InputEntry& e = inputDevices->entries[0];
    // buttonLatch finds the first frame a button goes down after all were let go. Only that frame
    // can trigger DEFAULT or RETURN, while rows 0-9 go on to the assignment below.
    if (!AnyButton(e)) {
        buttonLatch = 0;
    } else if (buttonLatch == 0) {
        buttonLatch = 1;
        if (counter2 == kRowDefault) {
            // The key map is reset and then shown again. moveLatch keeps the still-held button
            // from being taken as an assignment on the next frame.
            ResetKeyMap();
            ShowKeyMap();
            moveLatch = 1;
            PlaySe(kSeDefault);
            return;
        }
        if (counter2 == kRowReturn) {
            PlaySe(kSeConfirm);
            // The fade starts here, and StepLeaving finishes the exit once it is black.
            CreateTask<FadeInOut>(0.999f, FadeInOut::kFadingOut);
            state = kLeaving;
            moveLatch = 1;
            return;
        }
    }
    const int key = FirstHeld(e, 0);
    const int button = FirstHeld(e, kControllerFirstSlot);
    // Only one action is taken per frame, in order: up, down, key, button. moveLatch blocks
    // repeats until nothing is held. The cursor wraps, so 0 up gives 11 and 11 down gives 0.
    if (e.up != 0) {
        if (moveLatch == 0) {
            counter2 = counter2 == 0 ? kLastRow : counter2 - 1;
            PlaySe(kSeCursor);
            moveLatch = 1;
        }
    } else if (e.down != 0) {
        if (moveLatch == 0) {
            counter2 = counter2 == kLastRow ? 0 : counter2 + 1;
            PlaySe(kSeCursor);
            moveLatch = 1;
        }
    } else if (key >= 0) {
        if (moveLatch == 0) {
            moveLatch = 1;
            // The letter and the code both come from the key-map slot that KeyboardSlotOfButton
            // gives for the pressed index.
            const int32_t code = KeyMapCode(KeyboardSlotOfButton(key));
            AssignKey(KeyLetter(code), code);
        }
    } else if (button >= 0) {
        if (moveLatch == 0) {
            // The button number is read from the key-map slot at the pressed index (10-19).
            const int32_t number = KeyMapCode(button);
            const int32_t found = FindButtonRow(number);
            moveLatch = 1;
            AssignButton(found, number);
        }
    } else {
        moveLatch = 0;
    }
}

void Config::DrawGlyph(platform::Sprite* sprite, char ch, float x, float y) const {
    // The cast keeps characters above 127 positive when they look up glyph cells.
    const uint8_t c = static_cast<uint8_t>(ch);
    if (!GlyphSheet::HasCell(c)) {
        return;
    }
    // Scaled about the screen origin, so the glyph goes to its corner divided by the scale.
    const platform::Vec2 scaling{kGlyphScale, kGlyphScale};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, 0.0f, nullptr));
    const platform::RectI cell = GlyphSheet::Cell(c);
    const platform::Vec3 corner{};
    // For example, x 818 becomes about 1090.7 in the scaled space, and times 0.75 that lands back
    // on 818.
    const platform::Vec3 at{x / kGlyphScale, y / kGlyphScale, 0.0f};
    sprite->Draw(textureSlots[GlyphSheet::kSlot], &cell, &corner, &at, 0xFFFFFFFFu);
    drawCount += 1;
    // Puts the identity back, so later draws are not scaled.
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void Config::Draw(platform::Sprite* sprite) {
    using title_sprite::PutAt;
    using title_sprite::White;
    PutAt(sprite, kSheetSlot, platform::RectI{0, 448, 512, 480}, 368.0f, 584.0f, White(pulse));
    for (int32_t row = 0; row < kRows; ++row) {
        // Letters go at x 818, starting at y 278 and 20 pixels apart, in step with the row
        // captions.
        DrawGlyph(sprite, letters[row], 818.0f, 278.0f + 20.0f * static_cast<float>(row));
    }
    for (int32_t row = 0; row < kRows; ++row) {
        // One glyph per character, 10 pixels apart, stopping at the terminator or after eight
        // characters.
        for (int j = 0; j < kLabelSize - 1 && buttonLabels[row][j] != '\0'; ++j) {
            DrawGlyph(sprite, buttonLabels[row][j], 848.0f + 10.0f * static_cast<float>(j),
                      278.0f + 20.0f * static_cast<float>(row));
        }
    }
    // A cursor outside 0-11 is drawn as row 0, so kHelp is never read out of bounds.
    const int32_t cursor = counter2 < 0 || counter2 > kLastRow ? 0 : counter2;
    const HelpStrips help = kHelp[cursor];
    if (help.first >= 0) {
        PutAt(sprite, kSheetSlot, Strip(help.first), 144.0f, 184.0f, White(255));
    }
    if (help.second >= 0) {
        PutAt(sprite, kSheetSlot, Strip(help.second), 144.0f, 204.0f, White(255));
    }
    const platform::RectI marker{240, 224, 260, 256};
    if (cursor == kRowReturn) {
        PutAt(sprite, kSheetSlot, marker, 638.0f, 492.0f, White(255));
    } else {
        // Every other row's marker sits at 272 + 20 × row; DEFAULT (row 10), for example, is at
        // 472.
        PutAt(sprite, kSheetSlot, marker, 614.0f, 272.0f + 20.0f * static_cast<float>(cursor), White(255));
    }
    PutAt(sprite, kSheetSlot, platform::RectI{0, 480, 512, 512}, 418.0f, 636.0f, White(255));
}

void Config::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    // Adds this screen's latches, letters, labels and pulse after the base task's fields.
    s.Add("buttonLatch", buttonLatch);
    s.Add("moveLatch", moveLatch);
    s.Add("letters", letters);
    s.Add("buttonLabels", buttonLabels);
    s.Add("pulse", pulse);
    s.Add("pulseClock", pulseClock);
}
