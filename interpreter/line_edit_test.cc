/*
 * Tests the line editor by spelling key presses as strings. typed() turns each byte of such a
 * string into a key press, applies it to a fresh LineEdit and returns the result, whose text and
 * cursor are then compared. One table covers moving, deleting, overwriting, the history and UTF-8;
 * a second test covers the length limit.
 */
#include "interpreter/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace interpreter {
namespace {

using platform::Key;

// Types `keys`: a character stands for itself, these letters' capitals for keys.
LineEdit typed(const std::string& keys, const std::vector<std::string>* history) {
  // The editor keeps this pointer, so the history must outlive the returned object as well.
  LineEdit edit(history);
  for (char k : keys) {
    // Starts as a plain character; the switch changes only the key for the bytes that stand for
    // one. The bytes of a UTF-8 character match no case and so reach the editor one by one.
    platform::KeyPress press{Key::kCharacter, k, 1};
    switch (k) {
      case '<':
        press.key = Key::kLeft;
        break;
      case '>':
        press.key = Key::kRight;
        break;
      case '^':
        press.key = Key::kHome;
        break;
      case '$':
        press.key = Key::kEnd;
        break;
      case '#':
        press.key = Key::kBackspace;
        break;
      case '~':
        press.key = Key::kDelete;
        break;
      case '!':
        press.key = Key::kInsert;
        break;
      case '@':
        press.key = Key::kEscape;
        break;
      case '&':
        press.key = Key::kUp;
        break;
      case '%':
        press.key = Key::kDown;
        break;
      case '*':
        press.key = Key::kF3;
        break;
      case '?':
        press.key = Key::kIgnored;
        break;
      case '|':
        press.key = Key::kF6;
        break;
      default:
        break;
    }
    edit.apply(press);
  }
  return edit;
}

TEST(LineEditTest, EditsAsTheKeysSay) {
  const std::vector<std::string> history = {"dir /w", "cd games", "echo hello world"};
  // With no lines to recall, Up, Down and F3 must leave the line as it is.
  const std::vector<std::string> none;
  // In "&&<<<<<#x" two Ups recall "cd games" with the cursor at 8, five Lefts bring it to 3,
  // Backspace takes the blank and x lands at 2: "cdxgames", cursor 3. In the last row the first
  // byte typed removes the old two-byte character and the second only follows it, so z stays.
  const struct {
    std::string keys;
    const std::vector<std::string>* history;
    std::string text;
    std::size_t cursor;
  } cases[] = {
      {"echo typo<<<<x", &none, "echo xtypo", 6},
      {"echo typo<<<<!x", &none, "echo xypo", 6},
      {"echo typo<<<<!!x", &none, "echo xtypo", 6},
      {"abc^x$y", &none, "xabcy", 5},
      {"abc<<#", &none, "bc", 0},
      {"abc^#", &none, "abc", 0},
      {"abc<~", &none, "ab", 2},
      {"abc~", &none, "abc", 3},
      {"abc<<<<<>>>>>", &none, "abc", 3},
      {"abc@", &none, "", 0},
      {"abc@d", &none, "d", 1},
      {"ab?c", &none, "abc", 3},
      {"abc<!xyz", &none, "abxyz", 5},
      {"&", &history, "echo hello world", 16},
      {"&&", &history, "cd games", 8},
      {"&&&&&", &history, "dir /w", 6},
      {"&&%", &history, "echo hello world", 16},
      {"&%", &history, "", 0},
      {"%", &history, "", 0},
      {"&&<<<<<#x", &history, "cdxgames", 3},
      {"*", &history, "echo hello world", 16},
      {"ECHO*", &history, "ECHO hello world", 16},
      {"echo hello world and more*", &history, "echo hello world and more", 25},
      {"*", &none, "", 0},
      {"&", &none, "", 0},
      {"abc<|", &none,
       "ab\x1a"
       "c",
       3},
      // A UTF-8 character is one step of the cursor.
      {"a\xc3\xa9<<x", &none, "xa\xc3\xa9", 1},
      {"a\xc3\xa9#", &none, "a", 1},
      {"\xc3\xa9z<<~", &none, "z", 0},
      {"\xc3\xa9z<<!\xc3\xb6", &none, "\xc3\xb6z", 2},
  };
  for (const auto& c : cases) {
    const LineEdit edit = typed(c.keys, c.history);
    EXPECT_EQ(edit.text(), c.text) << c.keys;
    EXPECT_EQ(edit.cursor(), c.cursor) << c.keys;
  }
}

TEST(LineEditTest, KeepsToDossLineLength) {
  const std::vector<std::string> none;
  // Of the 200 letters 73 are dropped. Left then moves the cursor from 127 to 126, and the b is
  // refused in the full line without moving it.
  const LineEdit edit = typed(std::string(200, 'a') + "<b", &none);
  EXPECT_EQ(edit.text(), std::string(LineEdit::kMaxLength, 'a'));
  EXPECT_EQ(edit.cursor(), LineEdit::kMaxLength - 1);
}

}  // namespace
}  // namespace interpreter
