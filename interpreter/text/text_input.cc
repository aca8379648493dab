/*
 * Gives lines and single-byte keys from a string or from a file descriptor, both moving one
 * position forward so that the two kinds of read can be mixed. The inputs themselves know nothing
 * of Ctrl-Z: TextLines and read_text look for it in each line they are given.
 */
#include "interpreter/text/text_input.h"

#include <algorithm>

#include "platform/dos/end_of_text.h"

namespace interpreter {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

void drop_carriage_return(std::string* line) {
  if (!line->empty() && line->back() == '\r') line->pop_back();
}

}  // namespace

bool TextInput::read_line(std::string* line) {
  if (pos_ == text_.size()) return false;
  const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
  *line = text_.substr(pos_, end - pos_);
  drop_carriage_return(line);
  // Without a final LF, `end` is already the size, and the clamp keeps the position from passing
  // it.
  pos_ = std::min(end + 1, text_.size());
  return true;
}

bool TextInput::read_key() {
  if (pos_ == text_.size()) return false;
  ++pos_;
  return true;
}

bool FileInput::fill() {
  if (at_end_) return false;
  block_.resize(kBlockSize);
  std::size_t got = 0;
  if (platform::read_some(fd_.get(), block_.data(), block_.size(), &got) !=
      platform::Error::kNone) {
    // A failed read counts as no bytes, which sets `at_end_` for good.
    got = 0;
  }
  block_.resize(got);
  pos_ = 0;
  at_end_ = got == 0;
  return !at_end_;
}

bool FileInput::read_line(std::string* line) {
  line->clear();
  bool got = false;
  while (pos_ < block_.size() || fill()) {
    // Set even when the line turns out empty, which tells a blank line from the end.
    got = true;
    const std::size_t end = block_.find('\n', pos_);
    const std::size_t stop = end == std::string::npos ? block_.size() : end;
    line->append(block_, pos_, stop - pos_);
    pos_ = stop;
    if (end != std::string::npos) {
      ++pos_;
      break;
    }
  }
  // Only once the line is whole, as its CR may end one block and its LF begin the next.
  drop_carriage_return(line);
  return got;
}

bool FileInput::read_key() {
  if (pos_ == block_.size() && !fill()) return false;
  ++pos_;
  return true;
}

bool TextLines::next(std::string* line) {
  if (ended_ || !input_->read_line(line)) return false;
  const std::size_t end = line->find(platform::kEndOfText);
  if (end == std::string::npos) return true;
  ended_ = true;
  line->resize(end);
  // "two^Z three" still gives "two"; a line that begins with Ctrl-Z gives nothing.
  return !line->empty();
}

std::string read_text(Input* input) {
  std::string text;
  std::string line;
  while (input->read_line(&line)) {
    const std::size_t end = line.find(platform::kEndOfText);
    if (end != std::string::npos) return text + line.substr(0, end);
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace interpreter
