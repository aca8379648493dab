/*
 * Pins the two lookups behind DOS error reporting: the text shown for an error, and the error
 * chosen for a host errno. That choice depends on the file step that failed as well as the errno,
 * so the second test runs a table of errno, step and expected error through error_from_errno. The
 * tests share no state and touch no files.
 */
#include "platform/dos_error.h"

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
  // A value outside the named errors still gets a text, and so does kNone below, so a caller can
  // print whatever code it holds.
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
  // The same errno can change meaning with the step. ENOENT gives kFileNotFound on kOpenInput but
  // kPathNotFound on kOpenOutput, where a missing file would be created and only its directory can
  // be lacking. ENOSPC gives kTooManyFiles on kOpenOutput but kDiskFull on kWrite. An errno of 0
  // on kOpenInput still yields an error, kFileNotFound, not kNone.
  const Case cases[] = {
      {ENOENT, S::kOpenInput, E::kFileNotFound},
      {ENOTDIR, S::kOpenInput, E::kPathNotFound},
      {EACCES, S::kOpenInput, E::kPathFileAccessError},
      {EPERM, S::kOpenInput, E::kPathFileAccessError},
      {EROFS, S::kOpenInput, E::kPathFileAccessError},
      {EISDIR, S::kOpenInput, E::kPathFileAccessError},
      {ETXTBSY, S::kOpenInput, E::kPermissionDenied},
      {EBUSY, S::kOpenInput, E::kPermissionDenied},
      {EMFILE, S::kOpenInput, E::kTooManyFiles},
      {EIO, S::kOpenInput, E::kFileNotFound},
      {0, S::kOpenInput, E::kFileNotFound},

      {ENOENT, S::kOpenOutput, E::kPathNotFound},
      {ENOTDIR, S::kOpenOutput, E::kPathNotFound},
      {EACCES, S::kOpenOutput, E::kPathFileAccessError},
      {EISDIR, S::kOpenOutput, E::kPathFileAccessError},
      {EROFS, S::kOpenOutput, E::kPermissionDenied},
      {ENFILE, S::kOpenOutput, E::kTooManyFiles},
      {ENOSPC, S::kOpenOutput, E::kTooManyFiles},
      {EDQUOT, S::kOpenOutput, E::kTooManyFiles},

      {EIO, S::kRead, E::kDeviceIoError},
      {EISDIR, S::kRead, E::kDeviceIoError},

      {ENOSPC, S::kWrite, E::kDiskFull},
      {EDQUOT, S::kWrite, E::kDiskFull},
      {EIO, S::kWrite, E::kDeviceIoError},
      {EROFS, S::kWrite, E::kPermissionDenied},
      {EBADF, S::kWrite, E::kDeviceIoError},

      {EBUSY, S::kClose, E::kPermissionDenied},
      {ENOSPC, S::kClose, E::kDiskFull},
      {EIO, S::kClose, E::kDeviceIoError},
      {EBADF, S::kClose, E::kPathFileAccessError},

      {ENOTEMPTY, S::kRemoveDirectory, E::kPathFileAccessError},
      {EEXIST, S::kRemoveDirectory, E::kPathFileAccessError},
      {EACCES, S::kRemoveDirectory, E::kPathFileAccessError},
      {EBUSY, S::kRemoveDirectory, E::kPathFileAccessError},
      {ENOENT, S::kRemoveDirectory, E::kPathNotFound},
      {ENOTDIR, S::kRemoveDirectory, E::kPathNotFound},

      {ENOENT, S::kRemoveFile, E::kFileNotFound},
      {EACCES, S::kRemoveFile, E::kPathFileAccessError},
      {EISDIR, S::kRemoveFile, E::kPathFileAccessError},
      {ENOTDIR, S::kRemoveFile, E::kPathNotFound},

      {ENOMEM, S::kStartProgram, E::kOutOfMemory},
      {EAGAIN, S::kStartProgram, E::kOutOfMemory},
      {ENOENT, S::kStartProgram, E::kIllegalFunctionCall},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ lets the loop go on after a mismatch, and the message identifies the row that
    // failed.
    EXPECT_EQ(error_from_errno(c.host_errno, c.step), c.error)
        << "errno " << c.host_errno << " at step " << static_cast<int>(c.step);
  }
}

}  // namespace
}  // namespace platform
