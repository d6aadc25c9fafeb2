// A program for the command-line tests: writes its argument text and its folder, one per line, and a word to
// standard error.
#include "platform/Console.h"
#include "platform/Process.h"

int main(int argc, char** argv) {
  const bool out = platform::WriteOut(platform::ArgumentText(argc, argv) + u"\n" + platform::ProgramDir() + u"\n");
  const bool err = platform::WriteErr(u"標準エラー\n");
  return out && err ? 0 : 1;
}
