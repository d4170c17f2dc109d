#pragma once
// Mono Ogg Vorbis encoding with libvorbisenc. The stream serial number is given, so the same samples
// always make the same file.
#include <cstdint>
#include <string>
#include <vector>

class OggVorbisEncoder {
  public:
    OggVorbisEncoder(int sampleRate, float quality) : sampleRate_(sampleRate), quality_(quality) {}
    // Samples in -1..1. Returns an empty vector when the encoder refuses the settings.
    std::vector<uint8_t> Encode(const std::vector<float>& samples, int serial,
                                const std::string& title) const;

  private:
    int sampleRate_;
    float quality_;
};
