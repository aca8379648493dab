/*
 * Puts a question into the command's gathered output, flushes it and reads answers from the
 * command's input until one fits; confirm narrows that to yes or no.
 */
#include "interpreter/builtin/confirm.h"

#include <string>

#include "interpreter/builtin/command_line.h"
#include "platform/dos/dos_name.h"

namespace interpreter {

char choose(std::string_view question, std::string_view letters, Session* session,
            CommandOutput* output) {
  std::string answer;
  while (true) {
    output->out_text(question);
    output->show_so_far();
    const bool answered = session->input->read_line(&answer);
    // Comes before the test for the end of the input, so a question that a pipe leaves unanswered
    // still gets its line end.
    if (!session->typed_at_console()) output->out += kLineEnd;
    if (!answered) return '\0';
    // "  yes" gives "Y"; a blank line gives an empty word, and the question is put again.
    const std::string word = platform::to_upper(skip_blanks(answer).substr(0, 1));
    if (!word.empty() && letters.find(word.front()) != std::string_view::npos) return word.front();
  }
}

bool confirm(std::string_view question, Session* session, CommandOutput* output) {
  return choose(question, "YN", session, output) == 'Y';
}

}  // namespace interpreter
