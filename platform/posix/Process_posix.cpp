// SPDX-License-Identifier: GPL-3.0-or-later
// What the process was started with and where its program lives (POSIX).
#include "platform/Process.h"

#include "platform/Text.h"
#include "platform/posix/FolderCase.h"

#include <unistd.h>
#include <climits>
#include <string>

namespace platform {

// The command-line split cuts at blanks and lets a token that starts with a double quote run to the next one,
// with no escape. So an argument with a blank is wrapped in double quotes and stays one path, while an
// argument is otherwise passed on as it is. A double quote inside an argument is an ordinary character unless
// it starts the argument (then the split takes it for an opening quote: with no partner the whole split fails,
// and the target list stays empty) or the argument also holds a blank (then the quote ends the wrapped token
// early and the rest becomes a token of its own). Names with double quotes are rare on POSIX and cannot exist on
// Windows, where the same split serves.
// A relative argument is taken against the current folder, as a shell user means it: the target list only
// takes full paths.
ArgumentList::ArgumentList(int argc, char** argv) {
  if (argc > 1 && argv) {
    m_argv = argv + 1;
    while (m_argv[m_count] && m_count + 1 < static_cast<std::size_t>(argc)) ++m_count;
  }
}

ArgumentList::~ArgumentList() = default;

std::u16string ArgumentList::At(std::size_t index) const { return TextFromNative(m_argv[index]); }

std::u16string ArgumentText(int argc, char** argv) {
  std::u16string text;
  std::string currentDir;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) break;
    std::string native = argv[i];
    if (!native.empty() && native[0] != '/') {
      if (currentDir.empty()) {
        std::string buffer(PATH_MAX, '\0');
        if (getcwd(buffer.data(), buffer.size())) currentDir = buffer.c_str();
      }
      if (!currentDir.empty()) native = (currentDir == "/" ? currentDir : currentDir + "/") + native;
    }
    std::u16string argument = TextFromNative(native);
    if (argument.find(u' ') != std::u16string::npos) argument = u"\"" + argument + u"\"";
    if (i > 1) text += u' ';
    text += argument;
  }
  return text;
}

std::u16string ProgramDir() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
  buffer.resize(static_cast<std::size_t>(length));
  return TextFromNative(posix::SplitPath(buffer).folder);
}

}  // namespace platform
