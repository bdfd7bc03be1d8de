// The MDI client: the one command table (id → handler, id → enabler), shortcut keys, the three
// client timers and the notification channels to the document, the preview and the client
// itself. Handlers of other subsystems are installed into the table with SetHandler; a command
// without a handler stays disabled.
#pragma once

#include "simulator/LiveState.h"
#include "simulator/ToolWindows.h"
#include "app/CommandEnabling.h"
#include "project/ProjectData.h"
#include "project/RunState.h"
#include "project/UndoHistory.h"

#include <QMdiArea>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMdiSubWindow;
class MyFrame;
namespace platform {
class NumberedTimers;
}

class MyEditClient : public QMdiArea {
  Q_OBJECT
 public:
  using Handler = std::function<void()>;

  MyEditClient(fv::ProjectData& project, fv::RunState& run, fv::LiveState& live, QWidget* parent = nullptr);
  ~MyEditClient() override;

  fv::ProjectData& Project() { return project_; }
  fv::RunState& Run() { return run_; }
  fv::LiveState& Live() { return live_; }
  // Undo and redo of the project's edits. Commands and keys run inside an edit scope; the
  // pages open one around their own mouse and dialog edits.
  fv::UndoHistory& History() { return history_; }
  void SetFrame(MyFrame* frame) { frame_ = frame; }

  // Fixed texts and run-time defaults, once while the frame is created.
  void SetupWindow();

  // ---- command table
  // Every id the table routes (all menu and toolbar commands and the two popups).
  static std::vector<int> CommandTableIds();
  bool HasHandler(int id) const;
  // Installs (or, with an empty handler, removes) the handler of a command of the table.
  void SetHandler(int id, Handler handler);
  // Enabled and checked as the enablers say; a command without handler is disabled.
  fv::app::CommandStatus Status(int id) const;
  // From a menu item or a toolbar button: runs only when enabled. True when it ran.
  bool Execute(int id);
  // From a shortcut key: runs the handler without the enabling rules. True when it ran.
  bool RunDirect(int id);
  // Menu items and toolbar buttons carry their command id in QAction::data(); only menu items
  // show check marks, toolbar buttons are plain command buttons.
  void RegisterAction(QAction* action, bool showsCheckMark);
  // Re-asks every enabler and updates the registered actions.
  void RefreshCommands();
  // While a transfer runs on the window thread (its progress window lets events through) no
  // command may start: every command reads as disabled and none runs.
  void SetCommandsLocked(bool locked);
  bool CommandsLocked() const { return commandsLocked_; }

  // ---- notification channels
  bool SendDocumentNotification(int code);  // to ActiveDocumentWindow, synchronous
  // Shows and hides the tool windows as wanted, in the order input, status, analog, encoder.
  void ApplyToolWants(const fv::ToolWants& wants);
  bool SendPreviewNotification(int code);   // to PreviewWindow, synchronous
  void PostClientRequest(int code);         // queued: runs after the current handler returns
  // Steps of other subsystems run by client requests 4, 11, 12, 13, 14, 15 and by the monitor tick.
  void SetClientRequestStep(int code, Handler step);
  void SetMonitorPollStep(Handler step) { monitorPollStep_ = std::move(step); }
  // Receivers that take their share of each document notification before the ladder page acts
  // on it (the simulator: scan, clock, tool windows), in the order added. A receiver returns
  // true when the code was its own and the page need not see it.
  using DocumentReceiver = std::function<bool(int code)>;
  void AddDocumentReceiver(DocumentReceiver receiver) { documentReceivers_.push_back(std::move(receiver)); }
  bool OfferDocumentNotification(int code);
  // Closes the Find and Replace dialogs when one is open.
  void CloseFindReplace();

  // ---- the document window (created by the file commands, then reused)
  // A child whose widget is a platform::NotificationTarget becomes ActiveDocumentWindow when it
  // is activated, and stops being it when destroyed.
  void SetDocumentWindow(QMdiSubWindow* window) { documentWindow_ = window; }
  QMdiSubWindow* DocumentWindow() const { return documentWindow_; }

  // ---- timers
  void StartTimerTick();
  void StartSimulatorTimers();
  void StopSimulatorTimers();
  bool IsTimerRunning(int id) const;
  void OnTimer(int id);

  // Whatever the project's content changes while one is open (the outermost one counts) is one
  // undo step, named by the editing code (UndoHistory::NameEdit) or by the fallback.
  class EditScope {
   public:
    explicit EditScope(MyEditClient* client, fv::EditStep fallback = {fv::StepEdit, {}});
    ~EditScope();
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

   private:
    MyEditClient* client_;
    fv::EditStep fallback_;
  };

  // ---- keys (virtual-key codes)
  // shiftHeld, ctrlHeld: the modifiers the keyboard reports with the key (undo and redo keys).
  void HandleKeyDown(int vk, bool shiftHeld = false, bool ctrlHeld = false);
  void HandleKeyUp(int vk);

  // ---- close check of the whole application
  // The file commands install the double-use check and a save that reports whether it wrote.
  void SetCloseHooks(std::function<bool()> doubleUseCheck, std::function<bool()> save);
  bool CanClose();

  // Texts loaded at set-up: link error messages 3001..3006 and 3010, and "Linking".
  const std::array<std::string, 7>& LinkErrorTexts() const { return linkErrorTexts_; }
  const std::string& LinkingText() const { return linkingText_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void InstallOwnHandlers();
  void OnSubWindowActivated(QMdiSubWindow* window);
  void OnClientRequest(int code);
  static bool IsDeferredRequest(int code);
  // Requests that arrived while a step was under way, in their order; run at the next tick.
  void RunDeferredRequests();
  void RunBusy(const Handler& step, bool runIt);
  void ToggleTool(bool open, int showCode, int hideCode);

  fv::ProjectData& project_;
  fv::RunState& run_;
  fv::LiveState& live_;
  fv::UndoHistory history_;
  MyFrame* frame_ = nullptr;
  QMdiSubWindow* documentWindow_ = nullptr;
  std::map<int, Handler> handlers_;  // every id of the table; empty handler = not available
  bool commandsLocked_ = false;
  std::vector<QAction*> actions_;
  std::map<int, Handler> requestSteps_;
  std::vector<int> deferredRequests_;
  Handler monitorPollStep_;
  std::vector<DocumentReceiver> documentReceivers_;
  std::function<bool()> doubleUseCheck_;
  std::function<bool()> saveForClose_;
  platform::NumberedTimers* timers_ = nullptr;
  bool timerTickFlag_ = false;
  bool timerSecondFlag_ = false;
  bool timerMinuteFlag_ = false;
  std::array<std::string, 7> linkErrorTexts_;
  std::string linkingText_;
};
