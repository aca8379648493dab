#include "sweeper/probe_file.h"

#include "common/channels.h"
#include "platform/dos/listing_format.h"

namespace sweeper {
namespace {

// The heading's lines down to "Directory of", which names the directory listed.
constexpr std::size_t kNamingLines = 4;

// " Volume in drive C " and "has no label" or "is " and the label.
bool is_volume_line(std::string_view line) {
  if (!line.starts_with(platform::kVolumeLine)) return false;
  const std::string_view rest = line.substr(platform::kVolumeLine.size());
  return rest == platform::kNoLabel || rest.starts_with(platform::kVolumeLabel);
}

}  // namespace

bool is_probe_mark(const std::vector<std::string>& lines) {
  return lines.size() == 1 && lines[0] == kProbeMark;
}

bool begins_with_probe_heading(const std::vector<std::string>& lines, std::string_view dos_dir) {
  return lines.size() >= kNamingLines && lines[0].empty() && is_volume_line(lines[1]) &&
         lines[2].starts_with(platform::kSerialLine) &&
         lines[3] == std::string(platform::kDirectoryLine) + std::string(dos_dir);
}

// The name is looked up once for the steps that judge and take the file, and once more after
// it is made; each step on the host checks that the name still names the file looked up.
ProbeClaim claim_probe_place(common::Runtime& runtime, int channel) {
  const ProbeClaim users{false, kUsersProbeName};
  runtime.end_if_stopped();
  platform::DosFile probe = runtime.look_up(kProbeName);
  if (!probe.exists) {
    const platform::Error made = runtime.create_file(probe, std::string(kProbeMark) + "\r\n");
    probe = runtime.look_up(kProbeName);
    // Whatever took the name meanwhile is judged as any file found there.
    if (!probe.exists) {
      return made == platform::Error::kNone
                 ? users
                 : ProbeClaim{false, std::string(platform::error_message(made))};
    }
  }
  if (!runtime.is_writable(probe) || probe.entry.size > common::kMaxLineLength) return users;
  // Held before it is read, so that the file judged is the one the listing refills.
  if (runtime.hold_file(probe) != platform::Error::kNone) return users;
  runtime.open_input(probe, channel);
  std::vector<std::string> lines;
  while (!runtime.end_of_file(channel)) lines.push_back(runtime.read_line(channel));
  runtime.close_channel(channel);
  if (!is_probe_mark(lines) && !begins_with_probe_heading(lines, runtime.current_directory().dos)) {
    return users;
  }
  runtime.note_own_file(probe);
  return {true, ""};
}

}  // namespace sweeper
