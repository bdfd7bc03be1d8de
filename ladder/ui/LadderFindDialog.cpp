// Find and Replace dialogs: search kind, direction, the entry check of Replace and its messages.
#include "ladder/ui/LadderFindDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/platform/Messages.h"

namespace {
// Two spaces are the stored form of an empty element text. Shown turns them into an empty edit,
// and Stored turns an empty edit back into two spaces, so the value round-trips.
QString Shown(const std::string& text) { return text == "  " ? QString() : ladderui::Q(text); }
std::string Stored(const QString& text) { return text.isEmpty() ? std::string("  ") : ladderui::S(text); }
}  // namespace

LadderFindDialog::LadderFindDialog(QWidget* parent, fv::LadderSession& session, std::function<void()> next,
                                   std::function<void()> closed)
    : LoadedDialog(34, parent), session_(session), closed_(std::move(closed)) {
  // Modeless, so the ladder page stays usable while the dialog is open; each search step goes
  // through the next callback.
  dialog_->setModal(false);
  auto* element = C<QLineEdit>(107);
  auto* symbol = C<QLineEdit>(108);
  // An element text is at most two characters; a symbol is at most one character fewer than
  // kSymbolTextSize.
  element->setMaxLength(2);
  symbol->setMaxLength(fv::kSymbolTextSize - 1);
  element->setText(Shown(session_.FindElementText));
  symbol->setText(ladderui::Q(session_.FindSymbolText));
  // Records the search kind and enables only the edit that belongs to it.
  auto setKind = [this, element, symbol](fv::SearchKind k) {
    kind_ = k;
    element->setEnabled(k == fv::SearchKind::Element);
    symbol->setEnabled(k == fv::SearchKind::Symbol);
  };
  // The start state checks Element (105) and Down (104), matching the defaults of kind_ and up_.
  C<QRadioButton>(105)->setChecked(true);
  C<QRadioButton>(104)->setChecked(true);
  setKind(fv::SearchKind::Element);
  QObject::connect(C<QRadioButton>(105), &QRadioButton::clicked, dialog_, [setKind] { setKind(fv::SearchKind::Element); });
  QObject::connect(C<QRadioButton>(106), &QRadioButton::clicked, dialog_, [setKind] { setKind(fv::SearchKind::Symbol); });
  QObject::connect(C<QRadioButton>(103), &QRadioButton::clicked, dialog_, [this] { up_ = true; });
  QObject::connect(C<QRadioButton>(104), &QRadioButton::clicked, dialog_, [this] { up_ = false; });
  // Only the text of the active kind is written to the session before next runs, so the find step
  // reads the current text and the other text keeps its old value.
  QObject::connect(C<QPushButton>(1), &QPushButton::clicked, dialog_, [this, element, symbol, next] {
    if (kind_ == fv::SearchKind::Symbol) {
      session_.FindSymbolText = ladderui::S(symbol->text());
      symbol->setFocus();
    } else {
      session_.FindElementText = Stored(element->text());
      element->setFocus();
    }
    next();
  });
  // Cancel and the dialog's rejection both go through Close, so the closed callback runs in either
  // case.
  QObject::connect(C<QPushButton>(2), &QPushButton::clicked, dialog_, [this] { Close(); });
  QObject::connect(dialog_, &QDialog::rejected, dialog_, [this] { Close(); });
  element->setFocus();
  element->selectAll();
}

LadderFindDialog::~LadderFindDialog() { delete dialog_; }

// The dialog is only hidden here; the callback is moved into a local before it runs because the
// page's callback queues the destruction of this dialog.
void LadderFindDialog::Close() {
  dialog_->hide();
  if (auto c = std::move(closed_)) c();
}

LadderReplaceDialog::LadderReplaceDialog(QWidget* parent, fv::LadderSession& session, std::function<void()> next,
                                         std::function<void()> closed)
    : LoadedDialog(35, parent), session_(session), closed_(std::move(closed)) {
  dialog_->setModal(false);
  auto* find = C<QLineEdit>(107);
  auto* replacement = C<QLineEdit>(108);
  // Both the find text and the replacement are element texts of at most two characters.
  find->setMaxLength(2);
  replacement->setMaxLength(2);
  find->setText(Shown(session_.FindElementText));
  replacement->setText(Shown(session_.ReplaceElementText));
  // Radio 104 corresponds to Down, the default of direction_.
  C<QRadioButton>(104)->setChecked(true);
  const std::pair<int, fv::ReplaceDirection> radios[] = {
      {103, fv::ReplaceDirection::Up}, {104, fv::ReplaceDirection::Down}, {109, fv::ReplaceDirection::AllRange}};
  for (auto [id, dir] : radios)
    QObject::connect(C<QRadioButton>(id), &QRadioButton::clicked, dialog_, [this, d = dir] { direction_ = d; });
  // Both entries are checked first, and a failed check stops the step. all records whether Change
  // All was pressed; for Change All the dialog closes before next runs.
  auto run = [this, next](bool all) {
    if (!CheckEntries()) return;
    changeAll_ = all;
    if (all) Close();  // the dialog goes; the run itself continues
    next();
  };
  QObject::connect(C<QPushButton>(1), &QPushButton::clicked, dialog_, [run] { run(false); });
  QObject::connect(C<QPushButton>(110), &QPushButton::clicked, dialog_, [run] { run(true); });
  QObject::connect(C<QPushButton>(2), &QPushButton::clicked, dialog_, [this] { Close(); });
  QObject::connect(dialog_, &QDialog::rejected, dialog_, [this] { Close(); });
  find->setFocus();
}

LadderReplaceDialog::~LadderReplaceDialog() { delete dialog_; }

void LadderReplaceDialog::Close() {
  dialog_->hide();
  if (auto c = std::move(closed_)) c();
}

bool LadderReplaceDialog::CheckEntries() {
  // The checked texts are collected and written to the session only after both pass, so an error
  // in the replacement leaves the stored find text unchanged.
  std::string texts[2];
  for (int i = 0; i < 2; ++i) {
    auto* edit = C<QLineEdit>(107 + i);
    const std::string entry = ladderui::S(edit->text());
    const fv::ReplaceEntryCheck check = fv::CheckReplaceEntry(entry);
    if (check.errorType != 0) {
      edit->setFocus();
      platform::Beep();
      const QString e = ladderui::Q(entry);
      // Error type 1 uses message 6011 with the entry. Any other error uses 6012, and its "%c to
      // %c" is filled with the allowed characters check.first and check.last.
      const QString text = check.errorType == 1
                               ? platform::Text(6011).replace(QStringLiteral("%s"), e)
                               : platform::Text(6012).replace(QStringLiteral("%s"), e)
                                     .replace(QStringLiteral("%c to %c"), QStringLiteral("%1 to %2").arg(QChar(check.first)).arg(QChar(check.last)));
      // The message title is 6014 for the find text and 6015 for the replacement.
      platform::MessageText(text, i == 0 ? 6014 : 6015, platform::Icon::Information, platform::Buttons::Ok, dialog_);
      // For error type 1 the whole entry is selected; otherwise only the second character
      // (position 1, length 1) is selected.
      if (check.errorType == 1) edit->selectAll();
      else edit->setSelection(1, 1);
      return false;
    }
    // An empty checked text is stored as two spaces, the form Shown displays as an empty edit.
    texts[i] = check.text.empty() ? std::string("  ") : check.text;
  }
  session_.FindElementText = texts[0];
  session_.ReplaceElementText = texts[1];
  return true;
}
