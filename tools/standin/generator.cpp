#include "tools/standin/generator.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "game/core/catalogue.h"
#include "game/core/conversation_pictures.h"
#include "game/core/epilogue_pictures.h"
#include "game/core/stageselect_pictures.h"
#include "tools/standin/audio.h"
#include "tools/standin/encoders.h"
#include "tools/standin/mp3.h"
#include "tools/standin/output.h"
#include "tools/standin/pictures.h"

namespace {

struct Job {
  std::string_view Folder;
  std::string_view Name;
  long Cost;  // for ordering: the largest first, so that the threads finish together
  std::function<Bytes()> Make;
};

class Tally {
 public:
  explicit Tally(GenerateReport& report) : Report(report) {}
  void Add(WriteResult result) {
    std::lock_guard<std::mutex> guard(Lock);
    switch (result) {
      case WriteResult::Written: ++Report.Written; break;
      case WriteResult::Unchanged: ++Report.Unchanged; break;
      case WriteResult::Kept: ++Report.Kept; break;
      case WriteResult::Failed: ++Report.Failed; break;
    }
  }

 private:
  GenerateReport& Report;
  std::mutex Lock;
};

bool Wanted(const GenerateOptions& options, std::string_view name) {
  return options.Only.empty() || std::find(options.Only.begin(), options.Only.end(), name) != options.Only.end();
}

std::vector<Job> CatalogueJobs(const GenerateOptions& options, const TextFace& text) {
  std::vector<Job> jobs;
  for (const PICTURE_ENTRY& entry : PictureTable) {
    PictureSize size = StandinSize(entry.Name);
    jobs.push_back({"DAT", entry.Name, long(size.Width) * size.Height,
                    [&entry, &text] { return EncodePng(PaintPicture(entry, text)); }});
  }
  for (size_t slot = 0; slot < StageSelectPictureTable.size(); ++slot) {
    PictureSize size = StageSelectSize(int(slot));
    jobs.push_back({"DAT", StageSelectPictureTable[slot], long(size.Width) * size.Height,
                    [slot, &text] { return EncodePng(PaintStageSelectPicture(int(slot), text)); }});
  }
  for (size_t slot = 0; slot < ConversationPictureTable.size(); ++slot) {
    PictureSize size = ConversationPictureSize(int(slot));
    jobs.push_back({"DAT", ConversationPictureTable[slot].Name, long(size.Width) * size.Height,
                    [slot, &text] { return EncodePng(PaintConversationPicture(int(slot), text)); }});
  }
  for (size_t sheet = 0; sheet < EpiloguePictureTable.size(); ++sheet) {
    PictureSize size = EpilogueSheetSize(int(sheet));
    jobs.push_back({"DAT", EpiloguePictureTable[sheet], long(size.Width) * size.Height,
                    [sheet, &text] { return EncodePng(PaintEpilogueSheet(int(sheet), text)); }});
  }
  for (const DATA_MAP_ENTRY& entry : DataMapTable) {
    jobs.push_back({"DAT", entry.Name, 1, [&entry, &text] { return EncodeBmp24(PaintDataMapPicture(entry, text)); }});
  }
  for (const FONT_ENTRY& font : FontTable) {
    jobs.push_back({"FONT", font.File, long(font.TextureWidth) * font.TextureHeight,
                    [&font, &text] { return EncodePng(PaintFont(font, text)); }});
  }
  for (const SOUND_ENTRY& sound : SoundTable) {
    jobs.push_back(
        {"SE", sound.File, 1, [&sound] { return EncodeWav(SynthesizeEffect(sound.Slot), AudioSampleRate); }});
  }
  std::erase_if(jobs, [&options](const Job& job) { return !Wanted(options, job.Name); });
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.Cost > b.Cost; });
  return jobs;
}

void RunJobs(const std::vector<Job>& jobs, OutputFolder& out, Tally& tally, int threads) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++)
      tally.Add(out.Write(jobs[i].Folder, jobs[i].Name, jobs[i].Make()));
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

void WriteMusic(const GenerateOptions& options, OutputFolder& out, Tally& tally, GenerateReport& report) {
  std::vector<size_t> wanted;
  std::vector<std::vector<int16_t>> tracks;
  for (size_t track = 0; track < MusicTable.size(); ++track) {
    if (!Wanted(options, MusicTable[track])) continue;
    if (!out.MayWrite("BGM", MusicTable[track])) {
      tally.Add(WriteResult::Kept);
      continue;
    }
    wanted.push_back(track);
    tracks.push_back(SynthesizeTrack(int(track)));
  }
  if (tracks.empty()) return;
  Mp3Batch batch = EncodeMp3(tracks, AudioSampleRate, options.Jobs);
  if (!batch.Warning.empty()) report.Warnings.push_back(batch.Warning);
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (batch.Tracks[i]) tally.Add(out.Write("BGM", MusicTable[wanted[i]], *batch.Tracks[i]));
  }
}

}  // namespace

GenerateReport GenerateStandins(const GenerateOptions& options) {
  GenerateReport report;
  Tally tally(report);
  OutputFolder out(options.Root);
  TextFace text(options.FontPath);
  if (!text.HasFont()) report.Warnings.push_back("no font at " + options.FontPath + "; words are drawn as blocks");
  {
    PngSpeedSettings png;
    RunJobs(CatalogueJobs(options, text), out, tally, std::max(options.Jobs, 1));
  }
  if (options.Music) WriteMusic(options, out, tally, report);
  if (!out.SaveManifest()) {
    ++report.Failed;
    report.Warnings.push_back("cannot write the manifest of the stand-ins");
  }
  return report;
}
