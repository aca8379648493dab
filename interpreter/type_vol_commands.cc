#include "interpreter/type_vol_commands.h"

#include <string>
#include <vector>

#include "interpreter/arguments.h"
#include "interpreter/file_messages.h"
#include "interpreter/listing_layout.h"
#include "interpreter/messages.h"
#include "interpreter/text_input.h"
#include "platform/dos/device_name.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/end_of_text.h"

namespace interpreter {
namespace {

// TYPE of a device, typed by hand: CON shows what the interpreter's own input gives up to a
// line holding Ctrl-Z, NUL nothing; the others are not there.
void type_device(const platform::DeviceName& device, Session* session, CommandOutput* output) {
  if (device.device == platform::Device::kConsole) output->out += read_text(session->keyboard);
  if (device.device == platform::Device::kOther) {
    output->err_line(std::string(msg::kReadFault) + device.name);
  }
}

}  // namespace

void run_type(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 1, &words, output)) return;
  if (const platform::DeviceName device = platform::device_named(words[0]);
      device.device != platform::Device::kNone && session->surroundings.by_hand()) {
    type_device(device, session, output);
    return;
  }
  platform::DosFile file;
  const platform::Error resolved = session->view.resolve_file(words[0], &file);
  if (resolved == platform::Error::kBadFileName) {
    output->err_line(msg::kInvalidFileName);
    return;
  }
  if (resolved != platform::Error::kNone || !file.exists) {
    output->err_line(std::string(msg::kFileNotFoundNamed) + std::string(words[0]));
    return;
  }
  std::string text;
  if (const platform::Error error = session->view.read_file(file, &text);
      error != platform::Error::kNone) {
    output->err_line(file_error_message(error));
    return;
  }
  output->out.append(text, 0, text.find(platform::kEndOfText));
}

void run_vol(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 1, &words, output)) return;
  if (!words.empty() && platform::to_upper(words[0]) != "C:") {
    output->err_line(msg::kInvalidDrive);
    return;
  }
  platform::VolumeInfo volume;
  // A volume that can't say shows no label and zeros, as in DIR's heading.
  (void)session->view.volume_info(session->view.current(), &volume);
  output->out += kLineEnd;
  output->out += volume_lines(volume);
}

}  // namespace interpreter
