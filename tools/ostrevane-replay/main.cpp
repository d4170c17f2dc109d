// ostrevane-replay: plays a replay file headless at full speed, or records a run from a script or
// a seeded random player; prints the final state digest (a timedemo and a determinism check) and,
// when asked, a digest and a state line every N frames and screenshots of chosen frames.
// `ostrevane-replay` without arguments prints the usage.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "RunProbe.h"
#include "core/KeyGet.h"
#include "core/ReplayFile.h"
#include "core/StateDigest.h"
#include "core/globals.h"
#include "frontend/ReplayRunner.h"
#include "platform/Image.h"
#include "platform/SoftwareGraphics.h"

namespace fs = std::filesystem;
using namespace replay_tool;

namespace {

// A wrong command line: the reason and the usage.
int Usage(const std::string& why) {
    std::fprintf(stderr, "ostrevane-replay: %s\n%s", why.c_str(), UsageText());
    return 2;
}

// Anything else that fails: the reason only.
int Fail(const std::string& why) {
    std::fprintf(stderr, "ostrevane-replay: %s\n", why.c_str());
    return 2;
}

// A player that holds a random mix of directions and weapons for a random number of frames. Its
// own generator: the game's random sequence belongs to the run. It never presses PAUSE.
class RandomPlayer {
  public:
    explicit RandomPlayer(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    bool Next(int64_t frame, uint32_t& bits) {
        if (frame < until_) {
            return false;
        }
        const uint32_t r = Draw();
        static const uint32_t kMoves[] = {0x1, 0x1, 0x5, 0x9, 0x1 | 0x10, 0x4, 0x8, 0x2, 0x0};
        bits = kMoves[r % 9] | ((r >> 8) % 3 != 0 ? 0x20u : 0u) | ((r >> 12) % 7 == 0 ? 0x40u : 0u);
        bits &= ~kPauseBit;
        until_ = frame + 10 + static_cast<int64_t>((r >> 16) % 50);
        return true;
    }

  private:
    uint32_t Draw() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    uint32_t state_;
    int64_t until_ = 0;
};

// Why a file named on the command line cannot be read, or "" when it is a regular file.
std::string Unreadable(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        return "cannot read " + path + ": " + (ec ? ec.message() : std::string("no such file"));
    }
    if (!fs::is_regular_file(st)) {
        return "cannot read " + path + ": not a regular file";
    }
    return "";
}

// Why `path` cannot be written, or "" when its folder exists and it is not a folder itself.
std::string Unwritable(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        return "cannot write " + path + ": it is a folder";
    }
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        return "cannot write " + path + ": no folder " + parent.string();
    }
    return "";
}

struct Outputs {
    const Options& o;
    const platform::HeadlessPlatform& platform;
    std::vector<bool> shotTaken;
    std::string error;

    // After frame `frame`: the lines --every asks for, the screenshots of this frame, the dump.
    void AfterFrame(int64_t frame) {
        if (o.every > 0 && frame % o.every == 0) {
            std::printf("frame %" PRId64 " digest %016" PRIx64 "\n", frame, StateDigest());
            std::printf("%s\n", StateLine(frame).c_str());
        }
        for (size_t i = 0; i < o.shots.size(); ++i) {
            if (o.shots[i].frame == frame && platform.software != nullptr) {
                if (platform::WritePng(o.shots[i].path, platform.software->BackBuffer())) {
                    shotTaken[i] = true;
                } else if (error.empty()) {
                    error = "cannot write the screenshot " + o.shots[i].path;
                }
            }
        }
        if (const char* dump = std::getenv("OSTREVANE_REPLAY_DUMP");
            dump != nullptr && std::atoll(dump) == frame) {
            for (const StateField& f : CollectState()) {
                std::fprintf(stderr, "%s %016" PRIx64 "\n", f.name.c_str(), f.bits);
            }
        }
    }

    // The screenshots of frames the run never reached.
    std::string Missing(int64_t frames) const {
        for (size_t i = 0; i < o.shots.size(); ++i) {
            if (!shotTaken[i]) {
                return "no screenshot " + o.shots[i].path + ": the run ended after " +
                       std::to_string(frames) + " frames, before frame " + std::to_string(o.shots[i].frame);
            }
        }
        return "";
    }
};

// Where the file's end word lies, said when the run has ended before it in the frame that read
// frame index `now`.
std::string LaterEndWord(int32_t endWordAt, int32_t now) {
    if (endWordAt <= now) {
        return "the file has no end word after it";
    }
    return "the file's end word comes " + std::to_string(endWordAt - now) + " frames later, at frame index " +
           std::to_string(endWordAt);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!ParseArgs(argc, argv, o, error)) {
        return Usage(error);
    }
    std::error_code ec;
    // Files named on the command line are taken from where the tool was started.
    const std::string file = fs::absolute(o.file, ec).string();
    for (Shot& shot : o.shots) {
        shot.path = fs::absolute(shot.path, ec).string();
        if (const std::string why = Unwritable(shot.path); !why.empty()) {
            return Fail(why);
        }
    }
    const bool recording = o.command == "record";
    std::vector<ScriptLine> script;
    if (!o.script.empty()) {
        const std::string path = fs::absolute(o.script, ec).string();
        if (const std::string why = Unreadable(path); !why.empty()) {
            return Fail(why);
        }
        if (!ReadScript(path, script, error)) {
            return Fail(error);
        }
    }
    if (const std::string why = recording ? Unwritable(file) : Unreadable(file); !why.empty()) {
        return Fail(why);
    }
    if (!fs::is_directory(o.gameDir, ec)) {
        return Fail("no game folder " + o.gameDir);
    }
    if (chdir(o.gameDir.c_str()) != 0) {
        return Fail("cannot enter the game folder " + o.gameDir + ": " + std::strerror(errno));
    }

    platform::HeadlessPlatform platform(o.backend);
    platform.audio.SetCallLog(false); // nothing here reads the sounds played; a timedemo times the game
    ReplayRunner run(platform);
    if (!run.Start()) {
        return Fail("the game did not start in " + o.gameDir + " (its message is above)");
    }
    if (recording) {
        run.BeginRecord(o.stage, o.difficulty, o.seed);
    } else if (!run.BeginPlay(file, error)) {
        return Fail(error);
    }

    // Where the file's end word lies, to name it when the run ends before it.
    int32_t endWordAt = -1;
    if (!recording) {
        std::vector<uint32_t> keys(ReplayFile::kValues);
        std::vector<float> xs(ReplayFile::kValues), ys(ReplayFile::kValues);
        if (ReplayFile::Read(file, keys.data(), xs.data(), ys.data()) == ReplayFile::ReadResult::Ok) {
            for (int32_t i = 0; i <= KeyGet::kLastFrameIndex; ++i) {
                if (keys[static_cast<size_t>(i)] == ReplayFile::kEndWord) {
                    endWordAt = i;
                    break;
                }
            }
        }
    }
    PlaybackEnd end = PlaybackEnd::None;
    int32_t indexBefore = 0;
    RandomPlayer randomPlayer(o.randomSeed);
    Outputs out{o, platform, std::vector<bool>(o.shots.size(), false), ""};
    size_t next = 0;
    int64_t frames = 0;
    bool haveDigest = false;
    uint64_t digest = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (;;) {
        if (recording) {
            if (frames >= o.frames) {
                break;
            }
            uint32_t bits = 0;
            if (o.random && randomPlayer.Next(frames, bits)) {
                run.SetInput(bits, false, 0, 0);
            }
            while (next < script.size() && script[next].frame <= frames) {
                run.SetInput(script[next].bits, script[next].stick, script[next].x, script[next].y);
                ++next;
            }
        } else {
            indexBefore = NextIndex();
            end = PlaybackEndsNextFrame();
            if (end != PlaybackEnd::None) {
                // The end word's frame does not count: the run's last state is the one before it. A
                // stage that commits its result before the file's end word ends the playback the
                // same way, in the frame that carried the end word when the run was live.
                digest = StateDigest();
                haveDigest = true;
            }
        }
        // Only the frames with a screenshot are painted: every frame is drawn whole (the draw pass
        // still runs in every one), so a painted frame is the same picture.
        if (platform.software != nullptr && !o.shots.empty()) {
            bool shot = false;
            for (const Shot& s : o.shots) {
                shot = shot || s.frame == frames + 1;
            }
            platform.software->SetPainting(shot);
        }
        if (!run.Step()) {
            if (recording) {
                // A map, sheet or message file that cannot be read ends the run where it starts.
                return Fail(frames == 0 ? "the run could not start (its message is above); nothing written"
                                        : "the run ended in frame " + std::to_string(frames + 1) +
                                              " (its message is above); nothing written");
            }
            if (end != PlaybackEnd::EndWord && !RecorderAlive() && runState != kRunFatal) {
                std::fprintf(stderr, "ostrevane-replay: the run ended in frame %" PRId64 " (%s); %s\n",
                             frames + 1,
                             end == PlaybackEnd::StageCommit ? "its stage committed its result"
                                                             : "its key recorder went with it",
                             LaterEndWord(endWordAt, indexBefore).c_str());
            }
            break;
        }
        ++frames;
        out.AfterFrame(frames);
        if (recording && runState == kRunPaused) {
            return Fail("the run paused in frame " + std::to_string(frames) +
                        " (the game folder's key map puts PAUSE on a key the input holds); a paused run "
                        "cannot be replayed, nothing written");
        }
        if (recording && !RecorderAlive()) {
            return Fail("the run ended in frame " + std::to_string(frames) + ", before --frames " +
                        std::to_string(o.frames) + "; nothing written");
        }
        if (!recording && !RecorderAlive()) {
            break; // the run ended (its end word, its stage's commit, the final stage's road)
        }
        // However the file or the run behaves, a playback never outlives the recording cap.
        if (!recording && (PlaybackAtCap() || frames > KeyGet::kLastFrameIndex + 1)) {
            std::fprintf(stderr,
                         "ostrevane-replay: no end word by the recording cap; stopped after frame %" PRId64
                         "\n",
                         frames);
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!haveDigest) {
        digest = StateDigest();
    }
    if (recording && !run.SaveRecording(file)) {
        return Fail("cannot write " + file);
    }
    std::printf("frames %" PRId64 " seconds %.3f fps %.1f digest %016" PRIx64 "\n", frames, seconds,
                seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0, digest);
    run.Finish();
    if (!out.error.empty()) {
        return Fail(out.error);
    }
    if (const std::string missing = out.Missing(frames); !missing.empty()) {
        return Fail(missing);
    }
    return 0;
}
