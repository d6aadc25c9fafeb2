// SPDX-License-Identifier: GPL-3.0-or-later
// Names shown on one line: control characters in a visible form from which the name can be read back.
#pragma once

#include <string>

namespace names {

// The escape mark of the visible form: U+2426 SYMBOL FOR SUBSTITUTE FORM TWO.
inline constexpr char16_t kVisibleEscape = u'\u2426';

// A name or path as it is shown in the run log, the lists and the command line's output, so that every name
// stays on one line and no terminal acts on it:
// - U+0000 to U+001F become their control pictures U+2400 to U+241F (a tab is shown as U+2409, a line feed as
//   U+240A, a carriage return as U+240D, an escape as U+241B);
// - U+007F (delete) becomes its picture U+2421;
// - U+0080 to U+009F (the C1 controls, which some terminals take as commands) become the escape mark followed by
//   two upper-case hexadecimal digits (U+009B is shown as U+2426 "9B");
// - a character that already is one of those pictures (U+2400 to U+241F, U+2421), or the escape mark itself,
//   gets the escape mark before it, so that a name holding a picture is not read back as a control character;
// - every other code unit stays as it is, lone surrogates too (they carry the bytes of a name that is not UTF-8).
// The form is reversible: TextFromVisible(VisibleText(t)) == t for every text t. Text without any of those
// characters comes back unchanged.
std::u16string VisibleText(const std::u16string& text);

// The inverse of VisibleText. An escape mark that VisibleText would not have written (before any other character
// or at the end) stands for itself.
std::u16string TextFromVisible(const std::u16string& visible);

// The visible form with the bytes of a name that is not UTF-8 (the lone surrogates U+DC80 to U+DCFF) written as
// "\xNN" (two upper-case hexadecimal digits) and, in such a text only, each backslash doubled, so that the text
// can be read back and two such names told apart. Text without such bytes is VisibleText's.
std::u16string VisibleBytes(const std::u16string& text);

}  // namespace names
