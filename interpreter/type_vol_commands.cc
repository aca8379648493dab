#include "interpreter/type_vol_commands.h"

#include <string>
#include <vector>

#include "interpreter/arguments.h"
#include "interpreter/file_messages.h"
#include "interpreter/listing_layout.h"
#include "interpreter/messages.h"
#include "platform/dos/dos_name.h"
#include "platform/view/host_fd.h"

namespace interpreter {
namespace {

constexpr char kEndOfText = '\x1a';

// Appends the file's bytes up to its first Ctrl-Z.
platform::Error read_text(const platform::UniqueFd& fd, std::string* text) {
  char buffer[64 * 1024];
  while (true) {
    std::size_t got = 0;
    if (const platform::Error error = platform::read_some(fd.get(), buffer, sizeof buffer, &got);
        error != platform::Error::kNone || got == 0) {
      return error;
    }
    const std::string_view chunk(buffer, got);
    const std::size_t end = chunk.find(kEndOfText);
    text->append(chunk.substr(0, end));
    if (end != std::string_view::npos) return platform::Error::kNone;
  }
}

}  // namespace

void run_type(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 1, &words, output)) return;
  if (words.empty()) {
    output->err_line(msg::kRequiredParameterMissing);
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
  platform::UniqueFd fd;
  platform::Error error = session->view.open_input(file, &fd);
  if (error == platform::Error::kNone) error = read_text(fd, &output->out);
  if (error != platform::Error::kNone) output->err_line(file_error_message(error));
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
