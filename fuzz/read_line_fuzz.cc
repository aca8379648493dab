// read_line over arbitrary file contents, read in pieces of any size: every line keeps the
// rules channels.h states, and the lines do not depend on how the reads split the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/channels.h"
#include "tests/support/fake_env.h"

namespace {

using platform::Error;

struct Lines {
  std::vector<std::string> lines;
  Error end = Error::kNone;  // what the read after the last line reported
};

Lines read_all(const std::string& content, std::size_t read_chunk) {
  test_support::FakeEnv env;
  env.files["/tree/data.txt"] = content;
  env.read_chunk = read_chunk;
  common::ChannelTable channels(env);
  if (channels.open_input("data.txt", 1) != Error::kNone) std::abort();
  Lines all;
  std::string line;
  while ((all.end = channels.read_line(1, &line)) == Error::kNone) all.lines.push_back(line);
  return all;
}

// A CR stays in a line only right after an LF that did not follow a CR.
bool keeps_line_rules(const std::string& line) {
  if (line.size() > common::kMaxLineLength) return false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\0' || line[i] == 0x1A) return false;
    if (line[i] == '\r' && (i == 0 || line[i - 1] != '\n')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets the size of each read; the rest is the file.
  const std::size_t chunk = data[0] % 16 + 1;
  const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Lines whole = read_all(content, content.size() + 1);
  const Lines pieces = read_all(content, chunk);
  if (whole.lines != pieces.lines || whole.end != pieces.end) std::abort();
  if (whole.end != Error::kInputPastEndOfFile && whole.end != Error::kIllegalFunctionCall) {
    std::abort();
  }
  std::size_t taken = 0;
  for (const std::string& line : whole.lines) {
    if (!keeps_line_rules(line)) std::abort();
    taken += line.size() + 1;  // at least one byte ends each line but perhaps the last
  }
  if (taken > content.size() + 1) std::abort();
  return 0;
}
