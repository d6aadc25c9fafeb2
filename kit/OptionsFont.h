// SPDX-License-Identifier: GPL-3.0-or-later
// The Options font as a QFont, with the Windows Japanese font names shown through installed look-alikes.
#pragma once

#include <QFont>
#include <QString>

#include <string>

namespace core {
struct Options;
}

namespace kit {

// Font_Name, Font_Size (points), Font_Bold, Font_Italic. An empty name or a size below 1 leaves the
// application's default for that attribute. Characters the family lacks come from the fallback families.
QFont OptionsFont(const core::Options& options);

// The control pictures (␉, ␊, ...) a name with control characters is shown with: the Japanese fonts have none.
inline constexpr char16_t kControlPicturesFamily[] = u"FreeSans";

// The family a stored font name is drawn with: the name itself when it is installed, else an installed
// look-alike for the Windows Japanese fonts ("ＭＳ 明朝" -> IPAMincho, "ＭＳ ゴシック" -> IPAGothic, ...).
QString DisplayFontFamily(const std::u16string& name);

// The name to store for a family chosen in the font dialog: the stored name is kept when the dialog merely
// returned the look-alike it was shown with, so that "ＭＳ 明朝" survives an unchanged dialog.
std::u16string FontNameFromDialog(const std::u16string& storedName, const QString& family);

}  // namespace kit
