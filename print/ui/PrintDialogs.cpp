#include "print/ui/PrintDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "project/ProjectData.h"

using ladderui::Q;
using ladderui::S;

FilePrintTitleDialog::FilePrintTitleDialog(QWidget* parent, std::array<std::string, 8>& titles)
    : LoadedDialog(18, parent), titles_(titles) {
  for (std::size_t i = 0; i < kEditIds.size(); ++i)
    if (auto* e = C<QLineEdit>(kEditIds[i])) {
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
  return r == 1 ? 1 : 2;
}

FilePrintDialog::FilePrintDialog(QWidget* parent, bool ladder, const fv::print::PrintOptions& options, int lastUsed)
    : LoadedDialog(ladder ? 24 : 52, parent), ladder_(ladder), working_(options) {
  struct Box { int id; bool fv::print::PrintOptions::*option; bool onParameters; };
  const Box boxes[4] = {{101, &fv::print::PrintOptions::Title, true},
                        {102, &fv::print::PrintOptions::Symbol, false},
                        {103, &fv::print::PrintOptions::CommentLines, false},
                        {104, &fv::print::PrintOptions::FunctionBlocks, false}};
  for (const Box& b : boxes) {
    auto* box = C<QCheckBox>(b.id);
    if (!box) continue;
    if (!ladder && !b.onParameters) {
      box->hide();
      continue;
    }
    box->setChecked(working_.*b.option);
    QObject::connect(box, &QCheckBox::clicked, dialog_, [this, b] { working_.*b.option = !(working_.*b.option); });
  }
  if (auto* hmi = C<QCheckBox>(106)) hmi->hide();
  auto* from = C<QLineEdit>(108);
  auto* to = C<QLineEdit>(109);
  for (QLineEdit* e : {from, to}) {
    if (!e) continue;
    e->setMaxLength(3);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), e));
    if (!ladder) e->hide();
  }
  if (!ladder)
    if (auto* label = C(107)) label->hide();
  if (ladder) {
    if (from) from->setText(QStringLiteral("1"));
    if (to) to->setText(QString::number(lastUsed > 0 ? lastUsed : fv::kProgramLines));
  }
  for (int id : {1, 2, 110})
    if (auto* button = C<QPushButton>(id))
      QObject::connect(button, &QPushButton::clicked, dialog_, [this, id] { dialog_->done(id); });
}

FilePrintDialog::~FilePrintDialog() { delete dialog_; }

int FilePrintDialog::Execute() {
  const int r = dialog_->exec();
  return r == ResultOk || r == ResultPreview ? r : ResultCancel;
}

int FilePrintDialog::FromLine() const {
  auto* e = C<QLineEdit>(108);
  return e ? e->text().toInt() : 0;
}

int FilePrintDialog::ToLine() const {
  auto* e = C<QLineEdit>(109);
  return e ? e->text().toInt() : 0;
}
