#include "platform/host/handover.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>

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

// The hand-over pipe's write end, or -1.
int handover_fd() {
  return descriptor_in(kHandoverFdVariable);
}

// Between the directory and the parts after it in a hand-back: a NUL, which no path holds.
constexpr std::string_view kIdentityPart{"\0identity ", 10};
constexpr std::string_view kConsolePart{"\0console ", 9};

// A decimal number that is all of `text`.
bool parse_number(std::string_view text, std::uint64_t* value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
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

std::optional<DirIdentity> handed_back_identity(std::string_view handed_back) {
  const std::size_t part = handed_back.find(kIdentityPart);
  if (part == std::string_view::npos) return std::nullopt;
  std::string_view text = handed_back.substr(part + kIdentityPart.size());
  text = text.substr(0, text.find('\0'));
  const std::size_t blank = text.find(' ');
  DirIdentity identity;
  if (blank == std::string_view::npos || !parse_number(text.substr(0, blank), &identity.device) ||
      !parse_number(text.substr(blank + 1), &identity.inode)) {
    return std::nullopt;
  }
  return identity;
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

std::unique_ptr<NameTable> incoming_name_table() {
  const int fd = descriptor_in(kNameTableFdVariable);
  if (fd < 0) return nullptr;
  std::unique_ptr<NameTable> names = NameTable::attach(fd);
  // Not handed on: a program the interpreter starts is no part of the run.
  if (names) (void)::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return names;
}

bool started_by_program() {
  return handover_fd() >= 0;
}

DosDir incoming_directory() {
  const char* passed = std::getenv(kCurrentDirVariable);
  DosDir dir;
  if (passed != nullptr && decode_directory(passed, &dir) && dir.host == working_directory()) {
    return dir;
  }
  return working_directory_view();
}

void hand_back(const DosDir& dir, const DirIdentity& identity, const ConsoleFacts& console) {
  int fd = handover_fd();
  if (fd < 0) return;
  std::string text = encode_directory(dir);
  text += kIdentityPart;
  text += std::to_string(identity.device) + ' ' + std::to_string(identity.inode);
  text += kConsolePart;
  text += encode_console_facts(console);
  // The program that started the interpreter learns of a lost hand-back by getting none.
  (void)write_all(fd, text.data(), text.size());
  ::close(fd);
  // Handed back once: the number may name another file later.
  ::unsetenv(kHandoverFdVariable);
}

}  // namespace platform
