#include "interpreter/interpreter.h"

#include <unistd.h>

#include <utility>

#include "interpreter/command_line.h"
#include "interpreter/command_table.h"
#include "interpreter/messages.h"
#include "platform/dos_name.h"
#include "platform/host_fd.h"
#include "platform/host_file.h"

namespace interpreter {
namespace {

void run_command(std::string_view text, Session* session, CommandOutput* output) {
  const CommandWord parts = split_command_word(text);
  if (parts.word.empty()) {
    // A line of blanks does nothing; "\x" or ".x" is no command word at all.
    if (!trim_blanks(parts.args).empty()) output->err_line(msg::kBadCommand);
    return;
  }
  const CommandInfo* info = find_command(parts.word);
  if (info == nullptr) {
    output->err_line(msg::kBadCommand);
  } else if (parts.args.find("/?") != std::string_view::npos) {
    output->out_text(info->usage);
  } else {
    info->run(parts.args, session, output);
  }
}

// The redirect target that takes output nowhere, whatever the current directory holds.
bool is_nul(std::string_view target) {
  const std::string name = platform::to_upper(target);
  return name == "NUL" || name == "NUL:";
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

Interpreter::Interpreter(platform::DosDir current, Streams* streams, Input* input,
                         Surroundings surroundings, Variables variables)
    : streams_(streams) {
  session_.cwd = std::move(current);
  session_.variables = std::move(variables);
  session_.surroundings = surroundings;
  session_.input = input != nullptr ? input : &ended_input_;
}

void Interpreter::run(std::string_view line) {
  const ParsedLine parsed = parse_redirect(line);
  if (parsed.syntax_error) {
    streams_->write_err(std::string(msg::kSyntaxError) + std::string(kLineEnd));
    return;
  }
  const bool nowhere = parsed.redirect.present && is_nul(parsed.redirect.target);
  int fd = -1;
  if (parsed.redirect.present && !nowhere) {
    fd = open_redirect(session_.cwd, parsed.redirect);
    if (fd < 0) {
      streams_->write_err("File creation error\r\n");
      return;
    }
  }
  CommandOutput output;
  if (!parsed.redirect.present) {
    output.console = streams_;
    output.on_screen = session_.surroundings.stdout_is_console;
  }
  run_command(parsed.command, &session_, &output);
  streams_->write_err(output.err);
  if (nowhere) return;
  if (fd < 0) {
    streams_->write_out(output.out);
    return;
  }
  const bool written =
      platform::write_all(fd, output.out.data(), output.out.size()) == platform::Error::kNone;
  if (close(fd) != 0 || !written) streams_->write_err("Insufficient disk space\r\n");
}

}  // namespace interpreter
