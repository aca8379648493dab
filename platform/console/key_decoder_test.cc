/*
 * Checks decode_key on literal byte strings: which key comes first and how many bytes it takes. A
 * table runs with the default control characters; a second test passes others to show that the
 * keys follow them. The decoder keeps nothing between calls, so each case stands alone.
 */
#include "platform/console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(KeyDecoderTest, TellsEachKeyFromItsBytes) {
  const struct {
    std::string bytes;
    Key key;
    // Counts the first key's bytes only: "ab" gives 1 and "\x1b[3~x" gives 4. An incomplete
    // sequence gives 0, so its bytes stay to be tried again with more.
    std::size_t used;
  } cases[] = {
      {"a", Key::kCharacter, 1},
      {"ab", Key::kCharacter, 1},
      {"\xc3", Key::kCharacter, 1},
      {"\r", Key::kEnter, 1},
      {"\n", Key::kEnter, 1},
      {"\x7f", Key::kBackspace, 1},
      {"\b", Key::kBackspace, 1},
      {"\x03", Key::kInterrupt, 1},
      {"\x1a", Key::kSuspend, 1},
      {"\x04", Key::kEndOfInput, 1},
      {"\x01", Key::kIgnored, 1},
      {std::string(1, '\0'), Key::kIgnored, 1},
      {"\x1b[D", Key::kLeft, 3},
      {"\x1b[C", Key::kRight, 3},
      {"\x1b[A", Key::kUp, 3},
      {"\x1b[B", Key::kDown, 3},
      {"\x1bOD", Key::kLeft, 3},
      {"\x1bOA", Key::kUp, 3},
      {"\x1b[H", Key::kHome, 3},
      {"\x1b[F", Key::kEnd, 3},
      {"\x1bOH", Key::kHome, 3},
      {"\x1bOF", Key::kEnd, 3},
      {"\x1b[1~", Key::kHome, 4},
      {"\x1b[7~", Key::kHome, 4},
      {"\x1b[4~", Key::kEnd, 4},
      {"\x1b[8~", Key::kEnd, 4},
      {"\x1b[2~", Key::kInsert, 4},
      {"\x1b[3~x", Key::kDelete, 4},
      {"\x1bOR", Key::kF3, 3},
      {"\x1b[13~", Key::kF3, 5},
      {"\x1b[[C", Key::kF3, 4},
      {"\x1b[1;5D", Key::kLeft, 6},
      {"\x1b[15~", Key::kIgnored, 5},
      {"\x1b[Z", Key::kIgnored, 3},
      {"\x1bx", Key::kEscape, 1},
      {"\x1b\x1b[D", Key::kEscape, 1},
      {"", Key::kIncomplete, 0},
      {"\x1b", Key::kIncomplete, 0},
      {"\x1b[", Key::kIncomplete, 0},
      {"\x1b[1", Key::kIncomplete, 0},
      {"\x1b[1;5", Key::kIncomplete, 0},
      {"\x1bO", Key::kIncomplete, 0},
      {"\x1b[[", Key::kIncomplete, 0},
  };
  for (const auto& c : cases) {
    const KeyPress press = decode_key(c.bytes, ControlKeys{});
    // PrintToString escapes control bytes, so a failure names its case legibly.
    EXPECT_EQ(press.key, c.key) << testing::PrintToString(c.bytes);
    EXPECT_EQ(press.used, c.used) << testing::PrintToString(c.bytes);
  }
  // F6, as xterm, rxvt and the Linux console send it.
  EXPECT_EQ(decode_key("\x1b[17~", ControlKeys{}).key, Key::kF6);
  // The table does not check the character: a tab comes as a space.
  EXPECT_EQ(decode_key("\t", ControlKeys{}).character, ' ');
  EXPECT_EQ(decode_key("q", ControlKeys{}).character, 'q');
}

// The user's own control characters, as the terminal's modes give them.
TEST(KeyDecoderTest, TakesTheUsersControlCharacters) {
  // \x1a is suspend by default but end of input here, so a decoder that ignored its argument would
  // fail.
  const ControlKeys mine{
      .interrupt = '\x18', .suspend = '\x19', .end_of_input = '\x1a', .erase = '\x08'};
  EXPECT_EQ(decode_key("\x18", mine).key, Key::kInterrupt);
  EXPECT_EQ(decode_key("\x19", mine).key, Key::kSuspend);
  EXPECT_EQ(decode_key("\x1a", mine).key, Key::kEndOfInput);
  // No longer the interrupt, \x03 falls among the other control characters below 0x20.
  EXPECT_EQ(decode_key("\x03", mine).key, Key::kIgnored);
  // 0x7f still erases although erase is now \x08.
  EXPECT_EQ(decode_key("\x7f", mine).key, Key::kBackspace);
  // A control character switched off (NUL) is no key.
  const ControlKeys off{.interrupt = '\0', .suspend = '\0', .end_of_input = '\0'};
  // NUL is ruled out before the comparisons, or it would match the interrupt here.
  EXPECT_EQ(decode_key(std::string(1, '\0'), off).key, Key::kIgnored);
  EXPECT_EQ(decode_key("\x03", off).key, Key::kIgnored);
}

}  // namespace
}  // namespace platform
