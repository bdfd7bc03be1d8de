// Entry box behaviour: picture validator, conversion by edit kind and the over-range message.
#include "parameters/ui/INVPDialog.h"

#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "parameters/ParameterEntry.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

// Admits exactly the texts that fit (or can still grow into) one alternative of the picture.
class PictureValidator : public QValidator {
 public:
  PictureValidator(std::string_view picture, QObject* parent)
      : QValidator(parent), picture_(picture) {}
  State validate(QString& input, int&) const override {
    const QByteArray text = input.toLatin1();
    switch (fv::parameters::FitPicture(picture_, std::string_view(text.data(), text.size()))) {
      case fv::parameters::PictureFit::Complete: return Acceptable;
      case fv::parameters::PictureFit::Partial: return Intermediate;
      case fv::parameters::PictureFit::Invalid: break;
    }
    return Invalid;
  }

 private:
  std::string_view picture_;  // points into the static picture table
};

}  // namespace

INVPDialog::INVPDialog(int code, std::uint8_t kind, QPoint position, std::int32_t setting,
                       QWidget* parent)
    : QObject(parent), code_(code), kind_(kind) {
  dialog_.reset(qobject_cast<QDialog*>(platform::LoadDialog(45, parent)));
  if (!dialog_) return;
  dialog_->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  dialog_->move(position);
  edit_ = platform::Control<QLineEdit>(dialog_.get(), 101);
  if (edit_) {
    edit_->setMaxLength(fv::parameters::kEntryTextLength);
    edit_->setValidator(new PictureValidator(fv::parameters::PictureOfCode(code), edit_));
    edit_->setText(QString::fromLatin1(fv::parameters::EntryText(kind, setting).c_str()));
    edit_->selectAll();
    edit_->setFocus();
  }
  if (auto* ok = platform::Control<QPushButton>(dialog_.get(), 1))
    connect(ok, &QPushButton::clicked, this, &INVPDialog::OnOk);
  if (auto* close = platform::Control<QPushButton>(dialog_.get(), 2))
    connect(close, &QPushButton::clicked, dialog_.get(), &QDialog::reject);
}

INVPDialog::~INVPDialog() = default;

bool INVPDialog::Run() {
  if (!dialog_ || !edit_) return false;
  return dialog_->exec() == QDialog::Accepted;
}

void INVPDialog::OnOk() {
  const std::string text = edit_->text().left(fv::parameters::kEntryTextLength).toStdString();
  const std::int32_t value = fv::parameters::EntryValue(kind_, text);
  const std::string overRange = platform::Text(5050).toStdString();
  const std::string codeLabel = platform::Text(5051).toStdString();
  const std::string rangeLabel = platform::Text(5052).toStdString();
  if (auto message = fv::parameters::CheckEntry(code_, value, {overRange, codeLabel, rangeLabel})) {
    platform::Beep();
    platform::MessageText(QString::fromLatin1(message->c_str()), 1011,
                          platform::Icon::Information, platform::Buttons::Ok, dialog_.get());
    edit_->setFocus();
    edit_->selectAll();
    return;
  }
  value_ = value;
  valueText_ = QString::fromLatin1(fv::parameters::EntryText(kind_, value).c_str());
  dialog_->accept();
}
