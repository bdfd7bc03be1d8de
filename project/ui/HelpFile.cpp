// FVHELP.chm is a Windows help file that most desktops here cannot show, so the manual built
// from docs/manual stands in for it; F1 then still leads somewhere.
#include "project/ui/HelpFile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "app/platform/Messages.h"
#include "app/platform/Texts.h"

namespace help {

namespace {

QString& ProgramFolderOverride() {
  static QString folder;
  return folder;
}

bool OpenFile(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

QString ManualPath() {
  const QString folder =
      ProgramFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolderOverride();
  const QString index = folder + QStringLiteral("/manual/index.html");
  return QFileInfo(index).isFile() ? index : QString();
}

bool OpenHelp(const QString& startDirectory, QWidget* parent) {
  if (OpenFile(startDirectory + QStringLiteral("/FVHELP.chm")) || OpenFile(ManualPath())) return true;
  if (const QString manual = ManualPath(); !manual.isEmpty()) {
    // No viewer opened it (no browser on this desktop): say where it is, as an address a
    // browser takes.
    const QByteArray address = QUrl::fromLocalFile(manual).toEncoded();
    platform::MessageText(QString::asprintf(platform::TextBytes(1055, 200).c_str(), address.constData()), 1016,
                          platform::Icon::Information, platform::Buttons::Ok, parent);
    return false;
  }
  platform::Message(1054, 1016, platform::Icon::Information, platform::Buttons::Ok, parent);
  return false;
}

namespace testing {
void SetProgramFolder(const QString& folder) { ProgramFolderOverride() = folder; }
}  // namespace testing

}  // namespace help
