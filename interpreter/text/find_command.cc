/*
 * Turns FIND's argument line into a FindOptions and only then reads: a bad switch or format ends
 * the command before a file is opened. The session's input is searched with an empty heading,
 * which find_in takes as the sign to leave out the blank line too. Named files are searched in
 * turn, with line numbers and count starting afresh for each.
 */
#include "interpreter/text/find_command.h"

#include <memory>
#include <string>
#include <vector>

#include "interpreter/builtin/messages.h"
#include "interpreter/text/filter_input.h"
#include "interpreter/text/text_input.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_name.h"

namespace interpreter {
namespace {

struct FindOptions {
  bool invert = false;       // /V
  bool count = false;        // /C
  bool numbers = false;      // /N
  bool ignore_case = false;  // /I
  bool has_text = false;
  std::string text;
  // Views into the argument text, which must outlive the options; double quotes in a name are
  // still there.
  std::vector<std::string_view> files;
};

// The quoted string at `args[pos]`, "" standing for one quote; false when it never ends.
bool take_quoted(std::string_view args, std::size_t* pos, std::string* text) {
  // Starts past the opening quote, and on success leaves `pos` just past the closing one. In "say
  // ""hi""" the two doubled quotes give one quote each, and the last, having no partner, ends the
  // text: say "hi".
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
      // One letter to a switch: /v/n is two switches, while /vc is refused. A slash at the very
      // end is caught before its letter would be read.
      const bool ends = pos + 2 >= args.size() || args[pos + 2] == ' ' || args[pos + 2] == '/';
      if (pos + 1 == args.size() || !ends || !set_find_switch(args[pos + 1], options)) {
        return msg::kFindSwitch;
      }
      pos += 2;
    } else if (args[pos] == '"' && !options->has_text) {
      if (!take_quoted(args, &pos, &options->text)) return msg::kFindFormat;
      options->has_text = true;
    } else {
      // A second quoted word lands here as a file name, but a word before the string is a format
      // error.
      if (!options->has_text) return msg::kFindFormat;
      // A file name ends at a blank or a switch outside double quotes.
      const std::size_t start = pos;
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
  // Needed because std::string::find meets an empty text at the start of every line; here it is in
  // none, so /V shows them all.
  if (options.text.empty()) return false;
  if (!options.ignore_case) return line.find(options.text) != std::string::npos;
  return platform::to_upper(line).find(platform::to_upper(options.text)) != std::string::npos;
}

// The lines FIND shows of `input`, or their count; `heading` before them unless empty.
void find_in(Input* input, const FindOptions& options, const std::string& heading, Session* session,
             CommandOutput* output) {
  if (!heading.empty()) output->out_line("");
  if (!heading.empty() && !options.count) output->out_line(heading);
  std::size_t found = 0;
  std::size_t number = 0;
  TextLines lines(input);
  std::string line;
  while (lines.next(&line)) {
    if (session->interrupted()) return;
    ++number;
    // A line goes on when exactly one of the two is true: it holds the text without /V, or lacks
    // it with /V.
    if (holds(line, options) == options.invert) continue;
    ++found;
    if (options.count) continue;
    if (options.numbers) output->out += "[" + std::to_string(number) + "]";
    output->out_line(line);
    output->pass_on();
  }
  if (options.count) {
    output->out_line(heading.empty() ? std::to_string(found)
                                     : heading + ": " + std::to_string(found));
  }
}

}  // namespace

void run_find(std::string_view args, Session* session, CommandOutput* output) {
  FindOptions options;
  if (const std::string_view error = parse_find(args, &options); !error.empty()) {
    output->err_line(error);
    return;
  }
  std::unique_ptr<Input> file;
  if (options.files.empty()) {
    find_in(session->input, options, "", session, output);
    return;
  }
  for (std::string_view name : options.files) {
    Input* input = filter_input(name, session, &file, output);
    // filter_input has already written its complaint; the next name still gets its turn.
    if (input == nullptr) continue;
    find_in(input, options,
            std::string(msg::kFindHeading) + platform::to_upper(platform::unquoted(name)), session,
            output);
  }
}

}  // namespace interpreter
