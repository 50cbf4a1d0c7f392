/*
 * Builds every sound from formulas plus a linear congruential step seeded by the slot or track
 * number, so the number is the only input. An effect first takes a Voice: one of seven fixed ones,
 * or one derived from the slot's arithmetic. It then renders a frequency sweep mixed with noise
 * under a short attack and a squared decay. A track first generates a 32-note pentatonic melody by
 * random walk, then renders it sample by sample over a triangle bass. Both clamp every value
 * through ToSample.
 */
#include "tools/standin/audio.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TwoPi = 6.283185307179586;

struct Voice {
  double Seconds;
  double StartHz;
  double EndHz;
  double Noise;  // share of noise in the sound, 0..1
  bool Square;
};

// A few sounds the player hears all the time get a voice that suits them; the others follow the slot.
Voice VoiceOf(int slot) {
  switch (slot) {
    case 10: return {0.05, 900, 700, 0.6, false};    // player shot
    case 14: return {0.06, 1200, 1200, 0.0, false};  // cursor
    case 20: return {0.18, 880, 1320, 0.0, true};    // confirm
    case 24: return {0.40, 400, 60, 0.7, true};      // ship hit
    case 33: return {0.30, 660, 1760, 0.0, true};    // reward pick-up
    case 34: return {0.40, 120, 40, 0.8, false};     // bomb
    case 56: return {0.05, 1500, 1700, 0.0, false};  // score pick-up
    default: break;
  }
  // For example, slot 3 gets (21 % 8) = 5, so 0.3 s, and starts at 160 x 2^(-7/16), about 118 Hz.
  // Because slot % 3 == 0, it sweeps down to 0.4 x start, about 47 Hz. It has no noise and is
  // square because 3 is odd.
  double seconds = 0.05 + 0.05 * double((slot * 7) % 8);
  double start = 160.0 * std::pow(2.0, double(slot - 10) / 16.0);  // a pitch of its own for every slot
  double sweep = slot % 3 == 0 ? 0.4 : slot % 3 == 1 ? 1.6 : 1.0;
  double noise = slot % 4 == 2 ? 0.7 : slot % 5 == 0 ? 0.3 : 0.0;
  return {seconds, start, start * sweep, noise, slot % 2 == 1};
}

int16_t ToSample(double v) { return int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32000.0)); }

}  // namespace

std::vector<int16_t> SynthesizeEffect(int slot) {
  Voice voice = VoiceOf(slot);
  size_t count = size_t(voice.Seconds * AudioSampleRate);
  std::vector<int16_t> samples(count);
  uint32_t noiseState = 0x9E3779B9u * uint32_t(slot + 1);
  double phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    double t = double(i) / double(count);
    double hz = voice.StartHz + (voice.EndHz - voice.StartHz) * t;
    // The phase is accumulated sample by sample rather than computed from time, so the changing
    // frequency glides without jumps.
    phase += hz / AudioSampleRate;
    double tone = voice.Square ? (std::fmod(phase, 1.0) < 0.5 ? 0.6 : -0.6) : std::sin(TwoPi * phase);
    noiseState = noiseState * 1664525u + 1013904223u;
    double noise = double(noiseState >> 8) / double(1u << 24) * 2.0 - 1.0;
    // The attack rises linearly over the first 3 ms, about 66 samples. The (1 - t)^2 decay then
    // brings the last sample near silence.
    double attack = std::min(1.0, double(i) / (0.003 * AudioSampleRate));
    double envelope = attack * (1.0 - t) * (1.0 - t);
    samples[i] = ToSample(0.7 * envelope * (tone * (1.0 - voice.Noise) + noise * voice.Noise));
  }
  return samples;
}

std::vector<int16_t> SynthesizeTrack(int track) {
  static constexpr int Pentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16};
  // The tempo runs from 96 to 132 beats a minute by track % 7. Track 0 has 0.625 s beats and
  // 0.3125 s eighths, so its 32 eighths last 10 s, or 220500 samples.
  const double beat = 60.0 / (96.0 + 6.0 * double(track % 7));
  const double eighth = beat / 2.0;
  const int root = 45 + (track * 5) % 12;  // MIDI note of the bass
  const int notes = 32;                    // four bars of eighths
  auto hz = [](int midi) { return 440.0 * std::pow(2.0, double(midi - 69) / 12.0); };

  std::vector<int> melody(notes);
  uint32_t state = 2654435761u * uint32_t(track + 1);
  int step = 2;
  for (int& note : melody) {
    state = state * 1664525u + 1013904223u;
    step = std::clamp(step + int((state >> 16) % 5) - 2, 0, 7);
    note = root + 12 + Pentatonic[step];
  }
  size_t count = size_t(double(notes) * eighth * AudioSampleRate);
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    double time = double(i) / AudioSampleRate;
    // The clamp keeps rounding at the final samples from indexing past the last note.
    int n = std::min(int(time / eighth), notes - 1);
    double inNote = time - double(n) * eighth;
    double lead = std::sin(TwoPi * hz(melody[size_t(n)]) * time) * std::exp(-3.0 * inNote / eighth);
    // The bass rises five semitones in bars 2 and 4, which are notes 8 to 15 and 24 to 31.
    int bassNote = root + ((n / 8) % 2 ? 5 : 0);
    double inBeat = std::fmod(time, beat);
    double bassPhase = std::fmod(hz(bassNote) * time, 1.0);
    double bass = (4.0 * std::abs(bassPhase - 0.5) - 1.0) * std::exp(-2.0 * inBeat / beat);
    samples[i] = ToSample(0.35 * lead + 0.3 * bass);
  }
  return samples;
}
