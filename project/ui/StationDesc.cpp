// Station switching stores the edited text first, so nothing typed is lost before OK.
#include "project/ui/StationDesc.h"

#include "app/platform/Latin1.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// Works on copy_, a copy of the caller's descriptions, so Cancel leaves the caller's texts as they
// were and only Result() after OK carries the edits.
StationDesc::StationDesc(const Descriptions& descriptions, QWidget* parent)
    : LoadedDialog(44, parent), copy_(descriptions) {
  station_ = C<QComboBox>(103);
  edit_ = C<QLineEdit>(104);
  // If either control is missing, the constructor stops here with no handlers connected, and Run()
  // returns false without showing the dialog.
  if (!station_ || !edit_) return;
  // Combo index i shows station i + 1, so index 0 is station 1; OnStation depends on this offset.
  for (int s = 1; s <= fv::kMaxStations; ++s) station_->addItem(QString::number(s));
  edit_->setMaxLength(static_cast<int>(fv::kStationDescriptionLength));
  station_->setCurrentIndex(0);
  // The dialog opens on station 1, which matches the initial current_ of 1.
  edit_->setText(platform::Latin1(copy_[1].c_str()));
  QObject::connect(station_, &QComboBox::currentIndexChanged, dialog_, [this](int i) { OnStation(i); });
  if (auto* ok = C<QPushButton>(1)) {
    // OK stores the edit before accepting, because the shown station's text reaches copy_ only on
    // a station switch.
    QObject::connect(ok, &QPushButton::clicked, dialog_, [this] {
      StoreEdit();
      dialog_->accept();
    });
  }
  if (auto* cancel = C<QPushButton>(2)) QObject::connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
}

void StationDesc::StoreEdit() {
  // Writes the shown text into the slot of current_, the station the text belongs to, so it must
  // run before current_ changes.
  fv::AssignText(copy_[static_cast<size_t>(current_)], platform::Bytes(edit_->text()), fv::kStationDescriptionLength);
}

void StationDesc::OnStation(int comboIndex) {
  // The old station is stored first and then the new one is loaded. Example: while editing station
  // 3, picking index 6 saves the text into copy_[3] and sets current_ to 7.
  StoreEdit();
  current_ = comboIndex + 1;
  edit_->setText(platform::Latin1(copy_[static_cast<size_t>(current_)].c_str()));
}

bool StationDesc::Run() {
  if (!Loaded() || !station_ || !edit_) return false;
  return dialog_->exec() == QDialog::Accepted;
}
