#include "interpreter/text/sort_command.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/builtin/arguments.h"
#include "interpreter/builtin/command_line.h"
#include "interpreter/builtin/messages.h"
#include "interpreter/text/filter_input.h"
#include "interpreter/text/text_input.h"

namespace interpreter {
namespace {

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
