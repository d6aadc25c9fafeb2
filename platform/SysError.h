// SPDX-License-Identifier: GPL-3.0-or-later
// The operating system's error codes that the rename step tells apart, and their text for people.
#pragma once

#include <string>

namespace platform {

// The system's codes (errno on POSIX, GetLastError on Windows) for the outcomes a plan decides itself.
int ExistsError();       // the target name is taken
int NameTooLongError();  // the name is longer than the file system takes
int InvalidNameError();  // no file system takes that name
int NotTextError();      // a name's bytes are no text in the encoding it is read in (a name not UTF-8)
int NotFoundError();     // the file is gone
int IsFolderError();     // a folder where a file was expected
int OutOfMemoryError();

// True for the codes by which a rename says that its target exists.
bool IsExistsError(int error);
bool IsNameTooLongError(int error);
// True for the codes by which a file system refuses a name it cannot store (fusefat refuses non-ASCII names
// with EPERM; others say EINVAL or EILSEQ; Windows ERROR_INVALID_NAME).
bool IsNameRefusedError(int error);

// What kind of failure a code is, for a text in the program's own language; Other for the rest.
enum class ErrorKind {
  None,
  Exists,
  NameTooLong,
  InvalidName,
  NotFound,
  IsFolder,
  OutOfMemory,
  AccessDenied,
  ReadOnlyFileSystem,
  NoSpace,
  Busy,
  InputOutput,
  Other
};
ErrorKind KindOfError(int error);

// A short English text for the code, without a final full stop ("No such file or directory"); empty for 0.
std::u16string ErrorText(int error);

}  // namespace platform
