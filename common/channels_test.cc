/*
 * Checks ChannelTable against a fake environment that holds files as strings keyed by host path,
 * so a test can set a file's bytes, make channel calls and compare the bytes left behind. The
 * reading cases go through read_all, which pairs each read_line with an end_of_file call. Single
 * tests then cover buffering, the delayed emptying of output files and closing under errors. The
 * last group runs one short step per case on a fresh table and compares the error returned.
 */
#include "common/channels.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/fake_env.h"

namespace common {
namespace {

using platform::Error;

class ChannelsTest : public testing::Test {
 protected:
  // channels_ keeps a reference to env_, so env_ must be declared first: it is then built before
  // the table and destroyed after it.
  test_support::FakeEnv env_;
  ChannelTable channels_{env_};

  // Every line of `content`, read on one channel until the end of the file; before each read,
  // end_of_file must say whether that read meets the end.
  std::vector<std::string> read_all(const std::string& content, Error* end) {
    env_.files["/tree/data.txt"] = content;
    EXPECT_EQ(channels_.open_input("data.txt", 1), Error::kNone);
    std::vector<std::string> lines;
    std::string line;
    for (;;) {
      bool at_end = false;
      EXPECT_EQ(channels_.end_of_file(1, &at_end), Error::kNone);
      *end = channels_.read_line(1, &line);
      // at_end must be true exactly when the read fails. For "ab\r\ncd" the passes see false,
      // false, then true. The loop returns there and leaves channel 1 open.
      EXPECT_EQ(at_end, *end != Error::kNone) << lines.size() << " lines read";
      if (*end != Error::kNone) return lines;
      lines.push_back(line);
    }
  }
};

struct ReadCase {
  const char* what;
  std::string content;
  std::vector<std::string> lines;
};
// GoogleTest finds this by argument-dependent lookup, hence its place in the namespace of
// ReadCase, and prints the case's short name instead of its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.what;
}

// ChannelsTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ReadLineTest : public ChannelsTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLineTest, SplitsLinesByTheLineEndRules) {
  Error end = Error::kNone;
  EXPECT_EQ(read_all(GetParam().content, &end), GetParam().lines);
  EXPECT_EQ(end, Error::kInputPastEndOfFile);
}

// Contents with NULs give their length, since a plain literal would be cut at the first NUL. The
// Ctrl-Z literals are split because a hex escape takes in all hex digits after it: "\x1Aef" would
// be one escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineTest,
    testing::Values(ReadCase{"crlf", "ab\r\ncd\r\n", {"ab", "cd"}},
                    ReadCase{"last_line_without_cr", "ab\r\ncd", {"ab", "cd"}},
                    ReadCase{"lone_cr_then_next_line", "ab\rcd\r", {"ab", "cd"}},
                    ReadCase{"lf_stays_in_line", "ab\ncd\r\n", {"ab\ncd"}},
                    ReadCase{"cr_after_lone_lf_stays", "ab\n\rcd\r\nef", {"ab\n\rcd", "ef"}},
                    ReadCase{"lf_at_line_start_stays", "ab\r\n\ncd\r\n", {"ab", "\ncd"}},
                    ReadCase{"empty_lines", "\r\n\r\nx\r\n", {"", "", "x"}},
                    ReadCase{"nul_dropped", std::string("a\0b\r\n", 5), {"ab"}},
                    ReadCase{"nuls_after_last_line", std::string("ab\r\n\0\0", 6), {"ab"}},
                    ReadCase{"only_nuls", std::string("\0\0", 2), {}},
                    ReadCase{"nul_between_cr_and_lf", std::string("ab\r\0\ncd", 7), {"ab", "cd"}},
                    ReadCase{"ctrl_z_ends_file",
                             "ab\r\ncd\x1A"
                             "ef\r\ngh\r\n",
                             {"ab", "cd"}},
                    ReadCase{"ctrl_z_at_line_start",
                             "ab\r\n\x1A"
                             "cd",
                             {"ab"}},
                    ReadCase{"empty_file", "", {}}),
    test_support::CaseName());

TEST_F(ChannelsTest, LinesCrossTheBufferBoundary) {
  // 600 characters, then a CR in one read and its LF in the next.
  std::string first(600, 'a');
  std::string content = first + "\r\nb\r\n";
  // The CR is byte 601 and the LF byte 602. The line is also longer than the 512-byte buffer, so
  // read_line has to refill in mid-line. An LF left behind after the CR would turn the second line
  // into "\nb".
  env_.read_chunk = 601;
  Error end = Error::kNone;
  EXPECT_EQ(read_all(content, &end), (std::vector<std::string>{first, "b"}));
}

TEST_F(ChannelsTest, LineLengthLimit) {
  Error end = Error::kNone;
  // The CR isn't counted, so exactly 32,767 characters pass; below, the "y" is character 32,768
  // and meets the limit.
  std::string longest(kMaxLineLength, 'x');
  EXPECT_EQ(read_all(longest + "\r\n", &end), std::vector<std::string>{longest});

  ChannelTable other(env_);
  env_.files["/tree/long.txt"] = longest + "y\r\n";
  ASSERT_EQ(other.open_input("long.txt", 2), Error::kNone);
  std::string line;
  EXPECT_EQ(other.read_line(2, &line), Error::kIllegalFunctionCall);
}

TEST_F(ChannelsTest, WritesLinesWithCrLfAndKeepsThePathFixedAtOpening) {
  ASSERT_EQ(channels_.open_output("log.txt", 5), Error::kNone);
  env_.cwd = {"C:\\TREE\\SUB", "/tree/sub"};
  ASSERT_EQ(channels_.write_line(5, "one"), Error::kNone);
  ASSERT_EQ(channels_.write_line(5, ""), Error::kNone);
  ASSERT_EQ(channels_.close_channel(5), Error::kNone);
  EXPECT_EQ(env_.files["/tree/log.txt"], "one\r\n\r\n");
  EXPECT_FALSE(env_.files.contains("/tree/sub/log.txt"));
}

TEST_F(ChannelsTest, ExistingOutputFileEmptiedOnlyAtItsFirstBufferOrClose) {
  env_.files["/tree/log.txt"] = std::string(2000, 'o');
  ASSERT_EQ(channels_.open_output("LOG.TXT", 5), Error::kNone);
  ASSERT_EQ(channels_.write_line(5, "short"), Error::kNone);
  EXPECT_EQ(env_.files["/tree/log.txt"].size(), 2000u);  // still held in the buffer
  // The buffer holds the 7 bytes of "short\r\n", so 505 of these 600 fill it to 512 and force a
  // flush. The file is emptied and gets those 512 bytes; the other 95 and their CR LF wait for the
  // close.
  ASSERT_EQ(channels_.write_line(5, std::string(600, 'n')), Error::kNone);
  EXPECT_EQ(env_.files["/tree/log.txt"].size(), kBufferSize);
  ASSERT_EQ(channels_.close_channel(5), Error::kNone);
  EXPECT_EQ(env_.files["/tree/log.txt"], "short\r\n" + std::string(600, 'n') + "\r\n");
  // A second emptying at the close would wipe out the first 512 bytes.
  EXPECT_EQ(env_.truncations, 1);
}

TEST_F(ChannelsTest, OpenOutputAndCloseLeaveAnExistingFileEmpty) {
  env_.files["/tree/log.txt"] = "old\r\n";
  ASSERT_EQ(channels_.open_output("log.txt", 5), Error::kNone);
  // No line was written, so flush runs here with an empty buffer and has only the emptying to do.
  ASSERT_EQ(channels_.close_channel(5), Error::kNone);
  EXPECT_EQ(env_.files["/tree/log.txt"], "");
}

TEST_F(ChannelsTest, CloseFreesTheNumberAndPassesOverOneNotOpen) {
  env_.files["/tree/a.txt"] = "a\r\n";
  EXPECT_EQ(channels_.close_channel(7), Error::kNone);
  ASSERT_EQ(channels_.open_input("a.txt", 7), Error::kNone);
  ASSERT_EQ(channels_.close_channel(7), Error::kNone);
  EXPECT_FALSE(channels_.is_open(7));
  EXPECT_TRUE(env_.open_files().empty());
  EXPECT_EQ(channels_.open_input("a.txt", 7), Error::kNone);
}

TEST_F(ChannelsTest, DiskFullAtFlushStillFreesTheChannel) {
  // "abcdef" and its CR LF make 8 bytes, more than the room of 3. write_line still succeeds, as it
  // only fills the buffer; the error appears when the close flushes.
  env_.disk_room = 3;
  ASSERT_EQ(channels_.open_output("log.txt", 5), Error::kNone);
  ASSERT_EQ(channels_.write_line(5, "abcdef"), Error::kNone);
  EXPECT_EQ(channels_.close_channel(5), Error::kDiskFull);
  EXPECT_FALSE(channels_.is_open(5));
  EXPECT_TRUE(env_.open_files().empty());
}

TEST_F(ChannelsTest, CloseAllClosesEveryChannelAndGivesTheFirstError) {
  env_.files["/tree/a.txt"] = "";
  ASSERT_EQ(channels_.open_input("a.txt", 1), Error::kNone);
  ASSERT_EQ(channels_.open_output("b.txt", 2), Error::kNone);
  ASSERT_EQ(channels_.write_line(2, "kept"), Error::kNone);
  // Closing flushes before it calls the environment's close, so "kept" still reaches the file.
  // Channel 1 goes first, and its error must not keep channel 2 from being closed.
  env_.close_result = Error::kPathFileAccessError;
  EXPECT_EQ(channels_.close_all(), Error::kPathFileAccessError);
  EXPECT_FALSE(channels_.is_open(1));
  EXPECT_FALSE(channels_.is_open(2));
  EXPECT_EQ(env_.files["/tree/b.txt"], "kept\r\n");
}

// The facilities' own error numbers, each from a fresh table.
struct ErrorCase {
  const char* what;
  // Returns the error of the call under test, or that of a setup call that failed before it.
  std::function<Error(test_support::FakeEnv&, ChannelTable&)> step;
  Error error;
};

class ChannelErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ChannelErrorTest, ReportsTheError) {
  test_support::FakeEnv env;
  env.files["/tree/in.txt"] = "x\r\n";
  ChannelTable channels(env);
  EXPECT_EQ(GetParam().step(env, channels), GetParam().error);
}

// Opens in.txt on channel 1, then again as asked: (false, 1) reuses the number, (false, 2) reads
// one file on two channels, and (true, 2) tries to write a file that is being read.
Error opened_twice(ChannelTable& c, bool second_output, int second_channel) {
  if (Error e = c.open_input("in.txt", 1); e != Error::kNone) return e;
  return second_output ? c.open_output("in.txt", second_channel)
                       : c.open_input("in.txt", second_channel);
}

// Channels 0 and 256 lie just outside the range, and 255 is its last number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelErrorTest,
    testing::Values(
        ErrorCase{"channel_0",
                  [](test_support::FakeEnv&, ChannelTable& c) { return c.open_input("in.txt", 0); },
                  Error::kBadFileNameOrNumber},
        ErrorCase{
            "channel_256",
            [](test_support::FakeEnv&, ChannelTable& c) { return c.open_output("o.txt", 256); },
            Error::kBadFileNameOrNumber},
        ErrorCase{
            "channel_255_is_fine",
            [](test_support::FakeEnv&, ChannelTable& c) { return c.open_output("o.txt", 255); },
            Error::kNone},
        ErrorCase{"number_in_use",
                  [](test_support::FakeEnv&, ChannelTable& c) { return opened_twice(c, false, 1); },
                  Error::kFileAlreadyOpen},
        ErrorCase{"input_twice_is_fine",
                  [](test_support::FakeEnv&, ChannelTable& c) { return opened_twice(c, false, 2); },
                  Error::kNone},
        ErrorCase{"open_elsewhere_for_output",
                  [](test_support::FakeEnv&, ChannelTable& c) { return opened_twice(c, true, 2); },
                  Error::kFileAlreadyOpen},
        ErrorCase{"read_not_open",
                  [](test_support::FakeEnv&, ChannelTable& c) {
                    std::string line;
                    return c.read_line(3, &line);
                  },
                  Error::kBadFileNameOrNumber},
        ErrorCase{"read_from_output",
                  [](test_support::FakeEnv&, ChannelTable& c) {
                    std::string line;
                    if (Error e = c.open_output("o.txt", 3); e != Error::kNone) return e;
                    // Reading an output channel reports the end of the file, while end_of_file on
                    // one, tested below, reports the wrong mode.
                    return c.read_line(3, &line);
                  },
                  Error::kInputPastEndOfFile},
        ErrorCase{"end_of_file_not_open",
                  [](test_support::FakeEnv&, ChannelTable& c) {
                    bool at_end = false;
                    return c.end_of_file(3, &at_end);
                  },
                  Error::kBadFileNameOrNumber},
        ErrorCase{"end_of_file_of_output",
                  [](test_support::FakeEnv&, ChannelTable& c) {
                    bool at_end = false;
                    if (Error e = c.open_output("o.txt", 3); e != Error::kNone) return e;
                    return c.end_of_file(3, &at_end);
                  },
                  Error::kBadFileMode},
        ErrorCase{"write_not_open",
                  [](test_support::FakeEnv&, ChannelTable& c) { return c.write_line(3, "x"); },
                  Error::kBadFileNameOrNumber},
        ErrorCase{"write_to_input",
                  [](test_support::FakeEnv&, ChannelTable& c) {
                    // in.txt exists in each case's environment, so this open succeeds and the
                    // error comes from write_line's check of the mode.
                    if (Error e = c.open_input("in.txt", 3); e != Error::kNone) return e;
                    return c.write_line(3, "x");
                  },
                  Error::kBadFileMode}),
    test_support::CaseName());

}  // namespace
}  // namespace common
