#pragma once
// The sound effects: 110 short sounds in a bank of 200 slots, played by number from anywhere.
// An effect asked for again while it still sounds starts over; other effects sound on.
#include <cstdint>

constexpr int32_t kSoundSlots = 200;
constexpr int32_t kSoundEffectCount = 110; // ids 1..110; slot 0 and 111..199 stay empty

// Starts the sound system; 0 on failure (after its message). Without a sound device the game
// runs silent and this still succeeds.
int32_t InitSound();
// Loads one effect from a WAV file into its slot; 0 when the file is missing or unusable.
int32_t LoadSe(int32_t id, const char* path);
void UnloadSe(int32_t id);
// Loads the effects 1..110 from "DATA/wav/".
void LoadAllSe();
void PlaySe(int32_t id);
void StopSe(int32_t id);
// Sets the effects' master volume from `soundVolume`; 0 on failure.
int32_t ApplySeVolume();
void ShutdownSound();
// Frees the effects' file images kept in memory.
void FreeSoundImages();
// A message box with an empty caption.
void ShowSoundError(const char* text);

// The master volume for a volume setting (0..100), in hundredths of a decibel.
int32_t SeVolumeMillibels(int32_t volume);
// The file name of effect `id` (1..110) under "DATA/wav/", or null.
const char* SoundEffectFile(int32_t id);
