// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line step: the argument text split into paths for the target list.
#include "core/CommandLine.h"

#include "core/ArgumentWildcard.h"
#include "core/Session.h"
#include "names/VisibleText.h"
#include "names/basAll.h"

#include <vector>

namespace core {

bool CommandLineSplit(Session& session, const std::u16string& text) {
  session.targets.RefreshForm();
  const TargetList::Adding adding(session.targets);
  const bool ok = CommandLineTokens(text, [&session](const std::u16string& path) { return PathInAdd(session, path); });
  if (!ok) session.targets.RefreshForm();
  return ok;
}

bool CommandLineTokens(const std::u16string& text, const std::function<bool(const std::u16string&)>& take) {
  std::size_t p = 0;
  // Only the blank separates tokens; a double quote opens a quoted token only where a token starts.
  while (p < text.size()) {
    if (text[p] == u'"') {
      const std::size_t close = text.find(u'"', p + 1);
      if (close == std::u16string::npos) return false;
      const std::u16string token = text.substr(p + 1, close - p - 1);
      if (!token.empty() && !take(token)) return false;
      p = close + 1;
    } else {
      const std::size_t blank = text.find(u' ', p);
      const std::size_t end = blank == std::u16string::npos ? text.size() : blank;
      const std::u16string token = text.substr(p, end - p);
      if (!token.empty() && !take(token)) return false;
      if (blank == std::u16string::npos) break;
      p = blank + 1;
    }
  }
  return true;
}

bool PathInAdd(Session& session, const std::u16string& strPathData) {
  if (!kArgumentWildcards || !HoldsWildcard(strPathData)) return session.targets.Gaibu_ListInAdd(strPathData);
  // Every match, not only the first; a pattern that matches nothing is told in the run log and adds nothing.
  const std::vector<std::u16string> matches = ExpandWildcard(strPathData);
  if (matches.empty()) {
    session.log.ListInAdd(u"[ " + names::VisibleText(strPathData) + u" ]");
    session.log.ListInAdd(NoMatchText());
  }
  for (const auto& match : matches) {
    if (!session.targets.Gaibu_ListInAdd(match)) return false;
  }
  return true;
}

bool IsUninstallSwitch(const std::u16string& text) { return names::UpperChars(text) == u"/U"; }

}  // namespace core
