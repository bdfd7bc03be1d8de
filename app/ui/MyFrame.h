// The main frame: menu bar from menu 1000, the main toolbar, the dockable "Ladder Tools"
// toolbar, the six-field status bar, the recent-file items, the start-up logo and the
// placement of the document window.
#pragma once

#include "app/RecentFiles.h"
#include "project/ProjectData.h"
#include "project/RunState.h"
#include "simulator/LiveState.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <map>

class QLabel;
class QMenu;
class QToolBar;
class MyEditClient;

class MyFrame : public QMainWindow {
  Q_OBJECT
 public:
  enum StatusField { StatusFileName, StatusVersion, StatusLadder, StatusLink, StatusModel,
                     StatusEditMode, StatusFieldCount };
  enum PopupIndex { FilePopup, OperationPopup, EditPopup, ViewPopup };

  struct Options {
    int logoMs = 4000;       // 0 skips the logo (tests and benchmarks)
    QString startDirectory;  // empty: the current directory
  };

  static constexpr const char* kCaption = "ZUTH Ferrovane 1.9.080605 ";

  MyFrame(fv::ProjectData& project, fv::RunState& run, fv::LiveState& live, Options options, QWidget* parent = nullptr);
  ~MyFrame() override;

  // The ladder toolbar in its harbor at the bottom edge.
  void CreateLadderToolbar();
  // Set-up of the client and then of the frame (menu, placement, reset, recent files, logo).
  void Create();

  MyEditClient* Client() const { return client_; }
  QMenu* Popup(PopupIndex index) const { return popups_[index]; }
  QToolBar* MainToolbar() const { return mainToolbar_; }
  QToolBar* LadderToolbar() const { return ladderToolbar_; }
  // The action of a command (menu item or toolbar button); nullptr when none.
  QAction* CommandAction(int id) const;
  QAction* ToolbarAction(int id) const;

  void SetStatusText(StatusField field, const QString& text);
  QString StatusText(StatusField field) const;

  bool LadderToolbarVisible() const;
  void ShowLadderToolbar();
  void HideLadderToolbar();
  // View > Ladder Toolbar: toggles the bar and resizes the document window to match.
  void ToggleLadderToolbar();
  // Places the document window for its page and computes the layout values; firstCreation
  // also computes the tool-window anchors.
  void LayoutDocumentWindow(bool ladderPage, bool firstCreation);
  // The document window over the client's space (after the client changed size).
  void FitDocumentWindow();

  const fv::app::RecentFiles& RecentFiles() const { return recentFiles_; }
  // After a save: re-reads the lists and rebuilds items 890..893 with the "&1 " texts.
  void RefreshRecentFileItems();
  int LastRecentId() const { return lastRecentId_; }
  const QString& StartDirectory() const { return startDirectory_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenuBar();
  void BuildStatusBar();
  void BuildMainToolbar();
  void SetupWindow();
  void PlaceFullScreen();
  void LoadRecentFileItems();
  void ShowStartLogo();
  // The frame's outer rectangle (decorations included) over the screen's available area.
  void FitScreenArea();
  // The screen's area the desktop leaves to windows, and its size (the layout's screen size).
  QRect ScreenArea() const;
  QSize ScreenSize() const;

  fv::ProjectData& project_;
  fv::RunState& run_;
  fv::LiveState& live_;
  Options options_;
  MyEditClient* client_ = nullptr;
  std::array<QMenu*, 4> popups_{};
  std::map<int, QAction*> menuActions_;
  std::map<int, QAction*> toolbarActions_;
  QToolBar* mainToolbar_ = nullptr;
  QToolBar* ladderToolbar_ = nullptr;
  std::array<QLabel*, StatusFieldCount> statusFields_{};
  fv::app::RecentFiles recentFiles_;
  int lastRecentId_ = 108;
  QString startDirectory_;
  QSize fittedDecorations_{0, 0};
};
