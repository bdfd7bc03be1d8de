// Message boxes and the library's message dialogs, with the test hooks that answer them.
#include "app/platform/Messages.h"

#include "app/WindowPlacement.h"
#include "app/platform/Decorations.h"
#include "app/platform/Texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>

#include <deque>
#include <memory>
#include <optional>

namespace platform {
namespace {

// Test-hook state; touched only from the user-interface thread.
struct Hooks {
  // Answers queued by tests, which Record takes from the front.
  std::deque<int> answers;
  // File names queued for the file choosers, which TakeFileName takes.
  std::deque<QString> fileNames;
  std::vector<testing::Shown> shown;
  int beeps = 0;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

// Records what is about to be shown; returns the queued answer when there is one.
std::optional<int> Record(testing::Shown shown) {
  // The entry is logged before the queue is checked, so a box that is shown and one that is
  // answered both appear in the log.
  Hooks& h = TheHooks();
  h.shown.push_back(std::move(shown));
  if (h.answers.empty()) return std::nullopt;
  int answer = h.answers.front();
  h.answers.pop_front();
  return answer;
}

// Icon::None falls through to NoIcon.
QMessageBox::Icon BoxIcon(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// Ok, Yes and No map directly. Anything else exec returns is mapped by the box's buttons: AnswerNo
// for YesNo, AnswerOk for Ok, and AnswerCancel otherwise.
int ToAnswer(int button, Buttons buttons) {
  switch (button) {
    case QMessageBox::Ok: return AnswerOk;
    case QMessageBox::Yes: return AnswerYes;
    case QMessageBox::No: return AnswerNo;
    default: break;
  }
  // Escape on a Yes/No box without Cancel closes it as No.
  return buttons == Buttons::YesNo ? AnswerNo : buttons == Buttons::Ok ? AnswerOk : AnswerCancel;
}

// Unknown answers, 0 included, give NoButton, and ShowBox then leaves the default button to the
// box.
QMessageBox::StandardButton ToButton(int answer) {
  switch (answer) {
    case AnswerOk: return QMessageBox::Ok;
    case AnswerCancel: return QMessageBox::Cancel;
    case AnswerYes: return QMessageBox::Yes;
    case AnswerNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
  }
}

// PlaceBeside takes plain integers, so a Qt rectangle is copied field by field.
fv::app::WindowRect ToRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Polishing and activating the layout first make sizeHint match the box as it will appear.
// Decorations are added because PlaceBeside works with outer sizes against the field's global
// rectangle. When no side fits, the box is not moved.
void MoveBeside(QMessageBox& box, const QWidget* field) {
  if (!field || !field->isVisible() || !field->screen()) return;
  box.ensurePolished();
  if (box.layout()) box.layout()->activate();
  const QSize outer = box.sizeHint().expandedTo(box.minimumSize()) + DecorationsOf(&box);
  const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
  const auto r = fv::app::PlaceBeside(ToRect(at), outer.width(), outer.height(),
                                      ToRect(field->screen()->availableGeometry()));
  if (r) box.move(r->x, r->y);
}

// Each box lives on the stack and is modal through exec, and it is gone by the time the answer is
// returned.
int ShowBox(const QString& text, int captionId, Icon icon, Buttons buttons, QWidget* parent,
            int defaultAnswer, const QWidget* field = nullptr) {
  QMessageBox box(BoxIcon(icon), Text(captionId), text, BoxButtons(buttons), parent);
  // A path or address in a message can be copied.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A box sizes itself to its text; a short text must not cut its caption ("Erro...sage").
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle(), box.font()), 0, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  if (const auto button = ToButton(defaultAnswer); button != QMessageBox::NoButton)
    box.setDefaultButton(button);
  // This runs after the spacer is added, so the size used for placement includes it. Without a
  // field the box is not moved.
  MoveBeside(box, field);
  return ToAnswer(box.exec(), buttons);
}

}  // namespace

// The beep is counted before the sound, whether or not any sound is heard, so BeepCount sees it.
void Beep() {
  ++TheHooks().beeps;
  QApplication::beep();
}

int Message(int textId, int captionId, Icon icon, Buttons buttons, QWidget* parent,
            int defaultAnswer) {
  QString text = Text(textId);
  if (auto answer = Record({QStringLiteral("message"), textId, text, captionId, defaultAnswer}))
    return *answer;
  return ShowBox(text, captionId, icon, buttons, parent, defaultAnswer);
}

// The box is parented to the field's window and gets no default answer. A null field leaves it
// unparented and unplaced.
int MessageBeside(int textId, int captionId, Icon icon, Buttons buttons, QWidget* field) {
  QString text = Text(textId);
  if (auto answer = Record({QStringLiteral("message"), textId, text, captionId, 0})) return *answer;
  return ShowBox(text, captionId, icon, buttons, field ? field->window() : nullptr, 0, field);
}

int MessageText(const QString& text, int captionId, Icon icon, Buttons buttons, QWidget* parent,
                int defaultAnswer, QWidget* field) {
  // The entry is logged with text id 0, since the text comes from the caller.
  if (auto answer = Record({QStringLiteral("message"), 0, text, captionId, defaultAnswer}))
    return *answer;
  return ShowBox(text, captionId, icon, buttons, parent, defaultAnswer, field);
}

int RunMessageDialog(int dialogId, QWidget* parent, const QString& textOverride) {
  // The unique_ptr deletes the loaded dialog on every return, including the return with a hooked
  // answer.
  std::unique_ptr<QWidget> widget(LoadDialog(dialogId, parent));
  auto* dialog = qobject_cast<QDialog*>(widget.get());
  // A template that does not load as a QDialog gives 0 without logging anything.
  if (!dialog) return 0;
  auto* label = Control<QLabel>(dialog, 101);
  // A default QString is null and changes nothing, but an empty override that is not null does
  // clear the label.
  if (label && !textOverride.isNull()) label->setText(textOverride);
  QString text = label ? label->text() : QString();
  if (auto answer = Record({QStringLiteral("dialog"), dialogId, text, 0})) return *answer;

  // A button named id followed by digits ends the dialog with that number, so id1 makes exec
  // return 1.
  static const QRegularExpression buttonName(QStringLiteral("^id(\\d+)$"));
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    auto match = buttonName.match(button->objectName());
    if (!match.hasMatch()) continue;
    int id = match.captured(1).toInt();
    QObject::connect(button, &QAbstractButton::clicked, dialog, [dialog, id] { dialog->done(id); });
  }
  int result = dialog->exec();
  // Escape or the title bar reject the dialog with 0, which is reported as ButtonCancel, 2.
  return result == QDialog::Rejected ? int(ButtonCancel) : result;
}

namespace testing {

void QueueAnswer(int answer) { TheHooks().answers.push_back(answer); }
bool HasQueuedAnswer() { return !TheHooks().answers.empty(); }
void QueueFileName(const QString& path) { TheHooks().fileNames.push_back(path); }

// had may be null; an empty queue gives an empty string.
QString TakeFileName(bool* had) {
  Hooks& h = TheHooks();
  if (had) *had = !h.fileNames.empty();
  if (h.fileNames.empty()) return {};
  QString name = h.fileNames.front();
  h.fileNames.pop_front();
  return name;
}

const std::vector<Shown>& ShownLog() { return TheHooks().shown; }
void ClearShownLog() { TheHooks().shown.clear(); }
int BeepCount() { return TheHooks().beeps; }

// The beep count is zeroed along with the queues and the log.
void Reset() {
  Hooks& h = TheHooks();
  h.answers.clear();
  h.fileNames.clear();
  h.shown.clear();
  h.beeps = 0;
}

}  // namespace testing
}  // namespace platform
