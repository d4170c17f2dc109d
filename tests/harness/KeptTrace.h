#pragma once
// A kept run's digest trace: the state of the run every `KeptTrace::kEvery` frames (and at its last
// frame), kept beside the run's file as text, so that a later playback that parts from the run can
// say where: the first checkpoint whose digest differs, the last one that agreed, and the field
// families that differ there.
//
// A field family is a field's name without its task number and array indices:
// "task[3].EnemyL.worldX[37]" belongs to "EnemyL.worldX", the global "runState" to "runState".
// The pseudo-family "taskOrder" stands for the classes of the live tasks in list order. Each
// checkpoint keeps the whole state's digest (all 64 bits, so the first differing checkpoint is
// exact) and a short digest per family (one character, six bits: a changed family goes unnamed
// once in 64 times; the frame is still named).
//
// Recording (the run's first playback, or any run the state of which is known to be right):
//     KeptTrace trace;
//     ... after each frame:  if (KeptTrace::Due(frame)) trace.RecordLive(frame);
//     ... after the last:    trace.RecordLive(frames);  (once; a second call for a frame is ignored)
//     trace.Set("score", "25325");  trace.Write(path);
// Checking a later playback against it:
//     KeptTrace kept;  kept.Read(path, error);
//     KeptTraceCheck check(kept);
//     ... after each frame:  check.AfterLive(frame);
//     ... at the end:        check.End(frames);
//     if (check.Departed()) ADD_FAILURE() << check.Description();
// A playback in another process hands in the digests it printed with After(frame, digest, state),
// where `state` is asked once, for the whole state at the first differing checkpoint.
//
// The text: "key value" lines first (the facts a user of the trace keeps, and "every N"), then one
// "family NAME" line per family in the order they were first seen, then one line per checkpoint:
// "at FRAME DIGEST CHANGES", DIGEST in hex, CHANGES the families whose short digest changed since
// the checkpoint before, in family order: a character per changed family (its digest, or '.' where
// it has no field now), and a number for each run of unchanged families between them ("-": none
// changed). Before the first checkpoint every family counts as without a field.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/StateDigest.h"

// Each family's name and short digest (0..63), in the order of the state's fields.
using FamilyDigests = std::vector<std::pair<std::string, uint8_t>>;

// The family a field belongs to ("task[3].EnemyL.worldX[37]" -> "EnemyL.worldX").
std::string FamilyOf(const std::string& fieldName);
// The short digest of "taskOrder" and of every family of a state.
FamilyDigests DigestFamilies(const std::vector<StateField>& state);

class KeptTrace {
  public:
    static constexpr int64_t kEvery = 100;
    // A playback that has not ended this many frames after its recorded run's last is stopped: a run
    // that parts from its file may never meet the file's end (a stage that ends before the file does
    // leaves the key reader, which reads by the stage's frame count, short of the end word).
    static constexpr int64_t kOverrun = 600;
    static bool Due(int64_t frame) { return frame > 0 && frame % kEvery == 0; }

    struct Checkpoint {
        int64_t frame = 0;
        uint64_t digest = 0;
        std::string codes; // per family of the trace: its short digest as a character, '.' for none
    };

    // A checkpoint of frame `frame` (later than the last one) from the live game state.
    void RecordLive(int64_t frame);
    // The same from a given state: its digest and its families.
    void Add(int64_t frame, uint64_t digest, const FamilyDigests& families);

    // Facts kept with the trace ("frames", "score", ...): one word each, no spaces.
    void Set(const std::string& key, const std::string& value);
    // The fact's value, "" when the trace has none.
    std::string Get(const std::string& key) const;

    const std::vector<Checkpoint>& Checkpoints() const { return checkpoints_; }
    // The families of checkpoint `index` as they were recorded.
    FamilyDigests FamiliesAt(size_t index) const;
    // Every family of the trace, in the order the run first showed them.
    const std::vector<std::string>& Families() const { return families_; }
    bool HasFamily(const std::string& name) const { return familyIndex_.count(name) != 0; }

    std::string Text() const;
    // False (with the line at fault in `error`) for a text this class did not write.
    bool Parse(const std::string& text, std::string& error);
    bool Write(const std::string& path) const;
    bool Read(const std::string& path, std::string& error);

  private:
    std::vector<std::pair<std::string, std::string>> facts_;
    std::vector<std::string> families_;
    std::map<std::string, size_t> familyIndex_;
    std::vector<Checkpoint> checkpoints_;
};

// Follows a playback against a kept trace, frame by frame, and keeps its first departure.
class KeptTraceCheck {
  public:
    explicit KeptTraceCheck(const KeptTrace& kept) : kept_(kept) {}

    // After frame `frame` (from 1) of the playback: at a checkpoint's frame its digest is
    // compared with `digest`; at the first that differs `state` is asked for the whole state, to
    // name the families. Frames between checkpoints cost nothing; a frame passed without a call
    // counts as not reached.
    void After(int64_t frame, uint64_t digest, const std::function<std::vector<StateField>()>& state);
    // The same from the live game state (StateDigest and CollectState only at checkpoints).
    void AfterLive(int64_t frame);
    // The playback ended after `frames` frames: a checkpoint it never reached, or frames it ran
    // past the kept run's last, is a departure too.
    void End(int64_t frames);

    bool Departed() const { return departed_; }
    // The first checkpoint that differs, the last that agreed (0: none did), the families that
    // differ there in the state's order (empty when the playback did not reach it).
    int64_t Frame() const { return frame_; }
    int64_t LastAgreeing() const { return lastAgreeing_; }
    const std::vector<std::string>& Families() const { return families_; }
    // "first differs at frame 4300 (last agreeing 4200) in rand, EnemyL.worldX/hp, Boss7.angle";
    // a class's families together, sixteen named at most ("(and 3 other families)"); "" when the
    // playback followed the kept run to its end.
    std::string Description() const;

  private:
    void Depart(int64_t frame, std::string why);
    const KeptTrace& kept_;
    size_t next_ = 0; // the next kept checkpoint to compare
    bool departed_ = false;
    int64_t frame_ = 0;
    int64_t lastAgreeing_ = 0;
    std::vector<std::string> families_;
    std::string why_; // when no family is named: what happened instead
};
