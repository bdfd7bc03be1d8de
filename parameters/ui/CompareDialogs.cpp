// Station/frequency, two-file and files/model/frequency dialogs of the comparisons.
#include "parameters/ui/CompareDialogs.h"

#include "app/platform/Texts.h"
#include "project/ModelCatalogue.h"
#include "project/RunState.h"
#include "project/ui/FileChooser.h"

#include <QFile>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Chosen paths reach the core as the file system's bytes.
std::string Bytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

// Index 0 is 50 Hz and index 1 is 60 Hz. The OK handlers read index 0 as the 50 Hz basis.
void FillFrequency(QComboBox* list, bool base50Hz) {
  list->addItems({QStringLiteral("50 Hz"), QStringLiteral("60 Hz")});
  list->setCurrentIndex(base50Hz ? 0 : 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CompINVDef

CompINVDef::CompINVDef(int station, bool base50Hz, QWidget* parent)
    : QObject(parent), LoadedDialog(2, parent), station_(std::clamp(station, 1, fv::kMaxStations)), base50Hz_(base50Hz) {
  // The station was clamped in the initializer, so index station - 1 is always valid in the list.
  // The frequency list belongs to the compare form only.
  if (!SetUpStations()) return;
  frequency_ = C<QComboBox>(106);
  if (frequency_) FillFrequency(frequency_, base50Hz_);
}

CompINVDef::CompINVDef(int station, const QString& caption, QWidget* parent)
    : QObject(parent), LoadedDialog(50, parent), picker_(true), station_(std::clamp(station, 1, fv::kMaxStations)) {
  // The picker form has no frequency list. picker_ lets Run go ahead without one.
  if (SetUpStations()) dialog_->setWindowTitle(caption);
}

// The list holds stations 1..kMaxStations in order, so list index i is station i + 1.
bool CompINVDef::SetUpStations() {
  if (!Loaded()) return false;
  stations_ = C<QComboBox>(103);
  if (!stations_) return false;
  for (int s = 1; s <= fv::kMaxStations; ++s) stations_->addItem(QString::number(s));
  stations_->setCurrentIndex(station_ - 1);
  connect(stations_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // An index of -1, given when the list is cleared, leaves the station as it was.
    if (i >= 0) station_ = i + 1;
  });
  if (auto* ok = C<QPushButton>(1))
    connect(ok, &QPushButton::clicked, this, [this] {
      // The basis is taken from the list only on OK, so Cancel leaves the preset.
      if (frequency_) base50Hz_ = frequency_->currentIndex() == 0;
      dialog_->accept();
    });
  if (auto* cancel = C<QPushButton>(2)) connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
  return true;
}

CompINVDef::~CompINVDef() { delete dialog_; }

bool CompINVDef::Run() {
  // Run fails when the template did not load or lacks the station list. The compare form also
  // needs the frequency list.
  if (!Loaded() || !stations_ || (!picker_ && !frequency_)) return false;
  return dialog_->exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------------------------------------
// The file part of dialogs 48 and 49

// Held by value in its dialog class, so it has no QObject parent of its own.
CompareFilesForm::CompareFilesForm(int dialogId, int files, QWidget* parent)
    : LoadedDialog(dialogId, parent), files_(files) {
  if (!Loaded()) return;
  // Control ids of file k's edit and path button, for up to three files.
  constexpr int kEdit[] = {101, 104, 106};
  constexpr int kButton[] = {103, 105, 107};
  complete_ = true;
  for (int k = 0; k < files_; ++k) {
    edits_[k] = C<QLineEdit>(kEdit[k]);
    auto* button = C<QPushButton>(kButton[k]);
    // A missing control marks the form incomplete, and the owners' Run then returns false.
    if (!edits_[k] || !button) {
      complete_ = false;
      return;
    }
    edits_[k]->clear();
    // k is captured by value, so each button chooses its own file.
    connect(button, &QPushButton::clicked, this, [this, k] { ChooseFile(k); });
  }
  if (auto* cancel = C<QPushButton>(2)) connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
  // The dialog opens on its first field, file 1's path.
  if (edits_[0]) edits_[0]->setFocus(Qt::OtherFocusReason);
}

CompareFilesForm::~CompareFilesForm() { delete dialog_; }

void CompareFilesForm::ChooseFile(int k) {
  // Cancelling the chooser changes nothing.
  const QString path = ChooseOpenFile(dialog_, platform::Text(1007), platform::Text(1043));
  if (path.isEmpty()) return;
  // The path is split at its last '/'. "/data/a.prm" gives "a.prm" and "/data", "/a.prm" gives
  // directory "/", and "a.prm" gives an empty directory.
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  names_[k] = Bytes(path.mid(slash + 1));
  directories_[k] = slash > 0 ? Bytes(path.left(slash)) : slash == 0 ? std::string("/") : std::string();
  // A file stays chosen once picked; choosing again replaces its name and directory.
  chosen_[k] = true;
  edits_[k]->setText(path);
}

// Only the first files_ slots are counted.
int CompareFilesForm::ChosenCount() const {
  int n = 0;
  for (int k = 0; k < files_; ++k) n += chosen_[k] ? 1 : 0;
  return n;
}

// Every source slot is written, so slots that were not chosen are emptied in the request.
void CompareFilesForm::FillRequest(fv::parameters::ComparisonRequest& request) const {
  for (int k = 0; k < fv::parameters::kCompareSources; ++k) {
    request.Names[k] = chosen_[k] ? names_[k] : std::string();
    request.Directories[k] = chosen_[k] ? directories_[k] : std::string();
  }
}

// ---------------------------------------------------------------------------------------------
// CompTwoFile

CompTwoFile::CompTwoFile(QWidget* parent) : QObject(parent), form_(48, 2, parent) {
  // The kind is set before the completeness check, so Result carries kind 2 even when the dialog
  // cannot run.
  result_.Kind = fv::parameters::kCompareFileFile;
  if (!form_.Complete()) return;
  if (auto* ok = form_.C<QPushButton>(1)) connect(ok, &QPushButton::clicked, this, &CompTwoFile::OnOk);
}

CompTwoFile::~CompTwoFile() = default;

void CompTwoFile::OnOk() {
  if (form_.ChosenCount() < 2) return;  // stays open
  form_.FillRequest(result_);
  form_.Dialog()->accept();
}

bool CompTwoFile::Run() {
  if (!form_.Complete()) return false;
  return form_.Dialog()->exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------------------------------------
// CompFileDef

CompFileDef::CompFileDef(int horsepowerCode, bool base50Hz, QWidget* parent)
    : QObject(parent), form_(49, 3, parent) {
  // The model and basis are preset into the result, and OnOk overwrites them from the lists.
  result_.Kind = fv::parameters::kCompareFilesDefault;
  result_.ModelCode = horsepowerCode;
  result_.Base50Hz = base50Hz;
  if (!form_.Complete()) return;
  model_ = form_.C<QComboBox>(109);
  frequency_ = form_.C<QComboBox>(112);
  if (!model_ || !frequency_) return;
  for (const fv::ModelInfo& m : fv::ModelCatalogue())
    model_->addItem(QString::fromLatin1(platform::TextBytes(m.NameId, 20).c_str()));
  // The list follows the catalogue's order, so OnOk maps the index back with ModelCodeOfIndex.
  model_->setCurrentIndex(fv::ModelIndexOfCode(horsepowerCode));
  FillFrequency(frequency_, base50Hz);
  if (auto* ok = form_.C<QPushButton>(1)) connect(ok, &QPushButton::clicked, this, &CompFileDef::OnOk);
}

CompFileDef::~CompFileDef() = default;

void CompFileDef::OnOk() {
  // Without at least one file, OK does nothing and the dialog stays open.
  if (form_.ChosenCount() < 1) return;  // stays open
  form_.FillRequest(result_);
  result_.ModelCode = fv::ModelCodeOfIndex(model_->currentIndex());
  result_.Base50Hz = frequency_->currentIndex() == 0;
  form_.Dialog()->accept();
}

bool CompFileDef::Run() {
  // Run fails when the file part, the model list or the frequency list is missing.
  if (!form_.Complete() || !model_ || !frequency_) return false;
  return form_.Dialog()->exec() == QDialog::Accepted;
}
