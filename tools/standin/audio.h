// Synthesized sounds: a short effect per sound slot and a few seconds of melody per music track. Both are
// computed from their number alone, so that every run gives the same samples.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int AudioSampleRate = 22050;

// 0.05 to 0.4 seconds of mono 16-bit samples, different for every slot.
std::vector<int16_t> SynthesizeEffect(int slot);
// A short looping tune, different for every track.
std::vector<int16_t> SynthesizeTrack(int track);
