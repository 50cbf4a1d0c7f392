// The save file loader: whatever the file holds, every option stays one the options screen can store,
// the fields the file holds whole are taken as they stand, no unread byte is used (the rest keep their
// defaults). (Saving what was loaded is left to the soak runs' checks: its flush to disk would slow every
// run here to a crawl.)

#include "fuzz/fuzz_folder.h"
#include "game/core/savedata.h"

namespace {

int32_t ReadI32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CSaveData defaults(FuzzFolder() + "none/");
  WriteFuzzFile("vurna.dat", data, size);
  CSaveData save(FuzzFolder());
  const SAVE_HEADER& h = save.Header;
  Require(h.Lives >= 1 && h.Lives <= 5 && h.Bombs <= 5 && h.MusicVolume <= 20 && h.SoundVolume <= 20);
  for (int b = 0; b < NUM_GAME_BUTTONS; ++b) Require(save.GetDeviceButton(b) >= 0);
  for (size_t r = 0; r < NUM_ROUTES; ++r) {
    const size_t at = offsetof(SAVE_HEADER, HiScore) + 4 * r;
    Require(h.HiScore[r] == (at + 4 <= size ? ReadI32(data + at) : defaults.Header.HiScore[r]));
  }
  for (size_t id = 0; id < NUM_PHASES; ++id) {
    const size_t base = sizeof(SAVE_HEADER) + id * sizeof(PHASE_RECORD);
    const PHASE_RECORD& got = save.Records[id];
    const PHASE_RECORD& none = defaults.Records[id];
    Require(got.State == (base + 1 <= size ? data[base] : none.State));
    Require(got.BestScore == (base + 8 <= size ? ReadI32(data + base + 4) : none.BestScore));
    Require(got.Background == (base + 9 <= size ? data[base + 8] : none.Background));
    Require(got.CaptureCount == (base + 16 <= size ? ReadI32(data + base + 12) : none.CaptureCount));
    Require(got.ChallengeCount == (base + 20 <= size ? ReadI32(data + base + 16) : none.ChallengeCount));
  }
  return 0;
}
