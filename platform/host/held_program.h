// The interpreter's program file, kept mapped with its pages read in for as long as the
// utility runs: each start of it then takes about 12 us less (measured on a start of 300 us),
// and the utility starts it for every command. Only the file's pages in the page cache are
// shared; the utility's own memory does not grow with the run.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class HeldProgram {
 public:
  HeldProgram() = default;
  HeldProgram(const HeldProgram&) = delete;
  HeldProgram& operator=(const HeldProgram&) = delete;
  ~HeldProgram() { release(); }

  // Holds the file at `path`, letting go of one held before under another path. A file that
  // can't be opened or mapped is not held, and the program starts as without.
  void hold(const std::string& path);

 private:
  void release();

  std::string path_;
  void* base_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace platform
