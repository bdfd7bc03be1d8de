/*
 * Runs the Monitor dialog modally and turns its choices into a Result: one station from the list,
 * shown as ladder or inverter status, or a parsed list of stations for the all-station mode. The
 * radio buttons are kept exclusive by hand: ChooseAll and ChooseLadder check one of each pair and
 * enable only the controls of the chosen mode. Accept either refuses an entry with a message and
 * keeps the dialog open, or stores the result and accepts. Run hands that result back only when
 * the dialog was accepted.
 */
#include "monitor/ui/MonitorSELDialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/platform/Latin1.h"
#include "app/platform/Messages.h"
#include "project/RunState.h"

namespace fv::monitor::ui {
namespace {

constexpr int kSingle = 103, kStationList = 104, kInverterStatus = 102, kLadder = 105, kAll = 106,
              kEntry = 109;
constexpr int kErrorCaption = 1011;  // "Error Message"

}  // namespace

// The list holds stations 1..kMaxStations, so index = station - 1. An out-of-range station is
// clamped to the nearest end: for example 0 preselects station 1, and 99 the last station when
// kMaxStations is smaller.
MonitorSELDialog::MonitorSELDialog(int station, bool ladderPage, QWidget* parent) : LoadedDialog(42, parent) {
  if (auto* list = C<QComboBox>(kStationList)) {
    for (int st = 1; st <= kMaxStations; ++st) list->addItem(QString::number(st));
    list->setCurrentIndex(std::clamp(station, 1, kMaxStations) - 1);
  }
  // The connections use dialog_ as their context, so they end with the dialog.
  if (auto* r = C<QRadioButton>(kSingle)) QObject::connect(r, &QRadioButton::clicked, dialog_, [this] { ChooseAll(false); });
  if (auto* r = C<QRadioButton>(kAll)) QObject::connect(r, &QRadioButton::clicked, dialog_, [this] { ChooseAll(true); });
  if (auto* r = C<QRadioButton>(kLadder))
    QObject::connect(r, &QRadioButton::clicked, dialog_, [this] { ChooseLadder(true); });
  if (auto* r = C<QRadioButton>(kInverterStatus))
    QObject::connect(r, &QRadioButton::clicked, dialog_, [this] { ChooseLadder(false); });
  if (auto* b = C<QPushButton>(1)) QObject::connect(b, &QPushButton::clicked, dialog_, [this] { Accept(); });
  if (auto* b = C<QPushButton>(2)) QObject::connect(b, &QPushButton::clicked, dialog_, &QDialog::reject);
  // The page preselects ladder or inverter status, and single-station mode always starts checked,
  // which also enables the station list.
  ChooseLadder(PreselectedChoice(ladderPage) == MonitorChoice::Ladder);
  ChooseAll(false);
}

void MonitorSELDialog::ChooseAll(bool all) {
  if (auto* r = C<QRadioButton>(kSingle)) r->setChecked(!all);
  if (auto* r = C<QRadioButton>(kAll)) r->setChecked(all);
  for (int id : {kStationList, kInverterStatus, kLadder})
    if (QWidget* w = C(id)) w->setEnabled(!all);
  // The station entry is usable only in all-station mode; the list and the ladder/status choice
  // only in single mode.
  if (QWidget* w = C(kEntry)) w->setEnabled(all);
}

void MonitorSELDialog::ChooseLadder(bool ladder) {
  if (auto* r = C<QRadioButton>(kLadder)) r->setChecked(ladder);
  if (auto* r = C<QRadioButton>(kInverterStatus)) r->setChecked(!ladder);
}

void MonitorSELDialog::Accept() {
  auto* all = C<QRadioButton>(kAll);
  if (all && all->isChecked()) {
    auto* edit = C<QLineEdit>(kEntry);
    // A missing edit counts as an empty entry. AllStationEntry gives no value when the entry names
    // no station, and that is refused.
    const std::optional<std::vector<int>> stations = AllStationEntry(edit ? platform::Bytes(edit->text()) : std::string());
    if (!stations) {
      // The program's own words: the library has no text for an entry that names no station.
      platform::Beep();
      platform::MessageText(QStringLiteral("No station in this entry.\n"
                                           "Type stations as 1,3,5-12, or leave it empty for all stations."),
                            kErrorCaption, platform::Icon::Information, platform::Buttons::Ok, dialog_, 0, edit);
      if (edit) {
        edit->setFocus();
        edit->selectAll();
      }
      // Returning without accept keeps the dialog open with the entry selected for correction.
      return;
    }
    result_.mode = MonitorChoice::All;
    result_.stations = *stations;
  } else {
    auto* ladder = C<QRadioButton>(kLadder);
    result_.mode = ladder && ladder->isChecked() ? MonitorChoice::Ladder : MonitorChoice::Single;
    // The station is the list index plus one, undoing the mapping set up in the constructor.
    if (auto* list = C<QComboBox>(kStationList)) result_.station = list->currentIndex() + 1;
  }
  dialog_->accept();
}

std::optional<MonitorSELDialog::Result> MonitorSELDialog::Run() {
  // Cancel, Esc and the close box all end exec without Accepted, so nullopt is returned.
  if (dialog_->exec() != QDialog::Accepted) return std::nullopt;
  return result_;
}

}  // namespace fv::monitor::ui
