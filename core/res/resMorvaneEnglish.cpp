// SPDX-License-Identifier: GPL-3.0-or-later
// The English column of the program's own message table. Button captions fit the 855-twip buttons (about 57
// pixels); their tooltips carry the full wording.
#include "resMorvane.h"

namespace resMorvane {

// Gives the English text for a number of the program's own table, and an empty string for a number
// it does not hold. ResText in resMorvane.cpp calls it first and takes the empty string as the
// sign to use the Japanese text. The cases cover the same ids as JapaneseText; an id added there
// alone would show Japanese among the English texts. Captions and tooltips found by a base plus
// the conversion mode need unbroken runs of cases.
std::u16string EnglishText(std::int16_t id) {
  switch (id) {
    case 10: return u"Upper";
    // Short for the conversion that tooltip 21 describes: upper case, but only where the name
    // stays a valid 8.3 name.
    case 11: return u"Up 8.3";
    case 12: return u"Lower";
    case 13: return u"SFN";
    case 14: return u"8+3";
    case 15: return u"Wide";
    case 16: return u"Narrow";
    case 20: return u"Converts every file name to upper case";
    case 21: return u"Converts to upper case every file name that stays a valid 8.3 name (long names are left alone)";
    case 22: return u"Converts every file name to lower case";
    // Mode 3 uses the short name the file system keeps, while mode 4 below forces an 8+3 form, so
    // the two wordings must stay distinct.
    case 23: return u"Converts every file name to its short (8.3) name as the file system keeps it";
    case 24: return u"Converts every file name to a forced 8+3 name";
    case 25: return u"Converts every file name to full-width characters (the extension is kept)";
    case 26: return u"Converts every file name to half-width characters (the extension is kept)";
    case 1000: return u"Folders";
    case 1001: return u"Chooses the drive of the files to rename";
    case 1002: return u"Chooses the folder of the files to rename";
    case 1003: return u"The folder of the files to rename";
    case 2000: return u"Files";
    case 2001: return u"Select the files you want to rename";
    case 2002: return u"Adds the selected files to the targets";
    case 2003: return u"Adds every file to the targets";
    case 2004: return u"Adds every file, those of the subfolders included, to the targets";
    case 2010: return u"Filter...";
    case 2100: return u"Filter";
    case 2101: return u"Enter a filter.";
    case 2200: return u"The filter was not valid. It is set back to its default. (Default:\u3000*.*)";
    case 3000: return u"Targets";
    case 3001: return u"These files will be renamed";
    case 3002: return u"Removes the selected files from the targets";
    case 3003: return u"Removes every file from the targets";
    case 3007: return u"Go to the same folder";
    case 3100: return u"At most 1000 files can be renamed at a time.";
    case 5000:
    case 5001: return u"Run log";
    case 6000: return u"Renamed files";
    case 6001: return u"The files that were renamed";
    case 7000: return u"About";
    case 7001: return u"Batch file renamer";
    case 8000: return u"Options";
    case 8038: return u"Rename files given at start-up";
    case 8039: return u"Convert hiragana too";
    case 8040: return u"Keep double extensions";
    case 8041: return u"Files named at start-up are renamed at once, without showing the window";
    case 8042: return u"The half-width conversion also turns full-width hiragana into half-width katakana";
    case 8043:
      // The two literals form one string; the space that ends the first keeps ".TAR.Z" and "alone"
      // apart.
      return u"Full-width and half-width conversions leave .LZH.LZH .LZH.ZIP .ZIP.LZH ZIP.ZIP .TAR.GZ .TAR.Z "
             u"alone (taken as the extension)";
    // The same captions as 10 to 16, written out again for the option buttons: a new wording for
    // mode 1 goes into both 11 and 8051.
    case 8050: return u"Upper";
    case 8051: return u"Up 8.3";
    case 8052: return u"Lower";
    case 8053: return u"SFN";
    case 8054: return u"8+3";
    case 8055: return u"Wide";
    case 8056: return u"Narrow";
    case 8060: return u"Renames to upper case automatically";
    case 8061: return u"Renames to upper case automatically, except where the name would be long";
    case 8062: return u"Renames to lower case automatically";
    case 8063: return u"Renames to the short name automatically";
    case 8064: return u"Renames to a forced 8+3 name automatically";
    case 8065: return u"Renames to full-width characters automatically";
    case 8066: return u"Renames to half-width characters automatically";
    case 9000: return u"Default";
    case 9005: return u"Copy from the current folder";
    case 9007: return u"Copy from the Windows temporary folder";
    case 9999: return u"Morvane2 for Win32";
    case 10000: return u"Start-up folder";
    case 10020: return u"Ignore the start-up folder and always return to the folder of the last exit";
    case 10021: return u"Chooses the drive of the start-up folder";
    case 10022: return u"Chooses the start-up folder";
    case 10023: return u"The start-up folder";
    // Run log phrases, indented like the Japanese ones under the file's line.
    case 20000: return u"\u3000Not renamed: the new name would be a long name";
    case 20001: return u"\u3000Not renamed: the name already is the new name";
    case 20002: return u"\u3000Could not be renamed";
    // The Japanese pair 20003 and 20004 is one sentence split around a name; in English each
    // phrase is worded to stand on its own.
    case 20003: return u"\u3000Renamed to";
    case 20004: return u"\u3000Done";
    case 20005: return u"\u3000Not renamed: even the 8+3 form would be a long name";
    // Not an error: ResText reads the empty string as "no English text" and goes on to the
    // Japanese column.
    default: return {};
  }
}

}  // namespace resMorvane
