/*
 * Packs picture and sound files into an archive image with CArchiveWriter, reads the image back
 * with CArchiveReader, and checks that textures, sprite sheets, bitmap fonts and sounds take their
 * bytes from the reader's entries. The picture tests compare drawn pixels: from an entry the key
 * colour stays opaque, while the same picture read from disk is keyed out. A name the archive
 * lacks loads nothing, even when the file lies on disk. The sound test drops the reader once the
 * sound is loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libgame/font.h"
#include "libgame/sound.h"
#include "libgame/texture.h"
#include "libutil/archive.h"
#include "tests/libgame/test_sound_files.h"
#include "tests/libgame/test_texture_frame.h"

namespace {

// Packs the named files into an image and reads it back, so that entries come from a real image.
std::unique_ptr<CArchiveReader> Pack(const std::string& image, std::initializer_list<std::string> paths) {
  CArchiveWriter writer;
  // The reader below must use the same key. Save and Load are checked with EXPECT, so a failure is
  // recorded and the reader is still returned.
  writer.Key = "loader key";
  for (const std::string& path : paths) writer.AddFile(path);
  EXPECT_TRUE(writer.Save(image));
  auto reader = std::make_unique<CArchiveReader>();
  reader->Key = "loader key";
  EXPECT_TRUE(reader->Load(image));
  return reader;
}

using ArchiveLoaders = FrameTest;

TEST_F(ArchiveLoaders, PicturesSheetsAndFontsComeFromEntriesUnkeyed) {
  // Left column red, right column the key colour.
  const std::string path = WritePicture("TX_0000", 2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF00C872u; });
  const std::string other = WritePicture("TX_0001", 2, 2, [](int, int) { return 0xFF0000FFu; });
  // Only the 2 by 1 picture goes into the image; `other` stays on disk for the missing-name checks
  // at the end.
  const auto archive = Pack(root + "image.dat", {path});

  CTexture texture(device, path, archive.get());
  ASSERT_NE(texture.GetTexture(), nullptr);
  EXPECT_EQ(texture.GetWidth(), 2);
  CSpriteSheet sheet(device, path, archive.get(), 1, 2);
  EXPECT_EQ(sheet.GetCellWidth(), 1.0f);
  // "AB" with a cell half the picture wide puts A in column 0 and B in column 1, the key-coloured
  // column.
  CBitmapFont font(device, path, archive.get(), "AB", 0.5f, 1.0f, 8, 8, 0, 0, 0);
  ASSERT_NE(font.GetTexture()->GetTexture(), nullptr);
  // A null archive reads the file from disk, the path that keys the picture.
  CTexture fromFile(device, path, nullptr);

  Begin(0xFF000000u);
  texture.Draw(0, 0, 16, 8, 0, 0, 1, 1, 0, 0xFFFFFFFFu);
  sheet.DrawCellScale(0, 16, 1, 8, 0, 0xFFFFFFFFu);
  font.DrawString("B", 0, 32, 0xFFFFFFFFu);
  fromFile.Draw(0, 48, 16, 8, 0, 0, 1, 1, 0, 0xFFFFFFFFu);
  End();
  // Each 16 by 8 draw stretches a column to 8 pixels: x 4 samples column 0 and x 12 samples column
  // 1.
  EXPECT_EQ(Rgb(4, 4), 0xFF0000u);
  EXPECT_EQ(Rgb(12, 4), 0x00C872u) << "a keyed pixel stays opaque from an archive";
  EXPECT_EQ(Rgb(4, 20), 0x00C872u) << "cell 1 of the sheet";
  EXPECT_EQ(Rgb(4, 36), 0x00C872u) << "glyph B";
  // The black background shows through where the disk copy made the key colour transparent.
  EXPECT_EQ(Rgb(12, 52), 0x000000u) << "the same picture from its file is keyed";

  // A name not in the archive loads nothing, though the file lies on disk.
  CTexture missing(device, other, archive.get());
  EXPECT_EQ(missing.GetTexture(), nullptr);
  EXPECT_EQ(missing.GetWidth(), 0);
  CSpriteSheet missingSheet(device, other, archive.get(), 2);
  EXPECT_EQ(missingSheet.GetTexture()->GetTexture(), nullptr);
}

TEST(ArchiveSound, SoundsComeFromACopyOfTheEntry) {
  soundtest::UseDummyAudio();
  soundtest::TempDir dir;
  const std::string wav = dir.Get() + "/files/SE/001.wav";
  const std::string other = dir.Get() + "/files/SE/002.wav";
  soundtest::WriteWav(wav, 0.5);
  soundtest::WriteWav(other, 0.5);
  auto archive = Pack(dir.Get() + "/sound.dat", {wav});
  CSoundPlayer player(false, 1);
  ASSERT_TRUE(SoundLoader && SoundLoader->Loader) << "no audio device";

  CSound sound(wav, archive.get());
  archive.reset();  // the sound keeps its own copy of the bytes
  EXPECT_TRUE(sound.GetSegment().IsLoaded());
  player.Play(sound);
  // The sound plays from its own bytes, though the reader that held the entry is gone.
  EXPECT_EQ(sound.GetSegment().CountPlaying(), 1);

  // A second image holds only 001.wav, so 002.wav is missing from it though written on disk.
  auto second = Pack(dir.Get() + "/sound.dat", {wav});
  CSound missing(other, second.get());
  EXPECT_FALSE(missing.GetSegment().IsLoaded()) << "no fallback to the file";
}

}  // namespace
