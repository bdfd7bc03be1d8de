// File choosers on QFileDialog, answered by the test hooks when a name is queued.
#include "project/ui/FileChooser.h"

#include "app/platform/Messages.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

// Reads the split text in pairs, label then patterns; the loop bound drops a trailing label that
// has no patterns. Example: "Plc (*.plc)|*.plc|All|*.*" gives four parts; the first label is cut
// at its parenthesis and trimmed to "Plc", so the pair becomes "Plc (*.plc)", and the second pair
// becomes "All (*.*)".
QString ChooserFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i];
    const int open = label.indexOf(QLatin1Char('('));
    if (open >= 0) label = label.left(open);
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << QStringLiteral("%1 (%2)").arg(label.trimmed(), patterns);
  }
  return out.join(QStringLiteral(";;"));
}

namespace {

QString WithSuffix(const QString& path, const QString& suffix) {
  // An empty path, no suffix or a path that already has an extension comes back unchanged: "proj"
  // with "plc" becomes "proj.plc", "proj.qpr" stays as it is.
  if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + QLatin1Char('.') + suffix;
}

}  // namespace

QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter) {
  bool queued = false;
  const QString name = platform::testing::TakeFileName(&queued);
  // A queued name, even an empty one, answers without any window.
  if (queued) return name;
  QFileDialog dialog(parent, title, QString(), ChooserFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Cancel and an accept with no selection both give an empty path.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& defaultSuffix, const QString& preset) {
  bool queued = false;
  const QString name = platform::testing::TakeFileName(&queued);
  // The queued name gets the suffix the dialog itself would add; an empty name stays empty and so
  // still cancels.
  if (queued) return WithSuffix(name, defaultSuffix);
  QFileDialog dialog(parent, title, QString(), ChooserFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(defaultSuffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!preset.isEmpty()) {
    const QFileInfo info(preset);
    // The preset is split into the folder the chooser opens in and the file name it fills in.
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}
