// The runner's pad-script parser: any text is either refused with a message or gives lines whose frames
// never go back and whose buttons are a controller's.
#include <cstdlib>
#include <string_view>

#include "tools/headless/pad_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<PAD_SCRIPT_LINE> lines;
  std::string error;
  if (!ParsePadScript(std::string_view(reinterpret_cast<const char*>(data), size), &lines, &error)) {
    if (error.empty() || !lines.empty()) std::abort();
    return 0;
  }
  int32_t frame = 1;
  for (const PAD_SCRIPT_LINE& line : lines) {
    if (line.Frame < frame) std::abort();
    frame = line.Frame;
    for (const std::set<int>* buttons : {&line.Buttons, &line.TapButtons}) {
      for (const int b : *buttons) {
        if (b < 0 || b > 127) std::abort();
      }
    }
  }
  return 0;
}
