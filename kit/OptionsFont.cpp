// SPDX-License-Identifier: GPL-3.0-or-later
// The Options font as a QFont and the look-alike table of the Windows Japanese fonts.
#include "kit/OptionsFont.h"

#include "core/Options.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>
#include <utility>

namespace kit {

namespace {

// Windows font names (full-width and half-width spellings) and the IPA fonts drawn in their place.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 14> kLookAlikes{{
    {u"ＭＳ 明朝", u"IPAMincho"},
    {u"MS 明朝", u"IPAMincho"},
    {u"MS Mincho", u"IPAMincho"},
    {u"ＭＳ Ｐ明朝", u"IPAPMincho"},
    {u"MS P明朝", u"IPAPMincho"},
    {u"MS PMincho", u"IPAPMincho"},
    {u"ＭＳ ゴシック", u"IPAGothic"},
    {u"MS ゴシック", u"IPAGothic"},
    {u"MS Gothic", u"IPAGothic"},
    {u"ＭＳ Ｐゴシック", u"IPAPGothic"},
    {u"MS Pゴシック", u"IPAPGothic"},
    {u"MS PGothic", u"IPAPGothic"},
    {u"ＭＳ ＵＩ Gothic", u"IPAPGothic"},
    {u"MS UI Gothic", u"IPAPGothic"},
}};

}  // namespace

QString DisplayFontFamily(const std::u16string& name) {
  const QString family = QString::fromStdU16String(name);
  // An installed font wins over the table, and an empty name stays empty for OptionsFont to
  // replace with the default family.
  if (family.isEmpty() || QFontDatabase::hasFamily(family)) return family;
  for (const auto& [windowsName, lookAlike] : kLookAlikes) {
    // Compares the exact text, so letter case and character width count; each spelling needs its
    // own row in the table.
    if (name == windowsName) return QString::fromUtf16(lookAlike);
  }
  return family;
}

QFont OptionsFont(const core::Options& options) {
  QFont font;
  const QString family = DisplayFontFamily(options.Font_Name);
  QStringList families;
  // Order matters: Qt takes a character from the second family only when the first lacks it.
  families << (family.isEmpty() ? font.family() : family) << QString::fromUtf16(kControlPicturesFamily);
  font.setFamilies(families);
  if (options.Font_Size >= 1) font.setPointSize(options.Font_Size);
  font.setBold(options.Font_Bold);
  font.setItalic(options.Font_Italic);
  return font;
}

std::u16string FontNameFromDialog(const std::u16string& storedName, const QString& family) {
  // With "MS Gothic" stored and drawn as IPAGothic, a dialog returning IPAGothic keeps "MS
  // Gothic", while one returning IPAMincho stores "IPAMincho". An empty stored name has nothing to
  // keep, so the chosen family is stored.
  if (!storedName.empty() && DisplayFontFamily(storedName) == family) return storedName;
  return family.toStdU16String();
}

}  // namespace kit
