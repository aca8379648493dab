/*
 * Counts output bytes and carries the totals as a short text. The tally keeps its state across
 * note() calls, so a CR LF split over two calls is still one line end. Facts that aren't plain
 * travel as one word, without their counts.
 */
#include "platform/dos/console_facts.h"

#include <algorithm>
#include <charconv>

namespace platform {
namespace {

constexpr std::string_view kOther = "other";

// One non-negative number that fills `text`.
bool parse_count(std::string_view text, int* value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  // from_chars takes a minus sign, so negatives are refused here; empty or overflowing text sets
  // ec.
  return ec == std::errc() && end == text.data() + text.size() && *value >= 0;
}

}  // namespace

void ConsoleTally::note(std::string_view bytes) {
  for (char byte : bytes) {
    const bool line_end = byte == '\n';
    if (after_cr_ && !line_end) facts_.plain = false;
    after_cr_ = byte == '\r';
    if (line_end) {
      facts_.longest_line = std::max(facts_.longest_line, facts_.last_line_length);
      facts_.last_line_length = 0;
      ++facts_.line_ends;
    } else if (byte >= ' ' && byte <= '~') {
      ++facts_.last_line_length;
    } else if (!after_cr_) {
      facts_.plain = false;
    }
  }
}

ConsoleFacts ConsoleTally::facts() const {
  ConsoleFacts facts = facts_;
  // Changes only the copy, so an LF noted later still completes the pair.
  if (after_cr_) facts.plain = false;
  return facts;
}

std::string encode_console_facts(const ConsoleFacts& facts) {
  if (!facts.plain) return std::string(kOther);
  return std::to_string(facts.line_ends) + " " + std::to_string(facts.last_line_length) + " " +
         std::to_string(facts.longest_line);
}

std::optional<ConsoleFacts> decode_console_facts(std::string_view text) {
  ConsoleFacts facts;
  if (text == kOther) {
    facts.plain = false;
    return facts;
  }
  int* counts[] = {&facts.line_ends, &facts.last_line_length, &facts.longest_line};
  for (int i = 0; i < 3; ++i) {
    // The last field takes the whole remainder: "3 12 40" decodes, while "3 12 40 7" fails because
    // "40 7" isn't one number.
    std::size_t blank = i < 2 ? text.find(' ') : text.size();
    if (blank == std::string_view::npos || !parse_count(text.substr(0, blank), counts[i])) {
      return std::nullopt;
    }
    text.remove_prefix(std::min(blank + 1, text.size()));
  }
  if (!text.empty()) return std::nullopt;
  return facts;
}

}  // namespace platform
