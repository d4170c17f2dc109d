#pragma once
// The flying fortress of the fifth stage: its hull and missile arms ("a-boss4-1"), hangar bays
// ("a-boss4-2"), spars and gun blocks ("a-boss4-3"), rotor, plates, side cannons and turret decks
// ("a-boss4-4"), the weak point, gun, hatch and lamps on the stage sheet ("a-Stage4"), and the
// beacon on the start-up light sheet (slot 21). One grey-blue paint over all of it, so the
// assembled parts read as one craft.
#include <string>

class Canvas;

// Scene sheets (by archive name without its extension).
void PaintBoss4Sheet(Canvas& canvas, const std::string& stem);
// Start-up sheets (by texture slot): drawn after the sheet's other cells.
void PaintBoss4Cells(Canvas& canvas, int slot);
