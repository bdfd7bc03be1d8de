// FVHELP.chm is a Windows help file that most desktops here cannot show, so the manual built
// from docs/manual stands in for it; F1 then still leads somewhere.
#include "project/ui/HelpFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <functional>

#include "app/platform/Messages.h"
#include "app/platform/Texts.h"

namespace help {

namespace {

// xdg-open ends at once with an error when the desktop has nothing for the file (no browser,
// no help viewer); when it found one it ends with 0 or stays while the viewer runs. Silence
// for this long counts as a viewer shown, so F1 never holds the program up.
constexpr int kViewerAnswerMs = 2500;

QString& ProgramFolderOverride() {
  static QString folder;
  return folder;
}

// Hands the files to xdg-open one after the other until one is shown; when none is, `failed`
// runs. Lives until its last xdg-open has ended (or the program ends).
class ViewerLaunch : public QObject {
 public:
  ViewerLaunch(QStringList files, std::function<void()> failed)
      : QObject(QCoreApplication::instance()), files_(std::move(files)), failed_(std::move(failed)) {}

  void Next() {
    if (files_.isEmpty()) {
      failed_();
      deleteLater();
      return;
    }
    const QString file = files_.takeFirst();
    decided_ = false;
    auto* process = new QProcess(this);
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded())});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
      process->deleteLater();
      if (!decided_) Decide(status == QProcess::NormalExit && code == 0);
      else deleteLater();  // the viewer it waited for has ended
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
      if (error != QProcess::FailedToStart) return;
      process->deleteLater();
      if (!decided_) Decide(false);
    });
    QTimer::singleShot(kViewerAnswerMs, process, [this] {
      if (!decided_) decided_ = true;  // still running: a viewer took the file
    });
    process->start();
  }

 private:
  void Decide(bool shown) {
    decided_ = true;
    if (shown) deleteLater();
    else Next();
  }

  QStringList files_;
  std::function<void()> failed_;
  bool decided_ = false;
};

}  // namespace

QString ManualPath() {
  const QString folder =
      ProgramFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolderOverride();
  const QString index = folder + QStringLiteral("/manual/index.html");
  return QFileInfo(index).isFile() ? index : QString();
}

bool OpenHelp(const QString& startDirectory, QWidget* parent) {
  QStringList files;
  if (const QString chm = startDirectory + QStringLiteral("/FVHELP.chm"); QFileInfo(chm).isFile()) files << chm;
  const QString manual = ManualPath();
  if (!manual.isEmpty()) files << manual;
  if (files.isEmpty()) {
    platform::Message(1054, 1016, platform::Icon::Information, platform::Buttons::Ok, parent);
    return false;
  }
  QPointer<QWidget> owner = parent;
  auto* launch = new ViewerLaunch(files, [manual, owner] {
    if (manual.isEmpty()) {
      platform::Message(1054, 1016, platform::Icon::Information, platform::Buttons::Ok, owner.data());
      return;
    }
    // No viewer opened it (no browser on this desktop): say where it is, as an address a
    // browser takes.
    const QByteArray address = QUrl::fromLocalFile(manual).toEncoded();
    platform::MessageText(QString::asprintf(platform::TextBytes(1055, 200).c_str(), address.constData()), 1016,
                          platform::Icon::Information, platform::Buttons::Ok, owner.data());
  });
  launch->Next();
  return true;
}

namespace testing {
void SetProgramFolder(const QString& folder) { ProgramFolderOverride() = folder; }
}  // namespace testing

}  // namespace help
