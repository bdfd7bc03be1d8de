// File > Compare: Inverter with Default (110), File with File (111) and Files with Default (112).
// Each turns the open project into a comparison shown on the parameter page. Installed into the
// client's command table once; 110 becomes available when the link installs its station read.
#pragma once

#include "parameters/Comparison.h"

#include <QObject>

#include <functional>
#include <optional>

class MyFrame;
class FileCommands;

class CompareCommands : public QObject {
  Q_OBJECT
 public:
  explicit CompareCommands(MyFrame* frame);
  ~CompareCommands() override;

  static CompareCommands* Of(const MyFrame* frame);

  // The parameter Read of a station without its dialog: it reads the drive's version, model and
  // 156 parameters, applies them as a parameter Read does (the project made when none exists,
  // the defaults of the drive's model, NotifyParametersRead) and reports its own failures. It
  // returns the values read, or nothing when the read failed or was cancelled.
  using StationRead = std::function<std::optional<fv::parameters::StationValues>(int station)>;
  // Installs (or, empty, removes) the read and with it command 110; `currentStation` presets the
  // dialog's station (the link's current one).
  void SetStationRead(StationRead read, std::function<int()> currentStation = {});

  void CompareInverterCommand();
  void CompareTwoFilesCommand();
  void CompareFilesDefaultCommand();

 private:
  // Reads the chosen files, then makes the open project the comparison. False when a file could
  // not be opened (reported) or the page could not be switched; the project is then unchanged.
  bool LoadComparison(const fv::parameters::ComparisonRequest& request);
  // Status fields and the page after any kind.
  void Finish();
  FileCommands* Files() const;

  MyFrame* frame_;
  StationRead stationRead_;
  std::function<int()> currentStation_;
};
