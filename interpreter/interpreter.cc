#include "interpreter/interpreter.h"

#include <unistd.h>

#include <array>
#include <utility>

#include "interpreter/cd_command.h"
#include "interpreter/command.h"
#include "interpreter/command_line.h"
#include "interpreter/copy_command.h"
#include "interpreter/del_command.h"
#include "interpreter/dir_command.h"
#include "platform/host_fd.h"
#include "platform/host_file.h"

namespace interpreter {
namespace {

struct Entry {
  std::string_view word;
  Command command;
};

constexpr std::array<Entry, 6> kCommands = {{
    {"CD", run_cd},
    {"CHDIR", run_cd},
    {"DIR", run_dir},
    {"DEL", run_del},
    {"ERASE", run_del},
    {"COPY", run_copy},
}};

Command find_command(std::string_view word) {
  for (const Entry& entry : kCommands) {
    if (same_word(word, entry.word)) return entry.command;
  }
  return nullptr;
}

void run_command(std::string_view text, platform::DosDir* cwd, CommandOutput* output) {
  const CommandWord parts = split_command_word(text);
  if (parts.word.empty()) {
    // A line of blanks does nothing; "\x" or ".x" is no command word at all.
    if (!trim_blanks(parts.args).empty()) output->err_line("Bad command or file name");
    return;
  }
  if (const Command command = find_command(parts.word)) {
    command(parts.args, cwd, output);
  } else {
    output->err_line("Bad command or file name");
  }
}

// Opens the redirect file, emptied for ">" and positioned at its end for ">>"; -1 on failure,
// a link in the file's place among them: output never leaves the tree through one.
int open_redirect(const platform::DosDir& cwd, const Redirect& redirect) {
  platform::DosFile file;
  if (platform::resolve_file(cwd, redirect.target, &file) != platform::Error::kNone) return -1;
  if (file.exists && file.entry.is_directory()) return -1;
  int fd = -1;
  if (platform::open_for_output(file.host_path, &fd) != platform::Error::kNone) return -1;
  const bool placed = redirect.append ? lseek(fd, 0, SEEK_END) >= 0 : ftruncate(fd, 0) == 0;
  if (!placed) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

Interpreter::Interpreter(platform::DosDir current, Streams* streams)
    : current_(std::move(current)), streams_(streams) {}

void Interpreter::run(std::string_view line) {
  const ParsedLine parsed = parse_redirect(line);
  if (parsed.syntax_error) {
    streams_->write_err("Syntax error\r\n");
    return;
  }
  int fd = -1;
  if (parsed.redirect.present) {
    fd = open_redirect(current_, parsed.redirect);
    if (fd < 0) {
      streams_->write_err("File creation error\r\n");
      return;
    }
  }
  CommandOutput output;
  run_command(parsed.command, &current_, &output);
  streams_->write_err(output.err);
  if (fd < 0) {
    streams_->write_out(output.out);
    return;
  }
  const bool written =
      platform::write_all(fd, output.out.data(), output.out.size()) == platform::Error::kNone;
  if (close(fd) != 0 || !written) streams_->write_err("Insufficient disk space\r\n");
}

}  // namespace interpreter
