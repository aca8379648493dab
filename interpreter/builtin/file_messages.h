// The interpreter's wording for a file step that failed.
#pragma once

#include <string_view>

#include "platform/dos/dos_error.h"

namespace interpreter {

// "Access denied" for a refused step (read-only file, directory), "File not found" and
// "Path not found" for missing names, otherwise the platform's own message.
std::string_view file_error_message(platform::Error error);

}  // namespace interpreter
