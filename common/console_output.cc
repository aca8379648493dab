#include "common/console_output.h"

namespace common {

ConsoleOutput::ConsoleOutput(platform::Env& env, platform::Console* console) : env_(env) {
  if (console != nullptr) screen_.emplace(*console);
}

void ConsoleOutput::clear_screen() {
  if (screen_) screen_->clear();
}

void ConsoleOutput::write_text(std::string_view text) {
  if (screen_) {
    screen_->write_text(text);
  } else {
    env_.write_stdout(text);
  }
}

void ConsoleOutput::end_line() {
  if (screen_) {
    screen_->end_line();
  } else {
    env_.write_stdout("\r\n");
  }
}

void ConsoleOutput::before_command() {
  if (screen_) screen_->before_command();
}

void ConsoleOutput::after_command() {
  if (screen_) screen_->after_command();
}

void ConsoleOutput::wait_for_key() {
  if (screen_) screen_->wait_for_key();
}

void ConsoleOutput::restore() {
  if (screen_) screen_->restore();
}

}  // namespace common
