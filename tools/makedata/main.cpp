// makedata DIR: writes the stand-in data of a complete game folder into DIR (image archives, sound
// effects, music, stage maps, the message file, the replay folder with the attract demo, and the
// plain pictures). The same bytes every run.
#include <cstdio>

#include "DataWriter.h"
#include "MessageFile.h"
#include "MusicTracks.h"
#include "ReplayFiles.h"
#include "SceneSheets.h"
#include "SoundEffects.h"
#include "StageMaps.h"
#include "StartupSheets.h"
#include "TitleDemoRecording.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedata DIR\n");
        return 2;
    }
    DataWriter out(argv[1]);
    if (!out.Folder("")) {
        std::fprintf(stderr, "makedata: cannot make %s\n", argv[1]);
        return 1;
    }
    WriteStartupSheets(out);
    WriteSceneSheets(out);
    WritePlainPictures(out);
    WriteSoundEffects(out);
    WriteMusic(out);
    WriteStageMaps(out);
    WriteMessageFile(out);
    WriteReplayFolder(out);
    RecordTitleDemo(out, argv[1]);
    if (out.Failed()) {
        std::fprintf(stderr, "makedata: %s\n", out.FirstError().c_str());
        return 1;
    }
    std::printf("makedata: %d files in %s\n", out.FilesWritten(), argv[1]);
    return 0;
}
