// The two monitor dialogs: set-up, paging, Link/Unlink and closing; the controls of each station
// are StationControls'.
#include "monitor/ui/MonitorDialogs.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

#include "app/Notifications.h"
#include "app/platform/Decorations.h"
#include "app/platform/Latin1.h"
#include "app/platform/Texts.h"
#include "monitor/MonitorPanel.h"
#include "monitor/ui/StationControls.h"
#include "project/RunState.h"

namespace fv::monitor::ui {

namespace {

constexpr int kStationText = 1047;  // "Station"
// Control ids in the loaded dialog; every lookup below is checked for null before use, so a
// control the template lacks is simply skipped.
constexpr int kExitButton = 2;
constexpr int kPageScrollBar = 281;

// Dialog 43.
constexpr StationControlIds kSingleIds{
    0,   103, 102, 105, 109, 112, 115, 118, 121, 124, 129, 150, 152, {140, 142, 143, 144, 145, 146, 148, 147, 151},
    149, 132, 133, 134, 135, 138, 139, 126, 130};

// Dialog 51, pane 1..5 (index 0 unused).
struct PaneIds {
  // controls are the ids the pane's StationControls wires; link and unlink are the pane's own
  // buttons, which the all-station dialog wires itself.
  StationControlIds controls;
  int link, unlink;
};
// Indexed by pane number, so pane k reads kPaneIds[k] directly; every loop runs k from 1 to
// kStationsPerPage, so the empty entry 0 is never read.
constexpr std::array<PaneIds, kStationsPerPage + 1> kPaneIds{{
    {},
    {{126, 103, 102, 105, 109, 112, 115, 118, 121, 124, 129, 108, 113, {140, 142, 143, 144, 145, 146, 282, 147, 151},
      287, 293, 294, 296, 295, 318, 320, 321, 323},
     353, 354},
    {{172, 148, 139, 150, 154, 157, 160, 163, 166, 169, 171, 114, 119, {128, 130, 131, 132, 133, 134, 283, 135, 136},
      288, 298, 299, 301, 300, 325, 327, 329, 330},
     355, 352},
    {{208, 185, 184, 187, 190, 193, 196, 199, 202, 205, 207, 120, 125, {174, 175, 176, 177, 178, 179, 284, 180, 181},
      289, 303, 304, 306, 305, 332, 334, 336, 337},
     107, 356},
    {{244, 221, 220, 223, 226, 229, 232, 235, 238, 241, 243, 153, 158, {210, 211, 212, 213, 214, 215, 285, 216, 217},
      290, 308, 309, 311, 310, 339, 341, 343, 344},
     152, 357},
    {{280, 257, 256, 259, 262, 265, 268, 271, 274, 277, 279, 159, 164, {246, 247, 248, 249, 250, 251, 286, 252, 253},
      291, 313, 314, 316, 315, 346, 348, 350, 351},
     358, 359},
}};

// StationCaption builds the caption from the library's "Station" text, the station number and the
// project; the result goes from Latin-1 bytes back to a QString.
QString Caption(const MonitorWindowContext& context, int station) {
  return platform::Latin1(StationCaption(platform::Bytes(platform::Text(kStationText)), station, context.project));
}

}  // namespace

// ---- both

MonitorDialog::MonitorDialog(int templateId, const MonitorWindowContext& context, QWidget* parent)
    : MonitorWindow(nullptr), LoadedDialog(templateId, parent), context_(context) {
  // The MonitorWindow is built without a parent and then made a child of the dialog, so Qt deletes
  // it with the dialog; the deleteLater in the finished handler ends both.
  setParent(dialog_);
  // Modeless, so the rest of the program stays usable while the monitor is shown.
  dialog_->setModal(false);
  // The filter sees the dialog's Close and key events before the dialog handles them; see
  // eventFilter.
  dialog_->installEventFilter(this);
  // EXIT goes through Close, so it does nothing while the communication error is pending.
  if (auto* exit = C<QPushButton>(kExitButton)) QObject::connect(exit, &QPushButton::clicked, this, [this] { Close(); });
  // Every close ends here, whether by EXIT, Esc, the close box or CloseQuietly, since each ends in
  // reject. Only a user close posts request 11, because CloseQuietly sets quiet_ first.
  // deleteLater is used because the signal is still being emitted by the dialog.
  QObject::connect(dialog_, &QDialog::finished, this, [this] {
    if (!quiet_ && context_.post) context_.post(app::ClientRequestMonitorEnd);
    dialog_->deleteLater();
  });
  // Setting up a monitor starts every station without requests.
  context_.state.ClearPending();
}

// A quiet close by the program is never refused, so Unlink or Abort can close the window even
// while the error is up.
bool MonitorDialog::Refused() const { return !quiet_ && context_.run.MonitorErrorPending; }

// A refused close does nothing at all: there is no beep and no message.
void MonitorDialog::Close() {
  if (!Refused()) dialog_->reject();
}

// quiet_ must be set before reject: the finished handler runs inside reject and reads it there.
void MonitorDialog::CloseQuietly() {
  quiet_ = true;
  dialog_->reject();
}

// While refused, the close box's Close event is ignored and consumed, and Esc is swallowed before
// QDialog can turn it into reject. Every other event, and every event once the error clears,
// passes to the base filter.
bool MonitorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dialog_ && Refused()) {
    if (event->type() == QEvent::Close) {
      event->ignore();
      return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return true;
  }
  return MonitorWindow::eventFilter(watched, event);
}

// ---- single station

MonitorINVDialog::MonitorINVDialog(const MonitorWindowContext& context, int station, QPoint at, QWidget* parent)
    : MonitorDialog(43, context, parent), station_(station) {
  // The title names the one station this window monitors.
  dialog_->setWindowTitle(Caption(context_, station_));
  // The getter always returns station_, so these controls address one fixed station. The
  // all-station panes pass a getter that follows the page instead.
  controls_ = new StationControls(dialog_, kSingleIds, context_, [this] { return station_; });
  // The list starts on its first parameter.
  if (station_ >= 1 && station_ <= kMaxStations) {
    // The value is reset only together with the code, so a value read for another parameter is
    // never shown under the first code.
    StationTable& t = context_.state.Table(station_);
    if (t.selectedCode != ParameterListCodes().front()) {
      t.selectedCode = ParameterListCodes().front();
      t.selectedValue = 0;
    }
  }
  // FillList runs after the reset, so the list index matches the table's selected code.
  controls_->FillList();
  // As small as its controls allow.
  dialog_->resize(dialog_->minimumSizeHint().expandedTo(QSize(480, 0)));
  // `at` is in screen coordinates; the move comes after the resize.
  dialog_->move(at);
  // The first paint uses whatever the tables already hold.
  RefreshMonitor();
}

void MonitorINVDialog::RefreshMonitor() { controls_->Show(); }

// Reads of other stations are ignored; the single monitor shows only its own station.
void MonitorINVDialog::RefreshStation(int station) {
  if (station == station_) controls_->Show();
}

// ---- all stations

MonitorMINVDialog::MonitorMINVDialog(const MonitorWindowContext& context, int firstPage, QWidget* parent)
    : MonitorDialog(51, context, parent) {
  // The page lives in the shared MonitorState, where PaneStation reads it. It must therefore be
  // set before the panes are built and set up.
  context_.state.page = PageOf(firstPage);
  for (int k = 1; k <= kStationsPerPage; ++k) {
    const PaneIds& ids = kPaneIds[static_cast<size_t>(k)];
    panes_[static_cast<size_t>(k)] =
        new StationControls(dialog_, ids.controls, context_, [this, k] { return context_.state.PaneStation(k); });
    if (auto* b = C<QPushButton>(ids.link)) QObject::connect(b, &QPushButton::clicked, this, [this, k] { OnLink(k); });
    if (auto* b = C<QPushButton>(ids.unlink))
      QObject::connect(b, &QPushButton::clicked, this, [this, k] { OnUnlink(k); });
  }
  if (auto* bar = C<QScrollBar>(kPageScrollBar)) {
    const QSignalBlocker block(bar);
    // Range 0..kLastPage with unit steps, so each scroll position is one page.
    bar->setRange(0, kLastPage);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    // A page is set up when the thumb is let go, not for every page it passes.
    bar->setTracking(false);
    bar->setValue(context_.state.page);
    QObject::connect(bar, &QScrollBar::valueChanged, this, [this](int v) { OnScroll(v); });
  }
  // Each pane is set up first, and sizing comes last: FitScreen measures the panes' size hints, so
  // their captions and lists must already be filled.
  for (int k = 1; k <= kStationsPerPage; ++k) SetUpPane(k);
  RefreshMonitor();
  FitScreen();
}

void MonitorMINVDialog::SetUpPane(int pane) {
  StationControls* c = panes_[static_cast<size_t>(pane)];
  const PaneIds& ids = kPaneIds[static_cast<size_t>(pane)];
  // PaneOf decides from the state: exists gives the caption, linked means the station is polled
  // and gets its list, values and enabled controls, and linkEnabled drives the Link button.
  const PaneSetup p = PaneOf(context_.state, pane);
  c->SetCaption(p.exists ? Caption(context_, p.station) : QString());
  c->ClearEdits();
  if (p.linked) {
    c->FillList();
    c->SetEnabled(true);
    c->Show();
  } else {
    c->Blank();
    c->SetEnabled(false);
  }
  if (auto* b = C<QPushButton>(ids.link)) b->setEnabled(p.linkEnabled);
  if (auto* b = C<QPushButton>(ids.unlink)) b->setEnabled(p.linked);
  // This records what the pane was set up as, so the refreshes can spot a station that joined or
  // left the poll and rebuild only that pane.
  paneLinked_[static_cast<size_t>(pane)] = p.linked;
}

// A pane whose linked state changed since set-up is rebuilt; otherwise a linked pane only redraws
// its values and an unlinked one stays blank. Example: after Abort drops a station, PaneOf says
// unlinked while paneLinked_ is still true, so the pane is set up blank and disabled.
void MonitorMINVDialog::RefreshMonitor() {
  for (int k = 1; k <= kStationsPerPage; ++k) {
    const PaneSetup p = PaneOf(context_.state, k);
    if (p.linked != paneLinked_[static_cast<size_t>(k)]) SetUpPane(k);
    else if (p.linked) panes_[static_cast<size_t>(k)]->Show();
  }
}

void MonitorMINVDialog::RefreshStation(int station) {
  // PaneOfStation gives 0 for a station not on the current page, and then nothing is done.
  const int pane = PaneOfStation(context_.state, station);
  if (!pane) return;
  // Present(station) plays the role here that PaneOf's linked plays in RefreshMonitor.
  if (context_.state.Present(station) != paneLinked_[static_cast<size_t>(pane)]) SetUpPane(pane);
  else if (context_.state.Present(station)) panes_[static_cast<size_t>(pane)]->Show();
}

void MonitorMINVDialog::DropStation(int station) {
  // The core drops the station from the poll first, so the pane set-up that follows sees it as
  // unlinked.
  monitor::DropStation(context_.state, station);
  if (const int pane = PaneOfStation(context_.state, station)) SetUpPane(pane);
}

void MonitorMINVDialog::OnScroll(int position) {
  // Tracking is off, so this runs once per step or released thumb. Every pane is then set up for
  // the stations of the new page.
  context_.state.page = PageOf(position);
  for (int k = 1; k <= kStationsPerPage; ++k) SetUpPane(k);
  RefreshMonitor();
}

void MonitorMINVDialog::OnLink(int pane) {
  // LinkStation decides whether the station may join the poll; on refusal the pane stays as it
  // was.
  if (LinkStation(context_.state, context_.run, context_.state.PaneStation(pane))) SetUpPane(pane);
}

void MonitorMINVDialog::OnUnlink(int pane) {
  // Unlink is ignored while the communication error is pending, like the user's close.
  if (context_.run.MonitorErrorPending) return;
  DropStation(context_.state.PaneStation(pane));
}

void MonitorMINVDialog::FitScreen() {
  auto* area = dialog_->findChild<QScrollArea*>();
  QWidget* panes = area ? area->widget() : nullptr;
  auto* bar = C<QScrollBar>(kPageScrollBar);
  QLayout* layout = dialog_->layout();
  // Without the scroll area, its panes, the page bar or a layout, the dialog keeps its template
  // size.
  if (!panes || !bar || !layout) return;
  // Sizes as they will be shown: fonts and the style sheet applied.
  dialog_->ensurePolished();
  layout->activate();
  // All five panes side by side, when the screen has room for them; else the panes scroll.
  area->setMinimumSize(panes->sizeHint());
  layout->invalidate();
  QSize want = layout->minimumSize();
  area->setMinimumSize(0, 0);
  // This falls back to the primary screen when the dialog has none yet.
  const QScreen* screen = dialog_->screen() ? dialog_->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    // Leave room for the title bar and borders the window manager adds (in the program's pixels
    // they shrink as the scale grows).
    const QSize most = screen->availableGeometry().size() - platform::DecorationsOf(dialog_);
    // Too narrow for five panes: they scroll sideways, and their scroll bar takes a line.
    if (want.width() > most.width()) want.rheight() += area->horizontalScrollBar()->sizeHint().height();
    // Even on a small screen the dialog never exceeds the available area less the window frame.
    want = want.boundedTo(most);
  }
  dialog_->resize(want);
}

}  // namespace fv::monitor::ui
