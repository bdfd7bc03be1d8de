// Comment dialog: four edits of at most 51 characters, written back on OK only.
#include "ladder/ui/CommentDialog.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Control ids of the four text edits, in slot order: the edit at index i shows and writes back
// comment_.text[i].
constexpr int kEditIds[fv::kCommentTextsPerLine] = {101, 114, 115, 116};
}

CommentDialog::CommentDialog(QWidget* parent, fv::LineComment& comment) : LoadedDialog(21, parent), comment_(comment) {
  for (int i = 0; i < fv::kCommentTextsPerLine; ++i)
    if (auto* e = C<QLineEdit>(kEditIds[i])) {
      // The edit accepts one character fewer than kCommentTextSize, so a typed text never exceeds
      // kCommentTextSize - 1 characters.
      e->setMaxLength(fv::kCommentTextSize - 1);
      e->setText(QString::fromLatin1(comment_.text[i]));
    }
  if (auto* ok = C<QPushButton>(1))
    QObject::connect(ok, &QPushButton::clicked, dialog_, [this] {
      for (int i = 0; i < fv::kCommentTextsPerLine; ++i)
        if (auto* e = C<QLineEdit>(kEditIds[i])) fv::SetFixedText(comment_.text[i], ladderui::S(e->text()));
      dialog_->accept();
    });
  if (auto* cancel = C<QPushButton>(2)) QObject::connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
}

CommentDialog::~CommentDialog() { delete dialog_; }

int CommentDialog::Execute() { return dialog_->exec(); }
