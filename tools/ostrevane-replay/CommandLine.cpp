/*
 * Turns the replay tool's command line into an Options value and reads the input scripts used for
 * recording. ParseArgs takes the command and its two paths, then hands each option and its value
 * to ParseOption; --shot is handled apart because it takes two values. After the loop it checks
 * that a recording got its four required options, and it switches to the software backend when
 * shots are requested. ParseInt underlies every number check, both here and in ReadScript.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace replay_tool {

namespace {

// Base 0 lets strtoll accept decimal, 0x hex and leading-0 octal, so "0x2000" and "010" (8) both
// parse. The whole string must be consumed with no range error, and an empty string is rejected
// even though strtoll would give 0.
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

std::string Lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return s;
}

// Accepts either the numeric code or the name, case-insensitively: easy 29, normal 2, hard 28. The
// codes do not rise with difficulty, so "NORMAL" lowers to normal and yields 2.
bool ParseDifficulty(const std::string& v, int32_t& out) {
    const std::string w = Lower(v);
    if (w == "29" || w == "easy") {
        out = 29;
    } else if (w == "2" || w == "normal") {
        out = 2;
    } else if (w == "28" || w == "hard") {
        out = 28;
    } else {
        return false;
    }
    return true;
}

// One option with its value; false with the reason in `error`.
bool ParseOption(const std::string& a, const std::string& v, Options& o, std::string& error) {
    // The value is parsed once up front. Options that need a number check isNumber and their own
    // range; --backend and --input ignore it.
    int64_t n = 0;
    const bool isNumber = ParseInt(v, n);
    // Recording-only options fall through to the unknown-option branch under play, so play with
    // --stage is reported as unknown.
    const bool record = o.command == "record";
    if (a == "--every") {
        if (!isNumber || n < 1 || n > INT32_MAX) {
            error = "--every takes a number of frames from 1 on, not '" + v + "'";
            return false;
        }
        o.every = n;
    } else if (a == "--backend") {
        if (v != "null" && v != "software") {
            error = "--backend takes null or software, not '" + v + "'";
            return false;
        }
        o.backend = v == "null" ? platform::HeadlessPlatform::Backend::Null
                                : platform::HeadlessPlatform::Backend::Software;
        o.backendGiven = true;
    } else if (record && a == "--stage") {
        if (!isNumber || n < 0 || n > 13) {
            error = "--stage takes a stage id from 0 to 13, not '" + v + "'";
            return false;
        }
        o.stage = static_cast<int32_t>(n), o.haveStage = true;
    } else if (record && a == "--difficulty") {
        if (!ParseDifficulty(v, o.difficulty)) {
            error = "--difficulty takes 29 (easy), 2 (normal) or 28 (hard), not '" + v + "'";
            return false;
        }
        o.haveDifficulty = true;
    } else if (record && a == "--seed") {
        // Both the signed and the unsigned 32-bit ranges are accepted. 4294967295 is cast through
        // uint32_t and stored as -1, the same bits as passing -1.
        if (!isNumber || n < INT32_MIN || n > UINT32_MAX) {
            error = "--seed takes a 32-bit number, not '" + v + "'";
            return false;
        }
        o.seed = static_cast<int32_t>(static_cast<uint32_t>(n)), o.haveSeed = true;
    } else if (record && a == "--frames") {
        if (!isNumber || n < 1) {
            error = "--frames takes a number of frames from 1 on, not '" + v + "'";
            return false;
        }
        if (n > kRecordingCap) {
            error = "--frames " + v + " is above the recording cap of " + std::to_string(kRecordingCap) +
                    " frames: a replay file cannot hold a longer run";
            return false;
        }
        o.frames = n, o.haveFrames = true;
    } else if (record && a == "--input") {
        // The two input sources exclude each other in either order: whichever of --input and
        // --random comes second is rejected.
        if (o.random) {
            error = "--input and --random cannot be used together";
            return false;
        }
        o.script = v;
    } else if (record && a == "--random") {
        if (!o.script.empty()) {
            error = "--input and --random cannot be used together";
            return false;
        }
        if (!isNumber || n < INT32_MIN || n > UINT32_MAX) {
            error = "--random takes a 32-bit seed, not '" + v + "'";
            return false;
        }
        // randomSeed stays unsigned, unlike seed, so a negative value keeps its 32-bit pattern: -1
        // becomes 4294967295.
        o.random = true, o.randomSeed = static_cast<uint32_t>(n);
    } else {
        error = "unknown option " + a + " for " + o.command;
        return false;
    }
    return true;
}

} // namespace

const char* UsageText() {
    return "usage: ostrevane-replay play GAMEDIR FILE [--every N] [--shot N FILE.png]... [--backend "
           "null|software]\n"
           "       ostrevane-replay record GAMEDIR OUT --stage S --difficulty D --seed X --frames N\n"
           "                        [--input SCRIPT | --random R] [--every N] [--shot N FILE.png]...\n"
           "                        [--backend null|software]\n"
           "  --stage S        stage id, 0 to 13\n"
           "  --difficulty D   29 or easy, 2 or normal, 28 or hard\n"
           "  --seed X         the run's random seed\n"
           "  --frames N       frames to record, 1 to 59950 (the recording cap)\n"
           "  --input SCRIPT   lines \"FRAME KEYBITS [AXISX AXISY]\", each held from its frame (counted from "
           "0)\n"
           "                   until the next line; KEYBITS 0-0x3FFF without 0x2000 (PAUSE), axes "
           "-1000..1000\n"
           "  --random R       a random player seeded with R; it never presses PAUSE\n"
           "  --every N        every N frames a line \"frame F digest D\" and a line\n"
           "                   \"state frame=F phase=P stage=S targets=D/N score=S ships=K NAME=COUNT...\"\n"
           "                   (K the ships left in the run, the one in play included)\n"
           "  --shot N FILE    writes the picture of frame N (software backend) as PNG; repeatable\n"
           "  --backend B      null (the default) or software (the default with --shot)\n"
           "A playback ends at the file's end word, or where its run ends (its stage's commit, the\n"
           "final stage's road) when the end word lies later (the tool says so); a file without\n"
           "either stops at the recording cap.\n"
           "A recording's trailer keeps the run's score as it stands after its last frame.\n"
           "Exit status 0 on success, 2 on any error (the message says which).\n";
}

bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
    if (argc < 2) {
        error = "no command (play or record)";
        return false;
    }
    // argv[1] is the command, argv[2] the game folder, and argv[3] the play input or the record
    // output; options start at index 4.
    o.command = argv[1];
    if (o.command != "play" && o.command != "record") {
        error = "unknown command '" + o.command + "' (play or record)";
        return false;
    }
    if (argc < 4) {
        error = o.command == "play" ? "play needs GAMEDIR and FILE" : "record needs GAMEDIR and OUT";
        return false;
    }
    o.gameDir = argv[2];
    o.file = argv[3];
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        // --shot may repeat, and each one adds a frame and file pair. The index then advances past
        // both values.
        if (a == "--shot") {
            int64_t n = 0;
            // Both values must exist: with argc 6 and --shot at index 4, only the frame at index 5
            // is present, so 4 + 2 >= 6 rejects it.
            if (i + 2 >= argc || !ParseInt(argv[i + 1], n) || n < 1) {
                error = "--shot takes a frame number from 1 on and a file name";
                return false;
            }
            o.shots.push_back({n, argv[i + 2]});
            i += 2;
            continue;
        }
        if (i + 1 >= argc) {
            error = "option " + a + " needs a value";
            return false;
        }
        // The value is consumed with ++i, so a value that begins with -- is still taken as the
        // value, not as the next option.
        if (!ParseOption(a, argv[++i], o, error)) {
            return false;
        }
    }
    // The required options are checked only after every option has been read, so they may come in
    // any order.
    if (o.command == "record" && !(o.haveStage && o.haveDifficulty && o.haveSeed && o.haveFrames)) {
        error = "record needs --stage, --difficulty, --seed and --frames";
        return false;
    }
    // Shots need rendered frames. An explicit --backend null conflicts with them; otherwise the
    // backend becomes software even if none was given.
    if (!o.shots.empty()) {
        if (o.backendGiven && o.backend != platform::HeadlessPlatform::Backend::Software) {
            error = "--shot needs the software backend";
            return false;
        }
        o.backend = platform::HeadlessPlatform::Backend::Software;
    }
    return true;
}

bool ReadScript(const std::string& path, std::vector<ScriptLine>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the input script " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines and lines starting with # are skipped but still counted, so errors carry the
        // line's number in the file.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) {
            w.push_back(s);
        }
        if (w.empty()) {
            continue;
        }
        const std::string where = path + ":" + std::to_string(number) + ": ";
        int64_t f = 0, bits = 0, x = 0, y = 0;
        // A line must have exactly two or four words, so three or five fail. The frame must be
        // non-negative, the key bits within 0 to 0x3FFF, and both axes within -1000 to 1000 when
        // given.
        const bool ok = (w.size() == 2 || w.size() == 4) && ParseInt(w[0], f) && f >= 0 &&
                        ParseInt(w[1], bits) && bits >= 0 && bits <= 0x3FFF &&
                        (w.size() == 2 || (ParseInt(w[2], x) && ParseInt(w[3], y) && x >= -1000 &&
                                           x <= 1000 && y >= -1000 && y <= 1000));
        // Frames must not decrease. Equal frames are allowed, so two lines for frame 10 are both
        // stored.
        if (!ok || (!out.empty() && f < out.back().frame)) {
            error = where + "expected FRAME KEYBITS [AXISX AXISY] in frame order";
            return false;
        }
        // A paused run skips its updates but not its drawing, and the playback never pauses: the
        // file would not play back to the same state.
        if ((static_cast<uint32_t>(bits) & kPauseBit) != 0) {
            error = where + "KEYBITS holds PAUSE (0x2000); a paused run cannot be replayed";
            return false;
        }
        // The third field records whether axes were given, so a two-word line stores axes of 0 but
        // marks them as absent.
        out.push_back({f, static_cast<uint32_t>(bits), w.size() == 4, static_cast<int32_t>(x),
                       static_cast<int32_t>(y)});
    }
    return true;
}

} // namespace replay_tool
