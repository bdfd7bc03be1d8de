// The drive, the files and the user of the journey tests.
#include "support/Journey.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QTextStream>
#include <QtTest>

#include "../e2e/DriveProcess.h"
#include "app/ui/MyApp.h"
#include "link/LinkSession.h"
#include "project/RunState.h"

namespace journey {

// ---------------------------------------------------------------------------------------------
// The drive

Drive::Drive(std::vector<std::string> args) {
  // The frame log goes into the drive's own scratch folder, where Writes and Requests read it
  // back.
  args.insert(args.end(), {"--log", (dir_.path() + "/frames.log").toStdString()});
  process_ = std::make_unique<fv::e2e::DriveProcess>(std::move(args));
  // The program picks up the drive's link through FV_PORTS; the variable is set only when the
  // process started.
  if (process_->Started()) qputenv("FV_PORTS", QByteArray::fromStdString(process_->Link()));
}

Drive::~Drive() = default;

bool Drive::Started() const { return process_ && process_->Started(); }

QStringList Drive::Writes() const {
  QFile log(dir_.path() + "/frames.log");
  QStringList out;
  // A missing or unreadable log gives an empty list.
  if (!log.open(QIODevice::ReadOnly)) return out;
  // "<time> <station> rx :SSFFRRRR...": function 06 writes one register, 10 a run of them.
  static const QRegularExpression frame(QStringLiteral(" rx :([0-9A-F]{2})(06|10)([0-9A-F]{4})([0-9A-F]{4})"));
  QTextStream in(&log);
  while (!in.atEnd()) {
    const QRegularExpressionMatch m = frame.match(in.readLine());
    if (!m.hasMatch()) continue;
    const int station = m.captured(1).toInt(nullptr, 16);
    const int first = m.captured(3).toInt(nullptr, 16);
    // For 06 the fourth field is the written value, not a count, so it writes one register:
    // ":0106000A00FF" gives "1:10"; for 10 it is the count: ":011000050002..." gives "1:5" and
    // "1:6".
    const int count = m.captured(2) == QLatin1String("06") ? 1 : m.captured(4).toInt(nullptr, 16);
    for (int r = first; r < first + count; ++r) out << QStringLiteral("%1:%2").arg(station).arg(r);
  }
  return out;
}

int Drive::Requests(int station) const {
  QFile log(dir_.path() + "/frames.log");
  if (!log.open(QIODevice::ReadOnly)) return 0;
  // "<time> <station> rx :SS...": the station the request was addressed to, in hexadecimal.
  const QString addressed =
      QStringLiteral(" rx :") + QStringLiteral("%1").arg(station, 2, 16, QLatin1Char('0')).toUpper();
  int n = 0;
  QTextStream in(&log);
  while (!in.atEnd())
    if (in.readLine().contains(addressed)) ++n;
  return n;
}

std::optional<int> ReadRegister(MyApp& app, int station, int reg) {
  fv::link::LinkSession& link = app.Link();
  const int current = link.Station();
  // The request goes to the current station, so that station is swapped in and put back afterwards
  // whatever the result.
  link.SetStation(station);
  const auto result = link.Request([reg](fv::link::CommPg& c) { return c.ReadRegisters(static_cast<uint16_t>(reg), 1); });
  std::optional<int> value;
  // Any result other than Ok leaves the value empty.
  if (result == fv::link::LinkResult::Ok) value = link.Value();
  link.SetStation(current);
  return value;
}

// ---------------------------------------------------------------------------------------------
// Files

QString ExamplePath(const QString& name) { return QStringLiteral(FV_SOURCE_DIR "/examples/") + name; }

QString CopyExample(const QString& name, const QString& dir) {
  const QString target = dir + QLatin1Char('/') + name;
  // QFile::copy does not overwrite an existing file, so an old copy is removed first.
  QFile::remove(target);
  // An empty path tells the caller the copy failed.
  if (!QFile::copy(ExamplePath(name), target)) return {};
  // Owner read/write is set so the program can save over the copy.
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  return target;
}

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  // An unreadable file gives empty bytes.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int ProjectOnDisk::Setting(int group, int index) const {
  // Indexed by group first, then by index within the group.
  return data->ParameterTable[static_cast<std::size_t>(group)][static_cast<std::size_t>(index)].Setting;
}

ProjectOnDisk ReadProjectFile(const QString& path) {
  ProjectOnDisk out;
  // The reader needs a run state; this one is dropped.
  fv::RunState run;
  // encodeName turns the path into the local 8-bit file-name encoding the reader takes.
  const fv::ReadOutcome outcome = fv::ReadProject(QFile::encodeName(path).toStdString(), *out.data, run);
  out.ok = outcome.Status == fv::ReadStatus::Ok;
  // The kind is copied even when the read failed.
  out.kind = outcome.Kind;
  return out;
}

const char* KindName(fv::ProjectFileKind kind) {
  switch (kind) {
    case fv::ProjectFileKind::Ladder: return "ladder";
    case fv::ProjectFileKind::Parameter: return "parameter";
    case fv::ProjectFileKind::Comparison: return "comparison";
  }
  // Reached only for a value outside the three enumerators.
  return "?";
}

// ---------------------------------------------------------------------------------------------
// The keyboard

QWidget* KeyTarget() {
  // Inside an open menu, the focused item takes the keys first.
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  if (QWidget* modal = ModalWindow()) return modal;
  return QApplication::activeWindow();
}

QWidget* ModalWindow() {
  QWidget* w = QApplication::activeModalWidget();
  // A modal window that is not visible counts as none.
  return w && w->isVisible() ? w : nullptr;
}

namespace {

// Presses and releases one key where the keyboard sends it; the press may run a dialog.
bool TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  // A key press can run a dialog or delete the target, so the release goes only to a target that
  // still exists.
  QPointer<QWidget> target = KeyTarget();
  if (!target) return false;
  QTest::keyPress(target, key, modifiers);
  if (target) QTest::keyRelease(target, key, modifiers);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The user

User::User() = default;

User::~User() = default;

User& User::Keys(const QString& chords) {
  // SkipEmptyParts keeps doubled blanks from making empty chords.
  for (const QString& chord : chords.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    // Each chord is preceded by its own wait, so a dialog opened by one chord takes the next.
    WaitForKeyboard();
    Step s;
    s.what = QStringLiteral("key ") + chord;
    // The chord is parsed when the step runs, so a bad name fails the walk at that step rather
    // than while steps are being built.
    s.act = [this, chord] {
      const QKeySequence seq = QKeySequence::fromString(chord, QKeySequence::PortableText);
      // Only single-key chords are accepted; a sequence such as "Alt+O M" was already split at the
      // blank.
      if (seq.count() != 1 || seq[0].key() == Qt::Key_unknown) {
        Fail(QStringLiteral("unknown key ") + chord);
        return;
      }
      if (!TypeKey(seq[0].key(), seq[0].keyboardModifiers())) Fail(QStringLiteral("no window takes the key ") + chord);
    };
    steps_.push_back(std::move(s));
  }
  return *this;
}

void User::WaitForKeyboard() {
  // A window the window manager has just mapped takes the keys a moment later; a user types
  // into a dialog once it has them.
  WaitUntil(QStringLiteral("a window that takes the keys"), [] {
    QWidget* target = KeyTarget();
    QWidget* modal = ModalWindow();
    // Ready when something takes the keys and, if a modal window is up, the target lies inside it,
    // unless a menu is open.
    return target && (!modal || QApplication::activePopupWidget() || target->window() == modal);
  }, 3000);
}

User& User::Type(const QString& text) {
  for (const QChar c : text) {
    WaitForKeyboard();
    Step s;
    s.what = QStringLiteral("typing '%1'").arg(c);
    s.act = [this, c] {
      QPointer<QWidget> target = KeyTarget();
      if (!target) {
        Fail(QStringLiteral("no window takes the typing"));
        return;
      }
      QTest::keyClick(target, c.toLatin1());
    };
    steps_.push_back(std::move(s));
  }
  return *this;
}

User& User::Click(std::function<QWidget*()> find, std::optional<QPoint> at) {
  Step s;
  s.what = QStringLiteral("a click");
  s.act = [this, find, at] {
    // `find` runs at step time, so it can find widgets made by earlier steps; the QPointer skips
    // the release if the press deleted the widget.
    QPointer<QWidget> w = find();
    if (!w || !w->isVisible()) {
      Fail(QStringLiteral("nothing to click"));
      return;
    }
    // A position in the widget's own coordinates.
    const QPoint p = at ? *at : w->rect().center();
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    if (w) QTest::mouseRelease(w, Qt::LeftButton, {}, p);
  };
  steps_.push_back(std::move(s));
  return *this;
}

User& User::WaitUntil(const QString& what, std::function<bool()> ready, int ms) {
  Step s;
  s.what = what;
  // Setting `ready` makes this a wait step rather than an action.
  s.ready = std::move(ready);
  s.ms = ms;
  steps_.push_back(std::move(s));
  return *this;
}

User& User::WaitForModal(const QString& title, int ms) {
  return WaitUntil(QStringLiteral("the window \"%1\"").arg(title), [title] {
    QWidget* w = ModalWindow();
    return w && w->windowTitle() == title;
  }, ms);
}

User& User::WaitNoModal(int ms) {
  return WaitUntil(QStringLiteral("no dialog up"), [] { return ModalWindow() == nullptr; }, ms);
}

User& User::Pause(int ms) {
  // Shared so every tick's call sees the same clock; it starts at the first poll, not when the
  // step is queued.
  auto clock = std::make_shared<QElapsedTimer>();
  return WaitUntil(QStringLiteral("a pause"), [clock, ms] {
    if (!clock->isValid()) clock->start();
    // The extra 5000 ms keeps the step's own limit from ending the pause before `ms` has passed.
    return clock->hasExpired(ms);
  }, ms + 5000);
}

User& User::Shot(const QString& name) {
  Step s;
  s.what = QStringLiteral("a screenshot");
  s.act = [name] {
    const QString dir = qEnvironmentVariable("FV_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    // grabWindow(0) takes the whole screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
      screen->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
  };
  steps_.push_back(std::move(s));
  return *this;
}

User& User::Check(std::function<void()> check) {
  Step s;
  s.what = QStringLiteral("a check");
  s.act = std::move(check);
  steps_.push_back(std::move(s));
  return *this;
}

void User::Later() {
  // A timer whose slot is running does not fire again; a fresh one per tick also fires inside
  // the dialog a step has opened.
  QTimer::singleShot(10, &context_, [this] { Tick(); });
}

void User::Tick() {
  if (finished_) return;
  if (next_ >= steps_.size()) {
    Finish();
    return;
  }
  // The next tick is scheduled before the step runs, so it still fires in the event loop of any
  // dialog the step opens.
  Later();
  // The index is kept for the failure message because a nested tick can move next_ while act()
  // runs.
  const std::size_t index = next_;
  Step& s = steps_[index];
  if (s.ready) {
    if (!s.started) {
      s.started = true;
      // A wait's time limit starts at its first poll.
      s.clock.start();
    }
    if (s.ready()) {
      ++next_;
    } else if (s.clock.hasExpired(s.ms)) {
      Fail(QStringLiteral("step %1: waited in vain for %2").arg(index + 1).arg(s.what));
    }
    // A wait that is not ready is polled again on the next tick, 10 ms later.
    return;
  }
  // Advanced before act() so that ticks running inside a dialog the action opened go on to the
  // next step.
  ++next_;
  // May run a dialog; later ticks go on with the next steps meanwhile.
  s.act();
  // A failed QVERIFY in a check only returns from the check, so the test's failed flag is looked
  // at here.
  if (QTest::currentTestFailed()) Fail(QStringLiteral("step %1 (%2) failed").arg(index + 1).arg(s.what));
}

void User::Fail(const QString& why) {
  if (finished_) return;
  // Only the first reason is kept.
  if (failure_.isEmpty()) failure_ = why;
  Finish();
}

void User::Finish() {
  if (finished_) return;
  finished_ = true;
  // The program's own waits end once their windows are gone.
  for (int round = 0; round < 20; ++round) {
    bool closed = false;
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
      closed = true;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || !w->isModal()) continue;
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      else w->close();
      closed = true;
    }
    if (!closed) break;
  }
  // Ends Walk's event loop.
  if (done_) done_();
}

bool User::Walk(int ms) {
  next_ = 0;
  finished_ = false;
  failure_.clear();
  QEventLoop loop;
  // done_ refers to the local loop and is cleared once the loop returns.
  done_ = [&loop] { loop.quit(); };
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [this, ms] {
    Fail(QStringLiteral("the walk took longer than %1 ms, at step %2 (%3)")
             .arg(ms)
             .arg(next_)
             .arg(next_ > 0 && next_ <= steps_.size() ? steps_[next_ - 1].what : QString()));
  });
  limit.start(ms);
  Later();
  loop.exec();
  done_ = nullptr;
  // A failure recorded by Qt Test also makes the walk fail.
  return failure_.isEmpty() && !QTest::currentTestFailed();
}

}  // namespace journey
