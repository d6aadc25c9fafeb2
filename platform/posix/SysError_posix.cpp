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
[[maybe_unused]] const char* Pick(int xsiResult, const char* buffer) { return xsiResult == 0 ? buffer : nullptr; }

}  // namespace

int ExistsError() { return EEXIST; }
int NameTooLongError() { return ENAMETOOLONG; }
int InvalidNameError() { return EINVAL; }
int NotTextError() { return EILSEQ; }
int NotFoundError() { return ENOENT; }
int IsFolderError() { return EISDIR; }
int OutOfMemoryError() { return ENOMEM; }

bool IsExistsError(int error) { return error == EEXIST || error == ENOTEMPTY; }
bool IsNameTooLongError(int error) { return error == ENAMETOOLONG; }
bool IsNameRefusedError(int error) { return error == EPERM || error == EINVAL || error == EILSEQ; }

std::u16string ErrorText(int error) {
  if (error == 0) return {};
  char buffer[256] = {};
  const char* text = Pick(strerror_r(error, buffer, sizeof buffer), buffer);
  if (!text || !*text) return u"error " + TextFromUtf8(std::to_string(error));
  return TextFromUtf8(text);
}

}  // namespace platform
