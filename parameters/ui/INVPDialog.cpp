// Entry box behaviour: picture validator, conversion by edit kind and the over-range message.
#include "parameters/ui/INVPDialog.h"

#include "app/platform/Latin1.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "parameters/ParameterEntry.h"
#include "parameters/ui/PictureValidator.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// The box is frameless and placed at the given screen point. A template that fails to load leaves
// it without an edit, and Run then returns false.
INVPDialog::INVPDialog(int code, std::uint8_t kind, QPoint position, std::int32_t setting,
                       QWidget* parent)
    : LoadedDialog(45, parent), code_(code), kind_(kind) {
  if (!Loaded()) return;
  dialog_->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  dialog_->move(position);
  edit_ = C<QLineEdit>(101);
  if (edit_) {
    // The length limit and the code's picture validator restrict typing. The setting is shown in
    // its kind's text and selected, so typing replaces it.
    edit_->setMaxLength(fv::parameters::kEntryTextLength);
    edit_->setValidator(fv::parameters::ui::PictureValidator::OfCode(code, edit_));
    edit_->setText(platform::Latin1(fv::parameters::EntryText(kind, setting)));
    edit_->selectAll();
    edit_->setFocus();
  }
  // OK goes through OnOk, which accepts only a value that passes the range check.
  if (auto* ok = C<QPushButton>(1)) QObject::connect(ok, &QPushButton::clicked, dialog_, [this] { OnOk(); });
  if (auto* close = C<QPushButton>(2)) QObject::connect(close, &QPushButton::clicked, dialog_, &QDialog::reject);
}

bool INVPDialog::Run() {
  if (!Loaded() || !edit_) return false;
  return dialog_->exec() == QDialog::Accepted;
}

void INVPDialog::OnOk() {
  // The text is cut to the entry length again and parsed according to the edit kind.
  const std::string text = platform::Bytes(edit_->text().left(fv::parameters::kEntryTextLength));
  const std::int32_t value = fv::parameters::EntryValue(kind_, text);
  const std::string overRange = platform::Bytes(platform::Text(5050));
  const std::string codeLabel = platform::Bytes(platform::Text(5051));
  const std::string rangeLabel = platform::Bytes(platform::Text(5052));
  // CheckEntry returns a message built from texts 5050-5052 when the value is refused. The box
  // then stays open with its text selected for retyping.
  if (auto message = fv::parameters::CheckEntry(code_, value, {overRange, codeLabel, rangeLabel})) {
    platform::Beep();
    platform::MessageText(platform::Latin1(*message), 1011, platform::Icon::Information, platform::Buttons::Ok,
                          dialog_, 0, edit_);
    edit_->setFocus();
    edit_->selectAll();
    return;
  }
  // The value is stored only on acceptance. Its text is formatted again from the parsed value, so
  // ValueText shows the kind's form of what was entered.
  value_ = value;
  valueText_ = platform::Latin1(fv::parameters::EntryText(kind_, value));
  dialog_->accept();
}
