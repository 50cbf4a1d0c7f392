/*
 * Turns pad script text into PAD_SCRIPT_LINE entries, one per line that still holds a word once
 * its '#' comment is cut off. The first word is the frame, and each further word goes through
 * kPadWords to a keyboard key or through ButtonWord to a controller button. A trailing '!' sends
 * the word to the tap sets instead. Any error empties the output and reports the line number.
 */
#include "tools/headless/pad_script.h"

#include <climits>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "platform/input.h"

namespace {

// The pad words and their keys.
constexpr std::pair<std::string_view, SDL_Scancode> kPadWords[] = {
    {"up", PadKey::Up},       {"down", PadKey::Down},   {"left", PadKey::Left},   {"right", PadKey::Right},
    {"shot", PadKey::Shot},   {"bomb", PadKey::Bomb},   {"slow", PadKey::Slow},   {"special", PadKey::Special},
    {"pause", PadKey::Pause}, {"up2", PadKey::Up2},     {"down2", PadKey::Down2}, {"left2", PadKey::Left2},
    {"right2", PadKey::Right2},
};

// "button0" to "button127": the controller button's number; -1 for any other word.
int ButtonWord(const std::string& word) {
  constexpr std::string_view prefix = "button";
  // Only "button" plus one to three digits gets past this, so the number can never exceed 999
  // before the range check; "button" alone or "buttonx" gives -1.
  if (word.size() <= prefix.size() || word.size() > prefix.size() + 3 || word.compare(0, prefix.size(), prefix) != 0) {
    return -1;
  }
  int number = 0;
  for (size_t i = prefix.size(); i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return -1;
    number = number * 10 + (word[i] - '0');
  }
  // One spelling per button: "button05" is not a word.
  if (word.size() > prefix.size() + 1 && word[prefix.size()] == '0') return -1;
  // The upper bound is JOYSTICK_BUTTONS from the platform input header, so "button127" passes only
  // while that constant is above 127.
  return number < JOYSTICK_BUTTONS ? number : -1;
}

}  // namespace

bool ParsePadScript(std::string_view text, std::vector<PAD_SCRIPT_LINE>* lines, std::string* error) {
  lines->clear();
  std::istringstream in{std::string(text)};
  std::string line;
  // Blank and comment-only lines are counted too, so "line N" in an error matches the line in the
  // file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    // A line left empty after the comment is cut adds no entry, so it does not release the keys; a
    // line with a frame alone does.
    if (!(words >> word)) continue;
    const auto fail = [&](const std::string& why) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      lines->clear();
      return false;
    };
    char* end = nullptr;
    const long frame = std::strtol(word.c_str(), &end, 10);
    // Trailing characters are rejected, so "12a" fails. Equal frames are allowed, since only a
    // smaller frame than the last counts as going back.
    if (*end != '\0' || frame < 1 || frame > INT32_MAX) return fail("\"" + word + "\" is not a frame number");
    if (!lines->empty() && frame < lines->back().Frame) return fail("frame " + word + " goes back");
    PAD_SCRIPT_LINE entry{int32_t(frame), {}, {}, {}, {}};
    while (words >> word) {
      // The size check keeps a lone "!" from being read as a tap of an empty word; it falls
      // through to the unknown-word error instead.
      const bool tap = word.size() > 1 && word.back() == '!';
      const std::string name = tap ? word.substr(0, word.size() - 1) : word;
      bool known = false;
      for (const auto& [padWord, key] : kPadWords) {
        if (padWord == name) {
          (tap ? entry.TapKeys : entry.Keys).insert(key);
          known = true;
        }
      }
      if (const int button = ButtonWord(name); button >= 0) {
        (tap ? entry.TapButtons : entry.Buttons).insert(button);
        known = true;
      }
      if (!known) return fail("unknown pad word \"" + word + "\"");
    }
    lines->push_back(std::move(entry));
  }
  return true;
}
