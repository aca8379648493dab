/*
 * Turns DIR's argument text into options and a list of parameters. Each word is cut at its
 * slashes: text before the first slash is a parameter, and each piece from a slash on goes to
 * apply_switch, which sets a flag or passes the letters on to the attribute or order parser. The
 * options are changed in place and not reset first, so presets and typed arguments can be parsed
 * one after the other into the same object, with later switches overriding earlier ones. The first
 * bad switch ends the parse with an error text and leaves earlier changes in place.
 */
#include "interpreter/commands/dir_switches.h"

#include "interpreter/builtin/command_line.h"
#include "interpreter/builtin/messages.h"
#include "platform/dos/dos_name.h"

namespace interpreter {
namespace {

// Expects an upper-case letter, which apply_switch ensures. S means the system attribute here but
// size in sort_key_of.
bool attribute_of(char letter, unsigned* bit) {
  switch (letter) {
    case 'D':
      *bit = kDirectoryAttribute;
      return true;
    case 'H':
      *bit = kHiddenAttribute;
      return true;
    case 'S':
      *bit = kSystemAttribute;
      return true;
    case 'R':
      *bit = kReadOnlyAttribute;
      return true;
    case 'A':
      *bit = kArchiveAttribute;
      return true;
    default:
      return false;
  }
}

bool sort_key_of(char letter, SortKey* key) {
  switch (letter) {
    case 'N':
      *key = SortKey::kName;
      return true;
    case 'E':
      *key = SortKey::kExtension;
      return true;
    case 'S':
      *key = SortKey::kSize;
      return true;
    case 'D':
      *key = SortKey::kDate;
      return true;
    case 'G':
      *key = SortKey::kDirectoriesFirst;
      return true;
    default:
      return false;
  }
}

// The letters after "/A" or "/O", without the ":" that may stand before them.
std::string_view letters_after(std::string_view typed_switch) {
  std::string_view letters = typed_switch.substr(2);
  if (!letters.empty() && letters.front() == ':') letters.remove_prefix(1);
  return letters;
}

// Starts from a fresh filter, so a later /A replaces an earlier one. A minus covers only the next
// letter: HS-R requires hidden and system and refuses read-only.
bool parse_attributes(std::string_view letters, AttributeFilter* filter) {
  *filter = AttributeFilter{.given = true};
  bool negate = false;
  for (char c : letters) {
    unsigned bit = 0;
    if (c == '-' && !negate) {
      negate = true;
      continue;
    }
    if (!attribute_of(c, &bit)) return false;
    (negate ? filter->refused : filter->required) |= bit;
    negate = false;
  }
  // A trailing minus has no letter to act on, so "D-" fails.
  return !negate;
}

bool parse_order(std::string_view letters, std::vector<SortStep>* order) {
  order->clear();
  if (letters.empty()) {
    *order = {{SortKey::kDirectoriesFirst}, {SortKey::kName}};
    return true;
  }
  bool reverse = false;
  for (char c : letters) {
    SortKey key;
    if (c == '-' && !reverse) {
      reverse = true;
      continue;
    }
    if (!sort_key_of(c, &key)) return false;
    order->push_back({key, reverse});
    reverse = false;
  }
  return !reverse;
}

// One switch, "/" included, as typed.
bool apply_switch(std::string_view typed, DirOptions* options, std::string* error) {
  const std::string upper = platform::to_upper(typed);
  const bool off = upper.size() == 3 && upper[1] == '-';
  // A lone "/" has no letter; the null character matches no case and ends as an invalid switch.
  const char letter = upper.size() > 1 ? upper[off ? 2 : 1] : '\0';
  bool* flag = nullptr;
  switch (letter) {
    case 'W':
      flag = &options->wide;
      break;
    case 'B':
      flag = &options->bare;
      break;
    case 'P':
      flag = &options->pause;
      break;
    case 'L':
      flag = &options->lower_case;
      break;
    case 'S':
      flag = &options->subdirectories;
      break;
    default:
      break;
  }
  // The length check lets "/W" and "/-W" through, while "/WB" drops to the invalid switch error.
  if (flag != nullptr && (off || upper.size() == 2)) {
    *flag = !off;
    return true;
  }
  if (letter == 'A' || letter == 'O') {
    if (off && letter == 'A') {
      options->attributes = {};
      return true;
    }
    if (off) {
      options->order.clear();
      return true;
    }
    const std::string_view letters = letters_after(upper);
    if (letter == 'A' ? parse_attributes(letters, &options->attributes)
                      : parse_order(letters, &options->order)) {
      return true;
    }
    *error = std::string(msg::kParameterFormat) + std::string(letters_after(typed));
    return false;
  }
  *error = std::string(msg::kInvalidSwitch) + std::string(typed);
  return false;
}

}  // namespace

bool AttributeFilter::admits(unsigned attributes) const {
  if (!given) return (attributes & (kHiddenAttribute | kSystemAttribute)) == 0;
  // Every required bit must be set and no refused bit may be; with both masks zero, any entry
  // passes.
  return (attributes & required) == required && (attributes & refused) == 0;
}

bool parse_dir_arguments(std::string_view args, DirOptions* options,
                         std::vector<std::string>* parameters, std::string* error) {
  for (std::string_view word : split_arguments(args)) {
    std::size_t slash = word.find('/');
    if (slash != 0) parameters->emplace_back(word.substr(0, slash));
    // For the last switch next is npos, and substr clamps the huge count to the end of the word.
    while (slash != std::string_view::npos) {
      const std::size_t next = word.find('/', slash + 1);
      if (!apply_switch(word.substr(slash, next - slash), options, error)) return false;
      slash = next;
    }
  }
  return true;
}

}  // namespace interpreter
