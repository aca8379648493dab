/*
 * Expands patterns against one fixed directory and clock reading and compares the whole text,
 * including the edge cases: erasing at the start of a line, unknown codes, a "$" at the end and an
 * empty pattern.
 */
#include "interpreter/prompt/prompt_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/version.h"

namespace interpreter {
namespace {

TEST(PromptTextTest, EveryCodeInEitherCase) {
  // The weekday is given, not worked out: the 5 shows as "Fri", the final 45 as hundredths.
  const ClockReading when{2026, 12, 25, 5, 18, 1, 23, 45};
  const std::string version = "Treetools command.com version " + std::string(platform::kVersion);
  const struct {
    const char* pattern;
    std::string shown;
  } cases[] = {
      {"$P$G", "C:\\TMP>"},
      {"$p$g", "C:\\TMP>"},
      {"$n$g", "C>"},
      {"$L$B$Q$$", "<|=$"},
      {"[$D]", "[Fri 12-25-2026]"},
      {"$T$G", "18:01:23.45>"},
      {"$t$h$h$h$g", "18:01:23>"},
      {"$V$_$P$G", version + "\r\nC:\\TMP>"},
      {"$E[1m$P", "\x1b[1mC:\\TMP"},
      {"ab$H$Hc", "c"},
      {"$H$Hx", "x"},
      {"a$_$Hb", "a\r\nb"},
      {"plain text ", "plain text "},
      {"$x$1$ $G", ">"},
      {"end$", "end"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(prompt_text(c.pattern, "C:\\TMP", when), c.shown) << c.pattern;
  }
}

}  // namespace
}  // namespace interpreter
