/*
 * Keeps a map from channel number to open file and moves text between callers and files through
 * each channel's own buffer. The ways of opening meet in open_file, which relies on check_free
 * having passed the number. Reading goes through peek, which refills the buffer and leaves the
 * byte in place; read_line then takes it, while end_of_file only looks. Writing collects bytes
 * until flush hands them to the file, so the last part of the output reaches it only when the
 * channel is closed.
 */
#include "common/channels.h"

#include <algorithm>
#include <utility>

#include "platform/dos/end_of_text.h"

namespace common {
namespace {

using platform::Error;

}  // namespace

Error ChannelTable::open_input(std::string_view name, int channel) {
  return open(name, channel, Mode::kInput);
}

Error ChannelTable::open_output(std::string_view name, int channel) {
  return open(name, channel, Mode::kOutput);
}

Error ChannelTable::open_input(const platform::DosFile& file, int channel) {
  if (Error e = check_free(channel); e != Error::kNone) return e;
  return open_file(file, channel, Mode::kInput);
}

Error ChannelTable::check_free(int channel) const {
  if (channel < 1 || channel > kLastChannel) return Error::kBadFileNameOrNumber;
  if (is_open(channel)) return Error::kFileAlreadyOpen;
  return Error::kNone;
}

Error ChannelTable::open(std::string_view name, int channel, Mode mode) {
  // The number is checked before the name is resolved, so channel 256 with an unusable name
  // reports the number.
  if (Error e = check_free(channel); e != Error::kNone) return e;
  platform::DosFile file;
  if (Error e = env_.resolve_file(name, &file); e != Error::kNone) return e;
  return open_file(std::move(file), channel, mode);
}

Error ChannelTable::open_file(platform::DosFile file, int channel, Mode mode) {
  Channel ch;
  ch.mode = mode;
  ch.file = std::move(file);

  if (mode == Mode::kOutput) {
    // Input channels count here too: a file being read can't be opened for output. The input
    // branch makes no such comparison.
    bool open_elsewhere = std::any_of(channels_.begin(), channels_.end(), [&](const auto& entry) {
      return entry.second.file.host_path == ch.file.host_path;
    });
    if (open_elsewhere) return Error::kFileAlreadyOpen;
    if (Error e = env_.open_output(ch.file, &ch.handle); e != Error::kNone) return e;
    ch.empty_pending = true;
  } else {
    if (Error e = env_.open_input(ch.file, &ch.handle); e != Error::kNone) return e;
  }
  // The channel enters the table only after its file has opened, so a failed opening leaves the
  // number free.
  channels_.emplace(channel, std::move(ch));
  return Error::kNone;
}

Error ChannelTable::peek(Channel& ch, bool* have, char* byte) {
  *have = false;
  while (!ch.at_end) {
    if (ch.next == ch.used) {
      std::size_t got = 0;
      if (Error e = env_.read(ch.handle, ch.buffer.data(), kBufferSize, &got); e != Error::kNone) {
        return e;
      }
      ch.next = 0;
      ch.used = got;
      // Only a read of zero bytes marks the end; a short read is used up first and followed by
      // another.
      ch.at_end = got == 0;
      continue;
    }
    const char next = ch.buffer[ch.next];
    if (next == '\0') {
      // NUL bytes are dropped wherever they stand, as if the file did not hold them.
      ++ch.next;
      continue;
    }
    // Nothing from the Ctrl-Z on is ever returned.
    ch.at_end = next == platform::kEndOfText;
    if (!ch.at_end) {
      *have = true;
      *byte = next;
    }
    return Error::kNone;
  }
  return Error::kNone;
}

Error ChannelTable::read_line(int channel, std::string* line) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return Error::kBadFileNameOrNumber;
  Channel& ch = it->second;
  if (ch.mode != Mode::kInput) return Error::kInputPastEndOfFile;

  bool have = false;
  char c = 0;
  if (Error e = peek(ch, &have, &c); e != Error::kNone) return e;
  // Nothing left before the first byte is an error, but the end met later just closes the line: a
  // file holding "AB" gives "AB", then kInputPastEndOfFile.
  if (!have) return Error::kInputPastEndOfFile;

  line->clear();
  bool after_lone_lf = false;  // the last byte kept was an LF that did not follow a CR
  while (true) {
    if (Error e = peek(ch, &have, &c); e != Error::kNone) return e;
    if (!have) return Error::kNone;
    ++ch.next;
    // In "A\n\rB\r\n" the first CR follows a lone LF and is kept, which clears the flag, so the
    // second CR ends the line as "A\n\rB".
    if (c == '\r' && !after_lone_lf) break;
    // Tested after the CR, so a line of exactly 32,767 characters passes and one more fails.
    if (line->size() == kMaxLineLength) return Error::kIllegalFunctionCall;
    line->push_back(c);
    after_lone_lf = c == '\n';
  }
  // Going through peek lets the pair span two buffers, with the CR as byte 512 and the LF first in
  // the next.
  if (Error e = peek(ch, &have, &c); e != Error::kNone) return e;
  if (have && c == '\n') ++ch.next;
  return Error::kNone;
}

Error ChannelTable::end_of_file(int channel, bool* at_end) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return Error::kBadFileNameOrNumber;
  if (it->second.mode != Mode::kInput) return Error::kBadFileMode;
  bool have = false;
  char c = 0;
  if (Error e = peek(it->second, &have, &c); e != Error::kNone) return e;
  *at_end = !have;
  return Error::kNone;
}

Error ChannelTable::write_line(int channel, std::string_view text) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return Error::kBadFileNameOrNumber;
  Channel& ch = it->second;
  if (ch.mode != Mode::kOutput) return Error::kBadFileMode;

  for (std::string_view part : {text, std::string_view("\r\n")}) {
    while (!part.empty()) {
      // With 500 bytes held, a 20-byte text puts 12 in, flushes, then stores 8; CR LF makes 10.
      std::size_t piece = std::min(part.size(), kBufferSize - ch.used);
      std::copy_n(part.data(), piece, ch.buffer.data() + ch.used);
      ch.used += piece;
      part.remove_prefix(piece);
      if (ch.used == kBufferSize) {
        if (Error e = flush(ch); e != Error::kNone) return e;
      }
    }
  }
  return Error::kNone;
}

Error ChannelTable::flush(Channel& ch) {
  // Comes before the test for an empty buffer, so a channel closed without any write still empties
  // its file. If truncate fails, the flag and the buffered bytes stay for the next flush.
  if (ch.empty_pending) {
    if (Error e = env_.truncate(ch.handle); e != Error::kNone) return e;
    ch.empty_pending = false;
  }
  if (ch.used == 0) return Error::kNone;
  Error e = env_.write(ch.handle, ch.buffer.data(), ch.used);
  // Cleared even when the write failed, so closing the channel doesn't send the same bytes again.
  ch.used = 0;
  return e;
}

Error ChannelTable::close_channel(int channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return Error::kNone;
  Channel& ch = it->second;
  // The handle is closed even when flushing fails, and the flush error is the one reported if both
  // fail.
  Error flushed = ch.mode == Mode::kOutput ? flush(ch) : Error::kNone;
  Error closed = env_.close(ch.handle);
  channels_.erase(it);
  return flushed != Error::kNone ? flushed : closed;
}

Error ChannelTable::close_all() {
  Error first = Error::kNone;
  while (!channels_.empty()) {
    // The loop ends because close_channel erases the entry even on an error.
    Error e = close_channel(channels_.begin()->first);
    if (first == Error::kNone) first = e;
  }
  return first;
}

std::string ChannelTable::host_path(int channel) const {
  const auto it = channels_.find(channel);
  return it != channels_.end() ? it->second.file.host_path : std::string();
}

}  // namespace common
