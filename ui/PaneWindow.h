// SPDX-License-Identifier: GPL-3.0-or-later
// The behaviour every pane of the main window shares: an MDI child with a title bar and no buttons, its
// position family, font and tooltips, its menu-bar items and its right-click pop-up.
#pragma once

#include "kit/CommonWindow.h"
#include "kit/WindowPosition.h"
#include "ui/PaneHost.h"

#include <QMdiSubWindow>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QMenu;
class QMouseEvent;

namespace core {
class Session;
}

namespace ui {

// What distinguishes one pane from another in the shared behaviour.
struct PaneSpec {
  const char* name = "";          // the pane's name, also its object name ("mdiStatus")
  std::u16string loadError;       // the fixed message of a failed load
  std::int16_t captionId = 0;     // resMorvane id of the caption
  std::u16string positionPrefix;  // "Status_"
  double designWidth = 0;         // designed client size in twips
  double designHeight = 0;
};

// The seven menu-bar items of a pane, in the order of the bar.
enum class PaneMenuItem { Exit, Font, Log, Default, Option, Help, About };
inline constexpr int kPaneMenuItems = 7;

class PaneWindow : public QMdiSubWindow, public kit::CommonWindow {
  Q_OBJECT
public:
  PaneWindow(core::Session& session, PaneHost& host, PaneSpec place);

  // Form_Load once: later calls give the first result. A failed load shows the pane's message and asks the
  // main window to end the program.
  bool EnsureLoaded();
  bool IsLoaded() const { return m_loadState == LoadState::Loaded; }

  // Form_Load: during a silent run only LoadData(); otherwise the position (unless Resize), SetFontData, the
  // captions, the tooltips from Tip, then LoadExtra(). False when a step failed.
  bool LoadWindow() override;
  // Form_QueryUnload: nothing during a silent run; the position only while the main window is in the normal
  // state and Resize is false; then SaveExtra().
  void UnloadWindow() override;
  // The Options font on the pane's inner area and on FontControls() in their order, then Form_Resize().
  void SetFontData() override;

  // The flag as text ("True"/"False", or a number); a text that is no boolean changes nothing.
  void Menu_Enabled(const std::u16string& blnFlag);
  bool MenuItemEnabled(PaneMenuItem item) const { return m_menuEnabled[static_cast<int>(item)]; }
  bool AllMenuItemsEnabled() const;

  const PaneSpec& Place() const { return m_spec; }
  kit::PositionSpec Position() const;
  // The pane's inner area (its client), on which its controls are placed in twips.
  QWidget* Client() const { return m_client; }
  // Where the keyboard focus goes when the main window first shows the panes.
  virtual QWidget* FirstFocus() { return m_client; }
  // The hidden pop-up menu (caption "Menu").
  QMenu* mnuPopup = nullptr;

  // Places a control on the inner area in twips.
  void PlaceTwips(QWidget* control, double left, double top, double width, double height);
  double InnerWidthTwips() const;
  double InnerHeightTwips() const;

  // The pane's own layout pass over its inner size (Form_Resize).
  virtual void Form_Resize() {}

protected:
  core::Session& m_session;
  PaneHost& m_host;

  // The controls that get the Options font, in their order.
  virtual std::vector<QWidget*> FontControls() { return {}; }
  // Captions beyond the pane's own (pop-up items), set at load.
  virtual void SetCaptions() {}
  // Load steps that run even during a silent run, before everything else (the folder pane's folder).
  virtual bool LoadData() { return true; }
  // Load steps after the tooltips (the folder pane's aliases).
  virtual bool LoadExtra() { return true; }
  // Unload steps after the position (the folder pane's folder settings and aliases).
  virtual void SaveExtra() {}

  // A right-button press on one of these surfaces (and on the bare inner area) pops up mnuPopup.
  void AddPopupSurface(QWidget* surface);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Tab past the pane's last control goes on to the next pane, as the frame orders them.
  bool focusNextPrevChild(bool next) override;

private:
  enum class LoadState { NotLoaded, Loading, Loaded, Failed };

  bool IsPopupSurface(QObject* watched, const QMouseEvent& mouse) const;

  PaneSpec m_spec;
  QWidget* m_client = nullptr;
  std::array<bool, kPaneMenuItems> m_menuEnabled{true, true, true, true, true, true, true};
  LoadState m_loadState = LoadState::NotLoaded;
  std::vector<QObject*> m_popupSurfaces;  // the surfaces and their viewports
};

}  // namespace ui
