// One station's controls in a monitor window: wiring only; the rules are MonitorPanel's.
#include "monitor/ui/StationControls.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/platform/Latin1.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "monitor/MonitorPanel.h"
#include "monitor/Monitor.h"
#include "parameters/ui/PictureValidator.h"
#include "project/RunState.h"

namespace fv::monitor::ui {

namespace {
// These texts are read once per StationControls and reused on every Show.
constexpr int kRunText = 3017, kStopText = 3018, kForwardText = 3019, kReverseText = 3020;
constexpr int kErrorCaption = 1011;  // "Error Message"
}  // namespace

// station is a getter asked at each use rather than a fixed number. For an all-station pane it
// follows the page and may fall outside 1..kMaxStations, so Show, FillList, SetFilter, OnTerminal
// and OnSelect check the range before calling Table().
StationControls::StationControls(QDialog* dialog, const StationControlIds& ids, const MonitorWindowContext& context,
                                 std::function<int()> station)
    : QObject(dialog), dialog_(dialog), ids_(ids), context_(context), station_(std::move(station)) {
  // The refusal texts are kept as bytes for EnterFrequency and EnterParameterValue, which compose
  // the message.
  overRange_ = platform::Bytes(platform::Text(ids::OverRangeText));
  codeLabel_ = platform::Bytes(platform::Text(ids::CodeText));
  rangeLabel_ = platform::Bytes(platform::Text(ids::RangeValueText));
  run_ = platform::Text(kRunText);
  stop_ = platform::Text(kStopText);
  forward_ = platform::Text(kForwardText);
  reverse_ = platform::Text(kReverseText);

  auto onClick = [this](int id, auto handler) {
    // A button this window lacks (id 0, or no such control) is simply not wired.
    if (auto* b = C<QPushButton>(id)) QObject::connect(b, &QPushButton::clicked, this, handler);
  };
  auto drive = [this](DriveButton button) {
    // The core records the press and returns a client request code. Post forwards it only when it
    // is non-zero.
    return [this, button] { Post(PressDriveButton(context_.state, context_.run, station_(), button)); };
  };
  onClick(ids_.run, drive(DriveButton::Run));
  onClick(ids_.stop, drive(DriveButton::Stop));
  onClick(ids_.forward, drive(DriveButton::Forward));
  onClick(ids_.reverse, drive(DriveButton::Reverse));
  onClick(ids_.faultReset, drive(DriveButton::FaultReset));
  for (int t = 0; t < kTerminalCount; ++t) onClick(ids_.terminals[static_cast<size_t>(t)], [this, t] { OnTerminal(t); });
  onClick(ids_.frequencySet, [this] { OnFrequencySet(); });
  onClick(ids_.dataSet, [this] { OnDataSet(); });
  // Enter in an edit does the same as its Set button; the length limit applies to typing.
  if (auto* e = C<QLineEdit>(ids_.frequencyEdit)) {
    e->setMaxLength(kEditLength);
    QObject::connect(e, &QLineEdit::returnPressed, this, [this] { OnFrequencySet(); });
  }
  if (auto* e = C<QLineEdit>(ids_.dataEdit)) {
    e->setMaxLength(kEditLength);
    QObject::connect(e, &QLineEdit::returnPressed, this, [this] { OnDataSet(); });
  }
  if (auto* list = C<QComboBox>(ids_.list))
    QObject::connect(list, &QComboBox::activated, this, [this](int index) { OnSelect(index); });
}

template <class T>
T* StationControls::C(int id) const {
  // Id 0 stands for a control the window lacks and yields null without a lookup.
  return id ? platform::Control<T>(dialog_, id) : nullptr;
}

// A value field may be a label or a line edit, depending on the dialog; the label is tried first.
void StationControls::SetText(int id, const std::string& text) {
  if (auto* label = C<QLabel>(id)) label->setText(platform::Latin1(text));
  else if (auto* edit = C<QLineEdit>(id)) edit->setText(platform::Latin1(text));
}

void StationControls::SetCaption(const QString& text) {
  if (auto* e = C<QLineEdit>(ids_.caption)) e->setText(text);
}

void StationControls::Show() {
  const int st = station_();
  // A pane without a valid station keeps what it shows.
  if (st < 1 || st > kMaxStations) return;
  const StationTexts s = TextsOf(context_.state.Table(st));
  // Run/stop and direction stay empty until the table holds a known state.
  if (auto* l = C<QLabel>(ids_.runStop)) l->setText(!s.known ? QString() : s.running ? run_ : stop_);
  if (auto* l = C<QLabel>(ids_.direction)) l->setText(!s.known ? QString() : s.reverse ? reverse_ : forward_);
  SetText(ids_.setFrequency, s.setFrequency);
  SetText(ids_.outputFrequency, s.outputFrequency);
  SetText(ids_.outputVoltage, s.outputVoltage);
  SetText(ids_.outputCurrent, s.outputCurrent);
  SetText(ids_.outputPower, s.outputPower);
  SetText(ids_.outputTorque, s.outputTorque);
  SetText(ids_.busVoltage, s.busVoltage);
  SetText(ids_.fault, s.fault);
  SetText(ids_.data, s.functionData);
  // The boxes show what the drive reported, whatever was clicked.
  for (int t = 0; t < kTerminalCount; ++t)
    if (auto* b = C<QPushButton>(ids_.terminals[static_cast<size_t>(t)])) b->setChecked(s.terminals[static_cast<size_t>(t)]);
}

void StationControls::FillList() {
  auto* list = C<QComboBox>(ids_.list);
  const int st = station_();
  if (!list || st < 1 || st > kMaxStations) return;
  const QSignalBlocker block(list);
  // The list is filled only when empty, so a refresh keeps its items and only moves the selection.
  // After Blank empties it, the next FillList refills it.
  if (list->count() == 0)
    for (const std::string& text : ParameterListTexts()) list->addItem(platform::Latin1(text));
  list->setCurrentIndex(ParameterListIndex(context_.state.Table(st).selectedCode));
  SetFilter();
}

void StationControls::SetFilter() {
  auto* edit = C<QLineEdit>(ids_.dataEdit);
  const int st = station_();
  if (!edit || st < 1 || st > kMaxStations) return;
  const QValidator* old = edit->validator();
  // The new validator accepts what the selected code's picture allows. The old one is deleted only
  // after the edit has switched to the new one.
  edit->setValidator(parameters::ui::PictureValidator::OfCode(context_.state.Table(st).selectedCode, edit));
  delete old;
}

void StationControls::Blank() {
  for (int id : {ids_.runStop, ids_.direction, ids_.setFrequency, ids_.outputFrequency, ids_.outputVoltage,
                 ids_.outputCurrent, ids_.outputPower, ids_.outputTorque, ids_.busVoltage, ids_.fault, ids_.data})
    SetText(id, {});
  for (int id : ids_.terminals)
    if (auto* b = C<QPushButton>(id)) b->setChecked(false);
  if (auto* list = C<QComboBox>(ids_.list)) {
    const QSignalBlocker block(list);
    // The list is emptied without signals, so a later FillList fills it again.
    list->clear();
  }
  ClearEdits();
}

void StationControls::SetEnabled(bool enabled) {
  // Only what the user can act on is switched; the caption and the status labels are left as they
  // are.
  for (int id : {ids_.frequencyEdit, ids_.frequencySet, ids_.faultReset, ids_.run, ids_.stop, ids_.forward,
                 ids_.reverse, ids_.list, ids_.data, ids_.dataEdit, ids_.dataSet})
    if (auto* w = C<QWidget>(id)) w->setEnabled(enabled);
  for (int id : ids_.terminals)
    if (auto* w = C<QWidget>(id)) w->setEnabled(enabled);
}

void StationControls::ClearEdits() {
  for (int id : {ids_.frequencyEdit, ids_.dataEdit})
    if (auto* e = C<QLineEdit>(id)) e->clear();
}

void StationControls::Post(int request) {
  // Code 0 means the core has nothing to send.
  if (request && context_.post) context_.post(request);
}

void StationControls::OnTerminal(int terminal) {
  Post(PressTerminal(context_.state, context_.run, station_(), terminal));
  // A click only asks the drive; the box goes on showing the state read until the drive changes.
  const int st = station_();
  // A checkable box toggles on click. Resetting it to the table's terminal state keeps it showing
  // the drive, and an out-of-range station leaves the toggle as clicked.
  if (auto* b = C<QPushButton>(ids_.terminals[static_cast<size_t>(terminal)]); b && st >= 1 && st <= kMaxStations)
    b->setChecked(context_.state.Table(st).TerminalOn(terminal));
}

void StationControls::Refuse(const std::string& message, QLineEdit* edit) {
  platform::Beep();
  // The poll waits while the message is up, as for every modal step of the link (for the data
  // edit too: an Abort inside the message would close this window under it).
  const bool wasBusy = context_.run.UiBusy;
  // The previous value is restored rather than cleared, so a refusal during another busy step
  // leaves the flag set.
  context_.run.UiBusy = true;
  platform::MessageText(platform::Latin1(message), kErrorCaption, platform::Icon::Information, platform::Buttons::Ok,
                        dialog_, 0, edit);
  context_.run.UiBusy = wasBusy;
  edit->setFocus();
  edit->selectAll();
}

void StationControls::OnFrequencySet() {
  auto* edit = C<QLineEdit>(ids_.frequencyEdit);
  if (!edit) return;
  // There are three outcomes: a refusal message, nothing to send, or a request posted after the
  // edit shows the core's text for the entry.
  const EntryResult r = EnterFrequency(context_.state, context_.run, station_(), platform::Bytes(edit->text()),
                                       {overRange_, codeLabel_, rangeLabel_});
  if (r.refusal) return Refuse(*r.refusal, edit);
  if (!r.request) return;
  edit->setText(platform::Latin1(r.text));
  Post(r.request);
}

void StationControls::OnDataSet() {
  auto* edit = C<QLineEdit>(ids_.dataEdit);
  if (!edit) return;
  const EntryResult r = EnterParameterValue(context_.state, context_.run, station_(), platform::Bytes(edit->text()),
                                            {overRange_, codeLabel_, rangeLabel_});
  if (r.refusal) return Refuse(*r.refusal, edit);
  // No request and no refusal: the entry is left as typed and nothing is posted.
  if (!r.request) return;
  edit->setText(platform::Latin1(r.text));  // setText is not filtered
  Post(r.request);
}

void StationControls::OnSelect(int index) {
  const std::vector<int>& codes = ParameterListCodes();
  const int st = station_();
  // An index outside the code list or an invalid station changes nothing.
  if (index < 0 || index >= static_cast<int>(codes.size()) || st < 1 || st > kMaxStations) return;
  if (!SelectParameter(context_.state, context_.run, st, codes[static_cast<size_t>(index)])) {
    // Ignored: the list goes back to the parameter the station still reads.
    if (auto* list = C<QComboBox>(ids_.list)) {
      const QSignalBlocker block(list);
      list->setCurrentIndex(ParameterListIndex(context_.state.Table(st).selectedCode));
    }
    return;
  }
  // On success the validator follows the new code, the old entry is cleared, and the data field
  // shows the table's value for the new code.
  SetFilter();
  if (auto* e = C<QLineEdit>(ids_.dataEdit)) e->clear();
  SetText(ids_.data, ParameterValueText(context_.state.Table(st).selectedCode, context_.state.Table(st).selectedValue));
}

}  // namespace fv::monitor::ui
