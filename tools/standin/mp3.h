// MP3 encoding through the lame program, run directly (no shell) with its arguments kept apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/standin/encoders.h"

struct Mp3Batch {
  std::vector<std::optional<Bytes>> Tracks;  // in the order given; empty where encoding failed
  std::string Warning;                       // why tracks are missing, if any are
};

// Encodes each mono track at `sampleRate` as a low-bitrate mp3, running up to `parallel` encoders at once.
Mp3Batch EncodeMp3(const std::vector<std::vector<int16_t>>& tracks, int sampleRate, int parallel);
