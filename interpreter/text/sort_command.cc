#include "interpreter/text/sort_command.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/builtin/arguments.h"
#include "interpreter/builtin/command_line.h"
#include "interpreter/builtin/messages.h"
#include "interpreter/text/pager.h"
#include "interpreter/text/text_input.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_name.h"

namespace interpreter {
namespace {

// The input a filter reads: the file `name`, a block at a time, or standard input when there
// is no name. Null, with the complaint on standard error, when the file can't be read.
Input* filter_input(std::string_view name, Session* session, std::unique_ptr<Input>* file,
                    CommandOutput* output) {
  if (name.empty()) return session->input;
  platform::DosFile found;
  platform::UniqueFd fd;
  if (session->view.find_shown_file(name, &found) != platform::Error::kNone ||
      session->view.open_input(found, &fd) != platform::Error::kNone) {
    output->err_line(std::string(msg::kFileNotFoundNamed) + std::string(name));
    return nullptr;
  }
  *file = std::make_unique<FileInput>(std::move(fd));
  return file->get();
}

struct FindOptions {
  bool invert = false;       // /V
  bool count = false;        // /C
  bool numbers = false;      // /N
  bool ignore_case = false;  // /I
  bool has_text = false;
  std::string text;
  std::vector<std::string_view> files;
};

// The quoted string at `args[pos]`, "" standing for one quote; false when it never ends.
bool take_quoted(std::string_view args, std::size_t* pos, std::string* text) {
  for (std::size_t at = *pos + 1; at < args.size(); ++at) {
    if (args[at] != '"') {
      *text += args[at];
    } else if (at + 1 < args.size() && args[at + 1] == '"') {
      *text += '"';
      ++at;
    } else {
      *pos = at + 1;
      return true;
    }
  }
  return false;
}

bool set_find_switch(char letter, FindOptions* options) {
  switch (letter) {
    case 'V':
    case 'v':
      return options->invert = true;
    case 'C':
    case 'c':
      return options->count = true;
    case 'N':
    case 'n':
      return options->numbers = true;
    case 'I':
    case 'i':
      return options->ignore_case = true;
    default:
      return false;
  }
}

// FIND's switches, its string and its files, wherever the switches stand; the message when
// they are not right.
std::string_view parse_find(std::string_view args, FindOptions* options) {
  std::size_t pos = 0;
  while ((pos = args.find_first_not_of(' ', pos)) != std::string_view::npos) {
    if (args[pos] == '/') {
      const bool ends = pos + 2 >= args.size() || args[pos + 2] == ' ' || args[pos + 2] == '/';
      if (pos + 1 == args.size() || !ends || !set_find_switch(args[pos + 1], options)) {
        return msg::kFindSwitch;
      }
      pos += 2;
    } else if (args[pos] == '"' && !options->has_text) {
      if (!take_quoted(args, &pos, &options->text)) return msg::kFindFormat;
      options->has_text = true;
    } else {
      if (!options->has_text) return msg::kFindFormat;
      // A file name ends at a blank or a switch outside double quotes.
      const std::size_t start = pos;
      for (bool inside = false;
           pos < args.size() && (inside || (args[pos] != ' ' && args[pos] != '/')); ++pos) {
        if (args[pos] == '"') inside = !inside;
      }
      options->files.push_back(args.substr(start, pos - start));
    }
  }
  return options->has_text ? std::string_view() : msg::kFindFormat;
}

bool holds(const std::string& line, const FindOptions& options) {
  if (options.text.empty()) return false;
  if (!options.ignore_case) return line.find(options.text) != std::string::npos;
  return platform::to_upper(line).find(platform::to_upper(options.text)) != std::string::npos;
}

// The lines FIND shows of `input`, or their count; `heading` before them unless empty.
void find_in(Input* input, const FindOptions& options, const std::string& heading, Session* session,
             CommandOutput* output) {
  if (!heading.empty()) output->out_line("");
  if (!heading.empty() && !options.count) output->out_line(heading);
  std::size_t found = 0;
  std::size_t number = 0;
  TextLines lines(input);
  std::string line;
  while (lines.next(&line)) {
    if (session->interrupted()) return;
    ++number;
    if (holds(line, options) == options.invert) continue;
    ++found;
    if (options.count) continue;
    if (options.numbers) output->out += "[" + std::to_string(number) + "]";
    output->out_line(line);
    output->pass_on();
  }
  if (options.count) {
    output->out_line(heading.empty() ? std::to_string(found)
                                     : heading + ": " + std::to_string(found));
  }
}

// The column SORT's "/+n" names, from 1; 0 when it names none.
std::size_t sort_column(std::string_view digits) {
  std::size_t column = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), column);
  return error == std::errc() && end == digits.data() + digits.size() ? column : 0;
}

// A growing array in memory the host may refuse: SORT holds its whole input, and a refusal is
// its answer, "Out of memory", never the interpreter's end.
template <typename T>
class RefusableArray {
 public:
  RefusableArray() = default;
  RefusableArray(const RefusableArray&) = delete;
  RefusableArray& operator=(const RefusableArray&) = delete;
  ~RefusableArray() { std::free(data_); }

  // Appends `count` items; false, and nothing changes, when the host refuses the room.
  bool append(const T* items, std::size_t count) {
    if (count == 0) return true;
    if (count > room_ - size_ && !grow(count)) return false;
    std::memcpy(data_ + size_, items, count * sizeof(T));
    size_ += count;
    return true;
  }
  bool push_back(T item) { return append(&item, 1); }

  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  const T* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  // Doubles the room until `count` more items fit; realloc moves a large block without a copy.
  bool grow(std::size_t count) {
    std::size_t room = std::max<std::size_t>(2 * room_, 4096 / sizeof(T));
    while (room - size_ < count) room *= 2;
    void* more = std::realloc(data_, room * sizeof(T));
    if (more == nullptr) return false;
    data_ = static_cast<T*>(more);
    room_ = room;
    return true;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t room_ = 0;
};

// The lines SORT orders, one after the other in one buffer without their ends, and where each
// ends: little more than the input itself.
class LineTable {
 public:
  // False when the host refuses the room.
  bool add(std::string_view line) {
    return text_.append(line.data(), line.size()) && ends_.push_back(text_.size());
  }
  std::size_t size() const { return ends_.size(); }
  std::string_view line(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_.data() + start, ends_[i] - start);
  }

 private:
  RefusableArray<char> text_;
  RefusableArray<std::size_t> ends_;
};

unsigned char folded(char c) {
  return static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
}

// How the key of `a` from `column` (0-based) compares with that of `b`, letters alike in either
// case: below 0 when it comes first, 0 when they are equal.
int compare_keys(std::string_view a, std::string_view b, std::size_t column) {
  a.remove_prefix(std::min(column, a.size()));
  b.remove_prefix(std::min(column, b.size()));
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (folded(a[i]) != folded(b[i])) return folded(a[i]) < folded(b[i]) ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Writes the lines of `input` in SORT's order of their keys from `column` (0-based); false,
// with nothing written and the memory given back, when the host refused the room for them.
bool write_sorted(Input* input, std::size_t column, bool reverse, Session* session,
                  CommandOutput* output) {
  LineTable table;
  TextLines lines(input);
  std::string line;
  while (lines.next(&line)) {
    // Given up: nothing is written, and nothing is to say.
    if (session->interrupted()) return true;
    if (!table.add(line)) return false;
  }
  // Equal keys keep their order: the lines' numbers decide between them.
  RefusableArray<std::size_t> order;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!order.push_back(i)) return false;
  }
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int by_key = compare_keys(table.line(a), table.line(b), column);
    if (by_key != 0) return reverse ? by_key > 0 : by_key < 0;
    return a < b;
  });
  for (std::size_t i : order) {
    output->out_line(table.line(i));
    output->pass_on();
  }
  return true;
}

}  // namespace

void run_more(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 1, &words, output)) return;
  std::unique_ptr<Input> file;
  Input* input =
      filter_input(words.empty() ? std::string_view() : words[0], session, &file, output);
  if (input == nullptr) return;
  // Typed at the keyboard, the text is all taken before the first page: the keys that turn the
  // pages come from the same keyboard.
  std::optional<TextInput> typed;
  if (input == session->keyboard) input = &typed.emplace(read_text(input));
  Pager pager(kMorePause, output->on_screen && session->surroundings.stdin_is_console, session,
              output);
  TextLines lines(input);
  std::string line;
  while (lines.next(&line)) {
    if (session->interrupted()) return;
    pager.page_line(line);
    output->pass_on();
  }
}

void run_find(std::string_view args, Session* session, CommandOutput* output) {
  FindOptions options;
  if (const std::string_view error = parse_find(args, &options); !error.empty()) {
    output->err_line(error);
    return;
  }
  std::unique_ptr<Input> file;
  if (options.files.empty()) {
    find_in(session->input, options, "", session, output);
    return;
  }
  for (std::string_view name : options.files) {
    Input* input = filter_input(name, session, &file, output);
    if (input == nullptr) continue;
    find_in(input, options,
            std::string(msg::kFindHeading) + platform::to_upper(platform::unquoted(name)), session,
            output);
  }
}

void run_sort(std::string_view args, Session* session, CommandOutput* output) {
  bool reverse = false;
  std::size_t column = 1;
  std::vector<std::string_view> files;
  for (std::string_view word : split_arguments(args)) {
    if (word.front() != '/') {
      files.push_back(word);
    } else if (word.size() == 2 && (word[1] == 'R' || word[1] == 'r')) {
      reverse = true;
    } else if (word.size() > 2 && word[1] == '+' && sort_column(word.substr(2)) > 0) {
      column = sort_column(word.substr(2));
    } else {
      output->err_line(std::string(msg::kInvalidSwitch) + std::string(word));
      return;
    }
  }
  if (files.size() > 1) {
    output->err_line(std::string(msg::kTooManyParameters) + std::string(files[1]));
    return;
  }
  std::unique_ptr<Input> file;
  Input* input =
      filter_input(files.empty() ? std::string_view() : files[0], session, &file, output);
  if (input == nullptr) return;
  if (!write_sorted(input, column - 1, reverse, session, output)) {
    output->err_line(msg::kOutOfMemory);
  }
}

}  // namespace interpreter
