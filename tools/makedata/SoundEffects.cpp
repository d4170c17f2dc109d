/*
 * Turns each effect id into a WAV file. FamilyOf picks a family from substrings of the lower-cased
 * effect file name. SynthesiseEffect derives pitch and length from the id and renders samples with
 * that family's oscillator and envelope. WavBytes puts a 44-byte RIFF header in front of the
 * samples. WriteSoundEffects runs ids 1 through kSoundEffectCount through both and passes each
 * file to the DataWriter.
 */
#include "SoundEffects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "DataWriter.h"
#include "FixedRandom.h"
#include "core/SoundBank.h"

namespace {

enum class Family { Blast, Shot, Laser, Alarm, Reward, Blip, Machine, Tone };

bool Has(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// The family a name suggests, so an explosion sounds like one and a pick-up like a reward.
Family FamilyOf(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // Families are tested in this order and the first match wins, so "gunup" is a Shot (it
    // contains "gun") even though "up" would make it a Reward.
    if (Has(name, "bomb") || Has(name, "down") || Has(name, "dame") || Has(name, "hit") || Has(name, "out") ||
        Has(name, "naparm") || Has(name, "fire")) {
        return Family::Blast;
    }
    if (Has(name, "laser") || Has(name, "wav") || Has(name, "warp") || Has(name, "anti")) {
        return Family::Laser;
    }
    if (Has(name, "shot") || Has(name, "gun") || Has(name, "shoot") || Has(name, "kiri") ||
        Has(name, "tottuki")) {
        return Family::Shot;
    }
    if (Has(name, "warning") || Has(name, "alart") || Has(name, "caution") || Has(name, "jihou") ||
        Has(name, "ng01")) {
        return Family::Alarm;
    }
    if (Has(name, "get") || Has(name, "up") || Has(name, "bonus") || Has(name, "coin") ||
        Has(name, "treasure") || Has(name, "full") || Has(name, "add") || Has(name, "eat")) {
        return Family::Reward;
    }
    if (Has(name, "gattai") || Has(name, "mecha") || Has(name, "carry") || Has(name, "pit") ||
        Has(name, "heri") || Has(name, "jet") || Has(name, "asioto") || Has(name, "open") ||
        Has(name, "chg")) {
        return Family::Machine;
    }
    if (Has(name, "lock") || Has(name, "target") || Has(name, "select") || Has(name, "push") ||
        Has(name, "pi_") || Has(name, "set") || Has(name, "move") || Has(name, "message") ||
        Has(name, "kin") || Has(name, "kan") || Has(name, "pause") || Has(name, "pon")) {
        return Family::Blip;
    }
    // No substring matched. This includes the empty name used when SoundEffectFile returns null.
    return Family::Tone;
}

// Callers let the phase run past 1, so each waveform takes fmod(phase, 1). Square is +1 for the
// first half of each cycle and -1 for the second half.
float Square(float phase) {
    return std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f;
}
float Saw(float phase) {
    return 2.0f * std::fmod(phase, 1.0f) - 1.0f;
}
float Sine(float phase) {
    return std::sin(6.2831853f * phase);
}

} // namespace

std::vector<int16_t> SynthesiseEffect(int id) {
    const Family family = FamilyOf(SoundEffectFile(id) != nullptr ? SoundEffectFile(id) : "");
    // The noise generator is seeded from the id times 7919, so each id gets its own seed.
    FixedRandom random(static_cast<uint32_t>(id) * 7919u);
    // Each id gets its own pitch and length within its family.
    const float pitch = 1.0f + 0.045f * static_cast<float>(id % 11) + 0.013f * static_cast<float>(id % 7);
    float seconds = 0.1f;
    switch (family) {
    case Family::Blast:
        seconds = 0.3f + 0.025f * static_cast<float>(id % 11);
        break;
    case Family::Shot:
        seconds = 0.07f + 0.01f * static_cast<float>(id % 6);
        break;
    case Family::Laser:
        seconds = 0.22f + 0.02f * static_cast<float>(id % 8);
        break;
    case Family::Alarm:
        seconds = 0.5f + 0.01f * static_cast<float>(id % 9);
        break;
    case Family::Reward:
        seconds = 0.25f + 0.02f * static_cast<float>(id % 8);
        break;
    case Family::Blip:
        seconds = 0.05f + 0.01f * static_cast<float>(id % 7);
        break;
    case Family::Machine:
        seconds = 0.3f + 0.03f * static_cast<float>(id % 9);
        break;
    case Family::Tone:
        seconds = 0.15f + 0.02f * static_cast<float>(id % 10);
        break;
    }
    seconds = std::clamp(seconds, 0.05f, 0.6f);
    // At 22050 Hz, a 0.07 s shot becomes int(0.07 × 22050) = 1543 samples.
    const int count = static_cast<int>(seconds * kSoundSampleRate);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    float phase = 0.0f, held = 0.0f, smooth = 0.0f;
    // A Blast holds each random value for 1 to 5 samples, depending on id % 5. Longer holds give a
    // lower, coarser rumble.
    const int holdEvery = 1 + id % 5;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSoundSampleRate);
        const float u = static_cast<float>(i) / static_cast<float>(count); // 0..1 through the sound
        float freq = 440.0f * pitch, v = 0.0f, env = 1.0f - u;
        switch (family) {
        case Family::Blast:
            if (i % holdEvery == 0) {
                held = random.Signed();
            }
            // This is a one-pole low-pass on the held noise. Its coefficient drops from 0.5 to 0.1
            // through the sound, so the rumble grows duller as it fades.
            smooth += (held - smooth) * (0.5f - 0.4f * u);
            v = smooth * 1.6f + 0.3f * Sine(phase);
            freq = 60.0f * pitch * (1.0f - 0.5f * u);
            env = std::exp(-4.0f * u) * (1.0f - u);
            break;
        case Family::Shot:
            freq = 1400.0f * pitch * (1.0f - 0.7f * u);
            v = 0.7f * Square(phase) + 0.3f * random.Signed() * (1.0f - u);
            env = (1.0f - u) * (1.0f - u);
            break;
        case Family::Laser:
            freq = 300.0f * pitch + 900.0f * pitch * (1.0f - u) + 40.0f * Sine(t * 30.0f);
            v = Saw(phase);
            break;
        case Family::Alarm:
            // The alarm switches between 880 and 660 Hz (times pitch) 6, 7 or 8 times a second,
            // chosen by id % 3. It uses the parity of the whole number of switch periods elapsed.
            freq = (static_cast<int>(t * (6.0f + static_cast<float>(id % 3))) % 2 == 0 ? 880.0f : 660.0f) *
                   pitch;
            v = 0.8f * Square(phase);
            env = 1.0f - u * u;
            break;
        case Family::Reward: {
            static const float kSteps[4] = {1.0f, 1.26f, 1.5f, 2.0f};
            // The note steps up once in each quarter of the sound. The min keeps the index within
            // the four steps.
            freq = 520.0f * pitch * kSteps[std::min(3, static_cast<int>(u * 4.0f))];
            v = 0.6f * Square(phase) + 0.4f * Sine(phase * 2.0f);
            env = 1.0f - 0.7f * u;
            break;
        }
        case Family::Blip:
            freq = 1000.0f * pitch * (u < 0.5f ? 1.0f : 1.5f);
            v = Sine(phase);
            break;
        case Family::Machine:
            freq = 110.0f * pitch * (1.0f + 0.3f * Sine(t * 8.0f));
            v = 0.6f * Saw(phase) + 0.4f * Square(phase * 0.5f);
            env = 1.0f - u;
            break;
        case Family::Tone:
            freq = 600.0f * pitch * (1.0f + 0.5f * u);
            v = Sine(phase) * 0.8f + 0.2f * Sine(phase * 3.0f);
            break;
        }
        phase += freq / static_cast<float>(kSoundSampleRate);
        // Wrapping at 1024 keeps the phase small enough for float precision. Because 1024 is a
        // whole multiple of every period read from it, including phase × 0.5 and phase × 3, the
        // waveforms do not jump at the wrap.
        phase = std::fmod(phase, 1024.0f);
        // A 5 ms attack, and the envelope reaches 0 at the last sample: no clicks.
        const float attack = std::min(1.0f, t / 0.005f);
        const float value = std::clamp(v * env * attack * 0.55f, -1.0f, 1.0f);
        // The value is clamped to -1..1 first, so the rounded result always fits in int16.
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(value * 32767.0f));
    }
    if (!samples.empty()) {
        // u only reaches (count - 1) / count, so the envelope is not quite zero at the end. This
        // assignment makes the last sample silent.
        samples.back() = 0;
    }
    return samples;
}

std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int sampleRate) {
    // Each sample takes 2 bytes; the header is 44 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out(44 + dataBytes);
    uint8_t* p = out.data();
    auto tag = [&p](const char* t) {
        std::memcpy(p, t, 4);
        p += 4;
    };
    auto u32 = [&p](uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            *p++ = static_cast<uint8_t>(v >> (8 * k));
        }
    };
    auto u16 = [&p](uint16_t v) {
        *p++ = static_cast<uint8_t>(v);
        *p++ = static_cast<uint8_t>(v >> 8);
    };
    tag("RIFF");
    // The RIFF size counts everything after these first 8 bytes: 36 header bytes plus the data.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(sampleRate));
    // The byte rate is the sample rate times 2 bytes for one 16-bit mono channel; the next two
    // fields are block align 2 and 16 bits per sample.
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (size_t i = 0, n = samples.size(); i < n; ++i) {
        // Casting to uint16 keeps the two's-complement bits, and u16 writes them little-endian as
        // PCM expects.
        u16(static_cast<uint16_t>(samples[i]));
    }
    return out;
}

void WriteSoundEffects(DataWriter& out) {
    for (int id = 1; id <= kSoundEffectCount; ++id) {
        // Effect ids start at 1. Each file goes under DATA/wav/ with the name SoundEffectFile
        // gives it, and is written plain rather than scrambled.
        out.Plain(std::string("DATA/wav/") + SoundEffectFile(id),
                  WavBytes(SynthesiseEffect(id), kSoundSampleRate));
    }
}
