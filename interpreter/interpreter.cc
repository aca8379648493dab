#include "interpreter/interpreter.h"

#include <utility>

#include "interpreter/command_line.h"
#include "interpreter/command_table.h"
#include "interpreter/messages.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_name.h"
#include "platform/view/host_fd.h"

namespace interpreter {
namespace {

void dispatch(std::string_view text, Session* session, CommandOutput* output) {
  const CommandWord parts = split_command_word(text);
  if (parts.word.empty()) {
    // A line of blanks does nothing; "\x" or ".x" is no command word at all.
    if (!trim_blanks(parts.args).empty()) output->err_line(msg::kBadCommand);
    return;
  }
  if (is_drive_word(parts.word)) {
    // "C:" keeps drive C current; there is no other drive.
    if (!platform::is_host_drive(parts.word)) {
      output->err_line(msg::kInvalidDrive);
    } else if (!trim_blanks(parts.args).empty()) {
      output->err_line(msg::kBadCommand);
    }
    return;
  }
  const CommandInfo* info = find_command(parts.word);
  if (info == nullptr) {
    output->err_line(msg::kBadCommand);
  } else if (parts.args.find("/?") != std::string_view::npos) {
    output->out_text(info->usage);
  } else if (info->takes_paths && names_other_drive(parts.args)) {
    output->err_line(msg::kInvalidDrive);
  } else {
    info->run(parts.args, session, output);
  }
}

// The redirect target that takes output nowhere, whatever the current directory holds.
bool is_nul(std::string_view target) {
  const std::string name = platform::to_upper(target);
  return name == "NUL" || name == "NUL:";
}

// Opens the redirect file, emptied for ">" and placed at its end for ">>". Refused as the DOS
// view refuses any output file: output never leaves the tree through a link.
platform::Error open_redirect(const platform::DosView& view, const Redirect& redirect,
                              platform::UniqueFd* fd) {
  platform::DosFile file;
  if (platform::Error e = view.resolve_file(redirect.target, &file); e != platform::Error::kNone) {
    return e;
  }
  return view.open_output(
      file, redirect.append ? platform::OutputMode::kAppend : platform::OutputMode::kEmpty, fd);
}

// A message about the command line itself, which never gets as far as a command's output.
void write_err_line(Streams* streams, std::string_view text) {
  streams->write_err(std::string(text) + std::string(kLineEnd));
}

}  // namespace

Interpreter::Interpreter(platform::DosView view, Streams* streams, Input* input,
                         Surroundings surroundings, Variables variables)
    : session_(std::move(view)), streams_(streams) {
  session_.variables = std::move(variables);
  session_.surroundings = surroundings;
  session_.input = input != nullptr ? input : &ended_input_;
}

void Interpreter::run(std::string_view line) {
  const ParsedLine parsed = parse_redirect(line);
  if (parsed.syntax_error) {
    write_err_line(streams_, msg::kSyntaxError);
    return;
  }
  const bool nowhere = parsed.redirect.present && is_nul(parsed.redirect.target);
  const bool to_file = parsed.redirect.present && !nowhere;
  platform::UniqueFd fd;
  if (to_file && open_redirect(session_.view, parsed.redirect, &fd) != platform::Error::kNone) {
    write_err_line(streams_, msg::kFileCreationError);
    return;
  }
  CommandOutput output;
  if (!parsed.redirect.present) {
    output.console = streams_;
    output.on_screen = session_.surroundings.stdout_is_console;
  }
  dispatch(parsed.command, &session_, &output);
  streams_->write_err(output.err);
  if (nowhere) return;
  if (!to_file) {
    streams_->write_out(output.out);
    return;
  }
  const bool written =
      platform::write_all(fd.get(), output.out.data(), output.out.size()) == platform::Error::kNone;
  const bool closed = platform::close_fd(std::move(fd)) == platform::Error::kNone;
  if (!closed || !written) write_err_line(streams_, msg::kInsufficientDiskSpace);
}

}  // namespace interpreter
