/*
 * Pins down the DOS error numbers and texts: the message for a number, the number for an errno at
 * a given step or for a signal, and which numbers count as resource errors. The checks pass
 * constants to functions that depend on their arguments alone, so they share no state and can run
 * in any order. The errno cases sit in one table, while the resource check walks a range of raw
 * numbers, so that numbers without an enumerator are covered too.
 */
#include "platform/dos/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace platform {
namespace {

TEST(DosErrorTest, Messages) {
  EXPECT_EQ(error_message(Error::kFileNotFound), "File not found");
  EXPECT_EQ(error_message(Error::kPathFileAccessError), "Path/File access error");
  EXPECT_EQ(error_message(Error::kDiskMediaError), "Disk-media error");
  EXPECT_EQ(error_message(Error::kDeviceIoError), "Device I/O error");
  EXPECT_EQ(error_message(Error::kBadFileNameOrNumber), "Bad file name or number");
  // Two ways lead to the fallback text: 99 matches no case of the switch, and kNone has a case
  // that only breaks out of it. The cast of 99 is well defined because the enum has a fixed
  // underlying type.
  EXPECT_EQ(error_message(static_cast<Error>(99)), "Unprintable error");
  EXPECT_EQ(error_message(Error::kNone), "Unprintable error");
}

// The step decides as much as the errno: ENOENT is expected as 53 for kOpenInput, 76 for
// kOpenOutput and 5 for kStartProgram.
TEST(DosErrorTest, HostErrorsByStep) {
  struct Case {
    int host_errno;
    FileStep step;
    Error error;
  };
  using S = FileStep;
  using E = Error;
  // One row for each number a user meets in a report or a message, from the host errors
  // that give it in practice.
  const Case cases[] = {
      {ENOENT, S::kOpenInput, E::kFileNotFound},
      {0, S::kOpenInput, E::kFileNotFound},  // no reason given is still a failure
      {ENOTDIR, S::kOpenInput, E::kPathNotFound},
      {EACCES, S::kOpenInput, E::kPathFileAccessError},
      {EMFILE, S::kOpenInput, E::kTooManyFiles},
      {ENOMEM, S::kOpenInput, E::kOutOfMemory},

      {ENOENT, S::kOpenOutput, E::kPathNotFound},
      {EACCES, S::kOpenOutput, E::kPathFileAccessError},
      {EROFS, S::kOpenOutput, E::kPermissionDenied},
      {ENOSPC, S::kOpenOutput, E::kTooManyFiles},
      {ENOMEM, S::kOpenOutput, E::kOutOfMemory},
      {EEXIST, S::kOpenOutput, E::kPathFileAccessError},

      {ENOSPC, S::kWrite, E::kDiskFull},
      {EIO, S::kWrite, E::kDeviceIoError},
      {ENOSPC, S::kClose, E::kDiskFull},

      {ENOTEMPTY, S::kRemoveDirectory, E::kPathFileAccessError},
      {ENOENT, S::kRemoveDirectory, E::kPathNotFound},
      {ENOENT, S::kRemoveFile, E::kFileNotFound},
      {EACCES, S::kRemoveFile, E::kPathFileAccessError},

      {EEXIST, S::kMakeDirectory, E::kFileAlreadyExists},
      {ENOENT, S::kMakeDirectory, E::kPathNotFound},
      {EEXIST, S::kRename, E::kFileAlreadyExists},

      {ENOMEM, S::kStartProgram, E::kOutOfMemory},
      {E2BIG, S::kStartProgram, E::kOutOfMemory},
      {EMFILE, S::kStartProgram, E::kTooManyFiles},
      {ENFILE, S::kStartProgram, E::kTooManyFiles},
      {ENOENT, S::kStartProgram, E::kIllegalFunctionCall},
      {EMFILE, S::kTakeOver, E::kTooManyFiles},
      {ENOMEM, S::kTakeOver, E::kOutOfMemory},
      {EACCES, S::kTakeOver, E::kPathNotFound},
      {EMFILE, S::kOpenDirectory, E::kTooManyFiles},
      {ENFILE, S::kOpenDirectory, E::kTooManyFiles},
      {ENOMEM, S::kOpenDirectory, E::kOutOfMemory},
      {ELOOP, S::kOpenDirectory, E::kPathNotFound},

      {EFBIG, S::kMemoryFile, E::kDiskFull},
      {ENOSPC, S::kMemoryFile, E::kDiskFull},
      {EMFILE, S::kMemoryFile, E::kTooManyFiles},
      {ENOMEM, S::kMemoryFile, E::kOutOfMemory},
      {E2BIG, S::kMemoryFile, E::kOutOfMemory},

      {ENOENT, S::kLookUp, E::kFileNotFound},
      {EMFILE, S::kLookUp, E::kTooManyFiles},
      {ENOMEM, S::kLookUp, E::kOutOfMemory},
      {EACCES, S::kLookUp, E::kPathFileAccessError},
      {EEXIST, S::kHoldFile, E::kFileAlreadyExists},
      {ENOSPC, S::kHoldFile, E::kTooManyFiles},
      {EACCES, S::kHoldFile, E::kPathFileAccessError},
  };
  for (const Case& c : cases) {
    // A mismatch doesn't stop the loop, so one run shows every wrong row. The step is printed as
    // its position in FileStep: 0 is kOpenInput, 3 is kWrite.
    EXPECT_EQ(error_from_errno(c.host_errno, c.step), c.error)
        << "errno " << c.host_errno << " at step " << static_cast<int>(c.step);
  }
}

// Only a host short of descriptors or memory is one: every other failure may be read as the
// step's own (a missing entry, one that can't be entered).
TEST(DosErrorTest, ResourceErrorsAreTooManyFilesAndOutOfMemoryOnly) {
  // Runs past 76, the highest number in use, and through gaps such as 1 to 4; only 7 and 67 should
  // count.
  for (int number = 0; number <= 80; ++number) {
    const Error error = static_cast<Error>(number);
    const bool resource = error == Error::kTooManyFiles || error == Error::kOutOfMemory;
    EXPECT_EQ(is_resource_error(error), resource) << number;
    // Number 0 expects the fallback too: resource_error_or doesn't pass kNone through, so a
    // success handed to it would come back as a failure.
    EXPECT_EQ(resource_error_or(error, Error::kPathNotFound),
              resource ? error : Error::kPathNotFound)
        << number;
  }
}

TEST(DosErrorTest, ProgramEndedBySignalIsDiskFullOnlyForTheFileSizeLimit) {
  EXPECT_EQ(error_from_signal(SIGXFSZ), Error::kDiskFull);
  for (int signal : {SIGSEGV, SIGKILL, SIGTERM, SIGHUP, SIGABRT}) {
    EXPECT_EQ(error_from_signal(signal), Error::kDeviceIoError) << signal;
  }
}

}  // namespace
}  // namespace platform
