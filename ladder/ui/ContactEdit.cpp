// Contact dialog: tabs per kind, number combo with its hint, STR / STR NOT and the range check.
#include "ladder/ui/ContactEdit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "app/platform/Messages.h"

using fv::ContactChoice;

namespace {

// Tab captions in tab-index order; choice_.tab indexes this list, and tabs below kContactTabWire
// also index kElementKinds, so the order must match that table.
const char* const kTabTexts[11] = {"I", "Q", "M", "T", "C", "G", "H", "F", "D", "'-'", "' '"};

// The result is empty for kinds without numbers. For 15 it lists letters because the combo shows
// numbers in hex (10 appears as A). Otherwise it gives a plain range: 8 gives "(1~8)".
QString Hint(int maxNumber) {
  if (maxNumber == 0) return {};
  if (maxNumber == 15) return QStringLiteral("(1~9,A,B,C,D,E,F)");
  return QStringLiteral("(1~%1)").arg(maxNumber);
}

// The 30 x 30 pictures of a normally open and a normally closed contact.
QPixmap ContactPicture(bool inverted) {
  // Blue wire stubs run from each edge to the two black bars at x 10 and 20; the inverted picture
  // adds a diagonal between the bars.
  QPixmap pm(30, 30);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setPen(QPen(QColor(0, 0, 255), 1));
  p.drawLine(0, 15, 10, 15);
  p.drawLine(20, 15, 29, 15);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(10, 5, 10, 25);
  p.drawLine(20, 5, 20, 25);
  if (inverted) p.drawLine(20, 5, 10, 25);
  return pm;
}

}  // namespace

ContactEdit::ContactEdit(QWidget* parent, const ContactChoice& start, bool highDpi)
    : LoadedDialog(30, parent), choice_(start) {
  if (auto* tabs = C<QTabWidget>(101)) {
    for (const char* t : kTabTexts) tabs->addTab(new QWidget, QString::fromLatin1(t));
    tabs->setCurrentIndex(choice_.tab);
    // A new tab starts at number 1; LayoutTab then sets it to 0 for kinds whose maxNumber is 0.
    QObject::connect(tabs, &QTabWidget::currentChanged, dialog_, [this](int tab) {
      choice_.tab = tab;
      choice_.number = 1;
      LayoutTab();
    });
  }
  // Screen positions of the STR and STR NOT pictures, with larger coordinates for the high-DPI
  // layout.
  const QPoint pos[2] = {highDpi ? QPoint(115, 140) : QPoint(100, 120), highDpi ? QPoint(275, 140) : QPoint(240, 120)};
  for (int i = 0; i < 2; ++i) {
    auto* picture = new QLabel(dialog_);
    picture->setObjectName(i ? "STRNOT" : "STR");
    picture->setPixmap(ContactPicture(i == 1));
    picture->setGeometry(QRect(pos[i], QSize(30, 30)));
  }
  if (auto* combo = C<QComboBox>(105))
    QObject::connect(combo, &QComboBox::activated, dialog_, [this](int index) { choice_.number = index + 1; });
  auto* sense = new QButtonGroup(dialog_);  // the two radios may sit in different boxes
  for (int id : {102, 103})
    if (auto* r = C<QRadioButton>(id)) sense->addButton(r, id);
  if (auto* r = C<QRadioButton>(102))
    QObject::connect(r, &QRadioButton::clicked, dialog_, [this] { choice_.inverted = false; });
  if (auto* r = C<QRadioButton>(103))
    QObject::connect(r, &QRadioButton::clicked, dialog_, [this] { choice_.inverted = true; });
  if (auto* ok = C<QPushButton>(1)) QObject::connect(ok, &QPushButton::clicked, dialog_, [this] { OnOk(); });
  if (auto* cancel = C<QPushButton>(2)) QObject::connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
  // Fills the combo, hint, letter and radios from the start choice before the focus is chosen
  // below, because focus depends on whether the combo was enabled.
  LayoutTab();
  // The number is what a user types first (the kind came with the key or tool that opened it).
  if (auto* number = C<QComboBox>(105); number && number->isEnabled()) number->setFocus(Qt::OtherFocusReason);
}

ContactEdit::~ContactEdit() { delete dialog_; }

void ContactEdit::LayoutTab() {
  const bool element = choice_.tab < fv::kContactTabWire;
  const int maxNumber = element ? fv::kElementKinds[choice_.tab].maxNumber : 0;
  if (maxNumber == 0) choice_.number = 0;
  if (auto* combo = C<QComboBox>(105)) {
    combo->clear();
    // Items are uppercase hex digits, so numbers 10 to 15 appear as A to F, matching the hint for
    // 15.
    for (int n = 1; n <= maxNumber; ++n) combo->addItem(QString::number(n, 16).toUpper());
    // A stored number outside 1..maxNumber, such as 0, gives index -1 and leaves no item selected.
    combo->setCurrentIndex(choice_.number >= 1 && choice_.number <= maxNumber ? choice_.number - 1 : -1);
    combo->setEnabled(maxNumber != 0);
  }
  if (auto* hint = C<QLabel>(107)) hint->setText(Hint(maxNumber));
  if (auto* letter = C<QLabel>(106)) letter->setText(element ? QString(QChar(fv::kElementKinds[choice_.tab].upper)) : QString());
  for (int id : {102, 103})
    if (auto* r = C<QRadioButton>(id)) {
      r->setEnabled(element);
      // Radio 103 (STR NOT) is checked exactly when the choice is inverted, and 102 otherwise.
      r->setChecked((id == 103) == choice_.inverted);
    }
}

void ContactEdit::OnOk() {
  if (choice_.tab < fv::kContactTabWire) {
    const int maxNumber = fv::kElementKinds[choice_.tab].maxNumber;
    if (maxNumber != 0) {
      auto* combo = C<QComboBox>(105);
      const QString text = combo ? combo->currentText() : QString();
      // Only the first character of the combo text counts, mapped by NumberOfChar; empty text
      // becomes -1 so it fails the range check below.
      const int n = text.isEmpty() ? -1 : fv::NumberOfChar(static_cast<uint8_t>(text[0].toLatin1()));
      // On a bad number the dialog beeps, shows the message beside the combo, gives the combo
      // focus and stays open.
      if (n < 1 || n > maxNumber) {
        platform::Beep();
        platform::MessageBeside(5001, 1011, platform::Icon::Information, platform::Buttons::Ok,
                                combo ? static_cast<QWidget*>(combo) : dialog_);
        if (combo) combo->setFocus();
        return;
      }
      // The number comes from the combo text rather than from the activated handler, so text that
      // was not picked from the list is also honoured.
      choice_.number = n;
    }
  }
  dialog_->accept();
}

int ContactEdit::Execute() { return dialog_->exec(); }
