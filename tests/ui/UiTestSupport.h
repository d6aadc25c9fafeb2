// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures of the window tests: a settings store that records the order of its writes, one session, and the
// test main that keeps the user's real settings out of reach.
#pragma once

#include "core/Session.h"
#include "kit/WindowPosition.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/RecordingUi.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace uitest {

inline QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }
// The root a folder list ends its chain with: "/", or on Windows the drive of the path ("C:\\").
inline std::u16string RootOf(const std::u16string& path) {
#ifdef _WIN32
  return path.substr(0, 2) + u"\\";
#else
  (void)path;
  return u"/";
#endif
}

class RecordingSettings : public testsupport::MemorySettings {
public:
  bool Write(const std::u16string& application, const std::u16string& section, const std::u16string& key,
             const std::u16string& value) override {
    order.push_back(key);
    return MemorySettings::Write(application, section, key, value);
  }
  bool DeleteApplication(const std::u16string& application) override {
    order.push_back(u"delete " + application);
    return MemorySettings::DeleteApplication(application);
  }
  bool Flush() override {
    order.push_back(u"flush");
    return true;
  }
  // Keys written, "delete <application>" and "flush", in the order they came.
  std::vector<std::u16string> order;
};

struct Harness {
  testsupport::RecordingUi ui;
  RecordingSettings settings;
  core::Session session{ui, settings};

  void Put(const std::u16string& key, const std::u16string& value) { settings.Put(u"Pelkora's Soft", key, value); }
  QString Get(const std::u16string& key) const {
    const auto value = settings.Get(u"Pelkora's Soft", key);
    return value ? Q(*value) : QStringLiteral("<absent>");
  }
};

// A window's place in twips, as the store holds it.
struct TwipsPlace {
  double left, top, width, height;
};
inline TwipsPlace PlaceOf(const QWidget& window) {
  return {kit::PixelsToTwipsX(window.x(), &window), kit::PixelsToTwipsY(window.y(), &window),
          kit::PixelsToTwipsX(window.width(), &window), kit::PixelsToTwipsY(window.height(), &window)};
}
// Equal to within one pixel.
inline bool NearTwips(double actual, double expected, const QWidget& window) {
  return std::abs(actual - expected) <= kit::PixelsToTwipsX(1, &window);
}

}  // namespace uitest

// Offscreen windows, and XDG_CONFIG_HOME in a fresh temporary folder, so that neither the program nor Qt (the
// file dialog's history) can touch the user's settings.
#define MORVANE2_UI_TEST_MAIN(TestClass)                                                         \
  int main(int argc, char** argv) {                                                              \
    QTemporaryDir configHome;                                                                    \
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());                                 \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);                                                                \
    TestClass test;                                                                              \
    return QTest::qExec(&test, argc, argv);                                                      \
  }
