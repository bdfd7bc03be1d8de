// Station switching stores the edited text first, so nothing typed is lost before OK.
#include "project/ui/StationDesc.h"

#include "app/platform/Latin1.h"
#include "app/platform/Texts.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

StationDesc::StationDesc(const Descriptions& descriptions, QWidget* parent)
    : QObject(parent), copy_(descriptions) {
  dialog_.reset(qobject_cast<QDialog*>(platform::LoadDialog(44, parent)));
  if (!dialog_) return;
  station_ = platform::Control<QComboBox>(dialog_.get(), 103);
  edit_ = platform::Control<QLineEdit>(dialog_.get(), 104);
  if (!station_ || !edit_) return;
  for (int s = 1; s <= fv::kMaxStations; ++s) station_->addItem(QString::number(s));
  edit_->setMaxLength(static_cast<int>(fv::kStationDescriptionLength));
  station_->setCurrentIndex(0);
  edit_->setText(platform::Latin1(copy_[1].c_str()));
  connect(station_, &QComboBox::currentIndexChanged, this, &StationDesc::OnStation);
  if (auto* ok = platform::Control<QPushButton>(dialog_.get(), 1)) {
    connect(ok, &QPushButton::clicked, this, [this] {
      StoreEdit();
      dialog_->accept();
    });
  }
  if (auto* cancel = platform::Control<QPushButton>(dialog_.get(), 2))
    connect(cancel, &QPushButton::clicked, dialog_.get(), &QDialog::reject);
}

StationDesc::~StationDesc() = default;

void StationDesc::StoreEdit() {
  fv::AssignText(copy_[static_cast<size_t>(current_)], platform::Bytes(edit_->text()),
                 fv::kStationDescriptionLength);
}

void StationDesc::OnStation(int comboIndex) {
  StoreEdit();
  current_ = comboIndex + 1;
  edit_->setText(platform::Latin1(copy_[static_cast<size_t>(current_)].c_str()));
}

bool StationDesc::Run() {
  if (!dialog_ || !station_ || !edit_) return false;
  return dialog_->exec() == QDialog::Accepted;
}
