#include "interpreter/interpreter.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/builtin/command_line.h"
#include "interpreter/builtin/file_messages.h"
#include "interpreter/builtin/messages.h"
#include "interpreter/commands/command_table.h"
#include "interpreter/text/text_input.h"
#include "platform/dos/device_name.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_name.h"
#include "platform/view/host_fd.h"
#include "platform/view/pause_point.h"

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
  } else if (lacks_required_words(*info, parts.args)) {
    output->err_line(msg::kRequiredParameterMissing);
  } else {
    info->run(parts.args, session, output);
  }
}

// Where a command's standard output goes.
enum class Sink { kScreen, kNowhere, kFile, kPipe };

CommandOutput::Drain drain_of(Sink sink) {
  switch (sink) {
    case Sink::kScreen:
      return CommandOutput::Drain::kConsole;
    case Sink::kNowhere:
      return CommandOutput::Drain::kNowhere;
    case Sink::kFile:
      return CommandOutput::Drain::kFile;
    case Sink::kPipe:
      break;
  }
  return CommandOutput::Drain::kKeep;
}

// The redirect target that takes output nowhere for a utility, whatever the current directory
// holds; by hand every device name is a device.
bool is_nul(std::string_view target) {
  const std::string name = platform::to_upper(target);
  return name == "NUL" || name == "NUL:";
}

// Opens the redirect file, written over for ">" (and cut to what is written as it closes) and
// placed at its end for ">>". Refused as the DOS view refuses any output file: output never
// leaves the tree through a link.
platform::Error open_redirect(const platform::DosView& view, const Redirect& redirect,
                              platform::OutputFile* out) {
  platform::DosFile file;
  if (platform::Error e = view.resolve_file(redirect.target, &file); e != platform::Error::kNone) {
    return e;
  }
  if (!redirect.append) return view.open_written_over(file, out);
  platform::UniqueFd fd;
  if (platform::Error e = view.open_output(file, platform::OutputMode::kAppend, &fd);
      e != platform::Error::kNone) {
    return e;
  }
  *out = platform::OutputFile(std::move(fd), platform::OutputFile::AtClose::kKeep);
  return platform::Error::kNone;
}

// The file a "<" names, read a block at a time as the command goes; or read whole before the
// command, as it was, when the ">" of the same command line names it too, since the command's
// output writes over it.
platform::Error open_input_file(const platform::DosView& view, std::string_view name,
                                const Redirect& output, std::unique_ptr<Input>* input) {
  platform::DosFile file;
  if (platform::Error e = view.find_shown_file(name, &file); e != platform::Error::kNone) {
    return e;
  }
  platform::DosFile target;
  if (output.present && view.resolve_file(output.target, &target) == platform::Error::kNone &&
      view.same_file(file, target)) {
    std::string text;
    if (platform::Error e = view.read_file(file, &text); e != platform::Error::kNone) return e;
    *input = std::make_unique<TextInput>(std::move(text));
    return platform::Error::kNone;
  }
  platform::UniqueFd fd;
  if (platform::Error e = view.open_input(file, &fd); e != platform::Error::kNone) return e;
  *input = std::make_unique<FileInput>(std::move(fd));
  return platform::Error::kNone;
}

// A message about the command line itself, which never gets as far as a command's output.
void write_err_line(Streams* streams, std::string_view text) {
  streams->write_err(std::string(text) + std::string(kLineEnd));
}

// Standard input for a command: `input` gets what a pipe hands on or a "<" file (left empty:
// the interpreter's own); `output` is the command's ">". False, with the message written, when
// there is none.
bool take_input(Session* session, Streams* streams, const Redirect& redirect,
                const Redirect& output, std::string* piped, std::unique_ptr<Input>* input) {
  if (!redirect.present) {
    if (piped != nullptr) *input = std::make_unique<TextInput>(std::move(*piped));
    return true;
  }
  if (session->surroundings.by_hand()) {
    const platform::DeviceName device = platform::device_named(redirect.target);
    if (device.device == platform::Device::kConsole) return true;
    if (device.device == platform::Device::kNull) {
      *input = std::make_unique<TextInput>("");
      return true;
    }
    if (device.device == platform::Device::kOther) {
      write_err_line(streams, std::string(msg::kReadFault) + device.name);
      return false;
    }
  }
  if (const platform::Error e = open_input_file(session->view, redirect.target, output, input);
      e != platform::Error::kNone) {
    write_err_line(streams, file_error_message(e));
    return false;
  }
  return true;
}

// Where a command's standard output goes when ">" names a target; false, with the message
// written, when nothing is to run.
bool open_sink(const Session& session, Streams* streams, const Redirect& redirect, Sink* sink,
               platform::OutputFile* fd) {
  if (session.surroundings.by_hand()) {
    const platform::DeviceName device = platform::device_named(redirect.target);
    switch (device.device) {
      case platform::Device::kConsole:
        *sink = Sink::kScreen;
        return true;
      case platform::Device::kNull:
        *sink = Sink::kNowhere;
        return true;
      case platform::Device::kOther:
        write_err_line(streams, std::string(msg::kWriteFault) + device.name);
        return false;
      case platform::Device::kNone:
        break;
    }
  } else if (is_nul(redirect.target)) {
    *sink = Sink::kNowhere;
    return true;
  }
  if (open_redirect(session.view, redirect, fd) != platform::Error::kNone) {
    write_err_line(streams, msg::kFileCreationError);
    return false;
  }
  *sink = Sink::kFile;
  return true;
}

}  // namespace

void CommandOutput::pass_on() {
  constexpr std::size_t kBlock = 64 * 1024;
  if (out.size() < kBlock) return;
  switch (drain) {
    case Drain::kKeep:
      return;
    case Drain::kConsole:
      show_so_far();
      return;
    case Drain::kFile:
      if (!file_failed) {
        file_failed = platform::write_all(file, out.data(), out.size()) != platform::Error::kNone;
      }
      break;
    case Drain::kNowhere:
      break;
  }
  out.clear();
}

Interpreter::Interpreter(platform::DosView view, Streams* streams, Input* input,
                         Surroundings surroundings, Variables variables)
    : session_(std::move(view)), streams_(streams) {
  session_.variables = std::move(variables);
  session_.surroundings = surroundings;
  session_.keyboard = input != nullptr ? input : &ended_input_;
  session_.input = session_.keyboard;
}

void Interpreter::run(std::string_view line) {
  // A Ctrl-C that came before the line gives up nothing of it.
  (void)session_.keyboard->take_interrupt();
  run_pipeline(line);
  // Also a Ctrl-C while the last output was written, which cut it short.
  if (session_.interrupted()) streams_->write_out(session_.keyboard->take_interrupt());
}

void Interpreter::run_pipeline(std::string_view line) {
  // Another process may act between two commands of a run, after the listing they rely on.
  platform::pause_point("command", line);
  const std::vector<std::string_view> commands = split_pipeline(line);
  std::string piped;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands.size() > 1 && trim_blanks(commands[i]).empty()) {
      write_err_line(streams_, msg::kSyntaxError);
      return;
    }
    const bool last = i + 1 == commands.size();
    if (!run_command(commands[i], i > 0 ? &piped : nullptr, last ? nullptr : &piped)) return;
  }
}

bool Interpreter::run_command(std::string_view text, std::string* piped_in,
                              std::string* piped_out) {
  const ParsedLine parsed = parse_redirect(text);
  if (parsed.syntax_error) {
    write_err_line(streams_, msg::kSyntaxError);
    return false;
  }
  if ((parsed.input.present && names_other_drive(parsed.input.target)) ||
      (parsed.redirect.present && names_other_drive(parsed.redirect.target))) {
    write_err_line(streams_, msg::kInvalidDrive);
    return false;
  }
  std::unique_ptr<Input> input;
  if (!take_input(&session_, streams_, parsed.input, parsed.redirect, piped_in, &input)) {
    return false;
  }
  Sink sink = piped_out != nullptr ? Sink::kPipe : Sink::kScreen;
  platform::OutputFile fd;
  if (parsed.redirect.present) {
    if (piped_out != nullptr) piped_out->clear();
    if (!open_sink(session_, streams_, parsed.redirect, &sink, &fd)) return false;
  }
  CommandOutput output;
  if (sink == Sink::kScreen) {
    output.console = streams_;
    output.on_screen = session_.surroundings.stdout_is_console;
  }
  output.drain = drain_of(sink);
  output.file = fd.fd();
  session_.input = input ? input.get() : session_.keyboard;
  dispatch(parsed.command, &session_, &output);
  session_.input = session_.keyboard;
  // Given up by Ctrl-C: nothing more of what the command gathered is written (a filter has
  // passed on the blocks before it), and the pipe's later commands don't run.
  if (session_.interrupted()) return false;
  streams_->write_err(output.err);
  switch (sink) {
    case Sink::kScreen:
      streams_->write_out(output.out);
      return true;
    case Sink::kNowhere:
      return true;
    case Sink::kPipe:
      *piped_out = std::move(output.out);
      return true;
    case Sink::kFile:
      break;
  }
  const bool written =
      !output.file_failed &&
      platform::write_all(fd.fd(), output.out.data(), output.out.size()) == platform::Error::kNone;
  // Written, not yet cut: what the file held before may still follow the output.
  platform::pause_point("cut", parsed.redirect.target);
  const bool closed = fd.close() == platform::Error::kNone;
  if (!closed || !written) write_err_line(streams_, msg::kInsufficientDiskSpace);
  return true;
}

}  // namespace interpreter
