// SPDX-License-Identifier: GPL-3.0-or-later
// The lossless UTF-8 codec: bytes that are not valid UTF-8 travel as lone surrogates U+DC80 to U+DCFF.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Decodes UTF-8 (shortest forms only, no encoded surrogates, nothing above U+10FFFF). Every byte that does not
// start a valid sequence becomes U+DC00 + byte, so that EncodeUtf8 gives exactly the same bytes back.
std::u16string DecodeUtf8(std::string_view bytes);

// True when DecodeUtf8 would carry no byte as a lone surrogate.
bool IsValidUtf8(std::string_view bytes);

// Encodes UTF-16 as UTF-8. A lone U+DC80 to U+DCFF goes back to the byte it carries; any other lone surrogate,
// which no decoded text holds, becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);
// EncodeUtf8 onto the end of `bytes`, for a line built of many pieces.
void AppendUtf8(std::string& bytes, std::u16string_view text);

// The length of EncodeUtf8(text) in bytes, without making it.
std::size_t Utf8Length(std::u16string_view text);

}  // namespace platform
