#pragma once
// The ring fortress of stage 10 ("a-boss7-1": the core's turning eye, the ring with its sockets,
// the pods, their wreck and the spoke segments; its ring guns and their wrecks on the start-up
// sheet of slot 23) and the phased boss of stage 8 ("a-boss8-1": the large and small guards in
// their shielded and open forms; "a-boss8-3" and "a-boss8-2": the core, the two plates and the
// pods before and after the core opens, in cold and hot paint).
#include <string>

class Canvas;

// Scene sheets (by archive name without its extension).
void PaintBoss78Sheet(Canvas& canvas, const std::string& stem);
// Start-up sheets (by texture slot).
void PaintBoss78Cells(Canvas& canvas, int slot);
