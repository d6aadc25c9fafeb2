// SPDX-License-Identifier: GPL-3.0-or-later
// The tally of a run or an undo.
#include "core/RunTally.h"

#include "core/RenamePlan.h"
#include "core/res/resOwn.h"

namespace core {

namespace {

std::u16string Number(std::size_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void RunTally::Count(const StepReport& report, bool renamed) {
  // Failure is tested first: a file whose outcome is Unchanged still counts as failed when renamed
  // is false. The outcome only splits the successes.
  if (!renamed) {
    Failed();
  } else if (report.outcome == PlanOutcome::Unchanged) {
    Unchanged();
  } else {
    Renamed();
  }
}

std::u16string RunTally::Line() const {
  return u"変更 " + Number(m_renamed) + u"件\u3000変更なし " + Number(m_unchanged) + u"件\u3000失敗 " +
         Number(m_failed) + u"件";
}

}  // namespace core
