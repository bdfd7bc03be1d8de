// Placeholder windows until dialogs 43 and 51 are built: an empty dialog that closes as the real
// ones do, so the monitor command can be wired and tested.
#include "monitor/ui/MonitorWindows.h"

#include <QDialog>

namespace fv::monitor::ui {
namespace {

class PlaceholderWindow : public MonitorWindow {
 public:
  PlaceholderWindow(const MonitorWindowContext& context, QWidget* parent)
      : MonitorWindow(nullptr), context_(context), dialog_(new QDialog(parent)) {
    setParent(dialog_);
    dialog_->setAttribute(Qt::WA_DeleteOnClose, true);
    QObject::connect(dialog_, &QDialog::finished, dialog_, [this] {
      if (!quiet_ && context_.post) context_.post(11);
    });
  }
  QDialog* Window() const override { return dialog_; }
  void RefreshMonitor() override {}
  void RefreshStation(int) override {}
  void DropStation(int) override {}
  void CloseQuietly() override {
    quiet_ = true;
    dialog_->close();
  }

 private:
  MonitorWindowContext context_;
  QDialog* dialog_;
  bool quiet_ = false;
};

}  // namespace

MonitorWindow* OpenSingleStationMonitor(const MonitorWindowContext& context, int, QPoint at, QWidget* parent) {
  auto* w = new PlaceholderWindow(context, parent);
  w->Window()->move(at);
  w->Window()->show();
  return w;
}

MonitorWindow* OpenAllStationMonitor(const MonitorWindowContext& context, int, QWidget* parent) {
  auto* w = new PlaceholderWindow(context, parent);
  w->Window()->show();
  return w;
}

}  // namespace fv::monitor::ui
