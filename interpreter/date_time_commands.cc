#include "interpreter/date_time_commands.h"

#include <string>
#include <vector>

#include "interpreter/arguments.h"
#include "interpreter/command_line.h"
#include "interpreter/dos_clock.h"
#include "interpreter/messages.h"

namespace interpreter {
namespace {

struct ClockQuestion {
  std::string_view current;   // "Current date is "
  std::string_view question;  // "Enter new date (mm-dd-yy): "
  std::string_view refusal;
  std::string (*shown)(const ClockReading&);
};

// Shows the clock, asks for a new value when the user types at a terminal, and refuses any
// value given: here or after the command word.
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
  output->show_so_far();
  std::string answer;
  if (session->input->read_line(&answer) && !trim_blanks(answer).empty()) {
    output->err_line(q.refusal);
  }
}

}  // namespace

void run_date(std::string_view args, Session* session, CommandOutput* output) {
  show_and_ask(args, {msg::kCurrentDate, msg::kEnterNewDate, msg::kDateNotChanged, dos_date},
               session, output);
}

void run_time(std::string_view args, Session* session, CommandOutput* output) {
  show_and_ask(args, {msg::kCurrentTime, msg::kEnterNewTime, msg::kTimeNotChanged, dos_time},
               session, output);
}

}  // namespace interpreter
