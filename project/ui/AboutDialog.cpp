// About box: the address is a setting of the resource library and only ever opened as a web page.
#include "project/ui/AboutDialog.h"

#include "app/platform/Latin1.h"
#include "app/platform/Texts.h"
#include "project/WebAddress.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

// Each control is looked up by its id in the loaded dialog; a missing control is skipped, so a
// changed resource still leaves a working box.
AboutDialog::AboutDialog(QWidget* parent) : LoadedDialog(22, parent) {
  if (auto* picture = C<QLabel>(103)) picture->setPixmap(platform::Bitmap(QStringLiteral("ABOUT02")));
  if (auto* web = C<QPushButton>(102)) {
    const QUrl url = WebAddress();
    if (!url.isEmpty()) web->setToolTip(url.toString());
    // An empty address disables the button, so the click handler below is never reached with an
    // empty address.
    web->setEnabled(!url.isEmpty());
    QObject::connect(web, &QPushButton::clicked, dialog_, [url] { QDesktopServices::openUrl(url); });
  }
  if (auto* ok = C<QPushButton>(1)) QObject::connect(ok, &QPushButton::clicked, dialog_, &QDialog::accept);
}

QUrl AboutDialog::WebAddress() {
  const QString text = platform::Text(8001).trimmed();
  const QUrl url(text, QUrl::StrictMode);
  // Both the strict parse and the scheme test must pass; a text that parses but names another
  // scheme, such as a mail address, gives an empty address.
  return url.isValid() && fv::IsWebAddress(platform::Bytes(text)) ? url : QUrl();
}

void AboutDialog::Run() {
  if (Loaded()) dialog_->exec();
}
