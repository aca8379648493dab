/*
 * Turns a platform error into the words shown to the user: several kinds share one wording, and
 * those without a case here take their text from platform::error_message.
 */
#include "interpreter/file_messages.h"

namespace interpreter {

std::string_view file_error_message(platform::Error error) {
  switch (error) {
    case platform::Error::kPathFileAccessError:
    case platform::Error::kPermissionDenied:
      return "Access denied";
    case platform::Error::kFileNotFound:
    case platform::Error::kBadFileName:
      return "File not found";
    case platform::Error::kPathNotFound:
      return "Path not found";
    case platform::Error::kDiskFull:
      return "Insufficient disk space";
    default:
      return platform::error_message(error);
  }
}

}  // namespace interpreter
