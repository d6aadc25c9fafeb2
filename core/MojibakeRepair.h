// SPDX-License-Identifier: GPL-3.0-or-later
// The new name of 文字化け修復: a UTF-8 name that was read as CP932 and saved again as UTF-8, mended.
#pragma once

#include <string>

namespace core {

enum class MojibakeOutcome {
  Mended,           // newPath holds the name as it was before it was read as CP932
  NothingToMend,    // the name's CP932 bytes are no other UTF-8 text (ASCII, a genuine name): left as it is
  NoRoundTrip,      // the CP932 bytes are UTF-8, but read as CP932 they give another name: refused
  ReadsAsJapanese,  // the name reads as Japanese as it stands (its mended reading is no CP932 text): refused
                    // unless forced; newPath is the mended reading all the same
};

struct MojibakeResult {
  MojibakeOutcome outcome;
  std::u16string newPath;  // the folder as it was and the mended name (Mended, ReadsAsJapanese)
};

// The repair of the last component; force mends a name that reads as Japanese as it stands.
MojibakeResult MojibakeRepairName(const std::u16string& path, bool force = false);

// The guard: a mended reading that holds a character with no CP932 code of its own is no Japanese name a CP932
// reader could have garbled; the name as it stands is then taken as the genuine one. Measured on 20,000 words of
// SKK-JISYO.L, alone and between ASCII: of the 40,000 genuine names 22 have CP932 bytes that are other UTF-8, and
// the guard keeps 20 of them; of the 20,638 double-encoded ones (Python's codecs) it refuses 2, and 19,908 are
// mended right (688 fail the round trip, NEC duplicates). A rule on the name alone (its share of JIS level 2
// kanji, half-width katakana and the like) refused a fifth of the double-encoded names to keep as many.
bool MendedReadingIsJapanese(const std::u16string& mended);

}  // namespace core
