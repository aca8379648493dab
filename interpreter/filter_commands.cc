/*
 * Each filter checks its arguments before it reads, so a wrong switch is refused with no input
 * taken. take_lines then gives run_more, run_find and run_sort a whole text as lines, from the
 * named file or from session->input, before any of that text is written. FIND goes through its raw
 * argument text itself, since quotes and slashes have their own meaning there, and the options it
 * gathers steer find_in for each file in turn.
 */
#include "interpreter/filter_commands.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "interpreter/arguments.h"
#include "interpreter/command_line.h"
#include "interpreter/messages.h"
#include "interpreter/pager.h"
#include "interpreter/text_input.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_name.h"

namespace interpreter {
namespace {

// The whole of the file `name`; false when it can't be read.
bool read_file(const platform::DosView& view, std::string_view name, std::string* text) {
  platform::DosFile file;
  return view.find_shown_file(name, &file) == platform::Error::kNone &&
         view.read_file(file, text) == platform::Error::kNone;
}

// The lines of the file `name`, or of standard input when there is no name; false with the
// complaint on standard error when the file can't be read.
bool take_lines(std::string_view name, Session* session, std::vector<std::string>* lines,
                CommandOutput* output) {
  // The caller's vector is replaced, not added to, so run_find can pass the same one for file
  // after file.
  std::string text;
  if (name.empty()) {
    text = read_text(session->input);
  } else if (!read_file(session->view, name, &text)) {
    output->err_line(std::string(msg::kFileNotFoundNamed) + std::string(name));
    return false;
  }
  *lines = split_text_lines(text);
  return true;
}

struct FindOptions {
  bool invert = false;       // /V
  bool count = false;        // /C
  bool numbers = false;      // /N
  bool ignore_case = false;  // /I
  // Tells an empty string that was given from no string at all, since text is empty in both.
  bool has_text = false;
  std::string text;
  std::vector<std::string_view> files;
};

// The quoted string at `args[pos]`, "" standing for one quote; false when it never ends.
bool take_quoted(std::string_view args, std::size_t* pos, std::string* text) {
  // Starts past the opening quote. In "say ""hi""" each pair gives one quote and the last,
  // unpaired one ends the string, leaving say "hi".
  for (std::size_t at = *pos + 1; at < args.size(); ++at) {
    if (args[at] != '"') {
      *text += args[at];
    } else if (at + 1 < args.size() && args[at + 1] == '"') {
      *text += '"';
      ++at;
    } else {
      *pos = at + 1;
      return true;
    }
  }
  // Here text may hold part of a string and pos has not moved, so the caller must give up.
  return false;
}

bool set_find_switch(char letter, FindOptions* options) {
  switch (letter) {
    case 'V':
    case 'v':
      return options->invert = true;
    case 'C':
    case 'c':
      return options->count = true;
    case 'N':
    case 'n':
      return options->numbers = true;
    case 'I':
    case 'i':
      return options->ignore_case = true;
    default:
      return false;
  }
}

// FIND's switches, its string and its files, wherever the switches stand; the message when
// they are not right.
std::string_view parse_find(std::string_view args, FindOptions* options) {
  std::size_t pos = 0;
  while ((pos = args.find_first_not_of(' ', pos)) != std::string_view::npos) {
    if (args[pos] == '/') {
      // A switch is one letter followed by a blank, another slash or the end: /v/n passes, /vc
      // does not. For a slash that ends the arguments, the length test below must come before
      // args[pos + 1] is read.
      const bool ends = pos + 2 >= args.size() || args[pos + 2] == ' ' || args[pos + 2] == '/';
      if (pos + 1 == args.size() || !ends || !set_find_switch(args[pos + 1], options)) {
        return msg::kFindSwitch;
      }
      pos += 2;
    } else if (args[pos] == '"' && !options->has_text) {
      // Only the first quoted string is searched for; a later one falls to the branch below and
      // becomes a file name.
      if (!take_quoted(args, &pos, &options->text)) return msg::kFindFormat;
      options->has_text = true;
    } else {
      if (!options->has_text) return msg::kFindFormat;
      // A file name ends at a blank or a switch outside double quotes.
      const std::size_t start = pos;
      // Inside quotes, blanks and slashes belong to the name; a quote that never closes takes the
      // rest of the arguments.
      for (bool inside = false;
           pos < args.size() && (inside || (args[pos] != ' ' && args[pos] != '/')); ++pos) {
        if (args[pos] == '"') inside = !inside;
      }
      options->files.push_back(args.substr(start, pos - start));
    }
  }
  return options->has_text ? std::string_view() : msg::kFindFormat;
}

bool holds(const std::string& line, const FindOptions& options) {
  // std::string::find reports an empty string at position 0 of every line; answering false first
  // is what lets /V "" show all lines.
  if (options.text.empty()) return false;
  if (!options.ignore_case) return line.find(options.text) != std::string::npos;
  return platform::to_upper(line).find(platform::to_upper(options.text)) != std::string::npos;
}

// The lines FIND shows of `lines`, or their count; `heading` before them unless empty.
void find_in(const std::vector<std::string>& lines, const FindOptions& options,
             const std::string& heading, CommandOutput* output) {
  std::size_t found = 0;
  std::string shown;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Skips a line when match and /V agree: a match under /V, a miss without it.
    if (holds(lines[i], options) == options.invert) continue;
    ++found;
    if (options.count) continue;
    // The number is the line's place in the input, not among those shown: /v /n "a" on pear,
    // Apple, fig tree starts at [2].
    if (options.numbers) shown += "[" + std::to_string(i + 1) + "]";
    shown += lines[i];
    shown += kLineEnd;
  }
  if (!heading.empty()) output->out_line("");
  if (options.count) {
    output->out_line(heading.empty() ? std::to_string(found)
                                     : heading + ": " + std::to_string(found));
    return;
  }
  if (!heading.empty()) output->out_line(heading);
  output->out += shown;
}

// The column SORT's "/+n" names, from 1; 0 when it names none.
std::size_t sort_column(std::string_view digits) {
  std::size_t column = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), column);
  // Text left after the digits ("2x") or a number too large for size_t gives 0, as "0" itself
  // does, and run_sort refuses them all.
  return error == std::errc() && end == digits.data() + digits.size() ? column : 0;
}

}  // namespace

void run_more(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 1, &words, output)) return;
  std::vector<std::string> lines;
  if (!take_lines(words.empty() ? std::string_view() : words[0], session, &lines, output)) return;
  Pager pager(kMorePause, output->on_screen && session->surroundings.stdin_is_console, session,
              output);
  for (const std::string& line : lines) pager.page_line(line);
}

void run_find(std::string_view args, Session* session, CommandOutput* output) {
  FindOptions options;
  if (const std::string_view error = parse_find(args, &options); !error.empty()) {
    output->err_line(error);
    return;
  }
  std::vector<std::string> lines;
  if (options.files.empty()) {
    if (take_lines({}, session, &lines, output)) find_in(lines, options, "", output);
    return;
  }
  for (std::string_view file : options.files) {
    if (!take_lines(file, session, &lines, output)) continue;
    find_in(lines, options,
            std::string(msg::kFindHeading) + platform::to_upper(platform::unquoted(file)), output);
  }
}

void run_sort(std::string_view args, Session* session, CommandOutput* output) {
  bool reverse = false;
  std::size_t column = 1;
  std::vector<std::string_view> files;
  for (std::string_view word : split_arguments(args)) {
    if (word.front() != '/') {
      files.push_back(word);
    } else if (word.size() == 2 && (word[1] == 'R' || word[1] == 'r')) {
      reverse = true;
    } else if (word.size() > 2 && word[1] == '+' && sort_column(word.substr(2)) > 0) {
      column = sort_column(word.substr(2));
    } else {
      output->err_line(std::string(msg::kInvalidSwitch) + std::string(word));
      return;
    }
  }
  if (files.size() > 1) {
    output->err_line(std::string(msg::kTooManyParameters) + std::string(files[1]));
    return;
  }
  std::vector<std::string> lines;
  if (!take_lines(files.empty() ? std::string_view() : files[0], session, &lines, output)) return;
  std::vector<std::string> keys(lines.size());
  std::vector<std::size_t> order(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A line shorter than the column gets an empty key, which sorts lowest; without std::min,
    // substr would throw. With /+3, "x" is cut at min(2, 1) = 1, leaving nothing.
    keys[i] = platform::to_upper(
        std::string_view(lines[i]).substr(std::min(column - 1, lines[i].size())));
    order[i] = i;
  }
  // Sorting indexes keeps keys and lines paired. /R swaps the operands instead of reversing the
  // result, so lines of equal keys stay in input order either way.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return reverse ? keys[b] < keys[a] : keys[a] < keys[b];
  });
  for (std::size_t i : order) output->out_line(lines[i]);
}

}  // namespace interpreter
