#include "interpreter/commands/vol_command.h"

#include <vector>

#include "interpreter/builtin/arguments.h"
#include "interpreter/builtin/messages.h"
#include "interpreter/commands/listing_layout.h"
#include "platform/dos/dos_name.h"

namespace interpreter {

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
