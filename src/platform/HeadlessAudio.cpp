/*
 * Implements the device-less audio backend. Each public call first logs itself through Record,
 * then updates an effect slot or a music player against a millisecond clock: the harness's System
 * once UseClock was called, otherwise the AdvanceMs counter. Effect lengths come from WavLengthMs
 * walking the RIFF chunks, so EffectSounding turns false that many ms after PlayEffect. Music
 * players are 1-based handles into a fixed array that Find checks for liveness, and each player's
 * MusicVoice is given the current time on every operation, on MusicIsPlaying and on Pump.
 * MusicOpen only checks a file's first four bytes.
 */
#include "HeadlessAudio.h"

#include <cstdio>
#include <cstring>

#include "Files.h"
#include "System.h"

namespace platform {

namespace {

// RIFF stores sizes little-endian; the caller must have 4 readable bytes at p (2 for Le16), which
// WavLengthMs checks before each read.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// A missing or shorter-than-four-byte file counts as not Ogg.
bool IsOggFile(const std::string& path) {
    std::FILE* f = OpenDataFile(path, "rb");
    if (f == nullptr) {
        return false;
    }
    char magic[4] = {};
    const bool ok = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    std::fclose(f);
    return ok;
}

} // namespace

// Walks the chunks after the 12-byte header, each an id, a 4-byte length and a body padded to even
// size. Example: a fmt chunk with 176400 bytes per second, then a data chunk of 88200 bytes, gives
// 88200 * 1000 / 176400 = 500 ms. A data chunk seen before any fmt chunk fails.
double WavLengthMs(const uint8_t* wav, size_t size) {
    if (wav == nullptr || size < 12 || std::memcmp(wav, "RIFF", 4) != 0 ||
        std::memcmp(wav + 8, "WAVE", 4) != 0) {
        return -1.0;
    }
    uint32_t bytesPerSecond = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint32_t len = Le32(wav + at + 4);
        const uint8_t* body = wav + at + 8;
        const size_t room = size - (at + 8);
        // room >= 16 keeps the reads at body offsets 8 and 12 inside the image; a zero at offset
        // 12 (block align) rejects the image.
        if (std::memcmp(wav + at, "fmt ", 4) == 0 && len >= 16 && room >= 16) {
            bytesPerSecond = Le32(body + 8);
            if (Le16(body + 12) == 0) {
                return -1.0;
            }
        } else if (std::memcmp(wav + at, "data", 4) == 0) {
            if (bytesPerSecond == 0) {
                return -1.0;
            }
            // A data chunk claiming more than the image holds is cut to what is there, so a
            // truncated file still gets a length.
            const size_t bytes = len < room ? len : room;
            return static_cast<double>(bytes) * 1000.0 / bytesPerSecond;
        }
        // Any other chunk running past the end ends the walk as a failure.
        if (len > room) {
            return -1.0;
        }
        // The extra byte skips the pad after an odd-length body.
        at += 8 + len + (len & 1u);
    }
    return -1.0;
}

double HeadlessAudio::NowMs() const {
    return clock_ != nullptr ? clock_->NowMs() : ownMs_;
}

void HeadlessAudio::Record(std::string_view op, int id, float a, float b, int32_t n,
                           const std::string& path) {
    if (!keepCalls_) {
        return;
    }
    // At the limit the oldest calls go, leaving kCallLogKeep - 1 before the push; with a limit of
    // 131072 a log of 131071 shrinks to 65535 and grows back to 65536.
    if (calls_.size() + 1 >= kCallLogLimit) {
        calls_.erase(calls_.begin(), calls_.end() - static_cast<std::ptrdiff_t>(kCallLogKeep - 1));
    }
    calls_.push_back(AudioCall{std::string(op), id, a, b, n, path});
}

std::vector<AudioCall> HeadlessAudio::CallsNamed(const std::string& op) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : calls_) {
        if (c.op == op) {
            out.push_back(c);
        }
    }
    return out;
}

AudioStart HeadlessAudio::Start() {
    Record("Start", 0);
    // Every result except Failed counts as started.
    started_ = startResult_ != AudioStart::Failed;
    return startResult_;
}

// Clears effects and players but keeps the call log, gain and player limit.
void HeadlessAudio::Shutdown() {
    Record("Shutdown", 0);
    for (Effect& e : effects_) {
        e = Effect{};
    }
    for (Player& p : players_) {
        p = Player{};
    }
    started_ = false;
}

bool HeadlessAudio::LoadEffect(int id, const uint8_t* wav, size_t size) {
    Record("LoadEffect", id, 0.0f, 0.0f, static_cast<int32_t>(size));
    if (id < 0 || id >= kEffectSlots) {
        return false;
    }
    const double length = WavLengthMs(wav, size);
    // The slot is cleared before parsing, so a failed reload leaves it unloaded.
    effects_[id] = Effect{};
    if (length < 0.0) {
        return false;
    }
    effects_[id].loaded = true;
    effects_[id].lengthMs = length;
    return true;
}

void HeadlessAudio::UnloadEffect(int id) {
    Record("UnloadEffect", id);
    if (id >= 0 && id < kEffectSlots) {
        effects_[id] = Effect{};
    }
}

void HeadlessAudio::PlayEffect(int id) {
    Record("PlayEffect", id);
    // An unloaded id is logged but ignored; replaying restarts the clock and counts another start.
    if (id >= 0 && id < kEffectSlots && effects_[id].loaded) {
        effects_[id].started = true;
        effects_[id].startMs = NowMs();
        ++effects_[id].starts;
    }
}

void HeadlessAudio::StopEffect(int id) {
    Record("StopEffect", id);
    if (id >= 0 && id < kEffectSlots) {
        effects_[id].started = false;
    }
}

bool HeadlessAudio::EffectSounding(int id) {
    if (id < 0 || id >= kEffectSlots || !effects_[id].started) {
        return false;
    }
    // Example: started at 1000 ms with a 500 ms sound, true until the clock reaches 1500.
    return NowMs() < effects_[id].startMs + effects_[id].lengthMs;
}

bool HeadlessAudio::SetEffectGain(float gain) {
    Record("SetEffectGain", 0, gain);
    gain_ = gain;
    // The gain is kept even before Start; the result only reports whether Start succeeded.
    return started_;
}

bool HeadlessAudio::EffectLoaded(int id) const {
    return id >= 0 && id < kEffectSlots && effects_[id].loaded;
}

int HeadlessAudio::EffectStarts(int id) const {
    return id >= 0 && id < kEffectSlots ? effects_[id].starts : 0;
}

HeadlessAudio::Player* HeadlessAudio::Find(int player) {
    // Handle n maps to slot n - 1, so 0, the value CreateMusicPlayer gives on failure, never
    // resolves.
    if (player < 1 || player > kMaxMusicPlayers || !players_[player - 1].alive) {
        return nullptr;
    }
    return &players_[player - 1];
}

const MusicVoice* HeadlessAudio::Voice(int player) const {
    if (player < 1 || player > kMaxMusicPlayers || !players_[player - 1].alive) {
        return nullptr;
    }
    return &players_[player - 1].voice;
}

std::string HeadlessAudio::TrackOf(int player) const {
    // Reads the slot without the alive check; released slots were reset, so they give an empty
    // name.
    return player >= 1 && player <= kMaxMusicPlayers ? players_[player - 1].track : "";
}

int HeadlessAudio::LivePlayers() const {
    int n = 0;
    for (const Player& p : players_) {
        n += p.alive ? 1 : 0;
    }
    return n;
}

int HeadlessAudio::CreateMusicPlayer() {
    int handle = 0;
    // Takes the lowest free slot, but only while fewer than playerLimit_ players are alive.
    if (LivePlayers() < playerLimit_) {
        for (int i = 0; i < kMaxMusicPlayers; ++i) {
            if (!players_[i].alive) {
                players_[i] = Player{};
                players_[i].alive = true;
                players_[i].voice.Advance(NowMs());
                handle = i + 1;
                break;
            }
        }
    }
    // Logged after the search so the entry holds the handle given, 0 when none.
    Record("CreateMusicPlayer", handle);
    return handle;
}

void HeadlessAudio::ReleaseMusicPlayer(int player) {
    Record("ReleaseMusicPlayer", player);
    if (Player* p = Find(player)) {
        *p = Player{};
    }
}

bool HeadlessAudio::MusicOpen(int player, const std::string& path) {
    Record("MusicOpen", player, 0.0f, 0.0f, 0, path);
    Player* p = Find(player);
    if (p == nullptr) {
        return false;
    }
    // The track name is kept only for an Ogg file, and the voice is told whether the open
    // succeeded.
    const bool loaded = IsOggFile(path);
    p->track = loaded ? path : "";
    p->voice.Open(NowMs(), loaded);
    return loaded;
}

void HeadlessAudio::MusicPlay(int player) {
    Record("MusicPlay", player);
    if (Player* p = Find(player)) {
        p->voice.Play(NowMs());
    }
}

void HeadlessAudio::MusicPause(int player) {
    Record("MusicPause", player);
    if (Player* p = Find(player)) {
        p->voice.Pause(NowMs());
    }
}

void HeadlessAudio::MusicStop(int player) {
    Record("MusicStop", player);
    if (Player* p = Find(player)) {
        p->voice.Stop(NowMs());
    }
}

void HeadlessAudio::MusicSetVolume(int player, float volume) {
    Record("MusicSetVolume", player, volume);
    if (Player* p = Find(player)) {
        p->voice.SetVolume(NowMs(), volume);
    }
}

float HeadlessAudio::MusicGetVolume(int player) {
    Player* p = Find(player);
    // A dead handle reads 0; the log gets the value returned.
    const float v = p != nullptr ? p->voice.Volume(NowMs()) : 0.0f;
    Record("MusicGetVolume", player, v);
    return v;
}

void HeadlessAudio::MusicFade(int player, float from, float to, int durationMs) {
    Record("MusicFade", player, from, to, durationMs);
    if (Player* p = Find(player)) {
        p->voice.Fade(NowMs(), from, to, durationMs);
    }
}

void HeadlessAudio::MusicSetIntParam(int player, int32_t value) {
    Record("MusicSetIntParam", player, 0.0f, 0.0f, value);
    if (Player* p = Find(player)) {
        p->voice.intParam = value;
    }
}

void HeadlessAudio::MusicSetFloatParam(int player, float value) {
    Record("MusicSetFloatParam", player, value);
    if (Player* p = Find(player)) {
        p->voice.floatParam = value;
    }
}

bool HeadlessAudio::MusicIsPlaying(int player) {
    Player* p = Find(player);
    bool playing = false;
    if (p != nullptr) {
        // The voice is advanced to now before its mode is read.
        p->voice.Advance(NowMs());
        playing = p->voice.mode() == MusicVoice::Mode::Playing;
    }
    Record("MusicIsPlaying", player, 0.0f, 0.0f, playing ? 1 : 0);
    return playing;
}

// Not logged; advances every live voice to the current time.
void HeadlessAudio::Pump() {
    for (Player& p : players_) {
        if (p.alive) {
            p.voice.Advance(NowMs());
        }
    }
}

} // namespace platform
