// The text list loader: any file gives lines without a line feed that make up the whole text, line feeds
// (and the carriage returns before them) aside. SetText takes any text whole.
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
    Require(line.find('\n') == std::string::npos);
    Require(text.compare(at, line.size(), line) == 0);
    at += line.size();
    at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
  }
  // Nothing is left over: the last line ended the text, with its line feed or without one.
  Require(at == text.size() || (at == text.size() + 1 && text.back() != '\n'));
  CTextList whole;
  whole.SetText(text);
  Require(whole.GetCount() >= 1);
  whole.GetValue(text.substr(0, 8));
  return 0;
}
