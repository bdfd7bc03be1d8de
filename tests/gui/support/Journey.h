// What a journey test needs around the real program: fvdrive on a pseudo-terminal with its frame
// log, scratch copies of the examples, project files read back with the program's own reader,
// a drive register read over the program's link, and a user at the keyboard and mouse whose
// steps run one after the other, also while the program waits in a dialog.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "project/ProjectData.h"
#include "project/ProjectFile.h"

class MyApp;
class QWidget;

namespace fv::e2e {
class DriveProcess;
}

namespace journey {

// fvdrive on a pseudo-terminal behind port 1 of the Link dialog (FV_PORTS), logging every frame.
class Drive {
 public:
  // args as fvdrive takes them ("--stations", "1-3", ...); --link and --log are added.
  explicit Drive(std::vector<std::string> args);
  ~Drive();
  bool Started() const;
  // The registers written by function 06 and 10 requests so far, "station:register" each.
  QStringList Writes() const;
  // How many requests of any function reached `station` so far.
  int Requests(int station) const;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<fv::e2e::DriveProcess> process_;
};

// A register of a station read over the program's own link between two steps; the link's
// current station stays as it was. Empty when the drive did not answer.
std::optional<int> ReadRegister(MyApp& app, int station, int reg);

// examples/<name> of the source tree, and a copy of it in `dir`.
QString ExamplePath(const QString& name);
QString CopyExample(const QString& name, const QString& dir);
QByteArray FileBytes(const QString& path);

// A project file on disk as the program's reader loads it.
struct ProjectOnDisk {
  bool ok = false;
  fv::ProjectFileKind kind = fv::ProjectFileKind::Ladder;
  std::unique_ptr<fv::ProjectData> data = std::make_unique<fv::ProjectData>();
  // The setting of parameter g-nn (scaled integer).
  int Setting(int group, int index) const;
};
ProjectOnDisk ReadProjectFile(const QString& path);
const char* KindName(fv::ProjectFileKind kind);

// Where a keyboard's keys go: the open menu, else the widget with the focus, else the active
// window. Null when nothing would take them.
QWidget* KeyTarget();
// The visible modal window on top, or null.
QWidget* ModalWindow();

// A user's steps, run in order by the event loop. A step that opens a modal dialog blocks in it
// as the program does; the following steps run meanwhile and act on that dialog.
class User {
 public:
  User();
  ~User();

  // Keys typed on the keyboard, chords separated by blanks: "Alt+O M", "Ctrl+S", "Return",
  // "Esc", "Space", "Down", "PgDown", "F1", "+", "-" (QKeySequence's portable names).
  User& Keys(const QString& chords);
  // Characters typed one by one.
  User& Type(const QString& text);
  // A left click on the widget that `find` returns when the step runs, at its centre or at `at`.
  User& Click(std::function<QWidget*()> find, std::optional<QPoint> at = {});
  // Waits until `ready` holds, at most ms; `what` names it when it does not.
  User& WaitUntil(const QString& what, std::function<bool()> ready, int ms = 15000);
  // Waits for a modal window of this title, on top and visible.
  User& WaitForModal(const QString& title, int ms = 15000);
  // Waits until no modal window is up.
  User& WaitNoModal(int ms = 15000);
  // Lets the window system work for ms (a window manager's activation arrives late).
  User& Pause(int ms);
  // The whole screen as <name>.png under FV_SCREENSHOT_DIR (when that is set).
  User& Shot(const QString& name);
  // Looks at the program and the files between steps (QVERIFY, QCOMPARE); a failure ends the
  // walk.
  User& Check(std::function<void()> check);

  // Runs the steps; false when one failed or the walk took longer than ms. Whatever modal
  // window or menu is left open is closed, so the program's own waits unwind.
  bool Walk(int ms = 180000);
  QString Failure() const { return failure_; }

 private:
  struct Step {
    QString what;
    std::function<void()> act;     // an action, or
    std::function<bool()> ready;   // a wait
    int ms = 0;
    bool started = false;
    QElapsedTimer clock;
  };
  void WaitForKeyboard();
  void Later();
  void Tick();
  void Fail(const QString& why);
  void Finish();

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool finished_ = false;
  QString failure_;
  QObject context_;  // the ticks' receiver: none is left once the user goes
  std::function<void()> done_;
};

}  // namespace journey
