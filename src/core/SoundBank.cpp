/*
 * Keeps a bank of sound effects in numbered slots. InitSound opens the audio backend, LoadSe or
 * LoadAllSe read each WAV file whole into memory and hand that image to the backend, and PlaySe,
 * StopSe and ApplySeVolume act on loaded slots. The kept images, the loaded flags and soundUp are
 * shared by these calls, and soundUp gates every backend load and volume change. Loads made before
 * InitSound starts the output still read their files but report failure. ShutdownSound stops and
 * unloads the slots and closes the backend, and FreeSoundImages releases the kept images
 * separately.
 */
#include "SoundBank.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "globals.h"
#include "platform/Files.h"
#include "platform/Platform.h"

namespace {

// Entry i holds the file of effect id i + 1, so slot 0 has no file.
constexpr const char* kEffectFiles[kSoundEffectCount] = {
    "a-Bomb05.wav",    "a-Myshot02.wav", "a-Bomb01.wav",   "a-pause.wav",      "a-warning_5.wav",
    "a-Myshot03.wav",  "a-yuudou2.wav",  "a-iget.wav",     "a-Bomb02.wav",     "a-Get.wav",
    "a-kasoku.wav",    "a-ihit1.wav",    "a-bonus.wav",    "a-kinkin.wav",     "a-message.wav",
    "a-lvup.wav",      "a-down.wav",     "a-CHG5.wav",     "a-oneUP.wav",      "a-stop.wav",
    "a-Bomb06.wav",    "a-caution.wav",  "a-mm-gun10.wav", "a-mm-shoot18.wav", "a-dame1.wav",
    "a-lv4up.wav",     "a-opt-off.wav",  "a-llock.wav",    "a-powup1.wav",     "a-powup2.wav",
    "a-lockon.wav",    "a-llaser.wav",   "a-alart.wav",    "a-target.wav",     "a-target_2.wav",
    "a-select.wav",    "a-opt-hit.wav",  "a-opt-on.wav",   "a-opt-on2.wav",    "a-kiri.wav",
    "a-hit1.wav",      "a-CHG4.wav",     "a-tailshot.wav", "a-warning_3.wav",  "a-warning_6.wav",
    "a-Bomb03.wav",    "a-carry3.wav",   "a-gattai1.wav",  "a-pit1.wav",       "a-pit2.wav",
    "a-pit3.wav",      "a-pitend.wav",   "a-pitin.wav",    "a-ret1.wav",       "a-wav.wav",
    "a-laser-3.wav",   "a-add1.wav",     "a-full1.wav",    "a-coin1.wav",      "a-push01.wav",
    "a-NG01.wav",      "a-hit99.wav",    "a-mecha33.wav",  "a-light.wav",      "a-warning_1.wav",
    "a-ret2.wav",      "a-asioto.wav",   "a-heri_1.wav",   "a-down_1.wav",     "a-down_2.wav",
    "a-shot_1.wav",    "a-down_3.wav",   "a-Bomb04.wav",   "a-llaser5.wav",    "a-Laser-2.wav",
    "a-wakkadel.wav",  "a-bouble.wav",   "a-bouble2.wav",  "a-alart2.wav",     "a-Treasure.wav",
    "a-jihou.wav",     "a-naparm.wav",   "a-kankan.wav",   "a-parg.wav",       "a-warning_4.wav",
    "a-gattai2.wav",   "a-tottuki.wav",  "a-hit2.wav",     "a-jet.wav",        "a-open1.wav",
    "a-open2.wav",     "a-laser-4.wav",  "a-laser-5.wav",  "a-fire02.wav",     "a-pon1.wav",
    "a-wav_1.wav",     "a-eshot_1.wav",  "a-pi_1.wav",     "a-eat1.wav",       "a-move_5.wav",
    "a-set_1.wav",     "a-down_5.wav",   "a-shot_2.wav",   "a-out_1.wav",      "a-warp.wav",
    "a-s_laser_5.wav", "a-shot_4.wav",   "a-anti.wav",     "a-open3.wav",      "a-alart3.wav",
};

// The whole file of each loaded effect, as read.
std::vector<uint8_t> soundImages[kSoundSlots];
// Slots whose effect the backend holds.
bool soundLoaded[kSoundSlots];
// The output is open: effects load and the volume can be set.
bool soundUp = false;

platform::AudioBackend* Audio() {
    return platform::Current().audio;
}

// Slot 0 passes this range check although LoadAllSe never fills it; the loaded flag is what keeps
// an empty slot silent.
bool InBank(int32_t id) {
    return id >= 0 && id < kSoundSlots;
}

constexpr long long kMaxEffectBytes = 16ll << 20;

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    // An effect is a short sound: a file of many megabytes is refused like a missing one.
    std::FILE* f = platform::OpenDataFile(path, "rb", kMaxEffectBytes);
    if (f == nullptr) {
        return false;
    }
    // Reads in 8 KB pieces until fread returns 0, appending each piece to the image.
    uint8_t buf[8192];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.insert(out.end(), buf, buf + n);
    }
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    // A read error and an empty file both count as failure, so a zero-byte file never reaches the
    // backend.
    return ok && !out.empty();
}

} // namespace

const char* SoundEffectFile(int32_t id) {
    // Ids are 1-based: id 1 gives the table's first name, id 110 its last, and 0 or 111 give null.
    return id >= 1 && id <= kSoundEffectCount ? kEffectFiles[id - 1] : nullptr;
}

int32_t SeVolumeMillibels(int32_t volume) {
    // Zero means silence, far below the linear scale that follows.
    if (volume == 0) {
        return -10000;
    }
    // Linear in the setting: 50 gives 0 (level unchanged), 100 gives 2000, and 1 gives -1960.
    return (volume * 5 - 250) * 8;
}

void ShowSoundError(const char* text) {
    if (platform::System* system = platform::Current().system) {
        system->ShowMessage("", text);
    }
}

int32_t InitSound() {
    soundUp = false;
    // Every slot reads as unloaded until it is loaded again.
    for (bool& loaded : soundLoaded) {
        loaded = false;
    }
    platform::AudioBackend* audio = Audio();
    if (audio == nullptr) {
        return 1; // a platform without sound: silent
    }
    switch (audio->Start()) {
    case platform::AudioStart::Ok:
        soundUp = true;
        return 1;
    case platform::AudioStart::Silent:
        return 1; // the backend has said why on stderr
    case platform::AudioStart::Failed:
        break;
    }
    // Only a Failed start reaches here: it shows a message and returns 0, while Ok and Silent both
    // return 1.
    ShowSoundError("パフォーマンスの初期化に失敗");
    return 0;
}

int32_t LoadSe(int32_t id, const char* path) {
    if (!InBank(id)) {
        return 0;
    }
    // Unloading first makes a reload replace the slot's effect, and a failed reload leaves the
    // slot empty rather than keeping the old sound.
    UnloadSe(id);
    // The image stays in memory for the whole run, even when it turns out unusable.
    if (path == nullptr || !ReadWholeFile(path, soundImages[id])) {
        return 0;
    }
    // Without open output the file is still read and kept, but the slot stays unloaded and the
    // call returns 0.
    if (!soundUp) {
        return 0;
    }
    // A slot is marked loaded only while soundUp is true, and only a started backend sets it.
    soundLoaded[id] = Audio()->LoadEffect(id, soundImages[id].data(), soundImages[id].size());
    return soundLoaded[id] ? 1 : 0;
}

void UnloadSe(int32_t id) {
    if (!InBank(id) || !soundLoaded[id]) {
        return;
    }
    soundLoaded[id] = false;
    if (platform::AudioBackend* audio = Audio()) {
        audio->UnloadEffect(id);
    }
}

void LoadAllSe() {
    for (int32_t id = 1; id <= kSoundEffectCount; ++id) {
        const std::string path = std::string("DATA/wav/") + kEffectFiles[id - 1];
        LoadSe(id, path.c_str());
    }
}

void StopSe(int32_t id) {
    if (!InBank(id) || !soundLoaded[id]) {
        return;
    }
    Audio()->StopEffect(id);
}

void PlaySe(int32_t id) {
    if (!InBank(id) || !soundLoaded[id]) {
        return;
    }
    // Stopping first makes a repeated request restart the effect from its start.
    StopSe(id);
    Audio()->PlayEffect(id);
}

int32_t ApplySeVolume() {
    if (!soundUp) {
        return 0; // no output: nothing to set, and nothing to say
    }
    // Turns hundredths of a decibel into a linear gain: 2000 gives 10, 0 gives 1, and -10000 gives
    // 0.00001.
    const double gain = std::pow(10.0, SeVolumeMillibels(soundVolume) / 2000.0);
    if (!Audio()->SetEffectGain(static_cast<float>(gain))) {
        if (platform::System* system = platform::Current().system) {
            system->ShowMessage("確認", "VOLUME設定に失敗しました");
        }
        return 0;
    }
    return 1;
}

void ShutdownSound() {
    platform::AudioBackend* audio = Audio();
    for (int32_t id = 0; id < kSoundSlots; ++id) {
        // Stops a slot that may still be sounding before UnloadSe releases it; UnloadSe skips
        // slots that were never loaded.
        if (soundLoaded[id] && audio != nullptr) {
            audio->StopEffect(id);
        }
        UnloadSe(id);
    }
    if (audio != nullptr) {
        audio->Shutdown();
    }
    // With soundUp false, later loads and ApplySeVolume return 0 until InitSound runs again.
    soundUp = false;
}

void FreeSoundImages() {
    for (std::vector<uint8_t>& image : soundImages) {
        // Swapping with an empty vector frees the storage, which clear() would keep.
        std::vector<uint8_t>().swap(image);
    }
}
