// The file a command's ">" writes: written over from its start and cut to the length written as
// it closes, never emptied ahead of what is written into it. A run killed in between leaves what
// it had written over the old contents' remains, never an empty file in their place.
#pragma once

#include <utility>

#include "platform/dos/dos_error.h"
#include "platform/view/host_fd.h"

namespace platform {

class OutputFile {
 public:
  OutputFile() = default;
  // What close() does to the file besides closing it.
  enum class AtClose {
    kCut,   // cut where the writes ended
    kKeep,  // left as long as it is (">>", which writes at the end)
  };
  // Takes `fd`, opened for writing at the file's start when it is to be cut.
  explicit OutputFile(UniqueFd fd, AtClose at_close = AtClose::kCut)
      : fd_(std::move(fd)), at_close_(at_close) {}
  OutputFile(OutputFile&& other) noexcept = default;
  // Closes what it holds first, as close() does.
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Closes it as close() does: a command given up still leaves only what it wrote.
  ~OutputFile() { (void)close(); }

  int fd() const { return fd_.get(); }
  // Cuts the file where the writes ended (kCut), unless it ends there already (an empty file that
  // got nothing is not touched: a truncate has the file system flush it), and closes it.
  Error close();

 private:
  UniqueFd fd_;
  AtClose at_close_ = AtClose::kCut;
};

}  // namespace platform
