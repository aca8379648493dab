/*
 * Shows the clock's reading and, at a terminal, asks for a new value that it then refuses.
 */
#include "interpreter/commands/clock_question.h"

#include <string>
#include <vector>

#include "interpreter/builtin/arguments.h"
#include "interpreter/builtin/command_line.h"

namespace interpreter {

void show_and_ask(std::string_view args, const ClockQuestion& q, Session* session,
                  CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 1, &words, output)) return;
  if (!words.empty()) {
    output->err_line(q.refusal);
    return;
  }
  output->out_line(std::string(q.current) + q.shown(read_clock()));
  if (!session->surroundings.user_at_terminal()) return;
  output->out += q.question;
  // The question must be visible before read_line starts waiting.
  output->show_so_far();
  std::string answer;
  // A blank answer or the end of input is no refusal.
  if (session->input->read_line(&answer) && !trim_blanks(answer).empty()) {
    output->err_line(q.refusal);
  }
}

}  // namespace interpreter
