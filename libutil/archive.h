// The archive: many files packed into one image, a table of named entries followed by their bytes, with a
// sum over the image and a keystream from the key laid over it word by word.
//
// The image: the sum (4 bytes), the entry count N (4), N records (the name, a zero byte, the size and the
// offset), then each entry's bytes followed by one zero byte. Integers are unsigned 32-bit little-endian.
// The sum adds the whole words from offset 4 on; the keystream XORs every whole word from offset 0, the sum
// included; the last 1 to 3 bytes of an image whose length is not a multiple of 4 stay plain.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libutil/random.h"

struct ARCHIVE_ENTRY {
  std::string Name;
  uint32_t Size = 0;
  uint32_t Offset = 0;  // from the start of the image
  uint8_t* Data = nullptr;  // a writer's own copy of the file; a reader's bytes inside its buffer
};

class CArchiveFile {
 public:
  // The first entry, in table order, whose name equals name byte for byte; null when none does. Valid
  // until Entries changes.
  const ARCHIVE_ENTRY* Find(const std::string& name) const;

  std::string Key;  // seeds the keystream; set by the owner before Load or Save
  std::vector<ARCHIVE_ENTRY> Entries;
  CRandom Random;

 protected:
  CArchiveFile() = default;
  ~CArchiveFile() = default;
  CArchiveFile(const CArchiveFile&) = delete;
  CArchiveFile& operator=(const CArchiveFile&) = delete;

  // Seeds Random from Key and XORs its outputs over every whole word of the image; applied twice it
  // restores the image.
  void ApplyKeystream(uint8_t* image, uint64_t size);
};

// The wrap-around sum of the whole little-endian words from offset 4 on.
uint32_t ArchiveSum(const uint8_t* image, uint64_t size);

class CArchiveReader : public CArchiveFile {
 public:
  CArchiveReader() = default;
  ~CArchiveReader() = default;

  // Reads the image at path (a game path or one of this system) into Buffer, which grows when the image is
  // larger and never shrinks. True when the sum matched and the table lies within the image. A file that
  // cannot be opened, or one too short to hold a header, changes nothing; any other failure empties
  // Entries, whose bytes it may have overwritten.
  bool Load(const std::string& path);

  const uint8_t* GetBuffer() const { return Buffer.get(); }
  uint32_t GetBufferSize() const { return BufferSize; }

 private:
  std::unique_ptr<uint8_t[]> Buffer;
  uint32_t BufferSize = 0;
};

class CArchiveWriter : public CArchiveFile {
 public:
  CArchiveWriter() = default;
  ~CArchiveWriter();

  // Appends the file at path as an entry named path exactly as given and recomputes every offset. A file
  // that cannot be opened or read whole, or that would take the image past 4 GiB, is skipped.
  void AddFile(const std::string& path);
  // Writes the image, replacing path only once every byte is written. False with nothing written when
  // there is no entry or the write fails.
  bool Save(const std::string& path);
};
