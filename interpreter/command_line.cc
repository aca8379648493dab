/*
 * Takes typed text apart without running anything: split_pipeline cuts at the bars, parse_redirect
 * lifts out file redirections, and split_command_word and split_arguments divide a single command
 * at its word ends and blanks. The splitting and trimming functions return views into the caller's
 * text, which must outlive them. parse_redirect builds strings instead, because a line with its
 * middle removed is no longer one stretch of the original. Where double quotes count, an unclosed
 * one runs to the end of the text.
 */
#include "interpreter/command_line.h"

#include <algorithm>

#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_name.h"

namespace interpreter {
namespace {

bool ends_target(char c) {
  return c == ' ' || c == '<' || c == '>' || c == '|';
}

bool ends_command_word(char c) {
  return c == ' ' || c == '.' || c == '\\' || c == '/' || c == '=' || c == ';' || c == ',';
}

bool separates_paths(char c) {
  return c == ' ' || c == '+' || c == ',' || c == ';' || c == '/';
}

}  // namespace

// Copies the line character by character into the command, minus the redirections; the blanks
// around one stay, so "dir > x.tmp *.TXT" leaves "dir", two blanks and "*.TXT".
ParsedLine parse_redirect(std::string_view line) {
  ParsedLine parsed;
  bool quoted = false;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const char c = line[pos];
    if (c == '"') quoted = !quoted;
    if (quoted || (c != '>' && c != '<')) {
      parsed.command += c;
      ++pos;
      continue;
    }
    // Presence is kept per direction, so one "<" and one ">" may stand together in either order.
    Redirect& redirect = c == '<' ? parsed.input : parsed.redirect;
    if (redirect.present) {
      // A second one is refused; the rest stays in the command as it was.
      parsed.syntax_error = true;
      parsed.command += line.substr(pos);
      break;
    }
    redirect.present = true;
    ++pos;
    if (c == '>' && pos < line.size() && line[pos] == '>') {
      redirect.append = true;
      ++pos;
    }
    while (pos < line.size() && line[pos] == ' ') ++pos;
    const std::size_t start = pos;
    // A name in double quotes holds its blanks and marks.
    for (bool inside = false; pos < line.size() && (inside || !ends_target(line[pos])); ++pos) {
      if (line[pos] == '"') inside = !inside;
    }
    redirect.target = line.substr(start, pos - start);
    // The redirection still counts as present here, so syntax_error must be looked at before the
    // target is used.
    if (redirect.target.empty()) parsed.syntax_error = true;
  }
  return parsed;
}

std::vector<std::string_view> split_pipeline(std::string_view line) {
  std::vector<std::string_view> commands;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < line.size(); ++pos) {
    if (line[pos] == '"') quoted = !quoted;
    if (line[pos] == '|' && !quoted) {
      commands.push_back(line.substr(start, pos - start));
      start = pos + 1;
    }
  }
  // The piece after the last bar is added even when empty: "dir|" gives "dir" and "", and an empty
  // line gives one empty command.
  commands.push_back(line.substr(start));
  return commands;
}

CommandWord split_command_word(std::string_view command) {
  std::size_t start = 0;
  while (start < command.size() && command[start] == ' ') ++start;
  std::size_t end = start;
  while (end < command.size() && !ends_command_word(command[end])) ++end;
  return {command.substr(start, end - start), command.substr(end)};
}

std::vector<std::string_view> split_arguments(std::string_view args) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < args.size()) {
    if (args[pos] == ' ') {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    for (bool inside = false; pos < args.size() && (inside || args[pos] != ' '); ++pos) {
      if (args[pos] == '"') inside = !inside;
    }
    words.push_back(args.substr(start, pos - start));
  }
  return words;
}

std::string_view trim_blanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  // For "  GAMES  " the first letter is at 2 and the last at 6, so 6 - 2 + 1 = 5 characters are
  // kept.
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

std::string_view skip_blanks(std::string_view text) {
  // Text of blanks only gives npos, which substr would reject by throwing; capped to the size, it
  // gives an empty view.
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

bool names_other_drive(std::string_view args) {
  std::size_t pos = 0;
  while (pos < args.size()) {
    const char c = args[pos];
    if (c == '"') {
      // With no closing quote this lands one past the size, which ends the loop.
      pos = std::min(args.find('"', pos + 1), args.size()) + 1;
      continue;
    }
    if (separates_paths(c)) {
      ++pos;
      // A switch runs to the next separator, whatever letters it has.
      if (c == '/') {
        while (pos < args.size() && !separates_paths(args[pos])) ++pos;
      }
      continue;
    }
    const platform::DrivePath path = platform::split_drive(args.substr(pos));
    if (is_drive_word(path.drive) && !platform::is_host_drive(path.drive)) return true;
    while (pos < args.size() && !separates_paths(args[pos]) && args[pos] != '"') ++pos;
  }
  return false;
}

bool is_drive_word(std::string_view word) {
  const char letter = word.empty() ? '\0' : word.front();
  return word.size() == 2 && word[1] == ':' &&
         ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'));
}

bool same_word(std::string_view a, std::string_view b) {
  return a.size() == b.size() && platform::to_upper(a) == platform::to_upper(b);
}

}  // namespace interpreter
