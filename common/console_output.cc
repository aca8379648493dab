/*
 * Routes output to a Screen or to standard output, and the constructor settles which for the
 * object's lifetime. Text falls back to env_ when screen_ is empty, and mode changes fall back to
 * console_. With a null console_, only text and line ends have any effect.
 */
#include "common/console_output.h"

namespace common {

ConsoleOutput::ConsoleOutput(platform::Env& env, platform::Console* console)
    : env_(env), console_(console) {
  // The null test comes first so that has_screen() is never called through a null pointer.
  if (console != nullptr && console->has_screen()) screen_.emplace(*console);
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
  if (screen_) {
    screen_->before_command();
  } else if (console_ != nullptr) {
    console_->begin_command({});
  }
}

void ConsoleOutput::after_command(const platform::ConsoleFacts* told) {
  if (screen_) {
    screen_->after_command(told);
  } else if (console_ != nullptr) {
    (void)console_->end_command(told);  // without a screen there is no position to go on from
  }
}

void ConsoleOutput::wait_for_key() {
  if (console_ != nullptr) console_->wait_for_key();
}

void ConsoleOutput::restore() {
  if (screen_) {
    screen_->restore();
  } else if (console_ != nullptr) {
    console_->restore({});
  }
}

}  // namespace common
