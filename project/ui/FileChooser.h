// File-open and file-save choosers with the string table's filters ("Text|*.a;*.b|..."); a
// queued test file name answers instead of the window (an empty one cancels).
#pragma once

#include <QString>

class QWidget;

// The chosen path, empty on Cancel. The open chooser admits only existing files.
QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter);
// Asks before overwriting; a name without extension gets defaultSuffix. A preset path opens
// the chooser in its folder with its name filled in.
QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& defaultSuffix, const QString& preset = {});
// "A (*.x;*.y)|*.x;*.y|B|*.z" into the chooser's "A (*.x *.y);;B (*.z)".
QString ChooserFilter(const QString& filter);
