#include "interpreter/copy_command.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/arguments.h"
#include "interpreter/command_line.h"
#include "interpreter/confirm.h"
#include "interpreter/file_messages.h"
#include "interpreter/listing_layout.h"
#include "interpreter/messages.h"
#include "interpreter/text_input.h"
#include "platform/dos/device_name.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/end_of_text.h"

namespace interpreter {
namespace {

std::string copied_line(std::size_t files) {
  return files_count(files) + std::string(msg::kCopied);
}

// The switches COPY takes, from COPYCMD and then from the command line, later ones winning.
struct CopySwitches {
  std::optional<bool> replace_silently;  // /Y, or /-Y to ask
  std::optional<bool> text;              // /A, or /B for binary
};

// Takes the switches out of `args`, alone or glued to a name ("a.txt/b"), and leaves the rest
// in `rest`. False, with the message on standard error, for a switch COPY does not know.
bool take_switches(std::string_view args, CopySwitches* switches, std::string* rest,
                   CommandOutput* output) {
  for (std::string_view word : split_arguments(args)) {
    const std::size_t slash = word.find('/');
    if (slash > 0) *rest += std::string(word.substr(0, slash)) + " ";
    for (std::size_t at = slash; at != std::string_view::npos;) {
      const std::size_t next = word.find('/', at + 1);
      const std::string_view typed = word.substr(at, next - at);
      const std::string name = platform::to_upper(typed);
      if (name == "/Y" || name == "/-Y") {
        switches->replace_silently = name == "/Y";
      } else if (name == "/A" || name == "/B") {
        switches->text = name == "/A";
      } else if (name != "/V") {  // verification: every copy is written whole anyway
        output->err_line(std::string(msg::kInvalidSwitch) + std::string(typed));
        return false;
      }
      at = next;
    }
  }
  return true;
}

// Where the copies of a COPY go, as DEST names it.
struct Destination {
  bool given = false;
  bool is_directory = false;
  platform::DosDir dir;  // the directory the copies go into
  std::string pattern;   // for a DEST with wildcards, as typed: how the copies are named
  std::string_view typed;
};

// One COPY as it runs: what it writes where, and how it asks before it replaces a file.
struct CopyRun {
  Session* session;
  const platform::DosView& view;
  Destination dest;
  platform::CopyMode mode = platform::CopyMode::kBinary;
  bool ask = false;  // "Overwrite ...?" before an existing file is replaced
  CommandOutput* output;
};

platform::Error find_destination(const platform::DosView& view, std::string_view typed,
                                 Destination* out) {
  out->typed = typed;
  out->given = !typed.empty();
  out->dir = view.current();
  if (!out->given) return platform::Error::kNone;
  if (view.resolve_directory(typed, &out->dir) == platform::Error::kNone) {
    out->is_directory = true;
    return platform::Error::kNone;
  }
  const platform::PathParts parts = platform::split_last_part(typed);
  if (platform::has_wildcards(parts.last)) {
    out->pattern = std::string(parts.last);
    if (parts.directory.empty()) return platform::Error::kNone;
    return view.resolve_directory(parts.directory, &out->dir);
  }
  return platform::Error::kNone;
}

// The file a copy of `source` becomes: in a directory, or named by a wildcard target, it is
// named after the source's host name; a target typed as a name is that name.
platform::Error target_for(const CopyRun& run, const platform::DosFile& source,
                           platform::DosFile* target) {
  const Destination& dest = run.dest;
  if (!dest.given || dest.is_directory || !dest.pattern.empty()) {
    return run.view.resolve_copy_target(dest.dir, source, dest.pattern, target);
  }
  return run.view.resolve_file(dest.typed, target);
}

// The target's full DOS path, as the question names it.
std::string shown_path(const platform::DosFile& file) {
  std::string path = file.dir.dos;
  if (path.back() != '\\') path += '\\';
  return path + file.dos_name;
}

// True when the copy may go onto `target`: it is new, nobody is asked, or the user answers
// Yes or All (All: nobody is asked again).
bool may_replace(const platform::DosFile& target, CopyRun* run) {
  if (!target.exists || !run->ask) return true;
  const char answer =
      choose(std::string(msg::kOverwrite) + shown_path(target) + std::string(msg::kYesNoAll), "YNA",
             run->session, run->output);
  if (answer == 'A') run->ask = false;
  return answer == 'Y' || answer == 'A';
}

// True when `sources` went into `target`; otherwise the reason is on standard error.
bool copy_into(CopyRun* run, const std::vector<platform::DosFile>& sources,
               const platform::DosFile& target) {
  // Several sources may go into the first of them: it is read before the copy takes its place.
  if (sources.size() == 1 && run->view.same_file(sources.front(), target)) {
    run->output->err_line(msg::kCopiedOntoItself);
    return false;
  }
  if (!run->view.same_file(sources.front(), target) && !may_replace(target, run)) return false;
  if (const platform::Error error = run->view.copy_files(sources, target, run->mode);
      error != platform::Error::kNone) {
    run->output->err_line(file_error_message(error));
    return false;
  }
  return true;
}

// The single file SRC names, as the utilities copy site.nfo.
bool copy_one(CopyRun* run, std::string_view src) {
  platform::DosFile source;
  if (run->view.find_shown_file(src, &source) != platform::Error::kNone) {
    run->output->err_line(std::string(msg::kFileNotFoundNamed) + std::string(src));
    return false;
  }
  if (source.entry.is_directory()) {
    run->output->err_line(msg::kDirectoriesNotCopied);
    return false;
  }
  platform::DosFile target;
  if (const platform::Error error = target_for(*run, source, &target);
      error != platform::Error::kNone) {
    run->output->err_line(file_error_message(error));
    return false;
  }
  return copy_into(run, {source}, target);
}

// Each file SRC selects, named as it is copied; the count of those copied.
std::size_t copy_each(CopyRun* run, const std::vector<platform::DosFile>& files) {
  std::size_t copied = 0;
  for (const platform::DosFile& source : files) {
    if (run->session->interrupted()) break;
    run->output->out_line(source.dos_name);
    platform::DosFile target;
    if (const platform::Error error = target_for(*run, source, &target);
        error != platform::Error::kNone) {
      run->output->err_line(file_error_message(error));
      continue;
    }
    if (copy_into(run, {source}, target)) ++copied;
  }
  return copied;
}

// The sources one after the other into one file: DEST's, or the first source's. The target
// among later sources is left out, as its content would be gone before it is read.
std::size_t combine(CopyRun* run, const std::vector<std::vector<platform::DosFile>>& parts) {
  platform::DosFile target;
  if (const platform::Error error = target_for(*run, parts.front().front(), &target);
      error != platform::Error::kNone) {
    run->output->err_line(file_error_message(error));
    return 0;
  }
  std::vector<platform::DosFile> sources;
  for (const std::vector<platform::DosFile>& part : parts) {
    for (const platform::DosFile& file : part) {
      if (!sources.empty() && run->view.same_file(file, target)) continue;
      run->output->out_line(file.dos_name);
      sources.push_back(file);
    }
  }
  return copy_into(run, sources, target) ? 1 : 0;
}

// The text a device gave, written as the file DEST names; the count of copies.
std::size_t copy_text_into(CopyRun* run, const std::string& text) {
  const Destination& dest = run->dest;
  if (!dest.given) {
    run->output->err_line(msg::kRequiredParameterMissing);
    return 0;
  }
  platform::DosFile target;
  platform::Error error = dest.is_directory || !dest.pattern.empty()
                              ? platform::Error::kPathFileAccessError
                              : run->view.resolve_file(dest.typed, &target);
  if (error == platform::Error::kNone && !may_replace(target, run)) return 0;
  if (error == platform::Error::kNone) error = run->view.write_file(target, text);
  if (error != platform::Error::kNone) {
    run->output->err_line(file_error_message(error));
    return 0;
  }
  return 1;
}

// A copy from or to a device, typed by hand: CON reads the interpreter's own input up to a
// line holding Ctrl-Z and shows what it gets, NUL reads nothing and takes everything. The
// count of copies.
std::size_t copy_device(CopyRun* run, const std::vector<std::string_view>& sources,
                        const platform::DeviceName& from, const platform::DeviceName& to) {
  if (from.device == platform::Device::kOther || to.device == platform::Device::kOther) {
    run->output->err_line(from.device == platform::Device::kOther
                              ? std::string(msg::kReadFault) + from.name
                              : std::string(msg::kWriteFault) + to.name);
    return 0;
  }
  if (from.device != platform::Device::kNone) {
    const std::string text =
        from.device == platform::Device::kConsole ? read_text(run->session->keyboard) : "";
    // Its input ended by Ctrl-C: the text typed is given up with the command.
    if (run->session->interrupted()) return 0;
    if (to.device == platform::Device::kNone) return copy_text_into(run, text);
    if (to.device == platform::Device::kConsole) run->output->out += text;
    return 1;
  }
  std::vector<platform::DosFile> files;
  for (std::string_view src : sources) {
    std::vector<platform::DosFile> selected;
    if (run->view.find_shown_files(src, &selected) != platform::Error::kNone || selected.empty()) {
      run->output->err_line(std::string(msg::kFileNotFoundNamed) + std::string(src));
      return 0;
    }
    files.insert(files.end(), selected.begin(), selected.end());
  }
  const bool named = sources.size() > 1 || platform::has_wildcards(sources.front());
  std::size_t copied = 0;
  for (const platform::DosFile& file : files) {
    if (named) run->output->out_line(file.dos_name);
    std::string text;
    if (const platform::Error error = run->view.read_file(file, &text);
        error != platform::Error::kNone) {
      run->output->err_line(file_error_message(error));
      continue;
    }
    if (run->mode == platform::CopyMode::kText)
      text.resize(std::min(text.find(platform::kEndOfText), text.size()));
    if (to.device == platform::Device::kConsole) run->output->out += text;
    ++copied;
  }
  // Joined sources make one copy.
  return sources.size() > 1 ? std::min<std::size_t>(copied, 1) : copied;
}

// The positions of the "+" that join sources: those outside double quotes.
std::vector<std::size_t> joining_pluses(std::string_view text) {
  std::vector<std::size_t> pluses;
  bool inside = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '"') inside = !inside;
    if (text[at] == '+' && !inside) pluses.push_back(at);
  }
  return pluses;
}

// "a + b" is "a+b".
std::string joined_sources(std::string_view args) {
  std::string text;
  std::size_t from = 0;
  for (const std::size_t plus : joining_pluses(args)) {
    if (plus < from) continue;
    std::size_t start = plus;
    while (start > from && args[start - 1] == ' ') --start;
    text += args.substr(from, start - from);
    text += '+';
    from = plus + 1;
    while (from < args.size() && args[from] == ' ') ++from;
  }
  text += args.substr(from);
  return text;
}

std::vector<std::string_view> split_sources(std::string_view word) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  std::vector<std::size_t> ends = joining_pluses(word);
  ends.push_back(word.size());
  for (const std::size_t plus : ends) {
    if (plus > start) parts.push_back(word.substr(start, plus - start));
    start = plus + 1;
  }
  return parts;
}

}  // namespace

void run_copy(std::string_view args, Session* session, CommandOutput* output) {
  const bool by_hand = session->surroundings.by_hand();
  CopySwitches switches;
  std::string rest;
  if (by_hand && !take_switches(session->variables.get("COPYCMD"), &switches, &rest, output)) {
    return;
  }
  rest.clear();
  if (!take_switches(joined_sources(args), &switches, &rest, output)) return;
  std::vector<std::string_view> words;
  if (!take_arguments(rest, 2, &words, output)) return;
  const std::vector<std::string_view> sources =
      words.empty() ? std::vector<std::string_view>() : split_sources(words[0]);
  if (sources.empty()) {
    output->err_line(msg::kRequiredParameterMissing);
    return;
  }
  // Sources joined with "+" are text unless /B says otherwise, a single one binary.
  const platform::CopyMode mode = switches.text.value_or(sources.size() > 1)
                                      ? platform::CopyMode::kText
                                      : platform::CopyMode::kBinary;
  const bool ask = session->asks_before_changes() && !switches.replace_silently.value_or(false);
  CopyRun run{session, session->view, {}, mode, ask, output};
  const std::string_view typed_dest = words.size() > 1 ? words[1] : std::string_view();
  if (const platform::Error error = find_destination(run.view, typed_dest, &run.dest);
      error != platform::Error::kNone) {
    output->err_line(file_error_message(error));
    output->out_line(copied_line(0));
    return;
  }
  const platform::DeviceName from =
      by_hand && sources.size() == 1 ? platform::device_named(sources[0]) : platform::DeviceName();
  const platform::DeviceName to =
      by_hand ? platform::device_named(typed_dest) : platform::DeviceName();
  if (from.device != platform::Device::kNone || to.device != platform::Device::kNone) {
    output->out_line(copied_line(copy_device(&run, sources, from, to)));
    return;
  }
  if (sources.size() == 1 && !platform::has_wildcards(sources[0])) {
    output->out_line(copied_line(copy_one(&run, sources[0]) ? 1 : 0));
    return;
  }
  std::vector<std::vector<platform::DosFile>> parts(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const platform::Error error = run.view.find_shown_files(sources[i], &parts[i]);
    if (error != platform::Error::kNone || parts[i].empty()) {
      output->err_line(std::string(msg::kFileNotFoundNamed) + std::string(sources[i]));
      output->out_line(copied_line(0));
      return;
    }
  }
  const Destination& dest = run.dest;
  const bool into_one =
      sources.size() > 1 || (dest.given && !dest.is_directory && dest.pattern.empty());
  output->out_line(copied_line(into_one ? combine(&run, parts) : copy_each(&run, parts.front())));
}

}  // namespace interpreter
