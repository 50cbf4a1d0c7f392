#include <gtest/gtest.h>

#include "tests/tools/standin_folder.h"
#include "tools/standin/output.h"
#include "tools/standin/textface.h"

namespace fs = std::filesystem;

namespace {

// Copies the string's characters into Bytes, so what was written can be read back as text with
// ReadText.
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

TEST(StandinOutput, ReplacesOnlyWhatItWrote) {
  TemporaryFolder folder;
  // The tool writes into a lower-case "files" folder, with the folder and file names spelled
  // exactly as passed to Write.
  fs::path file = folder.Path / "files" / "DAT" / "TX_0000";
  {
    OutputFolder out(folder.Path);
    // Within one run the tool may replace its own file: equal bytes give Unchanged, different
    // bytes give Written again.
    EXPECT_EQ(out.Write("DAT", "TX_0000", BytesOf("one")), WriteResult::Written);
    EXPECT_EQ(out.Write("DAT", "TX_0000", BytesOf("one")), WriteResult::Unchanged);
    EXPECT_EQ(out.Write("DAT", "TX_0000", BytesOf("two")), WriteResult::Written);
    // Without the saved manifest, the next folder would see an unknown file holding "two", which
    // is not equal to "three", so the write at 162 would come back Kept.
    ASSERT_TRUE(out.SaveManifest());
  }
  // A later run knows the file from the manifest and may replace it.
  {
    OutputFolder out(folder.Path);
    EXPECT_TRUE(out.MayWrite("DAT", "TX_0000"));
    EXPECT_EQ(out.Write("DAT", "TX_0000", BytesOf("three")), WriteResult::Written);
    ASSERT_TRUE(out.SaveManifest());
  }
  EXPECT_EQ(ReadText(file), "three");
  // Once the user has put a file of their own in its place, it stays, in later runs too.
  WriteText(file, "user");
  // Two runs, each saving its manifest: even after a Kept write, the manifest does not adopt the
  // user's file.
  for (int run = 0; run < 2; ++run) {
    OutputFolder out(folder.Path);
    EXPECT_FALSE(out.MayWrite("DAT", "TX_0000"));
    EXPECT_EQ(out.Write("DAT", "TX_0000", BytesOf("four")), WriteResult::Kept);
    ASSERT_TRUE(out.SaveManifest());
  }
  EXPECT_EQ(ReadText(file), "user");
}

TEST(StandinOutput, KeepsFilesItDoesNotKnowUnlessTheyAreIdentical) {
  TemporaryFolder folder;
  fs::create_directories(folder.Path / "files" / "SE");
  WriteText(folder.Path / "files" / "SE" / "001.wav", "user sound");
  WriteText(folder.Path / "files" / "SE" / "002.wav", "same");
  OutputFolder out(folder.Path);
  EXPECT_EQ(out.Write("SE", "001.wav", BytesOf("stand-in")), WriteResult::Kept);
  EXPECT_EQ(ReadText(folder.Path / "files" / "SE" / "001.wav"), "user sound");
  // A file equal to the stand-in (a lost manifest) is taken back and replaced when the stand-in changes.
  EXPECT_EQ(out.Write("SE", "002.wav", BytesOf("same")), WriteResult::Unchanged);
  EXPECT_EQ(out.Write("SE", "002.wav", BytesOf("newer")), WriteResult::Written);
}

TEST(StandinOutput, NamesDifferingOnlyInCaseBelongToTheUser) {
  TemporaryFolder folder;
  // The game matches names case-insensitively, so a user's "Files/dat/tx_2100" would be shadowed by a new
  // exact-case stand-in. The stand-in goes into the user's folders and is not written.
  fs::create_directories(folder.Path / "Files" / "dat");
  WriteText(folder.Path / "Files" / "dat" / "tx_2100", "user");
  OutputFolder out(folder.Path);
  // MayWrite already refuses before any write, because the case-insensitive match finds the user's
  // file.
  EXPECT_FALSE(out.MayWrite("DAT", "TX_2100"));
  EXPECT_EQ(out.Write("DAT", "TX_2100", BytesOf("stand-in")), WriteResult::Kept);
  // A name with no clash is written, and it goes into the user's existing "Files/dat" spelling, so
  // no second "files" tree appears (201).
  EXPECT_EQ(out.Write("DAT", "TX_2101", BytesOf("stand-in")), WriteResult::Written);
  EXPECT_TRUE(fs::is_regular_file(folder.Path / "Files" / "dat" / "TX_2101"));
  EXPECT_FALSE(fs::exists(folder.Path / "files"));
  EXPECT_EQ(ReadText(folder.Path / "Files" / "dat" / "tx_2100"), "user");
}

TEST(StandinOutput, AFullRunLeavesInstalledFilesAndRestoresDeletedStandins) {
  TemporaryFolder folder;
  // Restricts the run to these four names, so the first run writes exactly four files.
  const std::vector<std::string> only = {"TX_2100", "TX_9107", "TX_0000", "001.wav"};
  GenerateReport first = Generate(folder.Path, only);
  EXPECT_EQ(first.Written, 4);
  fs::path dat = folder.Path / "files" / "DAT";
  // Three kinds of change follow: TX_2100 overwritten, TX_9107 replaced by a lower-case twin,
  // TX_0000 deleted; 001.wav stays untouched.
  WriteText(dat / "TX_2100", "installed picture");
  fs::remove(dat / "TX_9107");
  WriteText(dat / "tx_9107", "installed loading picture");
  fs::remove(dat / "TX_0000");

  GenerateReport second = Generate(folder.Path, only);
  // Kept 2 are TX_2100 and the lower-case tx_9107; Written 1 is the restored TX_0000; Unchanged 1
  // is 001.wav.
  EXPECT_EQ(second.Kept, 2);
  EXPECT_EQ(second.Written, 1);
  EXPECT_EQ(second.Unchanged, 1);
  EXPECT_EQ(second.Failed, 0);
  EXPECT_EQ(ReadText(dat / "TX_2100"), "installed picture");
  EXPECT_EQ(ReadText(dat / "tx_9107"), "installed loading picture");
  EXPECT_FALSE(fs::exists(dat / "TX_9107"));
  EXPECT_TRUE(fs::is_regular_file(dat / "TX_0000"));
}

TEST(StandinOutput, WithoutTheFontWordsBecomeBlocks) {
  // A path that cannot exist, so the face loads no font.
  TextFace missing("/nonexistent/font.ttf");
  EXPECT_FALSE(missing.HasFont());
  Canvas canvas(64, 32);
  missing.Draw(canvas, 0, 0, "Ab", 24.0f, Rgba{255, 255, 255, 255});
  int opaque = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) opaque += canvas.At(x, y).A > 0 ? 1 : 0;
  }
  // Over 100 of the 2048 pixels are opaque, so a fallback shape was drawn where the two letters
  // go.
  EXPECT_GT(opaque, 100);

  TemporaryFolder folder;
  GenerateOptions options;
  options.Root = folder.Path;
  options.FontPath = "/nonexistent/font.ttf";
  options.Music = false;
  options.Only = {"TX_9000"};
  // The whole run goes on without the font: the picture is still written and nothing fails, with a
  // single warning in the report.
  GenerateReport report = GenerateStandins(options);
  EXPECT_EQ(report.Written, 1);
  EXPECT_EQ(report.Failed, 0);
  EXPECT_EQ(report.Warnings.size(), 1u);
}
