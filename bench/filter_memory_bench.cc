// The peak memory of the interpreter's filters over one large input: a file of 60 MB in 1.5
// million lines, given by name, fed with "<" and through a pipe. Prints a markdown table;
// scripts/bench.sh runs it after the terminal table.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 1'500'000;
constexpr int kLineLength = 38;  // and CR LF: 40 bytes a line

const char* const kCommands[] = {
    "find /c \"x\" big.txt",        "find \"qq\" < big.txt > nul",
    "more < big.txt > nul",         "more big.txt > copy.txt",
    "sort < big.txt > nul",         "sort /r /+5 big.txt > sorted.txt",
    "type big.txt | find /c \"x\"",
};

void make_input(const fs::path& file) {
  std::mt19937 random(7);
  const std::string letters = "abcdefghijklmnopqrstuvwxyz x";
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  std::ofstream out(file, std::ios::binary);
  std::string line(kLineLength, ' ');
  for (int i = 0; i < kLines; ++i) {
    for (char& c : line) c = letters[pick(random)];
    out << line << "\r\n";
  }
  if (!out) throw std::runtime_error("can't write " + file.string());
}

// The interpreter's peak resident memory in KiB running `command` in `dir`.
long peak_of(const std::string& command, const fs::path& dir) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    ::execl(INTERPRETER, INTERPRETER, "/C", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the interpreter failed: " + command);
  }
  return usage.ru_maxrss;
}

}  // namespace

int main() {
  const fs::path scratch = fs::path(BENCH_SCRATCH) / "filters";
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  make_input(scratch / "big.txt");
  const double input_mib = static_cast<double>(fs::file_size(scratch / "big.txt")) / 1048576.0;
  std::printf("\n## The filters' peak memory\n\n");
  std::printf("One input of %.1f MiB in %d lines (ru_maxrss of the interpreter).\n\n", input_mib,
              kLines);
  std::printf("| command | peak memory | as a share of the input |\n|---|---:|---:|\n");
  for (const char* command : kCommands) {
    const long kib = peak_of(command, scratch);
    // A bar in a table's cell is escaped.
    std::string shown;
    for (const char* c = command; *c != '\0'; ++c) shown += *c == '|' ? "\\|" : std::string(1, *c);
    std::printf("| `%s` | %.1f MiB | %.2f |\n", shown.c_str(), static_cast<double>(kib) / 1024.0,
                static_cast<double>(kib) / 1024.0 / input_mib);
  }
  fs::remove_all(scratch);
  return 0;
}
