// Undo and redo commands and the texts of their menu items.
#include "project/ui/UndoCommands.h"

#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "app/ui/MyFrame.h"

#include <QAction>
#include <QMenu>

using namespace fv::app;

namespace {

// "&Undo\tCtrl+Z" + "Paste" -> "&Undo Paste\tCtrl+Z".
QString Named(const QString& menuText, const QString& step) {
  // A step without a name leaves the plain menu text.
  if (step.isEmpty()) return menuText;
  const qsizetype tab = menuText.indexOf(QLatin1Char('\t'));
  // Without a tab, the step name is appended: "&Undo" + "Paste" gives "&Undo Paste".
  if (tab < 0) return menuText + QLatin1Char(' ') + step;
  // Inserting before the tab keeps the shortcut text at the end of the item.
  return menuText.left(tab) + QLatin1Char(' ') + step + menuText.mid(tab);
}

}  // namespace

// The object is parented to the frame and named, so Of() can find it as a direct child.
UndoCommands::UndoCommands(MyFrame* frame) : QObject(frame), frame_(frame) {
  setObjectName(QStringLiteral("UndoCommands"));
  MyEditClient* client = frame_->Client();
  client->SetHandler(CmUndo, [this] { UndoCommand(); });
  client->SetHandler(CmRedo, [this] { RedoCommand(); });
  // The original item texts are captured once. Named always builds on these, so step names never
  // pile up across refreshes.
  if (QAction* a = frame_->CommandAction(CmUndo)) undoText_ = a->text();
  if (QAction* a = frame_->CommandAction(CmRedo)) redoText_ = a->text();
  // The texts are refreshed when the Edit menu is about to show and after each restore.
  if (QMenu* edit = frame_->Popup(MyFrame::EditPopup))
    connect(edit, &QMenu::aboutToShow, this, &UndoCommands::RefreshTexts);
}

UndoCommands::~UndoCommands() = default;

UndoCommands* UndoCommands::Of(const MyFrame* frame) {
  // Looks only at direct children with the name the constructor set; it returns null for a null
  // frame or when none is found.
  return frame ? frame->findChild<UndoCommands*>(QStringLiteral("UndoCommands"), Qt::FindDirectChildrenOnly)
               : nullptr;
}

QString UndoCommands::StepText(const fv::EditStep& step) {
  // A text id of 0 marks an unnamed step; the empty result makes Named keep the plain menu text.
  if (step.text == 0) return {};
  QString text = platform::Text(step.text);
  // Every "%s" is replaced by the detail: "Coil %s" with detail "T3" gives "Coil T3".
  text.replace(QStringLiteral("%s"), QString::fromLatin1(step.detail.c_str()));
  return text;
}

void UndoCommands::RefreshTexts() {
  const fv::UndoHistory& history = frame_->Client()->History();
  if (QAction* a = frame_->CommandAction(CmUndo)) a->setText(Named(undoText_, StepText(history.UndoStep())));
  if (QAction* a = frame_->CommandAction(CmRedo)) a->setText(Named(redoText_, StepText(history.RedoStep())));
}

// Keys reach here without the enabling rules: a live ladder refuses, as it refuses editing.
void UndoCommands::UndoCommand() {
  MyEditClient* client = frame_->Client();
  // The command's status is checked here because key presses arrive without the menu's enabling
  // rules.
  if (!client->Status(CmUndo).enabled) return;
  // The pages are notified only when the history reports that a step was applied.
  if (client->History().Undo(client->Project())) Restored();
}

void UndoCommands::RedoCommand() {
  MyEditClient* client = frame_->Client();
  if (!client->Status(CmRedo).enabled) return;
  if (client->History().Redo(client->Project())) Restored();
}

void UndoCommands::Restored() {
  MyEditClient* client = frame_->Client();
  // The document pages are told first, the preview recalculates only in preview mode, and then the
  // menu texts follow the history's new steps.
  client->SendDocumentNotification(NotifyProjectRestored);
  if (client->Run().PreviewMode) client->SendPreviewNotification(PreviewRecalc);
  RefreshTexts();
}
