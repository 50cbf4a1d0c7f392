// The archive reader and Find: the input is a plain image, given its sum and laid under the keystream as
// the writer would, so that the table behind the sum is what gets explored. Every entry read must lie
// inside the image and be found by its name.
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "libutil/archive.h"

namespace {

class CFuzzReader : public CArchiveReader {
 public:
  using CArchiveFile::ApplyKeystream;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> image(data, data + size);
  if (image.size() >= 4) {
    const uint32_t sum = ArchiveSum(image.data(), image.size());
    for (int i = 0; i < 4; ++i) image[size_t(i)] = uint8_t(sum >> (8 * i));
  }
  CFuzzReader reader;
  reader.Key = "key";
  reader.ApplyKeystream(image.data(), image.size());
  const std::string path = WriteFuzzFile("image.dat", image.data(), image.size());
  if (!reader.Load(path)) return 0;
  unsigned total = 0;
  for (const ARCHIVE_ENTRY& entry : reader.Entries) {
    Require(uint64_t(entry.Offset) + entry.Size <= reader.GetBufferSize());
    Require(entry.Data == reader.GetBuffer() + entry.Offset);
    const ARCHIVE_ENTRY* found = reader.Find(entry.Name);
    Require(found && found->Name == entry.Name);
    for (uint32_t i = 0; i < entry.Size; ++i) total += entry.Data[i];
  }
  Consume(total);
  return 0;
}
