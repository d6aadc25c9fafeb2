// SPDX-License-Identifier: GPL-3.0-or-later
// A user interface for tests that records every message, question and clipboard text and answers as told.
#pragma once

#include "core/UserInterface.h"

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class RecordingUi : public core::UserInterface {
public:
  void Message(const std::u16string& text) override { messages.push_back(text); }
  bool Question(const std::u16string& text) override {
    questions.push_back(text);
    return answer;
  }
  void SetClipboard(const std::u16string& text) override {
    clipboard = text;
    ++clipboardSets;
  }
  std::optional<std::u16string> SaveFileName(const std::u16string& defaultSuffix,
                                             const std::u16string& filter) override {
    saveRequests.push_back(defaultSuffix + u"|" + filter);
    return saveName;
  }

  std::vector<std::u16string> messages;
  std::vector<std::u16string> questions;
  bool answer = true;  // the answer to every question
  std::u16string clipboard;
  int clipboardSets = 0;
  std::optional<std::u16string> saveName;  // what the save dialog returns
  std::vector<std::u16string> saveRequests;
};

}  // namespace testsupport
