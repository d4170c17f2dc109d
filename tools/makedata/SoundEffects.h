#pragma once
// The 110 sound effects: short synthesised sounds written as 16-bit mono PCM WAV files under
// DATA/wav/, named as the sound bank loads them (SoundEffectFile).
#include <cstdint>
#include <vector>

class DataWriter;

constexpr int kSoundSampleRate = 22050;

// The samples of effect id (0.05 .. 0.6 s).
std::vector<int16_t> SynthesiseEffect(int id);
std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int sampleRate);
void WriteSoundEffects(DataWriter& out);
