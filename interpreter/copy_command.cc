#include "interpreter/copy_command.h"

#include <algorithm>
#include <string>
#include <vector>

#include "interpreter/arguments.h"
#include "interpreter/file_messages.h"
#include "interpreter/messages.h"
#include "platform/dos/dos_name.h"

namespace interpreter {
namespace {

std::string copied_line(std::size_t files) {
  std::string count = std::to_string(files);
  return std::string(9 - std::min<std::size_t>(count.size(), 9), ' ') + count +
         std::string(msg::kFilesCopied);
}

// Where the copies of a COPY go, as DEST names it.
struct Destination {
  bool given = false;
  bool is_directory = false;
  platform::DosDir dir;  // the directory the copies go into
  std::string pattern;   // for a DEST with wildcards: how the copies are named
  std::string_view typed;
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
    out->pattern = platform::to_upper(parts.last);
    if (parts.directory.empty()) return platform::Error::kNone;
    return view.resolve_directory(parts.directory, &out->dir);
  }
  return platform::Error::kNone;
}

// The file a copy of `source` becomes.
platform::Error target_for(const platform::DosView& view, const platform::DosFile& source,
                           const Destination& dest, platform::DosFile* target) {
  if (!dest.pattern.empty()) {
    return view.resolve_file_in(dest.dir,
                                platform::rename_by_pattern(source.dos_name, dest.pattern), target);
  }
  if (!dest.given || dest.is_directory)
    return view.resolve_file_in(dest.dir, source.dos_name, target);
  return view.resolve_file(dest.typed, target);
}

// True when `sources` went into `target`; otherwise the reason is on standard error.
bool copy_into(const platform::DosView& view, const std::vector<platform::DosFile>& sources,
               const platform::DosFile& target, CommandOutput* output) {
  // Several sources may go into the first of them: it is read before the copy takes its place.
  if (sources.size() == 1 && view.same_file(sources.front(), target)) {
    output->err_line(msg::kCopiedOntoItself);
    return false;
  }
  if (const platform::Error error = view.copy_files(sources, target);
      error != platform::Error::kNone) {
    output->err_line(file_error_message(error));
    return false;
  }
  return true;
}

// The single file SRC names, as the utilities copy site.nfo.
bool copy_one(const platform::DosView& view, std::string_view src, const Destination& dest,
              CommandOutput* output) {
  platform::DosFile source;
  if (view.find_shown_file(src, &source) != platform::Error::kNone) {
    output->err_line(std::string(msg::kFileNotFoundNamed) + std::string(src));
    return false;
  }
  if (source.entry.is_directory()) {
    output->err_line(msg::kDirectoriesNotCopied);
    return false;
  }
  platform::DosFile target;
  if (const platform::Error error = target_for(view, source, dest, &target);
      error != platform::Error::kNone) {
    output->err_line(file_error_message(error));
    return false;
  }
  return copy_into(view, {source}, target, output);
}

// Each file SRC selects, named as it is copied; the count of those copied.
std::size_t copy_each(const platform::DosView& view, const std::vector<platform::DosFile>& files,
                      const Destination& dest, CommandOutput* output) {
  std::size_t copied = 0;
  for (const platform::DosFile& source : files) {
    output->out_line(source.dos_name);
    platform::DosFile target;
    if (const platform::Error error = target_for(view, source, dest, &target);
        error != platform::Error::kNone) {
      output->err_line(file_error_message(error));
      continue;
    }
    if (copy_into(view, {source}, target, output)) ++copied;
  }
  return copied;
}

// The sources one after the other into one file: DEST's, or the first source's. The target
// among later sources is left out, as its content would be gone before it is read.
std::size_t combine(const platform::DosView& view,
                    const std::vector<std::vector<platform::DosFile>>& parts,
                    const Destination& dest, CommandOutput* output) {
  const platform::DosFile& first = parts.front().front();
  platform::DosFile target;
  if (const platform::Error error = target_for(view, first, dest, &target);
      error != platform::Error::kNone) {
    output->err_line(file_error_message(error));
    return 0;
  }
  std::vector<platform::DosFile> sources;
  for (const std::vector<platform::DosFile>& part : parts) {
    for (const platform::DosFile& file : part) {
      if (!sources.empty() && view.same_file(file, target)) continue;
      output->out_line(file.dos_name);
      sources.push_back(file);
    }
  }
  return copy_into(view, sources, target, output) ? 1 : 0;
}

// "a + b" is "a+b".
std::string joined_sources(std::string_view args) {
  std::string text(args);
  for (std::size_t plus = text.find('+'); plus != std::string::npos; plus = text.find('+', plus)) {
    std::size_t start = plus;
    while (start > 0 && text[start - 1] == ' ') --start;
    std::size_t end = plus + 1;
    while (end < text.size() && text[end] == ' ') ++end;
    text.replace(start, end - start, "+");
    plus = start + 1;
  }
  return text;
}

std::vector<std::string_view> split_sources(std::string_view word) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= word.size();) {
    const std::size_t plus = std::min(word.find('+', start), word.size());
    if (plus > start) parts.push_back(word.substr(start, plus - start));
    start = plus + 1;
  }
  return parts;
}

}  // namespace

void run_copy(std::string_view args, Session* session, CommandOutput* output) {
  const std::string joined = joined_sources(args);
  std::vector<std::string_view> words;
  if (!take_arguments(joined, 2, &words, output)) return;
  const std::vector<std::string_view> sources =
      words.empty() ? std::vector<std::string_view>() : split_sources(words[0]);
  if (sources.empty()) {
    output->err_line(msg::kRequiredParameterMissing);
    return;
  }
  const platform::DosView& view = session->view;
  Destination dest;
  if (const platform::Error error =
          find_destination(view, words.size() > 1 ? words[1] : std::string_view(), &dest);
      error != platform::Error::kNone) {
    output->err_line(file_error_message(error));
    output->out_line(copied_line(0));
    return;
  }
  if (sources.size() == 1 && !platform::has_wildcards(sources[0])) {
    output->out_line(copied_line(copy_one(view, sources[0], dest, output) ? 1 : 0));
    return;
  }
  std::vector<std::vector<platform::DosFile>> parts(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const platform::Error error = view.find_shown_files(sources[i], &parts[i]);
    if (error != platform::Error::kNone || parts[i].empty()) {
      output->err_line(std::string(msg::kFileNotFoundNamed) + std::string(sources[i]));
      output->out_line(copied_line(0));
      return;
    }
  }
  const bool into_one =
      sources.size() > 1 || (dest.given && !dest.is_directory && dest.pattern.empty());
  output->out_line(copied_line(into_one ? combine(view, parts, dest, output)
                                        : copy_each(view, parts.front(), dest, output)));
}

}  // namespace interpreter
