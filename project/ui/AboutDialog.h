// The About box (dialog 22): program name and version, its picture and a button that opens
// the maker's web address (string 8001) in the default browser.
#pragma once

#include <QObject>
#include <QUrl>

#include <memory>

class QDialog;
class QWidget;

class AboutDialog : public QObject {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent);
  ~AboutDialog() override;

  void Run();
  // The address the button opens; empty when the text is not a web address.
  static QUrl WebAddress();

 private:
  std::unique_ptr<QDialog> dialog_;
};
