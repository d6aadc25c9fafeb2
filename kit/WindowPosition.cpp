// SPDX-License-Identifier: GPL-3.0-or-later
// The window-position family: twips against the screen's dots per inch, restore with bounds, save.
#include "kit/WindowPosition.h"

#include "core/Session.h"
#include "core/SettingsStore.h"
#include "core/WindowLayout.h"

#include <QGuiApplication>
#include <QPointF>
#include <QRect>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <optional>

namespace kit {

namespace {

// Converts between twips and pixels, and restores and saves a window's position, size and state
// through the session's settings store. RestorePosition leaves on the window, as dynamic
// properties, each twips value it applied and the pixels it became. SavePosition looks these up
// through TwipsOf, so both must build a key from the same prefix and name. A value whose pixels
// have not changed is then written back unrounded.
constexpr double kTwipsPerInch = 1440.0;

QScreen* ScreenOf(const QWidget* widget) {
  QScreen* screen = widget ? widget->screen() : nullptr;
  return screen ? screen : QGuiApplication::primaryScreen();
}

double DpiX(const QWidget* widget) {
  if (widget) return widget->logicalDpiX();
  QScreen* screen = QGuiApplication::primaryScreen();
  // 96 dots per inch stands in when there is no screen, which also keeps the divisor in the pixel
  // conversions above 0.
  return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double DpiY(const QWidget* widget) {
  if (widget) return widget->logicalDpiY();
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

int ToPixels(double twips, double dpi) {
  const double pixels = std::round(twips * dpi / kTwipsPerInch);
  // Written as a negated range test so that NaN fails it too; converting NaN or a value beyond
  // int's range would be undefined.
  if (!(pixels > -1e9 && pixels < 1e9)) return 0;
  return static_cast<int>(pixels);
}

// 0 normal, 1 minimised, 2 maximised, as the settings hold it.
std::int16_t StateCode(Qt::WindowStates states) {
  // Tested first, because a window minimised from the maximised state can carry both flags.
  if (states & Qt::WindowMinimized) return 1;
  if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) return 2;
  return 0;
}

Qt::WindowStates StatesFromCode(std::int16_t code) {
  if (code == 1) return Qt::WindowMinimized;
  if (code == 2) return Qt::WindowMaximized;
  // Every code other than 1 and 2 gives a normal window.
  return Qt::WindowNoState;
}

// A restored value is remembered with the pixels it became, so that a window that did not move saves the very
// twips it was given instead of the value rounded through pixels (1000 twips are 66.7 pixels at 96 dpi).
const char* RememberedName(const std::u16string& key) {
  // Static so that the returned pointer outlives the call. The next call on the same thread
  // overwrites the name, so use it at once and do not keep it.
  static thread_local std::string name;
  name = "morvane2Twips_" + QString::fromStdU16String(key).toStdString();
  return name.c_str();
}

void Remember(QWidget& window, const std::u16string& key, double twips, int pixels) {
  // The point is only a pair: x holds the twips, y the pixels.
  window.setProperty(RememberedName(key), QPointF(twips, pixels));
}

double TwipsOf(const QWidget& window, const std::u16string& key, int pixels, double converted) {
  const QVariant remembered = window.property(RememberedName(key));
  if (!remembered.isValid()) return converted;
  const QPointF pair = remembered.toPointF();
  // 1000 twips became 67 pixels at 96 dpi, and 67 pixels convert back to 1005. If the window still
  // has 67, the 1000 is returned; at 68 the converted 1020 is.
  return static_cast<int>(pair.y()) == pixels ? pair.x() : converted;
}

// What the frame adds to the window's extent; before the window is first shown the window system has not said,
// and a usual title bar and border stand in for it.
QSize FrameExtra(const QWidget& window) {
  const QSize extra = window.frameGeometry().size() - window.size();
  if (window.testAttribute(Qt::WA_WState_Created) && (extra.width() > 0 || extra.height() > 0)) return extra;
  return {8, 32};
}

// The available area (without panels and task bars) of the screen the rectangle overlaps most.
core::PixelRect AvailableArea(const core::PixelRect& outer) {
  const QRect wanted(outer.left, outer.top, outer.width, outer.height);
  QScreen* best = nullptr;
  long long bestArea = -1;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->geometry().intersected(wanted);
    const long long area = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
    if (area > bestArea) {
      best = screen;
      bestArea = area;
    }
  }
  if (bestArea <= 0) best = QGuiApplication::primaryScreen();
  if (!best) return outer;
  const QRect available = best->availableGeometry();
  return {available.x(), available.y(), available.width(), available.height()};
}

}  // namespace

int TwipsToPixelsX(double twips, const QWidget* widget) { return ToPixels(twips, DpiX(widget)); }
int TwipsToPixelsY(double twips, const QWidget* widget) { return ToPixels(twips, DpiY(widget)); }
double PixelsToTwipsX(int pixels, const QWidget* widget) { return pixels * kTwipsPerInch / DpiX(widget); }
double PixelsToTwipsY(int pixels, const QWidget* widget) { return pixels * kTwipsPerInch / DpiY(widget); }

// The whole desktop, not one monitor: a window left on a second monitor is where its user put it.
double ScreenWidthTwips(const QWidget* widget) {
  QScreen* screen = ScreenOf(widget);
  return screen ? PixelsToTwipsX(screen->virtualSize().width(), widget) : 0;
}

double ScreenHeightTwips(const QWidget* widget) {
  QScreen* screen = ScreenOf(widget);
  return screen ? PixelsToTwipsY(screen->virtualSize().height(), widget) : 0;
}

bool RestorePosition(QWidget& window, core::Session& session, const PositionSpec& place) {
  core::SettingsStore& store = session.store;
  const std::u16string application = store.ProbeApplication(place.prefix + u"Left");

  double defLeft = place.defLeft, defTop = place.defTop, defWidth = place.defWidth, defHeight = place.defHeight;
  if (place.useCurrentAsDefault) {
    defLeft = PixelsToTwipsX(window.x(), &window);
    defTop = PixelsToTwipsY(window.y(), &window);
    defWidth = PixelsToTwipsX(window.width(), &window);
    defHeight = PixelsToTwipsY(window.height(), &window);
  }

  const std::optional<double> left = store.ReadReal(application, place.prefix + u"Left", defLeft);
  if (!left) return false;
  const std::optional<double> top = store.ReadReal(application, place.prefix + u"Top", defTop);
  if (!top) return false;
  std::optional<double> width, height;
  if (place.sized) {
    width = store.ReadReal(application, place.prefix + u"Width", defWidth);
    if (!width) return false;
    height = store.ReadReal(application, place.prefix + u"Height", defHeight);
    if (!height) return false;
  }
  std::optional<std::int16_t> state;
  if (place.mainWindow) {
    state = store.ReadInt16(application, place.prefix + u"WindowState", 0);
    if (!state) return false;
  }

  double x = *left, y = *top;
  if (place.bounds) {
    x = core::BoundLeftTop(x, ScreenWidthTwips(&window));
    y = core::BoundLeftTop(y, ScreenHeightTwips(&window));
  }
  int px = TwipsToPixelsX(x, &window), py = TwipsToPixelsY(y, &window);
  double w = 0, h = 0;
  int pw = window.width(), ph = window.height();
  if (place.sized) {
    w = *width;
    h = *height;
    if (place.mainWindow) {
      w = core::BoundMainWidth(w);
      h = core::BoundMainHeight(h);
    }
    pw = std::max(0, TwipsToPixelsX(w, &window));
    ph = std::max(0, TwipsToPixelsY(h, &window));
  }
  if (place.bounds) {
    // Shown inside the screen it falls on (a size saved at another scale, a monitor since gone); the values
    // stay remembered with the fitted pixels, so that they are saved again unless the user moves or resizes it.
    const QSize frame = FrameExtra(window);
    const core::PixelRect outer{px, py, pw + frame.width(), ph + frame.height()};
    const core::PixelRect fitted = core::FitIntoArea(outer, AvailableArea(outer));
    px = fitted.left;
    py = fitted.top;
    if (place.sized) {
      pw = std::max(0, fitted.width - frame.width());
      ph = std::max(0, fitted.height - frame.height());
    }
  }
  window.move(px, py);
  Remember(window, place.prefix + u"Left", x, px);
  Remember(window, place.prefix + u"Top", y, py);
  if (place.sized) {
    window.resize(pw, ph);
    Remember(window, place.prefix + u"Width", w, pw);
    Remember(window, place.prefix + u"Height", h, ph);
  }
  if (state) window.setWindowState(StatesFromCode(*state));
  return true;
}

void SavePosition(const QWidget& window, core::Session& session, const PositionSpec& place) {
  core::SettingsStore& store = session.store;
  // For a bounded window that is not the main one, a failed write does not stop the keys after it;
  // for the others the first failure ends the save.
  const bool keyByKey = place.bounds && !place.mainWindow;
  auto write = [&](const std::u16string& name, int pixels, double converted) {
    const std::u16string key = place.prefix + name;
    // The write stands on the left of the ||, so it is carried out whatever keyByKey says.
    return store.WriteReal(key, TwipsOf(window, key, pixels, converted)) || keyByKey;
  };

  if (place.mainWindow) {
    // Written before the extents, because a state other than normal ends the save here.
    const std::int16_t state = StateCode(window.windowState());
    if (!store.WriteInt16(place.prefix + u"WindowState", state)) return;
    if (state != 0) return;  // the last normal extents stay stored
  }
  if (!write(u"Left", window.x(), PixelsToTwipsX(window.x(), &window))) return;
  if (!write(u"Top", window.y(), PixelsToTwipsY(window.y(), &window))) return;
  if (!place.sized) return;
  if (!write(u"Width", window.width(), PixelsToTwipsX(window.width(), &window))) return;
  // The result is not needed, as no key follows.
  write(u"Height", window.height(), PixelsToTwipsY(window.height(), &window));
}

}  // namespace kit
