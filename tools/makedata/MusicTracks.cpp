/*
 * Synthesises a four-second loop for each name in the track list and writes each one, encoded as
 * Ogg Vorbis, under DATA/music/. SynthesiseTrack seeds a FixedRandom with the track's index plus
 * 101 and picks a major or minor pentatonic scale by whether the name starts with "boss". It works
 * out the three voices' per-sample phase steps for each of 16 eighth-note steps, then mixes bass,
 * lead, pad and a kick sample by sample. WriteMusic gives each track the serial 4000 plus its
 * index and reports a track to the writer, storing nothing, when encoding comes back empty.
 */
#include "MusicTracks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "DataWriter.h"
#include "FixedRandom.h"
#include "OggVorbisEncoder.h"

namespace {

// A track's position here is its seed, root note, progression offset and stream serial, so
// reordering changes every file.
const std::vector<const char*> kTracks = {
    "OP1-1.ogg",     "Replay.ogg",    "STAGE0-1.ogg",  "STAGE1-1.ogg",  "STAGE2-1.ogg", "STAGE6-1.ogg",
    "Stage10-3.ogg", "Stage11-1.ogg", "Stage12-1.ogg", "Stage13-2.ogg", "Stage3-1.ogg", "Stage4-1.ogg",
    "Stage7-1.ogg",  "Stage8-1.ogg",  "Stage8-1B.ogg", "Stage9-1.ogg",  "boss1-3c.ogg", "boss1-B.ogg",
    "boss1.ogg",     "boss10.ogg",    "boss11-1.ogg",  "boss12-1.ogg",  "boss13b.ogg",  "boss3-1.ogg",
    "boss3-2.ogg",   "boss3.ogg",     "boss4.ogg",     "boss9-1.ogg",   "ending_4.ogg", "s_select.ogg",
};

// With 16 eighth-note steps, each step lasts 4 / 16 = 0.25 s.
constexpr float kSeconds = 4.0f;

// Equal-tempered steps: 55 Hz raised by 7 gives 55 * 2^(7/12), about 82.4 Hz.
float Semitones(float base, int steps) {
    return base * std::pow(2.0f, static_cast<float>(steps) / 12.0f);
}

} // namespace

const std::vector<const char*>& MusicTrackNames() {
    return kTracks;
}

std::vector<float> SynthesiseTrack(int index) {
    FixedRandom random(static_cast<uint32_t>(index) + 101u);
    const std::string name = kTracks[static_cast<size_t>(index)];
    const bool boss = name.rfind("boss", 0) == 0;
    // Every track: its own root note and tempo; boss tracks faster and in a minor mode.
    const float root = Semitones(55.0f, (index * 5) % 12);
    // The root set just above sits (index * 5) % 12 semitones over 55 Hz: index 3 gives 15 % 12 =
    // 3, about 65.4 Hz.
    const int beatsPerBar = 4;
    const int bars = 2;
    const float beat = kSeconds / static_cast<float>(beatsPerBar * bars * 2); // eighth notes
    static const int kMajor[5] = {0, 2, 4, 7, 9};
    static const int kMinor[5] = {0, 3, 5, 7, 10};
    const int* scale = boss ? kMinor : kMajor;
    int melody[16];
    for (int& note : melody) {
        note = scale[random.Below(5)] + 12 * (1 + random.Below(2));
    }
    // The chord moves every four steps, and the index shifts the starting point: index 1 opens on
    // kProgression[1] = 5.
    static const int kProgression[4] = {0, 5, 3, 7};
    // The three voices' frequencies of each eighth-note step.
    float bassFreq[16], leadFreq[16], padFreq[16];
    for (int step = 0; step < 16; ++step) {
        const int chord = kProgression[(step / 4 + index) % 4];
        // Dividing by the sample rate turns hertz into cycles per sample, the phase step; odd
        // steps lift the bass an octave.
        bassFreq[step] = Semitones(root, chord + ((step % 2) != 0 ? 12 : 0)) / kMusicSampleRate;
        leadFreq[step] = Semitones(root * 2.0f, melody[step] + chord % 5) / kMusicSampleRate;
        // The pad is a minor third (3) over the chord on boss tracks and a major third (4)
        // otherwise.
        padFreq[step] = Semitones(root * 2.0f, chord + (boss ? 3 : 4)) / kMusicSampleRate;
    }
    const int count = static_cast<int>(kSeconds * kMusicSampleRate);
    std::vector<float> samples(static_cast<size_t>(count));
    float* out = samples.data();
    float bassPhase = 0.0f, leadPhase = 0.0f, padPhase = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kMusicSampleRate);
        // The clamp keeps the step index inside the 16-entry tables.
        const int step = std::min(15, static_cast<int>(t / beat));
        const float inStep = (t - static_cast<float>(step) * beat) / beat;
        bassPhase += bassFreq[step];
        leadPhase += leadFreq[step];
        padPhase += padFreq[step];
        // A single subtraction is enough because every phase step stays well below one cycle per
        // sample.
        bassPhase -= bassPhase >= 1.0f ? 1.0f : 0.0f;
        leadPhase -= leadPhase >= 1.0f ? 1.0f : 0.0f;
        padPhase -= padPhase >= 1.0f ? 1.0f : 0.0f;
        // A sawtooth fading to 40 % across its step; the lead below is a square wave with a
        // squared decay.
        const float bass = (2.0f * bassPhase - 1.0f) * (1.0f - 0.6f * inStep);
        const float lead = (leadPhase < 0.5f ? 0.6f : -0.6f) * (1.0f - inStep) * (1.0f - inStep);
        const float pad =
            (padPhase < 0.5f ? 4.0f * padPhase - 1.0f : 3.0f - 4.0f * padPhase) * 0.5f; // triangle
        // Roughly a 50 Hz sine, sin(314.159 t), on the first quarter of each even step, fading
        // linearly.
        const float kick =
            (step % 2 == 0 && inStep < 0.25f) ? (1.0f - 4.0f * inStep) * std::sin(314.159f * t) : 0.0f;
        // Fade the last and first few milliseconds so the loop joins without a click.
        const float edge = std::min({1.0f, t / 0.01f, (kSeconds - t) / 0.01f});
        // Peak sizes are 0.3, 0.132, 0.075 and 0.3, summing to about 0.81, so the mix stays within
        // -1..1.
        out[i] = (0.3f * bass + 0.22f * lead + 0.15f * pad + 0.3f * kick) * edge;
    }
    return samples;
}

void WriteMusic(DataWriter& out) {
    const OggVorbisEncoder encoder(kMusicSampleRate, 0.0f);
    for (size_t i = 0; i < kTracks.size(); ++i) {
        const std::vector<uint8_t> bytes =
            encoder.Encode(SynthesiseTrack(static_cast<int>(i)), 4000 + static_cast<int>(i), kTracks[i]);
        if (bytes.empty()) {
            out.Fail(std::string(kTracks[i]) + ": the Vorbis encoder refused the settings");
            continue;
        }
        out.Plain(std::string("DATA/music/") + kTracks[i], bytes);
    }
}
