// The name functions bound to the real file system: canonical long path, open check, short name.
#pragma once

#include <string>

namespace core {

std::u16string LongPathGet(const std::u16string& path);
bool FileOpenCheck(const std::u16string& path);
std::u16string SfnNameGet(const std::u16string& path);

}  // namespace core
