// SPDX-License-Identifier: GPL-3.0-or-later
// A program for the command-line tests: writes its argument text, its folder and its arguments one by one (each
// in brackets), one per line, and a word to standard error.
#include "platform/Console.h"
#include "platform/Process.h"

#include <string>

int main(int argc, char** argv) {
  const platform::ArgumentList arguments(argc, argv);
  std::u16string each;
  for (std::size_t i = 0; i < arguments.Count(); ++i) each += u"[" + arguments.At(i) + u"]";
  const bool out =
      platform::WriteOut(platform::ArgumentText(argc, argv) + u"\n" + platform::ProgramDir() + u"\n" + each + u"\n");
  const bool err = platform::WriteErr(u"標準エラー\n");
  return out && err ? 0 : 1;
}
