/*
 * Maps platform errors to the interpreter's own wording, folding several errors into one text
 * where the user is told the same thing.
 */
#include "interpreter/builtin/file_messages.h"

#include "interpreter/builtin/messages.h"

namespace interpreter {

std::string_view file_error_message(platform::Error error) {
  switch (error) {
    case platform::Error::kPathFileAccessError:
    case platform::Error::kPermissionDenied:
      return msg::kAccessDenied;
    case platform::Error::kFileNotFound:
    // A name that is not valid is reported like one that does not exist.
    case platform::Error::kBadFileName:
      return msg::kFileNotFound;
    case platform::Error::kPathNotFound:
      return msg::kPathNotFound;
    case platform::Error::kDiskFull:
      return msg::kInsufficientDiskSpace;
    // An error without a case here, including one added later, falls back to the platform's text.
    default:
      return platform::error_message(error);
  }
}

}  // namespace interpreter
