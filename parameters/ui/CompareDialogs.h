// The dialogs of the three comparisons: CompINVDef in its compare form (dialog 2, station and
// frequency) and in its station-picker form (dialog 50, the online commands' station), CompTwoFile (dialog 48, two files) and CompFileDef (dialog 49, up to three files,
// model and frequency). Each is made anew for one run.
#pragma once

#include "app/platform/LoadedDialog.h"
#include "parameters/Comparison.h"

#include <QObject>
#include <QString>

#include <array>

class QComboBox;
class QDialog;
class QLineEdit;
class QWidget;

class CompINVDef : public QObject, public platform::LoadedDialog {
  Q_OBJECT
 public:
  // Preset with the current station (1..254) and basis.
  CompINVDef(int station, bool base50Hz, QWidget* parent);
  // The station-picker form, captioned as given, preset with the current station.
  CompINVDef(int station, const QString& caption, QWidget* parent);
  ~CompINVDef() override;

  // Modal; true on OK.
  bool Run();
  int Station() const { return station_; }
  bool Base50Hz() const { return base50Hz_; }

 private:
  // The station list and the buttons; false when the template lacks them.
  bool SetUpStations();

  QComboBox* stations_ = nullptr;
  QComboBox* frequency_ = nullptr;
  bool picker_ = false;
  int station_ = 1;
  bool base50Hz_ = false;
};

// The file part shared by dialogs 48 and 49: path button k asks for a parameter file, edit k
// shows its whole path, and the file counts as chosen.
class CompareFilesForm : public QObject, public platform::LoadedDialog {
  Q_OBJECT
 public:
  // parent: the dialog's parent window.
  CompareFilesForm(int dialogId, int files, QWidget* parent);
  ~CompareFilesForm() override;

  bool Complete() const { return complete_; }
  int ChosenCount() const;
  // Names and directories of the chosen files, empty for the others.
  void FillRequest(fv::parameters::ComparisonRequest& request) const;

 private:
  void ChooseFile(int k);

  int files_ = 0;
  bool complete_ = false;
  std::array<QLineEdit*, fv::parameters::kCompareSources> edits_{};
  std::array<std::string, fv::parameters::kCompareSources> names_{};
  std::array<std::string, fv::parameters::kCompareSources> directories_{};
  std::array<bool, fv::parameters::kCompareSources> chosen_{};
};

class CompTwoFile : public QObject {
  Q_OBJECT
 public:
  explicit CompTwoFile(QWidget* parent);
  ~CompTwoFile() override;

  // Modal; true on OK, which is only taken once both files are chosen.
  bool Run();
  // Kind 2 with files 1 and 2.
  const fv::parameters::ComparisonRequest& Result() const { return result_; }

 private:
  void OnOk();

  CompareFilesForm form_;
  fv::parameters::ComparisonRequest result_;
};

class CompFileDef : public QObject {
  Q_OBJECT
 public:
  // The model list starts on the code's model (the first one for a code not in the catalogue).
  CompFileDef(int horsepowerCode, bool base50Hz, QWidget* parent);
  ~CompFileDef() override;

  // Modal; true on OK, which is only taken once at least one file is chosen.
  bool Run();
  // Kind 3 with the chosen files, the model and the basis.
  const fv::parameters::ComparisonRequest& Result() const { return result_; }

 private:
  void OnOk();

  CompareFilesForm form_;
  QComboBox* model_ = nullptr;
  QComboBox* frequency_ = nullptr;
  fv::parameters::ComparisonRequest result_;
};
