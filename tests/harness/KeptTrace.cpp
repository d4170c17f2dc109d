/*
 * Keeps and checks digest traces of a run. DigestFamilies sums a state's fields per family with
 * xor-and-multiply steps, plus one sum for the order of the live tasks' classes, and cuts each sum
 * to six bits. KeptTrace::Add stores those as one character per family in a checkpoint, and Text
 * and Parse turn the checkpoints into lines that list only what changed since the checkpoint
 * before. KeptTraceCheck walks the kept checkpoints in order as a playback reports its frames. It
 * stops at the first departure and only then asks for the whole state, to name the families whose
 * short digests differ.
 */
#include "KeptTrace.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Marks a family with no field at a checkpoint; it is neither a digit nor in kCodeChars, so it
// cannot be mistaken for a count or a digest.
constexpr char kAbsent = '.';
// No digit among them: in the text a number counts the families that did not change.
constexpr const char* kCodeChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+,/:";
// The multiplier and starting value of every sum that Mix builds; each family and taskOrder starts
// at kBasis.
constexpr uint64_t kPrime = 1099511628211ull;
constexpr uint64_t kBasis = 1469598103934665603ull;
constexpr size_t kNamedFamilies = 16; // named in a description; the rest are counted

// One step of a sum: the word is xored in, then the whole is multiplied, wrapping modulo 2^64, so
// the order of the words matters.
uint64_t Mix(uint64_t h, uint64_t w) {
    return (h ^ w) * kPrime;
}

// Each byte is taken as unsigned, so characters above 127 do not sign-extend into the word.
uint64_t MixText(uint64_t h, const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        h = Mix(h, static_cast<unsigned char>(p[i]));
    }
    return h;
}

// Cuts a 64-bit sum to a code of 0..63, an index into kCodeChars. The shifts and the multiply
// first fold the high bits into the low ones, so a change anywhere in the sum can reach the six
// bits kept.
uint8_t Short(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<uint8_t>(h & 63u);
}

// The '\0' test is needed because strchr also finds the string's own terminator; any character
// outside kCodeChars gives -1.
int CodeValue(char c) {
    const char* p = std::strchr(kCodeChars, c);
    return c != '\0' && p != nullptr ? static_cast<int>(p - kCodeChars) : -1;
}

// Sixteen lowercase hex digits, zero-padded, which is the exact form Parse demands of a digest.
std::string Hex(uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

} // namespace

// Example: "task[3].EnemyL.worldX[37]" loses "task[3]." here, leaving "EnemyL.worldX[37]", and the
// loop below drops "[37]". A name starting with "task[" that has no "]." keeps its prefix.
std::string FamilyOf(const std::string& fieldName) {
    std::string s = fieldName;
    if (s.rfind("task[", 0) == 0) {
        const size_t dot = s.find("].");
        if (dot != std::string::npos) {
            s.erase(0, dot + 2);
        }
    }
    // Every "[digits]" goes: the entry of an array is no part of its family.
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '[') {
            size_t j = i + 1;
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
                ++j;
            }
            // Only a bracket with at least one digit and a closing ']' is dropped; "[]", "[x1]" or
            // an unclosed "[12" stay in the family name as they are.
            if (j > i + 1 && j < s.size() && s[j] == ']') {
                i = j;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Returns "taskOrder" first, then each family in the order its first field appears in state. A
// family's sum mixes the bits of its fields in state order, so swapping two entries of one array
// changes the family's code.
FamilyDigests DigestFamilies(const std::vector<StateField>& state) {
    std::vector<std::pair<std::string, uint64_t>> hashes{{"taskOrder", kBasis}};
    std::map<std::string, size_t> index;
    std::string lastTask;
    for (const StateField& f : state) {
        // "task[3].EnemyL." starts every field of a task: a new one adds its class to the order.
        if (f.name.rfind("task[", 0) == 0) {
            const size_t close = f.name.find("].");
            // classEnd is the dot after the class name, so task is "task[3].EnemyL" for every
            // field of that task.
            const size_t classEnd = close == std::string::npos ? close : f.name.find('.', close + 2);
            const std::string task = f.name.substr(0, classEnd);
            // Only the first field of each new task adds to the order: first a 0 to separate
            // classes, then the text from "]." on, such as "].EnemyL". The task numbers themselves
            // are never mixed in, only the sequence of classes.
            if (task != lastTask && close != std::string::npos) {
                lastTask = task;
                hashes[0].second =
                    MixText(Mix(hashes[0].second, 0), task.data() + close, task.size() - close);
            }
        }
        // A family seen for the first time gets the next slot in hashes, starting from kBasis.
        auto [it, added] = index.try_emplace(FamilyOf(f.name), hashes.size());
        if (added) {
            hashes.emplace_back(it->first, kBasis);
        }
        hashes[it->second].second = Mix(hashes[it->second].second, f.bits);
    }
    FamilyDigests out;
    out.reserve(hashes.size());
    for (const auto& [name, h] : hashes) {
        out.emplace_back(name, Short(h));
    }
    return out;
}

// ---------------------------------------------------------------- the trace

void KeptTrace::RecordLive(int64_t frame) {
    // The check comes before StateDigest and CollectState, so a repeated call for the same frame
    // costs nothing; Add would ignore it as well.
    if (!checkpoints_.empty() && checkpoints_.back().frame >= frame) {
        return;
    }
    const uint64_t digest = StateDigest();
    Add(frame, digest, DigestFamilies(CollectState()));
}

void KeptTrace::Add(int64_t frame, uint64_t digest, const FamilyDigests& families) {
    // Frames must strictly increase; a checkpoint for an earlier or equal frame is dropped without
    // notice.
    if (!checkpoints_.empty() && checkpoints_.back().frame >= frame) {
        return;
    }
    // Codes start as '.' for every family already known, so a family that has no field in this
    // state keeps '.'.
    Checkpoint c{.frame = frame, .digest = digest, .codes = std::string(families_.size(), kAbsent)};
    for (const auto& [name, code] : families) {
        auto [it, added] = familyIndex_.try_emplace(name, families_.size());
        // A family first seen now is appended both to families_ and to this checkpoint's codes.
        // Older checkpoints keep their shorter codes, which Text and Parse pad with '.'.
        if (added) {
            families_.push_back(name);
            c.codes += kAbsent;
        }
        c.codes[it->second] = kCodeChars[code & 63u];
    }
    checkpoints_.push_back(std::move(c));
}

// An existing key has its value replaced in place; a new key is appended, so facts keep the order
// they were first set in. The search is linear.
void KeptTrace::Set(const std::string& key, const std::string& value) {
    for (auto& [k, v] : facts_) {
        if (k == key) {
            v = value;
            return;
        }
    }
    facts_.emplace_back(key, value);
}

std::string KeptTrace::Get(const std::string& key) const {
    for (const auto& [k, v] : facts_) {
        if (k == key) {
            return v;
        }
    }
    return "";
}

// at() throws std::out_of_range for an index past the last checkpoint. Families marked '.' are
// left out, so only families that had fields at that checkpoint are listed.
FamilyDigests KeptTrace::FamiliesAt(size_t index) const {
    FamilyDigests out;
    const std::string& codes = checkpoints_.at(index).codes;
    for (size_t i = 0; i < codes.size() && i < families_.size(); ++i) {
        if (codes[i] != kAbsent) {
            out.emplace_back(families_[i], static_cast<uint8_t>(CodeValue(codes[i])));
        }
    }
    return out;
}

std::string KeptTrace::Text() const {
    std::string out;
    for (const auto& [k, v] : facts_) {
        out += k + " " + v + "\n";
    }
    out += "every " + std::to_string(kEvery) + "\n";
    for (const std::string& f : families_) {
        out += "family " + f + "\n";
    }
    std::string before(families_.size(), kAbsent);
    for (const Checkpoint& c : checkpoints_) {
        std::string codes = c.codes;
        // Padding the shorter codes of older checkpoints with '.' makes families added later count
        // as without a field until they first appear.
        codes.resize(families_.size(), kAbsent);
        // The families whose code changed since the checkpoint before, a count for each run of the
        // others between them.
        std::string changes;
        size_t same = 0;
        // Example with four families: before "ABCD" and now "AxCy" gives "1x1y". Unchanged
        // families at the end write nothing, and a line with no change at all writes "-".
        for (size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] == before[i]) {
                ++same;
                continue;
            }
            if (same > 0) {
                changes += std::to_string(same);
                same = 0;
            }
            changes += codes[i];
        }
        out += "at " + std::to_string(c.frame) + " " + Hex(c.digest) + " " +
               (changes.empty() ? "-" : changes) + "\n";
        // The full codes, not the changes, become the base for the next line, the same way Parse
        // rebuilds them.
        before = std::move(codes);
    }
    return out;
}

// Clears the trace and rebuilds it from the text. Each "at" line starts from the previous
// checkpoint's codes, padded with '.' to the families known so far, and applies its changes, so
// "family" lines must come before the checkpoints that use them. On failure the trace keeps what
// was read up to the bad line.
bool KeptTrace::Parse(const std::string& text, std::string& error) {
    *this = KeptTrace();
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string key, value, codes;
        words >> key >> value;
        const auto bad = [&](const char* why) {
            error = "line " + std::to_string(number) + " (" + line + "): " + why;
            return false;
        };
        // Blank or whitespace-only lines are skipped.
        if (key.empty()) {
            continue;
        }
        if (value.empty()) {
            return bad("no value");
        }
        if (key == "every") {
            if (value != std::to_string(kEvery)) {
                return bad("checkpoints at another spacing");
            }
        } else if (key == "family") {
            familyIndex_.emplace(value, families_.size());
            families_.push_back(value);
        } else if (key == "at") {
            char* end = nullptr;
            Checkpoint c;
            // The frame word must be all digits, leaving end at its terminator, and a digest word
            // and a changes word must follow it.
            c.frame = std::strtoll(value.c_str(), &end, 10);
            std::string digest;
            if (*end != '\0' || !(words >> digest >> codes)) {
                return bad("not \"at FRAME DIGEST CODES\"");
            }
            c.digest = std::strtoull(digest.c_str(), &end, 16);
            // The digest must be exactly 16 characters that strtoull consumes entirely in base 16,
            // matching what Hex writes.
            if (digest.size() != 16 || *end != '\0') {
                return bad("a digest of 16 hex digits");
            }
            if (!checkpoints_.empty() && checkpoints_.back().frame >= c.frame) {
                return bad("checkpoints out of order");
            }
            c.codes = checkpoints_.empty() ? std::string() : checkpoints_.back().codes;
            c.codes.resize(families_.size(), kAbsent);
            size_t i = 0;
            // A number skips that many families, which keep their previous codes; a code character
            // or '.' sets the next family. Example: "1x1y" applied to "ABCD" sets index 1 to 'x'
            // and index 3 to 'y'.
            for (size_t k = 0; codes != "-" && k < codes.size();) {
                if (codes[k] >= '0' && codes[k] <= '9') {
                    i += std::strtoull(codes.c_str() + k, &end, 10);
                    k = static_cast<size_t>(end - codes.c_str());
                } else if (codes[k] != kAbsent && CodeValue(codes[k]) < 0) {
                    return bad("a code that is no family digest");
                } else if (i >= c.codes.size()) {
                    return bad("more codes than families");
                } else {
                    c.codes[i++] = codes[k++];
                }
            }
            checkpoints_.push_back(std::move(c));
        } else {
            // Any other key is a fact. A repeated key is appended again, and Get returns the first
            // value.
            facts_.emplace_back(key, value);
        }
    }
    return true;
}

// Binary mode keeps the line ends as "\n" on every platform. The result is whether the stream is
// still good after the whole text was written.
bool KeptTrace::Write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << Text();
    return static_cast<bool>(out);
}

// The whole file is read into memory before parsing, and Parse's error is prefixed with the path.
bool KeptTrace::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the check

void KeptTraceCheck::Depart(int64_t frame, std::string why) {
    // Only the first call takes effect in practice, because After and End return early once
    // departed_ is set.
    departed_ = true;
    frame_ = frame;
    why_ = std::move(why);
}

// Checkpoints are met in order through next_. A frame before the next checkpoint does nothing, and
// a frame past it means the checkpoint was skipped. At the checkpoint's frame, an equal digest
// advances next_; any other digest records the departure and names the differing families.
void KeptTraceCheck::After(int64_t frame, uint64_t digest,
                           const std::function<std::vector<StateField>()>& state) {
    const auto& kept = kept_.Checkpoints();
    if (departed_ || next_ >= kept.size()) {
        return;
    }
    const KeptTrace::Checkpoint& c = kept[next_];
    // Example: the next checkpoint is frame 200 and calls arrive for frames 199 and 201; the
    // departure is recorded at 200.
    if (frame > c.frame) {
        Depart(c.frame, "the playback passed it unseen");
        return;
    }
    if (frame < c.frame) {
        return;
    }
    if (digest == c.digest) {
        lastAgreeing_ = c.frame;
        ++next_;
        return;
    }
    Depart(frame, "");
    const std::string& codes = c.codes;
    std::map<std::string, uint8_t> got;
    // This is the only place state is called, once, at the first differing checkpoint.
    for (const auto& [name, code] : DigestFamilies(state())) {
        got[name] = code;
    }
    // The kept families in the order the run first showed them, then those only the playback has.
    const std::vector<std::string>& names = kept_.Families();
    for (size_t i = 0; i < names.size(); ++i) {
        const auto it = got.find(names[i]);
        // Codes shorter than the family list count as '.' for the families they do not reach.
        const char want = i < codes.size() ? codes[i] : kAbsent;
        const char have = it == got.end() ? kAbsent : kCodeChars[it->second & 63u];
        if (want != have) {
            families_.push_back(names[i]);
        }
    }
    // got is a std::map, so the families only the playback has follow the kept ones in name order.
    for (const auto& [name, code] : got) {
        (void)code;
        if (!kept_.HasFamily(name)) {
            families_.push_back(name);
        }
    }
    // The whole digests differ, yet every family's six-bit code agrees.
    if (families_.empty()) {
        why_ = "no family's short digest shows it";
    }
}

// The frame is checked before anything is computed, so StateDigest and CollectState run only at or
// after the next checkpoint's frame.
void KeptTraceCheck::AfterLive(int64_t frame) {
    const auto& kept = kept_.Checkpoints();
    if (departed_ || next_ >= kept.size() || frame < kept[next_].frame) {
        return;
    }
    After(frame, StateDigest(), [] { return CollectState(); });
}

// Example: the kept checkpoints end at 4350, all of them matched, and the playback ran 4400
// frames; the departure is at 4351. A trace with no checkpoints never departs here.
void KeptTraceCheck::End(int64_t frames) {
    const auto& kept = kept_.Checkpoints();
    if (departed_) {
        return;
    }
    if (next_ < kept.size()) {
        Depart(kept[next_].frame, "the playback ended after " + std::to_string(frames) + " frames");
    } else if (!kept.empty() && frames > kept.back().frame) {
        Depart(kept.back().frame + 1, "the playback went on past the kept run's last frame");
    }
}

// Example: the families "EnemyL.worldX", "rand" and "EnemyL.hp" give "in EnemyL.worldX/hp, rand".
// A lastAgreeing_ of 0 prints "none".
std::string KeptTraceCheck::Description() const {
    if (!departed_) {
        return "";
    }
    std::string s = "first differs at frame " + std::to_string(frame_) + " (last agreeing " +
                    (lastAgreeing_ > 0 ? std::to_string(lastAgreeing_) : std::string("none")) + ")";
    if (families_.empty()) {
        return s + ": " + why_;
    }
    // A class's families together, in the order its first one came: "Boss7.worldX/worldY".
    std::vector<std::pair<std::string, std::string>> groups;
    for (size_t i = 0; i < families_.size() && i < kNamedFamilies; ++i) {
        const std::string& f = families_[i];
        const size_t dot = f.find('.');
        // The owner keeps its trailing dot. A family without a dot has an empty owner and always
        // starts a group of its own.
        const std::string owner = dot == std::string::npos ? "" : f.substr(0, dot + 1);
        auto same = groups.end();
        // Looks for the group with the same owner; at most one can match, since an owner is added
        // only when no group has it yet.
        for (auto g = groups.begin(); g != groups.end() && !owner.empty(); ++g) {
            same = g->first == owner ? g : same;
        }
        if (same == groups.end()) {
            groups.emplace_back(owner, f.substr(owner.size()));
        } else {
            same->second += '/';
            same->second.append(f, owner.size());
        }
    }
    s += " in ";
    for (size_t i = 0; i < groups.size(); ++i) {
        s += (i > 0 ? ", " : "") + groups[i].first + groups[i].second;
    }
    // Only the first kNamedFamilies families are grouped and named; the rest are only counted.
    if (families_.size() > kNamedFamilies) {
        const size_t more = families_.size() - kNamedFamilies;
        s += " (and " + std::to_string(more) + " other famil" + (more == 1 ? "y)" : "ies)");
    }
    return s;
}
