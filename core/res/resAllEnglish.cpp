// SPDX-License-Identifier: GPL-3.0-or-later
// The English column of the shared message table.
#include "resAll.h"

namespace resAll {

// Turns a message number into its English text through one switch, building a new string from a
// literal on each call. Case labels stacked on one return share a text, and a number without a
// case gives the empty string. The numbers belong to this table alone: 8043 is the Cancel caption
// here but a tooltip about double extensions in resMorvane.
std::u16string EnglishText(std::int16_t id) {
  switch (id) {
    case 5:
    // Pairs of description and pattern with | between them, so the number and order of the parts
    // matter: two file kinds make four parts.
    case 8043: return u"Cancel";
    case 10: return u"Stops the run";
    case 11: return u"Log files (*.LOG)|*.LOG|All files (*.*)|*.*";
    // Starts with a colon, so it reads on from text put in front of it; 11000 is worded the same
    // way.
    case 20: return u": removes every setting this program stored";
    case 30: return u"Stopped";
    case 31: return u"All done";
    case 100: return u"Enter the name of the folder to create";
    // The literal needs two backslashes for the single one that is shown.
    case 101: return u"A folder name cannot hold [\\]";
    case 102: return u"A folder name cannot hold [*]";
    case 103: return u"A folder name cannot hold [?]";
    case 104: return u"The folder could not be created";
    case 105: return u"Something went wrong while creating the folder";
    case 106: return u"No folder name was entered";
    case 107: return u"The folder name is not valid";
    case 108: return u"A folder name cannot begin or end with [.]";
    case 110: return u"Folder name";
    case 1005: return u"Refresh";
    case 1006: return u"Add folder alias";
    case 1007: return u"Edit folder aliases";
    case 1100:
    case 11101: return u"Enter a name for the folder alias";
    case 1101: return u"Folder alias name";
    case 1102: return u"A folder alias of that name already exists";
    case 2006: return u"Select all";
    case 2007: return u"Clear selection";
    case 2008: return u"Clear";
    case 5100: return u"The file exists. Replace it?";
    case 5101: return u"The log could not be saved.";
    case 7003: return u"Morvane2";
    case 7004: return u"Renames many files at once";
    case 7005: return u"No contact is registered";
    case 8042: return u"Defaults";
    case 8044: return u"OK";
    case 8045: return u"Sets the options back to their defaults";
    case 8046: return u"Closes without changing the options";
    case 8047: return u"Applies the options and closes";
    case 8056: return u"Panes follow the window's size";
    case 8057: return u"The panes are resized with the main window";
    case 8058: return u"Show tooltips";
    case 8059: return u"Shows or hides the explanations under the mouse pointer";
    case 8060: return u"Copy the log to the clipboard";
    case 8061: return u"After an automatic run, the log is copied to the clipboard";
    case 11000: return u": folder aliases";
    case 11003: return u"Rename";
    case 11006: return u"Renames the selected folder alias";
    case 11007: return u"The folder of the folder alias";
    case 11008: return u"Folder aliases";
    case 11009: return u"Moves the selected folder alias up";
    case 11010: return u"Moves the selected folder alias down";
    case 11011: return u"Deletes the selected folder alias";
    case 11012: return u"Deletes them all";
    case 11102: return u"Rename folder alias";
    case 11103: return u"A folder alias of that name already exists";
    // Empty means there is no English text for this id. No case above returns an empty literal, so
    // a caller can tell the two apart.
    default: return {};
  }
}

}  // namespace resAll
