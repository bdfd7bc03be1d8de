// Edit > Undo (207) and Edit > Redo (208): the history's step back or forward put into the
// open project, the pages and the preview told, and the two menu items naming their step.
#pragma once

#include <QObject>
#include <QString>

#include "project/UndoHistory.h"

class MyFrame;

class UndoCommands : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers of 207 and 208; the item texts follow when the Edit menu opens.
  explicit UndoCommands(MyFrame* frame);
  ~UndoCommands() override;
  static UndoCommands* Of(const MyFrame* frame);

  void UndoCommand();
  void RedoCommand();
  // "&Undo Delete Line\tCtrl+Z"; the plain menu text when there is nothing to undo (redo).
  void RefreshTexts();
  // The step's name as shown: its text with the detail for %s ("Coil T3").
  static QString StepText(const fv::EditStep& step);

 private:
  void Restored();

  MyFrame* frame_;
  QString undoText_, redoText_;  // as the menu resource has them
};
