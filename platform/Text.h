// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between the system's encodings and UTF-16 text. The only place that knows about UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A name or path from the system (POSIX: bytes, normally UTF-8) as UTF-16. Lossless: each byte that is not
// part of valid UTF-8 is carried as the lone surrogate U+DC80 + (byte - 0x80), so NativeFromText gives the
// same bytes back and such a file can still be opened and renamed.
std::u16string TextFromNative(const std::string& bytes);
std::string NativeFromText(const std::u16string& text);

// True when a name from TextFromNative carries a byte that was not part of valid UTF-8 (a lone U+DC80 to U+DCFF):
// its bytes are in another encoding, which a conversion of characters would corrupt. Always false on Windows,
// where names are UTF-16 and carry no bytes.
bool HoldsStrayBytes(std::u16string_view text);

// Plain UTF-8 for output and files we write ourselves (lone surrogates from TextFromNative go back to their bytes).
std::u16string TextFromUtf8(const std::string& bytes);
std::string Utf8FromText(const std::u16string& text);

// The system's multibyte code page for the run log file: CP932 on a Japanese Windows (CP_ACP), the locale's
// character set on POSIX (normally UTF-8). Characters the code page cannot hold become '?'.
std::string CodePageFromText(const std::u16string& text);

}  // namespace platform
