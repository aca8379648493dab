#include "platform/dos/dos_error.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace platform {

namespace {

bool is_one_of(int value, std::initializer_list<int> values) {
  for (int v : values) {
    if (v == value) return true;
  }
  return false;
}

// Callers resolve the directory part before they open (resolve_file reports a missing
// directory as kPathNotFound), so ENOENT here means the file itself is missing.
Error open_input_error(int e) {
  if (e == ENOTDIR) return Error::kPathNotFound;
  if (is_one_of(e, {EACCES, EPERM, EROFS, EISDIR, ELOOP})) return Error::kPathFileAccessError;
  if (is_one_of(e, {ETXTBSY, EBUSY})) return Error::kPermissionDenied;
  if (is_one_of(e, {EMFILE, ENFILE})) return Error::kTooManyFiles;
  if (e == ENOMEM) return Error::kOutOfMemory;
  if (e == ENAMETOOLONG) return Error::kBadFileName;
  return Error::kFileNotFound;
}

// Write protection shows as "Permission denied" only where something is written. A name taken
// meanwhile by an entry that a new file may not replace (EEXIST) is an access error.
Error open_output_error(int e) {
  if (is_one_of(e, {ENOENT, ENOTDIR})) return Error::kPathNotFound;
  if (is_one_of(e, {EROFS, ETXTBSY, EBUSY})) return Error::kPermissionDenied;
  if (is_one_of(e, {EMFILE, ENFILE, ENOSPC, EDQUOT})) return Error::kTooManyFiles;
  if (e == ENOMEM) return Error::kOutOfMemory;
  if (e == ENAMETOOLONG) return Error::kBadFileName;
  return Error::kPathFileAccessError;
}

Error write_error(int e) {
  if (is_one_of(e, {ENOSPC, EDQUOT, EFBIG})) return Error::kDiskFull;
  if (e == EROFS) return Error::kPermissionDenied;
  return Error::kDeviceIoError;
}

// Data still being written back can fail at close.
Error close_error(int e) {
  if (is_one_of(e, {ENOSPC, EDQUOT})) return Error::kDiskFull;
  if (e == EBUSY) return Error::kPermissionDenied;
  if (e == EIO) return Error::kDeviceIoError;
  return Error::kPathFileAccessError;
}

// A directory that is there but can't go (not empty, current, protected) is an access error;
// one that isn't there (or is a file) is a missing path.
Error remove_directory_error(int e) {
  if (is_one_of(e, {EACCES, EPERM, ENOTEMPTY, EEXIST, EBUSY, EINVAL, EROFS})) {
    return Error::kPathFileAccessError;
  }
  return Error::kPathNotFound;
}

Error remove_file_error(int e) {
  if (e == ENOENT) return Error::kFileNotFound;
  if (e == ENOTDIR) return Error::kPathNotFound;
  return Error::kPathFileAccessError;
}

Error make_directory_error(int e) {
  if (e == EEXIST) return Error::kFileAlreadyExists;
  if (is_one_of(e, {ENOENT, ENOTDIR})) return Error::kPathNotFound;
  if (is_one_of(e, {ENOSPC, EDQUOT})) return Error::kDiskFull;
  if (e == EROFS) return Error::kPermissionDenied;
  if (e == ENAMETOOLONG) return Error::kBadFileName;
  return Error::kPathFileAccessError;
}

Error rename_error(int e) {
  if (is_one_of(e, {EEXIST, ENOTEMPTY})) return Error::kFileAlreadyExists;
  if (e == ENOENT) return Error::kFileNotFound;
  if (e == ENOTDIR) return Error::kPathNotFound;
  if (e == EROFS) return Error::kPermissionDenied;
  if (e == ENAMETOOLONG) return Error::kBadFileName;
  return Error::kPathFileAccessError;
}

// A file size limit or a full memory file system refuses the room as a disk would.
Error memory_file_error(int e) {
  if (is_one_of(e, {EFBIG, ENOSPC, EDQUOT})) return Error::kDiskFull;
  if (is_one_of(e, {EMFILE, ENFILE})) return Error::kTooManyFiles;
  return Error::kOutOfMemory;
}

// A program can't be started, nor its directory taken over, while the process is out of
// descriptors or memory: those end the run as such, never as a program that isn't there.
Error start_program_error(int e) {
  if (is_one_of(e, {ENOMEM, EAGAIN, E2BIG})) return Error::kOutOfMemory;
  if (is_one_of(e, {EMFILE, ENFILE})) return Error::kTooManyFiles;
  return Error::kIllegalFunctionCall;
}

// A directory that can't be opened for want of descriptors or memory is no missing one.
Error directory_error(int e) {
  if (e == ENOMEM) return Error::kOutOfMemory;
  if (is_one_of(e, {EMFILE, ENFILE})) return Error::kTooManyFiles;
  return Error::kPathNotFound;
}

// The name's entry is gone, or can't be looked at: then no step may take it for the one named.
Error look_up_error(int e) {
  if (e == ENOENT) return Error::kFileNotFound;
  if (e == ENOMEM) return Error::kOutOfMemory;
  if (is_one_of(e, {EMFILE, ENFILE})) return Error::kTooManyFiles;
  return Error::kPathFileAccessError;
}

// Another entry under the name is one the run can't hold as new.
Error hold_file_error(int e) {
  return e == EEXIST ? Error::kFileAlreadyExists : open_output_error(e);
}

}  // namespace

std::string_view error_message(Error error) {
  switch (error) {
    case Error::kIllegalFunctionCall:
      return "Illegal function call";
    case Error::kOutOfMemory:
      return "Out of memory";
    case Error::kOutOfStringSpace:
      return "Out of string space";
    case Error::kDeviceTimeout:
      return "Device timeout";
    case Error::kDeviceFault:
      return "Device fault";
    case Error::kOutOfPaper:
      return "Out of paper";
    case Error::kBadFileNameOrNumber:
      return "Bad file name or number";
    case Error::kFileNotFound:
      return "File not found";
    case Error::kBadFileMode:
      return "Bad file mode";
    case Error::kFileAlreadyOpen:
      return "File already open";
    case Error::kDeviceIoError:
      return "Device I/O error";
    case Error::kFileAlreadyExists:
      return "File already exists";
    case Error::kDiskFull:
      return "Disk full";
    case Error::kInputPastEndOfFile:
      return "Input past end of file";
    case Error::kBadFileName:
      return "Bad file name";
    case Error::kTooManyFiles:
      return "Too many files";
    case Error::kDeviceUnavailable:
      return "Device unavailable";
    case Error::kPermissionDenied:
      return "Permission denied";
    case Error::kDiskNotReady:
      return "Disk not ready";
    case Error::kDiskMediaError:
      return "Disk-media error";
    case Error::kPathFileAccessError:
      return "Path/File access error";
    case Error::kPathNotFound:
      return "Path not found";
    case Error::kNone:
      break;
  }
  return "Unprintable error";
}

// An errno of 0 (a failure the host gave no reason for) falls to each step's last rule, so a
// failure never turns into kNone.
Error error_from_errno(int host_errno, FileStep step) {
  switch (step) {
    case FileStep::kOpenInput:
      return open_input_error(host_errno);
    case FileStep::kOpenOutput:
      return open_output_error(host_errno);
    case FileStep::kRead:
      return Error::kDeviceIoError;
    case FileStep::kWrite:
      return write_error(host_errno);
    case FileStep::kClose:
      return close_error(host_errno);
    case FileStep::kRemoveDirectory:
      return remove_directory_error(host_errno);
    case FileStep::kRemoveFile:
      return remove_file_error(host_errno);
    case FileStep::kMakeDirectory:
      return make_directory_error(host_errno);
    case FileStep::kRename:
      return rename_error(host_errno);
    case FileStep::kStartProgram:
      return start_program_error(host_errno);
    case FileStep::kTakeOver:
    case FileStep::kOpenDirectory:
      return directory_error(host_errno);
    case FileStep::kMemoryFile:
      return memory_file_error(host_errno);
    case FileStep::kLookUp:
      return look_up_error(host_errno);
    case FileStep::kHoldFile:
      return hold_file_error(host_errno);
  }
  return Error::kIllegalFunctionCall;
}

Error error_from_signal(int signal) {
  return signal == SIGXFSZ ? Error::kDiskFull : Error::kDeviceIoError;
}

bool is_resource_error(Error error) {
  return error == Error::kTooManyFiles || error == Error::kOutOfMemory;
}

Error resource_error_or(Error error, Error otherwise) {
  return is_resource_error(error) ? error : otherwise;
}

}  // namespace platform
