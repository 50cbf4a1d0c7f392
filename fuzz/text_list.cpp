// The text list loader: any file gives lines without a line feed, none longer than 1023 bytes, and the
// lines read are those of the text up to the first longer one. SetText takes any text whole.
#include <string>

#include "fuzz/fuzz_folder.h"
#include "libutil/textlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string path = WriteFuzzFile("list.txt", data, size);
  CTextList list;
  Require(list.LoadFile(path));
  size_t at = 0;
  for (int i = 0; i < list.GetCount(); ++i) {
    const std::string line = list.Get(i);
    Require(line.size() <= CTextList::MaxLineLength && line.find('\n') == std::string::npos);
    Require(text.compare(at, line.size(), line) == 0);
    at += line.size();
    at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
  }
  CTextList whole;
  whole.SetText(text);
  Require(whole.GetCount() >= 1);
  whole.GetValue(text.substr(0, 8));
  return 0;
}
