// ostrevane-replay: plays a replay file headless at full speed, or records a run from a script or
// a seeded random player, printing the state digest as it goes (a timedemo and a determinism
// check).
//
//   ostrevane-replay play GAMEDIR FILE [--every N] [--backend null|software]
//   ostrevane-replay record GAMEDIR OUT --stage S --difficulty D --seed X --frames N
//                    [--input SCRIPT | --random R] [--every N] [--backend null|software]
//
// SCRIPT lines: FRAME KEYBITS [AXISX AXISY], each held from that frame until the next line (frames
// count from 0; AXISX/AXISY are the stick's raw axes -1000..1000). Exit status 0 on success, 2 on
// a bad command line or an unreadable file.
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/StateDigest.h"
#include "frontend/ReplayRunner.h"

namespace {

struct ScriptLine {
    int64_t frame;
    uint32_t bits;
    bool stick;
    int32_t x, y;
};

struct Options {
    std::string command, gameDir, file;
    int every = 0;
    platform::HeadlessPlatform::Backend backend = platform::HeadlessPlatform::Backend::Null;
    bool haveStage = false, haveDifficulty = false, haveSeed = false, haveFrames = false;
    int32_t stage = 0, difficulty = 29, seed = 0;
    int64_t frames = 0;
    std::string script;
    bool random = false;
    uint32_t randomSeed = 0;
};

int Usage(const char* why) {
    std::fprintf(
        stderr,
        "ostrevane-replay: %s\n"
        "usage: ostrevane-replay play GAMEDIR FILE [--every N] [--backend null|software]\n"
        "       ostrevane-replay record GAMEDIR OUT --stage S --difficulty D --seed X --frames N\n"
        "                        [--input SCRIPT | --random R] [--every N] [--backend null|software]\n",
        why);
    return 2;
}

bool ParseInt(const std::string& s, int64_t& out) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 0);
    if (s.empty() || end == nullptr || *end != '\0' || errno != 0) {
        return false;
    }
    out = v;
    return true;
}

bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
    if (argc < 4) {
        error = "missing arguments";
        return false;
    }
    o.command = argv[1];
    if (o.command != "play" && o.command != "record") {
        error = "unknown command '" + o.command + "'";
        return false;
    }
    o.gameDir = argv[2];
    o.file = argv[3];
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            error = "option " + a + " needs a value";
            return false;
        }
        const std::string v = argv[++i];
        int64_t n = 0;
        const bool isNumber = ParseInt(v, n);
        const bool fits32 = isNumber && n >= INT32_MIN && n <= UINT32_MAX;
        if (a == "--every" && isNumber && n >= 0 && n <= INT32_MAX) {
            o.every = static_cast<int>(n);
        } else if (a == "--backend" && (v == "null" || v == "software")) {
            o.backend = v == "null" ? platform::HeadlessPlatform::Backend::Null
                                    : platform::HeadlessPlatform::Backend::Software;
        } else if (o.command == "record" && a == "--stage" && isNumber && n >= 0 && n <= 13) {
            o.stage = static_cast<int32_t>(n), o.haveStage = true;
        } else if (o.command == "record" && a == "--difficulty" && isNumber &&
                   (n == 29 || n == 2 || n == 28)) {
            o.difficulty = static_cast<int32_t>(n), o.haveDifficulty = true;
        } else if (o.command == "record" && a == "--seed" && fits32) {
            o.seed = static_cast<int32_t>(static_cast<uint32_t>(n)), o.haveSeed = true;
        } else if (o.command == "record" && a == "--frames" && isNumber && n >= 1 && n <= 1000000) {
            o.frames = n, o.haveFrames = true;
        } else if (o.command == "record" && a == "--input" && !o.random) {
            o.script = v;
        } else if (o.command == "record" && a == "--random" && o.script.empty() && fits32) {
            o.random = true, o.randomSeed = static_cast<uint32_t>(n);
        } else {
            error = "bad option " + a + " " + v;
            return false;
        }
    }
    if (o.command == "record" && !(o.haveStage && o.haveDifficulty && o.haveSeed && o.haveFrames)) {
        error = "record needs --stage, --difficulty (29, 2 or 28), --seed and --frames";
        return false;
    }
    return true;
}

bool ReadScript(const std::string& path, std::vector<ScriptLine>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) {
            w.push_back(s);
        }
        int64_t f = 0, bits = 0, x = 0, y = 0;
        const bool ok = (w.size() == 2 || w.size() == 4) && ParseInt(w[0], f) && f >= 0 &&
                        ParseInt(w[1], bits) && bits >= 0 && bits <= 0x3FFF &&
                        (w.size() == 2 || (ParseInt(w[2], x) && ParseInt(w[3], y) && x >= -1000 &&
                                           x <= 1000 && y >= -1000 && y <= 1000));
        if (!ok || (!out.empty() && f < out.back().frame)) {
            error =
                path + ":" + std::to_string(number) + ": expected FRAME KEYBITS [AXISX AXISY] in frame order";
            return false;
        }
        out.push_back({f, static_cast<uint32_t>(bits), w.size() == 4, static_cast<int32_t>(x),
                       static_cast<int32_t>(y)});
    }
    return true;
}

// A player that holds a random mix of directions and weapons for a random number of frames. Its
// own generator: the game's random sequence belongs to the run.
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

void PrintDigest(int64_t frame) {
    std::printf("frame %" PRId64 " digest %016" PRIx64 "\n", frame, StateDigest());
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!ParseArgs(argc, argv, o, error)) {
        return Usage(error.c_str());
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    // Files named on the command line are taken from where the tool was started.
    const std::string file = fs::absolute(o.file, ec).string();
    std::vector<ScriptLine> script;
    if (!o.script.empty() && !ReadScript(fs::absolute(o.script, ec).string(), script, error)) {
        return Usage(error.c_str());
    }
    if (!fs::is_directory(o.gameDir, ec) || chdir(o.gameDir.c_str()) != 0) {
        return Usage(("cannot enter the game folder " + o.gameDir).c_str());
    }

    platform::HeadlessPlatform platform(o.backend);
    ReplayRunner run(platform);
    if (!run.Start()) {
        std::fprintf(stderr, "ostrevane-replay: the game did not start\n");
        return 2;
    }
    const bool recording = o.command == "record";
    if (recording) {
        run.BeginRecord(o.stage, o.difficulty, o.seed);
    } else if (!run.BeginPlay(file, error)) {
        return Usage(error.c_str());
    }

    RandomPlayer randomPlayer(o.randomSeed);
    size_t next = 0;
    int64_t frames = 0;
    uint64_t lastDigest = StateDigest();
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
        }
        if (!run.Step()) {
            break;
        }
        ++frames;
        if (o.every > 0 && frames % o.every == 0) {
            PrintDigest(frames);
        }
        lastDigest = StateDigest();
        if (const char* dump = std::getenv("OSTREVANE_REPLAY_DUMP");
            dump != nullptr && std::atoll(dump) == frames) {
            for (const StateField& f : CollectState()) {
                std::fprintf(stderr, "%s %016" PRIx64 "\n", f.name.c_str(), f.bits);
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (recording && !run.SaveRecording(file)) {
        std::fprintf(stderr, "ostrevane-replay: cannot write %s\n", file.c_str());
        return 2;
    }
    std::printf("frames %" PRId64 " seconds %.3f fps %.1f digest %016" PRIx64 "\n", frames, seconds,
                seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0, lastDigest);
    run.Finish();
    return 0;
}
