// Message boxes with texts from the string table, the library's small message dialogs, the
// warning beep, and the hooks through which GUI tests answer them without a window.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace platform {

// The system's warning sound.
void Beep();

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum Answer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// Control ids of the message dialogs' buttons: "&Quit", "&Continue" and "OK" are 1,
// "&Abort" is 2. Closing a dialog by Escape or the title bar gives 2 as well.
enum DialogButton { ButtonOk = 1, ButtonCancel = 2 };

// Modal message box; text and caption are string-table ids. Returns an Answer.
// defaultAnswer (AnswerYes, AnswerNo, ...; 0 for the box's own choice) is what Enter picks:
// questions whose safe answer is No say so.
int Message(int textId, int captionId, Icon icon, Buttons buttons, QWidget* parent = nullptr,
            int defaultAnswer = 0);
// The same, for a refusal about one field (an entry box, a list): the box stands beside the
// field where the screen has room, so the value it talks about stays in view.
int MessageBeside(int textId, int captionId, Icon icon, Buttons buttons, QWidget* field);
// The same for a text formatted by the caller; given a field, the box stands beside it.
int MessageText(const QString& text, int captionId, Icon icon, Buttons buttons,
                QWidget* parent = nullptr, int defaultAnswer = 0, QWidget* field = nullptr);

// Runs one of the library's small message dialogs (1, 5, 6, 9, 11, 12, 26, 53..61) modally:
// static text 101 (replaced by textOverride when given) and buttons named by id. Returns the
// id of the pressed button (ButtonOk / ButtonCancel), 0 when the template is missing.
int RunMessageDialog(int dialogId, QWidget* parent, const QString& textOverride = {});

// Test hooks: a test queues the next answers (and file names for the file choosers); a message
// or dialog that finds a queued answer records what it would have shown, takes the answer and
// returns it without opening a window. Everything shown is logged either way.
namespace testing {
void QueueAnswer(int answer);
bool HasQueuedAnswer();
void QueueFileName(const QString& path);
// The next queued file name; *had tells whether there was one (file choosers ask first).
QString TakeFileName(bool* had);
struct Shown {
  QString kind;  // "message" or "dialog"
  int id = 0;    // text id of a message (0 for MessageText), dialog id of a dialog
  QString text;
  int captionId = 0;  // 0 for a dialog (its caption is in the template)
  int defaultAnswer = 0;  // the answer Enter would pick; 0 when the box chooses
};
const std::vector<Shown>& ShownLog();
void ClearShownLog();
// Warning beeps given since the last Reset.
int BeepCount();
// Drops queued answers and file names and clears the log: a clean start for each test.
void Reset();
}  // namespace testing

}  // namespace platform
