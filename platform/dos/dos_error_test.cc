#include "platform/dos/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace platform {
namespace {

TEST(DosErrorTest, Messages) {
  EXPECT_EQ(error_message(Error::kFileNotFound), "File not found");
  EXPECT_EQ(error_message(Error::kPathFileAccessError), "Path/File access error");
  EXPECT_EQ(error_message(Error::kDiskMediaError), "Disk-media error");
  EXPECT_EQ(error_message(Error::kDeviceIoError), "Device I/O error");
  EXPECT_EQ(error_message(Error::kBadFileNameOrNumber), "Bad file name or number");
  EXPECT_EQ(error_message(static_cast<Error>(99)), "Unprintable error");
  EXPECT_EQ(error_message(Error::kNone), "Unprintable error");
}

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

      {ENOENT, S::kOpenOutput, E::kPathNotFound},
      {EACCES, S::kOpenOutput, E::kPathFileAccessError},
      {EROFS, S::kOpenOutput, E::kPermissionDenied},
      {ENOSPC, S::kOpenOutput, E::kTooManyFiles},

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
      {ENOENT, S::kStartProgram, E::kIllegalFunctionCall},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_from_errno(c.host_errno, c.step), c.error)
        << "errno " << c.host_errno << " at step " << static_cast<int>(c.step);
  }
}

}  // namespace
}  // namespace platform
