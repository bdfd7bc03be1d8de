// Symbol dialog: a working copy of the 52 symbols edited kind by kind, stored only on OK.
#include "ladder/ui/SymbolList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Row r of the fifteen shows the shown kind's letter with number r + 1 in this label and that
// symbol's text in the edit at the same index of kEditIds.
constexpr int kLabelIds[15] = {150, 151, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188};
constexpr int kEditIds[15] = {113, 114, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175};
// Each pair is a radio id and the display mode it selects.
constexpr int kDisplayRadios[3][2] = {{111, 1}, {112, 2}, {115, 0}};
}  // namespace

SymbolList::SymbolList(QWidget* parent, fv::SymbolTable& table, int& displayMode)
    : LoadedDialog(16, parent), table_(table), displayMode_(displayMode), working_(table) {
  // An out-of-range mode is set to 0 through the caller's reference at once, even if the dialog is
  // later cancelled.
  if (displayMode_ < 0 || displayMode_ > 2) displayMode_ = 0;
  pendingMode_ = displayMode_;
  for (auto [id, mode] : kDisplayRadios)
    if (auto* r = C<QRadioButton>(id)) {
      r->setChecked(mode == displayMode_);
      // A click only records the choice; displayMode_ takes it on OK.
      QObject::connect(r, &QRadioButton::clicked, dialog_, [this, m = mode] { pendingMode_ = m; });
    }
  // Radios 102..109 follow the kinds I..F of the element table.
  for (int k = 0; k < 8; ++k)
    if (auto* r = C<QRadioButton>(102 + k)) {
      r->setChecked(k == 0);
      QObject::connect(r, &QRadioButton::clicked, dialog_, [this, k] {
        // The shown kind's edits go into working_ first, or switching kinds would lose them.
        StoreKind();
        ShowKind(k);
      });
    }
  if (auto* ok = C<QPushButton>(1))
    QObject::connect(ok, &QPushButton::clicked, dialog_, [this] {
      StoreKind();
      // Only OK copies working_ into the caller's table; Cancel leaves it as it was.
      table_ = working_;
      displayMode_ = pendingMode_;
      dialog_->accept();
    });
  if (auto* cancel = C<QPushButton>(2)) QObject::connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
  ShowKind(0);
}

SymbolList::~SymbolList() { delete dialog_; }

int SymbolList::Execute() { return dialog_->exec(); }

void SymbolList::ShowKind(int kindIndex) {
  shownKind_ = kindIndex;
  const auto& info = fv::kElementKinds[kindIndex];
  for (int row = 0; row < 15; ++row) {
    // Rows past the kind's maxNumber are blanked and disabled; a kind with maxNumber 4 uses rows
    // 0..3.
    const bool used = row < info.maxNumber;
    auto* label = C<QLabel>(kLabelIds[row]);
    auto* edit = C<QLineEdit>(kEditIds[row]);
    if (label) label->setText(used ? QString("%1%2").arg(QChar(info.upper)).arg(QChar(fv::CharOfNumber(row + 1))) : QString());
    if (edit) {
      edit->setMaxLength(fv::kSymbolTextSize - 1);
      edit->setEnabled(used);
      edit->setText(used ? QString::fromLatin1(working_.label[info.symbolBase + row]) : QString());
    }
  }
}

void SymbolList::StoreKind() {
  const auto& info = fv::kElementKinds[shownKind_];
  // Only used rows are read back, so symbols behind disabled rows keep their working_ text.
  for (int row = 0; row < info.maxNumber; ++row)
    if (auto* edit = C<QLineEdit>(kEditIds[row]))
      fv::SetFixedText(working_.label[info.symbolBase + row], ladderui::S(edit->text()));
}
