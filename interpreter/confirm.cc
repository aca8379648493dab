/*
 * Repeats a question until a line of input settles it, showing the pending output before each
 * read.
 */
#include "interpreter/confirm.h"

#include <string>

#include "interpreter/command_line.h"

namespace interpreter {

bool confirm(std::string_view question, Session* session, CommandOutput* output) {
  std::string answer;
  while (true) {
    output->out_text(question);
    output->show_so_far();
    const bool answered = session->input->read_line(&answer);
    if (!session->typed_at_console()) output->out += kLineEnd;
    if (!answered) return false;
    // An empty line or a word like "maybe" passes both tests below, and the question is shown
    // again.
    const std::string_view word = skip_blanks(answer);
    if (!word.empty() && (word.front() == 'Y' || word.front() == 'y')) return true;
    if (!word.empty() && (word.front() == 'N' || word.front() == 'n')) return false;
  }
}

}  // namespace interpreter
