// Drives a TerminalConsole on its standard input and output through the steps given as
// arguments, so tests can watch the console in a pseudo-terminal. The first argument names a
// file that receives one line per step that has something to tell; the second gives the
// console's waits in milliseconds as "waits:REPLY:PAUSE". Steps:
//   size                 -> "size W H"
//   screen               -> "screen 1" or "screen 0": whether the console has a screen
//   clear | scroll | key
//   write:ROW:COL:TEXT
//   begin:ROW:COL
//   raw:TEXT             writes TEXT to standard output as a command would, and counts it
//   end                  -> "end ROW COL" or "end none", told nothing of the command's output
//   end:told             the same, told what the raw steps since the last begin wrote
//   changed              -> "changed 1" and the size, or "changed 0": screen_changed()
//   cursor               -> "cursor ROW COL" or "cursor none": find_cursor()
//   hold                 reads one byte of standard input, blocking: the test's cue
//   pending              -> "pending N": bytes that reach standard input within 100 ms
//   modes                -> "modes echo=E icanon=I isig=S" of standard input
//   restore:ROW:COL
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console/terminal_console.h"
#include "platform/dos/console_facts.h"

namespace {

// "ROW:COL" at the start of `text`; the rest after the next ':' goes to `rest`.
platform::Position position_of(std::string_view text, std::string_view* rest = nullptr) {
  std::size_t colon = text.find(':');
  std::size_t end = text.find(':', colon + 1);
  platform::Position at{std::stoi(std::string(text.substr(0, colon))),
                        std::stoi(std::string(text.substr(colon + 1, end - colon - 1)))};
  if (rest != nullptr) *rest = end == std::string_view::npos ? "" : text.substr(end + 1);
  return at;
}

int pending_bytes() {
  int count = 0;
  pollfd watch{0, POLLIN, 0};
  char byte;
  while (poll(&watch, 1, 100) > 0 && read(0, &byte, 1) == 1) ++count;
  return count;
}

std::string modes_text() {
  termios modes{};
  tcgetattr(0, &modes);
  auto flag = [&](tcflag_t bit) { return (modes.c_lflag & bit) != 0 ? "1" : "0"; };
  return std::string("modes echo=") + flag(ECHO) + " icanon=" + flag(ICANON) +
         " isig=" + flag(ISIG);
}

std::string position_text(const std::optional<platform::Position>& at) {
  if (!at) return "none";
  return std::to_string(at->row) + " " + std::to_string(at->col);
}

std::string size_text(const platform::TerminalConsole& console) {
  return std::to_string(console.width()) + " " + std::to_string(console.height());
}

void write_raw(std::string_view text) {
  while (!text.empty()) {
    ssize_t done = write(1, text.data(), text.size());
    if (done <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(done));
  }
}

// The step's line for the report, "" when it has none. `tally` counts the raw steps.
std::string run_step(platform::TerminalConsole& console, platform::ConsoleTally& tally,
                     std::string_view step) {
  std::string_view rest;
  if (step == "size") {
    return "size " + size_text(console);
  } else if (step == "screen") {
    return console.has_screen() ? "screen 1" : "screen 0";
  } else if (step == "changed") {
    return console.screen_changed() ? "changed 1 " + size_text(console) : "changed 0";
  } else if (step == "cursor") {
    return "cursor " + position_text(console.find_cursor());
  } else if (step == "clear") {
    console.clear();
  } else if (step == "scroll") {
    console.scroll_up();
  } else if (step == "key") {
    console.wait_for_key();
  } else if (step.starts_with("write:")) {
    platform::Position at = position_of(step.substr(6), &rest);
    console.write_at(at, rest);
  } else if (step.starts_with("begin:")) {
    console.begin_command(position_of(step.substr(6)));
    tally = {};
  } else if (step.starts_with("raw:")) {
    write_raw(step.substr(4));
    tally.note(step.substr(4));
  } else if (step == "end" || step == "end:told") {
    platform::ConsoleFacts told = tally.facts();
    return "end " + position_text(console.end_command(step == "end" ? nullptr : &told));
  } else if (step == "hold") {
    char byte;
    if (read(0, &byte, 1) != 1) std::exit(4);
  } else if (step == "pending") {
    return "pending " + std::to_string(pending_bytes());
  } else if (step == "modes") {
    return modes_text();
  } else if (step.starts_with("restore:")) {
    console.restore(position_of(step.substr(8)));
  } else {
    // A mistyped step must fail the test that wrote it.
    std::exit(3);
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || !std::string_view(argv[2]).starts_with("waits:")) return 2;
  FILE* report = std::fopen(argv[1], "w");
  if (report == nullptr) return 2;
  platform::Position waits = position_of(std::string_view(argv[2]).substr(6));
  platform::TerminalConsole console(platform::ConsoleWaits{std::chrono::milliseconds(waits.row),
                                                           std::chrono::milliseconds(waits.col)});
  platform::ConsoleTally tally;
  for (int i = 3; i < argc; ++i) {
    std::string line = run_step(console, tally, argv[i]);
    if (line.empty()) continue;
    std::fprintf(report, "%s\n", line.c_str());
    std::fflush(report);
  }
  std::fclose(report);
  return 0;
}
