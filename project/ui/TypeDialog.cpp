// Model list, rated-data text of the chosen model, frequency basis and project kind.
#include "project/ui/TypeDialog.h"

#include "app/platform/Texts.h"
#include "project/ModelCatalogue.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

TypeDialog::TypeDialog(const Choice& current, QWidget* parent) : QObject(parent), result_(current) {
  dialog_.reset(qobject_cast<QDialog*>(platform::LoadDialog(14, parent)));
  if (!dialog_) return;
  model_ = platform::Control<QComboBox>(dialog_.get(), 101);
  frequency_ = platform::Control<QComboBox>(dialog_.get(), 107);
  program_ = platform::Control<QComboBox>(dialog_.get(), 105);
  rated_ = platform::Control<QLabel>(dialog_.get(), 104);
  if (!model_ || !frequency_ || !program_ || !rated_) return;
  for (const fv::ModelInfo& m : fv::ModelCatalogue())
    model_->addItem(QString::fromLatin1(platform::TextBytes(m.NameId, 20).c_str()));
  model_->setCurrentIndex(fv::ModelIndexOfCode(current.HorsepowerCode));
  frequency_->addItems({QStringLiteral("50 Hz"), QStringLiteral("60 Hz")});
  frequency_->setCurrentIndex(current.Base50Hz ? 0 : 1);
  program_->addItem(QString::fromLatin1(platform::TextBytes(1040, 80).c_str()));
  program_->addItem(QString::fromLatin1(platform::TextBytes(1041, 80).c_str()));
  program_->setCurrentIndex(current.LadderPage ? 1 : 0);
  ShowRatedText(model_->currentIndex());
  connect(model_, &QComboBox::currentIndexChanged, this, &TypeDialog::ShowRatedText);
  if (auto* ok = platform::Control<QPushButton>(dialog_.get(), 1))
    connect(ok, &QPushButton::clicked, this, &TypeDialog::OnOk);
  if (auto* cancel = platform::Control<QPushButton>(dialog_.get(), 2))
    connect(cancel, &QPushButton::clicked, dialog_.get(), &QDialog::reject);
}

TypeDialog::~TypeDialog() = default;

void TypeDialog::ShowRatedText(int listIndex) {
  rated_->setText(
      QString::fromLatin1(platform::TextBytes(fv::RatedTextIdOfIndex(listIndex), 299).c_str()));
}

void TypeDialog::OnOk() {
  result_.HorsepowerCode = fv::ModelCodeOfIndex(model_->currentIndex());
  result_.LadderPage = program_->currentIndex() == 1;
  result_.Base50Hz = frequency_->currentIndex() == 0;
  dialog_->accept();
}

bool TypeDialog::Run() {
  if (!dialog_ || !model_ || !frequency_ || !program_ || !rated_) return false;
  return dialog_->exec() == QDialog::Accepted;
}
