// The table of numbered channels, 1 to 255, each bound to one text file for reading or for
// writing lines through a 512-byte buffer. Failures come back as platform errors; the runtime
// turns them into the fatal error report.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/env.h"

namespace common {

inline constexpr int kLastChannel = 255;
inline constexpr std::size_t kBufferSize = 512;
inline constexpr std::size_t kMaxLineLength = 32767;

class ChannelTable {
 public:
  explicit ChannelTable(platform::Env& env) : env_(env) {}
  ChannelTable(const ChannelTable&) = delete;
  ChannelTable& operator=(const ChannelTable&) = delete;

  // The name is upper-cased and fixed as a full path from the current directory now; later
  // changes of the current directory don't move the channel. Errors: 52 for a number of 0 or
  // above 255, 55 for a number in use, then what naming and opening the file report
  // (64, 76, 75, 70, 53).
  platform::Error open_input(std::string_view name, int channel);
  // As open_input, for `file` as a lookup from the current directory named it: the file that
  // lookup saw is opened (Env::open_input), without looking its name up again.
  platform::Error open_input(const platform::DosFile& file, int channel);
  // As open_input, and 55 when the file is open on another channel. An existing file is not
  // emptied until the first buffer is written or the channel is closed; a missing one is
  // created (67 when it can't be).
  platform::Error open_output(std::string_view name, int channel);

  // The next line without its line end: a CR ends it and an LF right after the CR goes with
  // it; an LF not after a CR stays in the line, and so does a CR right after such an LF. NUL
  // bytes are dropped; Ctrl-Z is the end of the file; the end of the file ends a last line
  // without a CR. Errors: 52 not open, 62 open for output or already at the end of the file,
  // 5 for a line beyond 32,767 characters, and what reading reports.
  platform::Error read_line(int channel, std::string* line);
  // The text and CR LF into the buffer, written out whenever it fills. 52 not open, 54 open
  // for input, 61 when the disk takes fewer bytes.
  platform::Error write_line(int channel, std::string_view text);
  // Whether the next read_line of an input channel would meet the end of the file, where
  // read_line reports 62. Errors: 52 not open, 54 open for output, and what reading reports.
  platform::Error end_of_file(int channel, bool* at_end);

  // Writes out an output channel's buffer (emptying the file first if still pending) and
  // closes the file; the number is free afterwards even when that fails (61, 75, 70). A
  // number that is not open is passed over.
  platform::Error close_channel(int channel);
  // Closes every open channel; the first error, if any.
  platform::Error close_all();

  bool is_open(int channel) const { return channels_.contains(channel); }
  // The host path of the file open on `channel`, "" when none is.
  std::string host_path(int channel) const;

 private:
  enum class Mode { kInput, kOutput };
  struct Channel {
    Mode mode = Mode::kInput;
    platform::DosFile file;  // fixed at opening
    int handle = -1;
    std::array<char, kBufferSize> buffer{};
    std::size_t used = 0;        // output: bytes held; input: bytes in the buffer
    std::size_t next = 0;        // input: the next byte to take
    bool at_end = false;         // input: the end of the file (or a Ctrl-Z) has been met
    bool empty_pending = false;  // output: the existing file is still to be emptied
  };

  // 52 for a channel number 0 or above 255, 55 for one in use, checked before any file is named.
  platform::Error check_free(int channel) const;
  platform::Error open(std::string_view name, int channel, Mode mode);
  // Opens `file` on `channel`, which check_free passed.
  platform::Error open_file(platform::DosFile file, int channel, Mode mode);
  // The next byte of an input channel without taking it; false at the end of the file.
  platform::Error peek(Channel& ch, bool* have, char* byte);
  platform::Error flush(Channel& ch);

  platform::Env& env_;
  std::map<int, Channel> channels_;
};

}  // namespace common
