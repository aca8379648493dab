// Error numbers of the DOS platform, with their fixed messages, and the one place where host
// errors are turned into them.
#pragma once

#include <string_view>

namespace platform {

// Every function that returns one is checked by its caller; a deliberate discard is cast to
// void with the reason beside it.
enum class [[nodiscard]] Error : int {
  kNone = 0,
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kOutOfStringSpace = 14,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The message the fatal error report shows, e.g. "File not found". Unknown numbers give
// "Unprintable error".
std::string_view error_message(Error error);

// The host step that failed; the same errno means different things for different steps
// (a missing file is "File not found" when opened for input, "Path not found" for a removal).
enum class FileStep {
  kOpenInput,
  kOpenOutput,
  kRead,
  kWrite,
  kClose,
  kRemoveDirectory,
  kRemoveFile,
  kMakeDirectory,
  kRename,
  kStartProgram,
  kTakeOver,       // taking over the directory a program handed back
  kOpenDirectory,  // opening a directory, or another handle on one
  kMemoryFile,     // making or growing an unnamed memory file (the run's name table)
  kLookUp,         // looking at the entry a name stands for in an open directory
  kHoldFile,       // creating the file a run holds under its name, where none may be yet
};

// Maps a host errno, raised by `step`, to the DOS error the utilities report.
Error error_from_errno(int host_errno, FileStep step);

// True for the failures of a host short of descriptors or memory (kTooManyFiles,
// kOutOfMemory): a step that meets one says so, and never reads it as an entry that is missing
// or can't be entered.
bool is_resource_error(Error error);
// `error` when it is a resource error, otherwise `otherwise`.
Error resource_error_or(Error error, Error otherwise);
// The error of a program that `signal` ended before it finished what it was asked to do: a
// file grown past the user's limit (SIGXFSZ) is kDiskFull, anything else kDeviceIoError.
Error error_from_signal(int signal);

}  // namespace platform
