// About box: the address is a setting of the resource library and only ever opened as a web page.
#include "project/ui/AboutDialog.h"

#include "app/platform/Texts.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

AboutDialog::AboutDialog(QWidget* parent) : QObject(parent) {
  dialog_.reset(qobject_cast<QDialog*>(platform::LoadDialog(22, parent)));
  if (!dialog_) return;
  if (auto* picture = platform::Control<QLabel>(dialog_.get(), 103))
    picture->setPixmap(platform::Bitmap(QStringLiteral("ABOUT02")));
  if (auto* web = platform::Control<QPushButton>(dialog_.get(), 102)) {
    const QUrl url = WebAddress();
    if (!url.isEmpty()) web->setToolTip(url.toString());
    web->setEnabled(!url.isEmpty());
    connect(web, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
  }
  if (auto* ok = platform::Control<QPushButton>(dialog_.get(), 1))
    connect(ok, &QPushButton::clicked, dialog_.get(), &QDialog::accept);
}

AboutDialog::~AboutDialog() = default;

QUrl AboutDialog::WebAddress() {
  // A text that is not an http(s) address would let the resource file start other handlers.
  const QUrl url(platform::Text(8001).trimmed(), QUrl::StrictMode);
  const bool web = url.isValid() && (url.scheme() == QLatin1String("http") ||
                                     url.scheme() == QLatin1String("https"));
  return web ? url : QUrl();
}

void AboutDialog::Run() {
  if (dialog_) dialog_->exec();
}
