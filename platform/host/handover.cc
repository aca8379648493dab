#include "platform/host/handover.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/dos/dir_names.h"
#include "platform/dos/dos_name.h"
#include "platform/view/host_fd.h"
#include "platform/view/host_path.h"

namespace platform {
namespace {

std::string working_directory() {
  std::string buffer(256, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

// When the host can't give a DOS view of the working directory (a part of it can't be
// reached), each host name shows under the DOS name it has alone in its directory:
// "/tmp/My Tree" as "C:\TMP\MXXXXX~1".
DosDir rough_dos_view(const std::string& host) {
  DosDir dir = root_dir();
  std::string_view rest = host;
  while (!rest.empty()) {
    const std::size_t sep = rest.find('/');
    const std::string part(rest.substr(0, sep));
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
    if (!part.empty()) dir.dos = child_dir(dir, dos_name_unlisted(part, {}), part).dos;
  }
  dir.host = host;
  return dir;
}

// The descriptor that `variable` names, or -1. Standard input, output and error are never
// taken for one.
int descriptor_in(const char* variable) {
  const char* text = std::getenv(variable);
  if (text == nullptr) return -1;
  std::string_view digits(text);
  int fd = -1;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
  if (ec != std::errc() || end != digits.data() + digits.size() || fd <= STDERR_FILENO) return -1;
  return fd;
}

// "C:\" and the DOS names of the directories below it, each after a "\": nothing a listing
// line could not hold.
bool is_dos_path(std::string_view dos) {
  if (dos.size() < 3 || dos.substr(1, 2) != ":\\") return false;
  std::string_view rest = dos.substr(3);
  while (!rest.empty()) {
    const std::size_t sep = rest.find('\\');
    if (!is_valid_dos_name(rest.substr(0, sep))) return false;
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
    if (sep != std::string_view::npos && rest.empty()) return false;
  }
  return true;
}

// The hand-over socket's end, or -1.
int handover_fd() {
  return descriptor_in(kHandoverFdVariable);
}

// Between the directory and the parts after it in a hand-back: a NUL, which no path holds.
constexpr std::string_view kConsolePart{"\0console ", 9};
// In place of the directory: the interpreter ran nothing, for the error that follows.
constexpr std::string_view kFailurePart{"\0failed ", 8};

// Room for the longest hand-back: two paths and the console facts.
constexpr std::size_t kMessageRoom = 3 * 4096;
// Descriptors a message may bring: one is a hand-back's, and room for more lets the host hand
// over the extra ones of another sender, to be closed, rather than take them for a want of
// descriptors.
constexpr std::size_t kDescriptorRoom = 16;

// Takes the first descriptor that `c` brings for the directory, when none came before it, and
// closes every other.
void take_descriptors(const cmsghdr* c, UniqueFd* dir) {
  const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
  for (std::size_t i = 0; i < count; ++i) {
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
    UniqueFd received(fd);
    if (dir->get() < 0) *dir = std::move(received);
  }
}

// A message as it came, and the descriptor that came with it.
struct Received {
  std::string text;
  alignas(cmsghdr) char control[CMSG_SPACE(kDescriptorRoom * sizeof(int))];
  iovec part{};
  msghdr header{};

  void prepare() {
    text.resize(kMessageRoom);
    part = {text.data(), text.size()};
    header = {};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
  }

  // The text and the descriptor of the message received.
  Error take(std::string* out, UniqueFd* dir) {
    dir->reset();
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) take_descriptors(c, dir);
    }
    // The host drops a descriptor it can't install here: the process has none to spare.
    if ((header.msg_flags & MSG_CTRUNC) != 0) return error_from_errno(EMFILE, FileStep::kTakeOver);
    // A message cut short names no directory.
    if ((header.msg_flags & MSG_TRUNC) != 0) text.clear();
    *out = std::move(text);
    return Error::kNone;
  }
};

// Room for one message more than an interpreter sends, so that one call both takes its message
// and finds the socket empty.
constexpr unsigned kMessagesAtOnce = 2;

// The messages waiting on the socket, without waiting for any: how many came, into `batch`.
Error receive_waiting(int socket, Received (&batch)[kMessagesAtOnce], unsigned* count) {
  mmsghdr headers[kMessagesAtOnce] = {};
  for (unsigned i = 0; i < kMessagesAtOnce; ++i) {
    batch[i].prepare();
    headers[i].msg_hdr = batch[i].header;
  }
  int n;
  while ((n = ::recvmmsg(socket, headers, kMessagesAtOnce, MSG_DONTWAIT | MSG_CMSG_CLOEXEC,
                         nullptr)) < 0 &&
         errno == EINTR) {
  }
  *count = 0;
  if (n < 0) {
    return errno == EAGAIN || errno == EWOULDBLOCK ? Error::kNone
                                                   : error_from_errno(errno, FileStep::kTakeOver);
  }
  *count = static_cast<unsigned>(n);
  for (unsigned i = 0; i < *count; ++i) {
    batch[i].header = headers[i].msg_hdr;
    batch[i].text.resize(headers[i].msg_len);
  }
  return Error::kNone;
}

}  // namespace

std::string encode_directory(const DosDir& dir) {
  return dir.dos + '\n' + dir.host;
}

bool decode_directory(std::string_view text, DosDir* out) {
  text = text.substr(0, text.find('\0'));
  std::size_t newline = text.find('\n');
  if (newline == std::string_view::npos) return false;
  std::string_view dos = text.substr(0, newline);
  std::string_view host = text.substr(newline + 1);
  if (!is_dos_path(dos) || host.empty() || host.front() != '/') return false;
  *out = {std::string(dos), std::string(host)};
  return true;
}

std::optional<ConsoleFacts> handed_back_console(std::string_view handed_back) {
  std::size_t part = handed_back.find(kConsolePart);
  if (part == std::string_view::npos) return std::nullopt;
  return decode_console_facts(handed_back.substr(part + kConsolePart.size()));
}

DosDir working_directory_view() {
  const std::string cwd = working_directory();
  // Without a working directory that the host can name, "." still reaches it.
  if (cwd.empty()) return {"C:\\", "."};
  DosDir dir;
  if (dos_dir_of_host(cwd, &dir) == Error::kNone) return dir;
  return rough_dos_view(cwd);
}

std::unique_ptr<NameTable> incoming_name_table(Error* why) {
  *why = Error::kNone;
  const int fd = descriptor_in(kNameTableFdVariable);
  if (fd < 0) return nullptr;
  // The interpreter starts no program, so the descriptor reaches no one else.
  return NameTable::attach(fd, why);
}

bool started_by_program() {
  return handover_fd() >= 0;
}

bool incoming_directory(DosDir* out) {
  const char* passed = std::getenv(kCurrentDirVariable);
  DosDir dir;
  if (passed == nullptr || !decode_directory(passed, &dir)) {
    *out = working_directory_view();
    return true;
  }
  // Only a path is handed over: it holds when the host names the working directory as it does.
  // A working directory the host can't name can't be told from another one either.
  if (!same_path(dir, DosDir{dir.dos, working_directory()})) {
    *out = working_directory_view();
    return false;
  }
  *out = std::move(dir);
  return true;
}

namespace {

// Sends the interpreter's one message, with the open directory `dir_fd` unless it is -1.
// Nothing here allocates.
void send_hand_back(std::string_view text, int dir_fd) {
  const int fd = handover_fd();
  if (fd < 0) return;
  iovec part{const_cast<char*>(text.data()), text.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  if (dir_fd >= 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &dir_fd, sizeof dir_fd);
  }
  // The program that started the interpreter learns of a lost hand-back by getting none.
  while (::sendmsg(fd, &message, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
  // Handed back once: the number may name another file later.
  ::unsetenv(kHandoverFdVariable);
}

}  // namespace

void hand_back(const DosDir& dir, int dir_fd, const ConsoleFacts& console) {
  std::string text = encode_directory(dir);
  text += kConsolePart;
  text += encode_console_facts(console);
  send_hand_back(text, dir_fd);
}

// Made in place, so that a failed allocation can be handed back too.
void hand_back_failure(Error why) {
  char text[kFailurePart.size() + 12];
  std::memcpy(text, kFailurePart.data(), kFailurePart.size());
  char* const digits = text + kFailurePart.size();
  const auto [end, ec] = std::to_chars(digits, text + sizeof text, static_cast<int>(why));
  (void)ec;  // an int always fits
  send_hand_back(std::string_view(text, static_cast<std::size_t>(end - text)), -1);
}

Error handed_back_failure(std::string_view handed_back) {
  if (!handed_back.starts_with(kFailurePart)) return Error::kNone;
  const std::string_view digits = handed_back.substr(kFailurePart.size());
  int number = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  const Error why = static_cast<Error>(number);
  // A number that names no error of the run still ends it.
  const bool known = ec == std::errc() && end == digits.data() + digits.size() &&
                     why != Error::kNone && error_message(why) != error_message(Error(-1));
  return known ? why : Error::kDeviceIoError;
}

// A datagram socket keeps each interpreter's message whole and apart. The inherited end is a
// copy above the standard descriptors; every other descriptor of the pair is closed on exec.
Error HandBackSocket::open() {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
    return error_from_errno(errno, FileStep::kStartProgram);
  }
  own_.reset(fds[0]);
  UniqueFd other(fds[1]);
  inherited_.reset(::fcntl(other.get(), F_DUPFD, STDERR_FILENO + 1));
  if (inherited_.get() < 0) {
    own_.reset();
    return error_from_errno(errno, FileStep::kStartProgram);
  }
  return Error::kNone;
}

// Every message is taken, so that none is left for the next interpreter's end; the last one
// counts. An interpreter sends one, so one call mostly takes it and sees that none follows.
Error HandBackSocket::receive(HandedBack* out) {
  *out = {};
  Received batch[kMessagesAtOnce];
  unsigned count = kMessagesAtOnce;
  while (count == kMessagesAtOnce) {
    if (Error e = receive_waiting(own_.get(), batch, &count); e != Error::kNone) return e;
    for (unsigned i = 0; i < count; ++i) {
      if (Error e = batch[i].take(&out->text, &out->dir); e != Error::kNone) {
        return e;
      }
    }
  }
  return Error::kNone;
}

}  // namespace platform
