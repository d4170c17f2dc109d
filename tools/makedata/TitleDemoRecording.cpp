/*
 * Runs the game's own recorder with the finished game folder as the working directory, then
 * returns to the previous one. Only a failure to enter the folder fails the writer; a failed
 * recording prints a note and returns.
 */
#include "TitleDemoRecording.h"

#include <cstdio>
#include <filesystem>

#include "DataWriter.h"
#include "frontend/TitleDemoRecorder.h"

void RecordTitleDemo(DataWriter& out, const std::string& root) {
    if (out.Failed()) {
        return;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    fs::current_path(root, ec);
    if (ec) {
        out.Fail("cannot enter " + root + " to record the attract demo");
        return;
    }
    // The relative replay path resolves inside root only because of the directory change above.
    const title_demo_recorder::Result r = title_demo_recorder::Record("DATA/Replay/Titledata.dat");
    fs::current_path(here, ec);
    if (!r.ok) {
        std::fprintf(stderr, "makedata: the attract demo kept its hand-made recording (%s)\n",
                     r.error.c_str());
        return;
    }
    std::printf("makedata: attract demo recorded over %zu frames: score %d, %d targets destroyed\n",
                r.cameraX.size(), r.score, r.targetsDestroyed);
}
