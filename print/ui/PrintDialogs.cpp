/*
 * Two dialogs loaded from stored layouts through LoadedDialog. The title dialog edits the caller's
 * title strings in place and writes them back only on OK. The print dialog works on a copy of the
 * options. It shows the range edits only when a ladder program is given and returns the id of the
 * button that ended it. The caller then reads Options, FromLine and ToLine before the dialog is
 * destroyed.
 */
#include "print/ui/PrintDialogs.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "app/platform/Texts.h"
#include "project/ProjectData.h"

using ladderui::Q;
using ladderui::S;

// titles_ refers to the caller's array, so an OK changes the project's titles directly.
FilePrintTitleDialog::FilePrintTitleDialog(QWidget* parent, std::array<std::string, 8>& titles)
    : LoadedDialog(18, parent), titles_(titles) {
  for (std::size_t i = 0; i < kEditIds.size(); ++i)
    if (auto* e = C<QLineEdit>(kEditIds[i])) {
      // Each edit is limited to its own title's length from kPrintTitleLengths.
      e->setMaxLength(static_cast<int>(fv::kPrintTitleLengths[i]));
      e->setText(Q(titles_[i]));
    }
  if (auto* ok = C<QPushButton>(1))
    QObject::connect(ok, &QPushButton::clicked, dialog_, [this] {
      for (std::size_t i = 0; i < kEditIds.size(); ++i)
        if (auto* e = C<QLineEdit>(kEditIds[i])) fv::AssignText(titles_[i], S(e->text()), fv::kPrintTitleLengths[i]);
      dialog_->done(1);
    });
  if (auto* cancel = C<QPushButton>(2)) QObject::connect(cancel, &QPushButton::clicked, dialog_, [this] { dialog_->done(2); });
}

FilePrintTitleDialog::~FilePrintTitleDialog() { delete dialog_; }

int FilePrintTitleDialog::Execute() {
  const int r = dialog_->exec();
  // Any result other than 1, such as closing with Escape, is reported as 2.
  return r == 1 ? 1 : 2;
}

FilePrintDialog::FilePrintDialog(QWidget* parent, const fv::LadderProgram* program,
                                 const fv::print::PrintOptions& options)
    : LoadedDialog(program ? 24 : 52, parent), program_(program), ladder_(program != nullptr), working_(options) {
  const bool ladder = ladder_;
  struct Box { int id; bool fv::print::PrintOptions::*option; bool onParameters; };
  const Box boxes[4] = {{101, &fv::print::PrintOptions::Title, true},
                        {102, &fv::print::PrintOptions::Symbol, false},
                        {103, &fv::print::PrintOptions::CommentLines, false},
                        {104, &fv::print::PrintOptions::FunctionBlocks, false}};
  for (const Box& b : boxes) {
    auto* box = C<QCheckBox>(b.id);
    if (!box) continue;
    // Without a program, only the Title box (onParameters) stays visible.
    if (!ladder && !b.onParameters) {
      box->hide();
      continue;
    }
    box->setChecked(working_.*b.option);
    QObject::connect(box, &QCheckBox::clicked, dialog_, [this, b] {
      // Each click flips the working copy, which the caller reads through Options() after an OK or
      // Preview.
      working_.*b.option = !(working_.*b.option);
      // Only the comment-lines switch renumbers the range, and only when a program is present.
      if (b.option != &fv::print::PrintOptions::CommentLines || !program_) return;
      // The numbers count display lines with comment lines, program lines without: the same
      // program lines stay in the range.
      const fv::print::PrintRange r = fv::print::RenumberRange(*program_, {FromLine(), ToLine()}, working_.CommentLines);
      auto* from = C<QLineEdit>(108);
      auto* to = C<QLineEdit>(109);
      // An empty edit stays empty instead of getting a renumbered value.
      if (from && !from->text().isEmpty()) from->setText(QString::number(r.From));
      if (to && !to->text().isEmpty()) to->setText(QString::number(r.To));
    });
  }
  if (auto* hmi = C<QCheckBox>(106)) hmi->hide();
  auto* from = C<QLineEdit>(108);
  auto* to = C<QLineEdit>(109);
  for (QLineEdit* e : {from, to}) {
    if (!e) continue;
    e->setMaxLength(3);
    // The validator accepts zero to three digits, so an empty edit is allowed and reads as 0.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), e));
    if (!ladder) e->hide();
  }
  if (!ladder)
    if (auto* label = C(107)) label->hide();
  if (ladder) {
    const int lastUsed = fv::print::LastUsedLine(*program_, working_.CommentLines);
    if (from) from->setText(QStringLiteral("1"));
    // To defaults to the last used line, or to kProgramLines when no line is used.
    if (to) to->setText(QString::number(lastUsed > 0 ? lastUsed : fv::kProgramLines));
    PlaceRangeEdits();
  }
  // Each of these buttons ends the dialog with its own id, which Execute then filters.
  for (int id : {1, 2, 110})
    if (auto* button = C<QPushButton>(id))
      QObject::connect(button, &QPushButton::clicked, dialog_, [this, id] { dialog_->done(id); });
}

FilePrintDialog::~FilePrintDialog() { delete dialog_; }

// Lines the range edits up with the label's text: From goes just after the '=', spaces are added
// before the "to" word until it clears From's right edge, and To goes after that word. Nothing
// moves when a control is missing, the label has no '=' or the word does not come after it.
void FilePrintDialog::PlaceRangeEdits() {
  auto* label = C<QLabel>(107);
  auto* from = C<QLineEdit>(108);
  auto* to = C<QLineEdit>(109);
  if (!label || !from || !to) return;
  QString text = label->text();
  const QString word = platform::Text(7058);  // "to"
  const int equals = text.indexOf(QLatin1Char('='));
  const int toWord = word.isEmpty() ? -1 : text.lastIndexOf(word);
  if (equals < 0 || toWord <= equals) return;
  const QFontMetrics metrics(label->font());
  const int left = label->x() + label->contentsRect().x();
  const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
  from->move(left + metrics.horizontalAdvance(text.left(equals + 1)) + gap, from->y());
  const QString head = text.left(equals + 1);
  QString blanks = text.mid(equals + 1, toWord - equals - 1);
  while (left + metrics.horizontalAdvance(head + blanks) < from->geometry().right() + 1 + gap) blanks += QLatin1Char(' ');
  text = head + blanks + word;
  label->setText(text);
  label->resize(metrics.horizontalAdvance(text) + label->contentsRect().x() * 2 + 2, label->height());
  to->move(left + metrics.horizontalAdvance(text) + gap, to->y());
}

int FilePrintDialog::Execute() {
  const int r = dialog_->exec();
  return r == ResultOk || r == ResultPreview ? r : ResultCancel;
}

int FilePrintDialog::FromLine() const {
  auto* e = C<QLineEdit>(108);
  // A missing or empty edit reads as 0.
  return e ? e->text().toInt() : 0;
}

int FilePrintDialog::ToLine() const {
  auto* e = C<QLineEdit>(109);
  return e ? e->text().toInt() : 0;
}
