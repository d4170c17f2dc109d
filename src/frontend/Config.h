#pragma once
// The key-configuration screen (group 50): ten rows, one per function of the key map, each showing
// its keyboard key as a letter and its controller button as "BUTTON n", then "DEFAULT" and
// "RETURN". Pressing one of the twenty keys and buttons of the key map gives it to the row under
// the cursor; the row that had it takes the cursor row's old one, in the key map as on the screen.
#include <cstdint>

#include "core/Task.h"

class Config : public TaskEx {
  public:
    static constexpr int32_t kRows = 10;
    static constexpr int32_t kRowDefault = 10, kRowReturn = 11, kLastRow = 11;
    // state
    static constexpr int32_t kChoosing = 19, kLeaving = 20;
    static constexpr int kLabelSize = 9;

    Config();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // The letter shown for a keyboard code; 'U' for a code the screen has no letter for.
    static char KeyLetter(int32_t code);
    // Writes "BUTTON 1".."BUTTON10" for button numbers 0-9 into the row's label; other numbers
    // write nothing.
    void ButtonLabel(int32_t number, int32_t row);
    // 1 + the first row showing the label of button `number`; 0 when no row shows it or the number
    // is outside 0-9.
    int32_t FindButtonRow(int32_t number) const;
    // Give the pressed key (its letter and code) or button (its FindButtonRow result and number) to
    // the cursor row; rows 10 and 11 take neither.
    void AssignKey(char letter, int32_t code);
    void AssignButton(int32_t foundRow, int32_t number);

    int32_t Cursor() const { return counter2; }

    int32_t buttonLatch; // 1 after a press was taken, until no button is held
    int32_t moveLatch;   // 1 after a step or an assignment, until nothing is held
    char letters[kRows];
    char buttonLabels[kRows][kLabelSize];
    int32_t pulse;
    int32_t pulseClock;

  private:
    // The letters and labels as the key map stands.
    void ShowKeyMap();
    void StepLeaving();
    void StepChoosing();
    void DrawGlyph(platform::Sprite* sprite, char ch, float x, float y) const;
};
