// Model list, rated-data text of the chosen model, frequency basis and project kind.
#include "project/ui/TypeDialog.h"

#include "app/platform/Latin1.h"
#include "app/platform/Texts.h"
#include "project/ModelCatalogue.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

// result_ starts as the current choice, so after Cancel Result() still holds what the caller
// passed in.
TypeDialog::TypeDialog(const Choice& current, QWidget* parent) : LoadedDialog(14, parent), result_(current) {
  model_ = C<QComboBox>(101);
  frequency_ = C<QComboBox>(107);
  program_ = C<QComboBox>(105);
  rated_ = C<QLabel>(104);
  // If any of the four controls is missing, the constructor stops without connecting handlers, and
  // Run() returns false.
  if (!model_ || !frequency_ || !program_ || !rated_) return;
  // Adds one entry per catalogue model in catalogue order. List positions and model codes convert
  // through ModelIndexOfCode and ModelCodeOfIndex.
  for (const fv::ModelInfo& m : fv::ModelCatalogue()) model_->addItem(platform::Latin1(platform::TextBytes(m.NameId, 20)));
  model_->setCurrentIndex(fv::ModelIndexOfCode(current.HorsepowerCode));
  frequency_->addItems({QStringLiteral("50 Hz"), QStringLiteral("60 Hz")});
  // Index 0 is 50 Hz and index 1 is 60 Hz; OnOk reads the basis back with the same mapping.
  frequency_->setCurrentIndex(current.Base50Hz ? 0 : 1);
  program_->addItem(platform::Latin1(platform::TextBytes(1040, 80)));
  program_->addItem(platform::Latin1(platform::TextBytes(1041, 80)));
  // The second entry (index 1) stands for the ladder page; OnOk uses the same position test.
  program_->setCurrentIndex(current.LadderPage ? 1 : 0);
  // Fills the label for the starting model directly, because the model selection was set before
  // the change signal was connected.
  ShowRatedText(model_->currentIndex());
  QObject::connect(model_, &QComboBox::currentIndexChanged, dialog_, [this](int i) { ShowRatedText(i); });
  if (auto* ok = C<QPushButton>(1)) QObject::connect(ok, &QPushButton::clicked, dialog_, [this] { OnOk(); });
  if (auto* cancel = C<QPushButton>(2)) QObject::connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
}

void TypeDialog::ShowRatedText(int listIndex) {
  rated_->setText(platform::Latin1(platform::TextBytes(fv::RatedTextIdOfIndex(listIndex), 299)));
}

void TypeDialog::OnOk() {
  // Each combo position is turned back into the Choice fields, using the mappings the constructor
  // set up.
  result_.HorsepowerCode = fv::ModelCodeOfIndex(model_->currentIndex());
  result_.LadderPage = program_->currentIndex() == 1;
  result_.Base50Hz = frequency_->currentIndex() == 0;
  dialog_->accept();
}

bool TypeDialog::Run() {
  if (!Loaded() || !model_ || !frequency_ || !program_ || !rated_) return false;
  return dialog_->exec() == QDialog::Accepted;
}
