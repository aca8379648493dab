#include "platform/host/handover.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos_name.h"
#include "platform/view/host_path.h"
#include "tests/support/cwd_guard.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::pair<std::string, std::string> fields(const DosDir& dir) {
  return {dir.dos, dir.host};
}

TEST(HandoverTest, DecodeGivesBackWhatEncodeWrote) {
  const DosDir cases[] = {
      {"C:\\", "/"},
      {"C:\\TMP\\TREE", "/tmp/tree"},
      {"C:\\ODDNAM~1", "/tmp/odd\nname"},  // a host path may hold a line end; a DOS path can't
  };
  for (const DosDir& dir : cases) {
    SCOPED_TRACE(dir.host);
    DosDir decoded;
    ASSERT_TRUE(decode_directory(encode_directory(dir), &decoded));
    EXPECT_EQ(fields(decoded), fields(dir));
  }
}

TEST(HandoverTest, DecodeRefusesMalformedText) {
  const char* cases[] = {"", "C:\\", "C:\\\n", "C:\\\ntmp", "\n/tmp", "TREE\n/tmp", "C:TREE\n/tmp",
                         // Nothing but DOS names in the DOS path: no blank, no CR, no empty part.
                         "C:\\MY TREE\n/tmp/My Tree", "C:\\T\rGAMES\n/tmp/t\rGAMES",
                         "C:\\TMP\\\n/tmp", "C:\\TMP\\\\TREE\n/tmp/tree"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    DosDir decoded{"unchanged", "unchanged"};
    EXPECT_FALSE(decode_directory(text, &decoded));
    EXPECT_EQ(decoded.dos, "unchanged");
  }
}

// Runs in a fresh directory with neither hand-over variable set; puts back the working
// directory and the variables.
class HandoverEnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::current_path(dir_.path());
    for (const char* name : {kCurrentDirVariable, kHandoverFdVariable}) {
      if (const char* value = std::getenv(name)) saved_[name] = value;
      ::unsetenv(name);
    }
  }
  void TearDown() override {
    for (const char* name : {kCurrentDirVariable, kHandoverFdVariable}) {
      ::unsetenv(name);
      if (saved_.contains(name)) ::setenv(name, saved_[name].c_str(), 1);
    }
  }

  // The guard restores the working directory before the directory goes.
  test_support::TempDir dir_{"handover_test"};
  test_support::CwdGuard cwd_;
  std::map<std::string, std::string> saved_;
};

TEST_F(HandoverEnvTest, OnlyTheInterpreterTrustsThePassedPathWhileCurrent) {
  DosDir from_host;
  ASSERT_EQ(dos_dir_of_host(dir_.host(), &from_host), Error::kNone);
  struct Case {
    std::optional<std::string> passed;
    DosDir expected;
    bool still_there;  // the passed directory is the working directory
  } cases[] = {
      {encode_directory({"C:\\PASSED", dir_.host()}), {"C:\\PASSED", dir_.host()}, true},
      {encode_directory({"C:\\PASSED", dir_.host("elsewhere")}), from_host, false},
      {"garbage", from_host, true},
      {std::nullopt, from_host, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passed.value_or("(unset)"));
    if (c.passed) {
      ::setenv(kCurrentDirVariable, c.passed->c_str(), 1);
    } else {
      ::unsetenv(kCurrentDirVariable);
    }
    DosDir incoming;
    EXPECT_EQ(incoming_directory(&incoming), c.still_there);
    EXPECT_EQ(fields(incoming), fields(c.expected));
    EXPECT_EQ(fields(working_directory_view()), fields(from_host));
  }
}

// A working directory below a folder that can't even be passed through any more: each part of
// its path shows under the DOS name it has alone in its folder. Runs in a child as an ordinary
// user, since root passes through anything.
TEST_F(HandoverEnvTest, UnreachableWorkingDirectoryShowsDosNamesOnly) {
  fs::create_directories(dir_.path() / "shut" / "My\rTree");
  const std::string shut = dir_.host("shut");
  fs::permissions(dir_.path(), fs::perms::all);
  fs::permissions(shut, fs::perms::all);
  fs::permissions(shut + "/My\rTree", fs::perms::all);
  // The child's user closes the folder behind it, so it must own it.
  if (geteuid() == 0) {
    ASSERT_EQ(::chown(shut.c_str(), 65534, 65534), 0);
  }
  DosDir above;
  ASSERT_EQ(dos_dir_of_host(dir_.host(), &above), Error::kNone);
  const std::string expected = above.dos + "\\SHUT\\" + dos_alias("My\rTree", 1);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        if (::chdir((shut + "/My\rTree").c_str()) != 0 || ::chmod(shut.c_str(), 0) != 0) {
          _exit(11);
        }
        if (working_directory_view().dos != expected) _exit(12);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The console facts follow the directory; an interpreter that hands back only its directory
// (another program, or an older build) tells nothing of the console.
TEST(HandoverTest, ConsoleFactsFollowTheDirectory) {
  ConsoleFacts lines{true, 2, 5, 31};
  ConsoleFacts other{false, 0, 0, 0};
  const std::string dir_text = encode_directory({"C:\\TREE", "/tree"});
  struct Case {
    std::string handed_back;
    std::optional<ConsoleFacts> console;
  } cases[] = {
      {dir_text + std::string("\0console 2 5 31", 15), lines},
      {dir_text + std::string("\0console other", 14), other},
      {dir_text + std::string("\0console 0 0 0", 14), ConsoleFacts{}},
      {dir_text, std::nullopt},
      {dir_text + std::string("\0console 2 5", 12), std::nullopt},
      {dir_text + std::string("\0console 2 5 31 1", 17), std::nullopt},
      {dir_text + std::string("\0console -1 5 31", 16), std::nullopt},
      {dir_text + std::string("\0consoles 2 5 31", 16), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handed_back.substr(dir_text.size()));
    EXPECT_EQ(handed_back_console(c.handed_back), c.console);
    DosDir decoded;
    ASSERT_TRUE(decode_directory(c.handed_back, &decoded));
    EXPECT_EQ(fields(decoded), fields({"C:\\TREE", "/tree"}));
  }
}

TEST(HandoverTest, TallyCountsPlainLinesAndLosesTrackOfAnythingElse) {
  struct Case {
    std::vector<std::string> writes;
    ConsoleFacts facts;
  } cases[] = {
      {{}, {true, 0, 0, 0}},
      {{"File not found\r\n"}, {true, 1, 0, 14}},
      {{"C:\\TMP\r", "\n", "ab"}, {true, 1, 2, 6}},
      {{"a\nlonger line\nxyz"}, {true, 2, 3, 11}},
      {{"tab\there\r\n"}, {false, 1, 0, 8}},
      {{"back\rover"}, {false, 0, 8, 0}},
      {{"ends in CR\r"}, {false, 0, 10, 0}},
      {{"\x1b[2J"}, {false, 0, 3, 0}},
      {{"caf\xc3\xa9\r\n"}, {false, 1, 0, 3}},
  };
  for (const Case& c : cases) {
    ConsoleTally tally;
    for (const std::string& text : c.writes) tally.note(text);
    ConsoleFacts facts = tally.facts();
    SCOPED_TRACE(c.writes.empty() ? "(nothing)" : c.writes[0]);
    EXPECT_EQ(facts.plain, c.facts.plain);
    if (c.facts.plain) {
      EXPECT_EQ(facts, c.facts);
    }
  }
}

bool same_directory_fd(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// One message per hand-back, the directory with it when one is sent; the socket is used once.
TEST_F(HandoverEnvTest, HandBackSendsTheDirectoryOnceWithItsDescriptor) {
  HandBackSocket socket;
  ASSERT_EQ(socket.open(), Error::kNone);
  const std::string variable = std::to_string(socket.inherited_end());
  const UniqueFd sub(::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (const int sent : {sub.get(), -1}) {
    SCOPED_TRACE(sent);
    ::setenv(kHandoverFdVariable, variable.c_str(), 1);
    hand_back({"C:\\TREE", "/tree"}, sent, ConsoleFacts{true, 1, 3, 14});
    EXPECT_EQ(std::getenv(kHandoverFdVariable), nullptr);
    hand_back({"C:\\OTHER", "/other"}, sent, {});  // no longer handed over: nothing sent
    HandedBack handed;
    ASSERT_EQ(socket.receive(&handed), Error::kNone);
    EXPECT_EQ(handed.text, std::string("C:\\TREE\n/tree\0console 1 3 14", 28));
    EXPECT_EQ(handed_back_console(handed.text), (ConsoleFacts{true, 1, 3, 14}));
    if (sent >= 0) {
      EXPECT_TRUE(same_directory_fd(handed.dir.get(), sent));
      EXPECT_EQ(::fcntl(handed.dir.get(), F_GETFD), FD_CLOEXEC);
    } else {
      EXPECT_EQ(handed.dir.get(), -1);
    }
    ASSERT_EQ(socket.receive(&handed), Error::kNone);
    EXPECT_EQ(handed.text, "");
  }
}

// Of several messages (an interpreter that is not ours may send more) the last counts, and none
// is left for the next interpreter.
// One, two and three messages waiting: fewer than, as many as and more than one receive takes.
TEST_F(HandoverEnvTest, ReceiveTakesTheLastMessageAndLeavesNone) {
  for (const int waiting : {1, 2, 3}) {
    SCOPED_TRACE(waiting);
    HandBackSocket socket;
    ASSERT_EQ(socket.open(), Error::kNone);
    for (int i = 1; i <= waiting; ++i) {
      ::setenv(kHandoverFdVariable, std::to_string(socket.inherited_end()).c_str(), 1);
      hand_back({i == waiting ? "C:\\LAST" : "C:\\FIRST", "/tree"}, -1, {});
    }
    HandedBack handed;
    ASSERT_EQ(socket.receive(&handed), Error::kNone);
    DosDir dir;
    ASSERT_TRUE(decode_directory(handed.text, &dir));
    EXPECT_EQ(dir.dos, "C:\\LAST");
    ASSERT_EQ(socket.receive(&handed), Error::kNone);
    EXPECT_EQ(handed.text, "");
  }
}

std::size_t open_descriptors() {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Another sender may bring more than the one descriptor of a hand-back: the first is taken for
// the directory and the others are closed, so that a run of many interpreters never runs out.
TEST_F(HandoverEnvTest, ExtraDescriptorsOfAHandBackAreClosed) {
  HandBackSocket socket;
  ASSERT_EQ(socket.open(), Error::kNone);
  std::vector<UniqueFd> sent;
  for (int i = 0; i < 3; ++i) {
    sent.emplace_back(::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_GE(sent.back().get(), 0);
  }
  const std::size_t before = open_descriptors();
  std::string text = encode_directory({"C:\\TREE", "/tree"});
  iovec part{text.data(), text.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(3 * sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* c = CMSG_FIRSTHDR(&message);
  c->cmsg_level = SOL_SOCKET;
  c->cmsg_type = SCM_RIGHTS;
  c->cmsg_len = CMSG_LEN(3 * sizeof(int));
  for (int i = 0; i < 3; ++i) {
    const int fd = sent[static_cast<std::size_t>(i)].get();
    std::memcpy(CMSG_DATA(c) + i * sizeof(int), &fd, sizeof fd);
  }
  ASSERT_GT(::sendmsg(socket.inherited_end(), &message, 0), 0);

  HandedBack handed;
  ASSERT_EQ(socket.receive(&handed), Error::kNone);
  EXPECT_EQ(handed.text, text);
  EXPECT_TRUE(same_directory_fd(handed.dir.get(), sent[0].get()));
  EXPECT_EQ(open_descriptors(), before + 1);
}

// A failure handed back in place of a command names its error; any other message names none,
// and a number that names no error still ends the run.
TEST_F(HandoverEnvTest, FailureHandedBackNamesItsError) {
  HandBackSocket socket;
  ASSERT_EQ(socket.open(), Error::kNone);
  ::setenv(kHandoverFdVariable, std::to_string(socket.inherited_end()).c_str(), 1);
  hand_back_failure(Error::kTooManyFiles);
  HandedBack handed;
  ASSERT_EQ(socket.receive(&handed), Error::kNone);
  EXPECT_EQ(handed_back_failure(handed.text), Error::kTooManyFiles);
  DosDir dir;
  EXPECT_FALSE(decode_directory(handed.text, &dir));
  ::setenv(kHandoverFdVariable, std::to_string(socket.inherited_end()).c_str(), 1);
  hand_back({"C:\\TREE", "/tree"}, -1, {});
  ASSERT_EQ(socket.receive(&handed), Error::kNone);
  EXPECT_EQ(handed_back_failure(handed.text), Error::kNone);
  EXPECT_EQ(handed_back_failure(std::string("\0failed 9999", 12)), Error::kDeviceIoError);
  EXPECT_EQ(handed_back_failure(std::string("\0failed 0", 9)), Error::kDeviceIoError);
  EXPECT_EQ(handed_back_failure(""), Error::kNone);
}

TEST_F(HandoverEnvTest, HandBackIgnoresAValueThatIsNotADescriptorNumber) {
  HandBackSocket socket;
  ASSERT_EQ(socket.open(), Error::kNone);
  std::string fd = std::to_string(socket.inherited_end());
  for (const std::string& value : {fd + "x", "+" + fd, " " + fd, fd + ".0", std::string("1")}) {
    SCOPED_TRACE(value);
    ::setenv(kHandoverFdVariable, value.c_str(), 1);
    hand_back({"C:\\TREE", "/tree"}, -1, {});
    HandedBack handed;
    ASSERT_EQ(socket.receive(&handed), Error::kNone);
    EXPECT_EQ(handed.text, "");
  }
  EXPECT_NE(::fcntl(STDOUT_FILENO, F_GETFD), -1);
}

}  // namespace
}  // namespace platform
