/*
 * Runs the password dialogs loaded from resources, each with hidden, digit-only edits of at most
 * four characters. The OK handlers keep the dialog open on a zero or empty entry, since toInt of
 * an empty text is 0. The change dialog also stays open on an old number the caller's check
 * rejects, and shows the password error. Under test, Run skips exec and takes numbers from the
 * platform's answer queue instead, with the same 1..9999 range and the same old-number check.
 */
#include "link/ui/PasswordDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "app/platform/Messages.h"
#include "link/LinkUi.h"

namespace fv::link::ui {
namespace {

// The validator's parent is the dialog, so Qt deletes it along with the dialog.
void SetUpEdit(QLineEdit* edit, QObject* owner) {
  if (!edit) return;
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(4);
  // Allows 0 to 4 digits, so an empty text is accepted while typing and the OK handler reads it as
  // 0.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), owner));
  edit->clear();
}

// A missing or empty edit reads 0, which every caller treats as no entry.
int Number(QLineEdit* edit) { return edit ? edit->text().toInt() : 0; }

// A queued test answer stands for what the user typed; the log records only that the dialog
// came up, never the number.
std::optional<int> QueuedNumber(int dialogId) {
  if (!platform::testing::HasQueuedAnswer()) return std::nullopt;
  return platform::RunMessageDialog(dialogId, nullptr, QString());
}

void PasswordError(QWidget* parent) {
  platform::Message(PasswordErrorText, ErrorMessageCaption, platform::Icon::Information,
                    platform::Buttons::Ok, parent);
}

}  // namespace

PASSDialog::PASSDialog(int dialogId, QWidget* parent) : LoadedDialog(dialogId, parent), dialogId_(dialogId) {
  auto* edit = C<QLineEdit>(101);
  SetUpEdit(edit, dialog_);
  if (auto* ok = C<QPushButton>(1)) {
    QObject::connect(ok, &QPushButton::clicked, dialog_, [this, edit] {
      // "0000" and "" both read 0: the edit is cleared and refocused instead of accepting.
      if (Number(edit) == 0) {
        if (edit) { edit->clear(); edit->setFocus(); }
        return;
      }
      dialog_->accept();
    });
  }
  if (auto* cancel = C<QPushButton>(2)) QObject::connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
}

std::optional<int> PASSDialog::Run() {
  if (auto queued = QueuedNumber(dialogId_)) {
    // A queued 0, or anything outside 1..9999, counts as Cancel.
    if (*queued <= 0 || *queued > 9999) return std::nullopt;
    return *queued;
  }
  if (dialog_->exec() != QDialog::Accepted) return std::nullopt;
  // The edit still holds the accepted text after exec returns.
  return Number(C<QLineEdit>(101));
}

WRITEPASSDialog::WRITEPASSDialog(std::function<bool(int)> oldMatches, QWidget* parent)
    : LoadedDialog(WritePasswordDialog, parent), oldMatches_(std::move(oldMatches)) {
  auto* oldEdit = C<QLineEdit>(101);
  auto* newEdit = C<QLineEdit>(102);
  SetUpEdit(oldEdit, dialog_);
  SetUpEdit(newEdit, dialog_);
  if (auto* ok = C<QPushButton>(1)) {
    QObject::connect(ok, &QPushButton::clicked, dialog_, [this, oldEdit, newEdit] {
      const int old = Number(oldEdit);
      if (old == 0) {
        if (oldEdit) { oldEdit->clear(); oldEdit->setFocus(); }
        return;
      }
      // A wrong old number shows the error and keeps the dialog open with both entries as typed.
      if (!oldMatches_(old)) {
        PasswordError(dialog_);
        return;
      }
      if (Number(newEdit) == 0) {
        if (newEdit) { newEdit->clear(); newEdit->setFocus(); }
        return;
      }
      dialog_->accept();
    });
  }
  if (auto* cancel = C<QPushButton>(2)) QObject::connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
}

std::optional<int> WRITEPASSDialog::Run() {
  if (platform::testing::HasQueuedAnswer()) {
    // Takes old numbers until the check passes. Each mismatch shows the error, and a queued 0 or
    // out-of-range value cancels.
    for (;;) {
      auto old = QueuedNumber(WritePasswordDialog);
      if (!old || *old <= 0 || *old > 9999) return std::nullopt;
      if (oldMatches_(*old)) break;
      PasswordError(nullptr);
    }
    // The new number is the next queued answer after the accepted old one.
    auto next = QueuedNumber(WritePasswordDialog);
    if (!next || *next <= 0 || *next > 9999) return std::nullopt;
    return *next;
  }
  if (dialog_->exec() != QDialog::Accepted) return std::nullopt;
  // Only the new number is returned; the old one was already checked by the OK handler.
  return Number(C<QLineEdit>(102));
}

}  // namespace fv::link::ui
