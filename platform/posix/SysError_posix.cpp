// SPDX-License-Identifier: GPL-3.0-or-later
// The error codes and texts of POSIX systems: errno values and strerror.
#include "platform/SysError.h"

#include "platform/Text.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

namespace {

// strerror_r comes in two shapes (GNU returns the text, XSI fills the buffer); each overload takes one.
[[maybe_unused]] const char* Pick(const char* gnuText, const char*) { return gnuText; }
// A nonzero XSI result discards whatever the buffer holds, and the null makes ErrorText fall back
// to the bare number.
[[maybe_unused]] const char* Pick(int xsiResult, const char* buffer) { return xsiResult == 0 ? buffer : nullptr; }

}  // namespace

int ExistsError() { return EEXIST; }
int NameTooLongError() { return ENAMETOOLONG; }
int InvalidNameError() { return EINVAL; }
int NotTextError() { return EILSEQ; }
int NotFoundError() { return ENOENT; }
int IsFolderError() { return EISDIR; }
int OutOfMemoryError() { return ENOMEM; }

// ENOTEMPTY counts too, since POSIX lets a rename onto a folder with entries fail with either
// code.
bool IsExistsError(int error) { return error == EEXIST || error == ENOTEMPTY; }
bool IsNameTooLongError(int error) { return error == ENAMETOOLONG; }
// EPERM counts as a refused name here, while KindOfError files it under AccessDenied; a caller
// that needs this reading must ask here, not by kind.
bool IsNameRefusedError(int error) { return error == EPERM || error == EINVAL || error == EILSEQ; }

ErrorKind KindOfError(int error) {
  switch (error) {
    case 0: return ErrorKind::None;
    case EEXIST:
    case ENOTEMPTY: return ErrorKind::Exists;
    case ENAMETOOLONG: return ErrorKind::NameTooLong;
    case EINVAL:
    case EILSEQ: return ErrorKind::InvalidName;
    case ENOENT:
    // ENOTDIR means a component before the last is no folder, so nothing can exist under that
    // path.
    case ENOTDIR: return ErrorKind::NotFound;
    case EISDIR: return ErrorKind::IsFolder;
    case ENOMEM: return ErrorKind::OutOfMemory;
    case EACCES:
    case EPERM: return ErrorKind::AccessDenied;
    case EROFS: return ErrorKind::ReadOnlyFileSystem;
    case ENOSPC:
    case EDQUOT: return ErrorKind::NoSpace;
    case EBUSY:
    case ETXTBSY: return ErrorKind::Busy;
    case EIO: return ErrorKind::InputOutput;
    default: return ErrorKind::Other;
  }
}

std::u16string ErrorText(int error) {
  if (error == 0) return {};
  char buffer[256] = {};
  // The GNU form may return a fixed string and leave the buffer untouched, so only the pointer
  // Pick returns is read.
  const char* text = Pick(strerror_r(error, buffer, sizeof buffer), buffer);
  // With the XSI form an unknown code such as 9999 is refused and becomes "error 9999".
  if (!text || !*text) return u"error " + TextFromUtf8(std::to_string(error));
  return TextFromUtf8(text);
}

}  // namespace platform
