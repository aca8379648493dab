// The syntax of one command line: the redirection of its output, the command word and the
// blank-separated arguments. Pure functions on text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace interpreter {

struct Redirect {
  bool present = false;
  bool append = false;  // ">>" rather than ">"
  std::string target;   // the file name as typed
};

struct ParsedLine {
  std::string command;  // the line without the redirections
  Redirect redirect;    // standard output: "> name" or ">> name"
  Redirect input;       // standard input: "< name"
  // A ">" or "<" without a file name, or a second one of the same kind.
  bool syntax_error = false;
};

// Takes "> name", ">> name" and "< name" out of `line`, wherever they stand; a name ends at a
// blank, a "<", ">" or "|" outside double quotes, or the end of the line. Marks inside double
// quotes are text, as FIND's string may hold them. Everything else is kept as it is.
ParsedLine parse_redirect(std::string_view line);

// The commands of a pipeline, "a | b | c", split at each "|" outside double quotes; a line
// without one is one command.
std::vector<std::string_view> split_pipeline(std::string_view line);

struct CommandWord {
  std::string_view word;  // empty for a line of blanks
  std::string_view args;  // the rest, from the character that ended the word
};

// Leading blanks are skipped; the word ends at a blank or at ".", "\", "/", "=", ";" or ",", so
// that "cd..", "cd\", "dir\tmp" and "path=C:\" name their command.
CommandWord split_command_word(std::string_view command);

// The blank-separated words of `args`, without their blanks; a blank inside double quotes is
// part of its word ("My Document.txt" in quotes is one word, quotes kept).
std::vector<std::string_view> split_arguments(std::string_view args);

// `text` without the blanks at its start and end.
std::string_view trim_blanks(std::string_view text);

// `text` without the blanks at its start; those at its end are kept.
std::string_view skip_blanks(std::string_view text);

// True when a word of `args` (a path, or a part of one joined with "+", "," or ";") begins
// with a drive other than C:. Switches ("/A:D") and quoted text are passed over.
bool names_other_drive(std::string_view args);

// A drive as a command word, "D:" (any letter, either case).
bool is_drive_word(std::string_view word);

// Case-insensitive ASCII equality, for command words.
bool same_word(std::string_view a, std::string_view b);

}  // namespace interpreter
