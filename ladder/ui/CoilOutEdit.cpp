// Coil dialog: per-kind controls over one template, value formats and input filters, the checks
// of OK in their order, the entry encoding and the live refresh while simulating or monitoring.
#include "ladder/ui/CoilOutEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QGroupBox>

#include <algorithm>
#include <initializer_list>

#include "app/Notifications.h"
#include "app/platform/Messages.h"
#include "ladder/BlockChecks.h"
#include "ladder/FunctionBlockKind.h"
#include "simulator/BlockReadings.h"
#include "simulator/ElementImage.h"

using namespace fv;

namespace {

// The edit box of a refused value.
int FieldControlId(CheckedField f) {
  // Maps the field a block check refused to the id of the edit box that should get focus. None,
  // and any field not listed, give 0; Refuse then anchors its message to the dialog whenever C
  // finds no widget for that id.
  switch (f) {
    case CheckedField::Acceleration: return 109;
    case CheckedField::Deceleration: return 110;
    case CheckedField::SetFrequency: return 111;
    case CheckedField::SegmentFrequency: return 149;
    case CheckedField::A2: return 103;
    case CheckedField::C: return 139;
    case CheckedField::None: break;
  }
  return 0;
}

// Tab captions in tab-index order. choice_.tab is used directly as the tab index (setCurrentIndex)
// and is compared with kCoilTabBlank for the blank tab.
const char* const kTabTexts[8] = {"Q", "M", "T", "C", "G", "H", "F", "' '"};
// Sixteen contact kinds, capitals first and then lower case. setRef depends on a kind's position
// in this string being its combo index, with 16 written out as the string's length.
const char* const kContactKinds = "IQMTCGHFiqmtcghf";
// Time bases in combo order. The stored base is the combo index + 1, so 1..3. Base 1 is the only
// one edited with a decimal, and base 3 selects the other unit text.
const char* const kTimeBases[3] = {"0.1Sec", "1 Sec", "1 Min"};
// Analog units in combo order. Unlike the quantity, the unit is stored as the plain combo index
// (0..3), with no +1.
const char* const kUnits[4] = {"Volt.", "Amp.", "Freq.", "Scale"};
// Source choices of the control block. Index 0 means a typed frequency; any other index switches
// the field to a read-only live value (see ShowSources).
const char* const kSources[3] = {"n", "V3", "V5"};
// Interval of the live refresh timer, in milliseconds.
constexpr int kBlockRefreshMs = 400;

// Controls that some kind shows; everything else of the function section stays hidden.
constexpr int kSectionIds[] = {121, 122, 129, 127, 134, 140, 141, 109, 110, 161, 143, 144, 114, 102, 138,
                               153, 145, 111, 150, 162, 163, 115, 103, 139, 151, 152, 146, 149, 148,
                               164, 165, 125, 135};

// Range hint under the number combo. For 15 it lists the hex letters; for example, maxNumber 8
// gives "(1~8)".
QString Hint(int maxNumber) {
  if (maxNumber == 15) return QStringLiteral("(1~9,A,B,C,D,E,F)");
  return QStringLiteral("(1~%1)").arg(maxNumber);
}

// Character class for a one-character number of the given kind. Max 15 gives 'A'+5, so "[1-9A-F]";
// max 12 gives "[1-9A-C]"; max 8 gives "[1-8]". An unknown letter falls back to max 1, giving
// "[1-1]".
QString NumberRange(char kindLetter) {
  const auto kind = KindOfLetter(static_cast<uint8_t>(kindLetter));
  const int maxNumber = kind ? InfoOf(*kind).maxNumber : 1;
  if (maxNumber >= 10) return QStringLiteral("[1-9A-%1]").arg(QChar('A' + maxNumber - 10));
  return QStringLiteral("[1-%1]").arg(maxNumber);
}

// Input filter of a fixed-point field: digits (blanks count as zeros) and an optional point.
QValidator* FixedValidator(int intDigits, int decimals, QObject* parent) {
  // With no decimals only digits are allowed. For intDigits 4 and decimals 1 the pattern is ^[0-9
  // ]{0,4}(\.[0-9 ]{0,1})?$. Since every part may be empty, half-typed input is still accepted.
  const QString re = decimals == 0 ? QStringLiteral("[0-9 ]{0,%1}").arg(intDigits)
                                   : QStringLiteral("[0-9 ]{0,%1}(\\.[0-9 ]{0,%2})?").arg(intDigits).arg(decimals);
  return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^%1$").arg(re)), parent);
}

// Box length that fits the validator's longest input. (4,1) gives 4+1+1 = 6 (point included),
// (3,2) gives 6, and (4,0) gives 4.
int MaxLength(int intDigits, int decimals) { return intDigits + (decimals ? decimals + 1 : 0); }

}  // namespace

// The starting kind, number and type are recorded only for an existing coil. OnOk uses them to
// recognise a coil confirmed unchanged and skips the double-use check for it.
CoilOutEdit::CoilOutEdit(QWidget* parent, const CoilChoice& start, int programLine, ProjectData& project,
                         RunState& run, BlockLiveValues live)
    : LoadedDialog(31, parent), choice_(start), programLine_(programLine), project_(project), run_(run),
      live_(std::move(live)) {
  if (choice_.existing) {
    // The blank tab records ' ', and any other tab records the kind's capital letter. OnOk
    // compares this value with InfoOf(kind).upper.
    startKind_ = choice_.tab == kCoilTabBlank ? ' ' : InfoOf(Kind()).upper;
    startNumber_ = choice_.number;
    startType_ = choice_.outputType;
  }
  // A kind of 0 reports "no preset changed". OnOk sets a block code here only in monitor mode and
  // only when the preset actually changed.
  run_.ChangedBlockKind = 0;
  run_.ChangedBlockNumber = choice_.number;

  // The tab widget is filled, set to the starting tab, and locked while Live(), so the kind cannot
  // change during a live view.
  auto* tabs = C<QTabWidget>(101);
  if (tabs) {
    for (const char* t : kTabTexts) tabs->addTab(new QWidget, QString::fromLatin1(t));
    tabs->setCurrentIndex(choice_.tab);
    tabs->setEnabled(!Live());
    // Switching kind starts again from number 1 and output type 1. It then rebuilds the layout,
    // and that rebuild reloads the entry of the new kind.
    QObject::connect(tabs, &QTabWidget::currentChanged, dialog_, [this](int tab) {
      choice_.tab = tab;
      choice_.number = 1;
      choice_.outputType = 1;
      LayoutKind();
    });
  }
  // Fixed lists.
  for (int id : {124, 132})
    if (auto* c = C<QComboBox>(id))
      for (const char* k = kContactKinds; *k; ++k) c->addItem(QString(QChar(*k)));
  // Both source combos get the same three choices, so their indices share one meaning.
  for (int id : {145, 146})
    if (auto* c = C<QComboBox>(id))
      for (const char* s : kSources) c->addItem(QString::fromLatin1(s));
  // These boxes only show a current value, either zero or a value written by RefreshLive. They are
  // never parsed by OnOk.
  for (int id : {102, 138, 153, 150, 148}) if (auto* e = C<QLineEdit>(id)) e->setReadOnly(true);

  // Choosing a number reloads that number's table entry into the controls. Anything typed for the
  // previous number and not yet confirmed is lost.
  if (auto* c = C<QComboBox>(105))
    QObject::connect(c, &QComboBox::activated, dialog_, [this](int index) {
      choice_.number = index + 1;
      LoadEntry();
    });
  // The mode description comes from consecutive text ids starting at dialogMode, so mode m shows
  // text dialogMode + m - 1. Timer and analog kinds also redo their mode-dependent visibility.
  if (auto* c = C<QComboBox>(121))
    QObject::connect(c, &QComboBox::activated, dialog_, [this](int) {
      if (Kind() == ElementKind::T) ShowTimerMode();
      if (Kind() == ElementKind::G) ShowAnalogMode();
      const FunctionBlockKindInfo* info = BlockInfoOf(Kind());
      if (auto* text = C<QLabel>(129); text && info) {
        const int mode = C<QComboBox>(121)->currentIndex() + 1;
        text->setText(platform::Text(info->texts.dialogMode + mode - 1));
      }
    });
  // Combo 134 is the first time base for T and the quantity for G. For G the unit controls appear
  // only for quantities that have units. The limits are then re-read, and a value above the
  // maximum is cut to the maximum (false).
  if (auto* c = C<QComboBox>(134))
    QObject::connect(c, &QComboBox::activated, dialog_, [this](int index) {
      if (Kind() == ElementKind::T) ShowTimerBase(0);
      if (Kind() == ElementKind::G) {
        analogQuantity_ = index + 1;
        if (auto* units = C<QComboBox>(141)) units->setVisible(Quantities::HasUnits(analogQuantity_));
        if (auto* arrow = C<QLabel>(140)) arrow->setVisible(Quantities::HasUnits(analogQuantity_));
        ShowAnalogLimits(false);
      }
    });
  // Combo 141 is the second time base for T and the unit for G. A unit change turns an
  // out-of-range limit into 0 instead of the maximum (true).
  if (auto* c = C<QComboBox>(141))
    QObject::connect(c, &QComboBox::activated, dialog_, [this](int index) {
      if (Kind() == ElementKind::T) ShowTimerBase(1);
      if (Kind() == ElementKind::G) {
        analogUnit_ = index;
        ShowAnalogLimits(true);
      }
    });
  // A source change toggles between the typed frequency box and the read-only live box.
  for (int id : {145, 146})
    if (auto* c = C<QComboBox>(id)) QObject::connect(c, &QComboBox::activated, dialog_, [this](int) { ShowSources(); });
  // Each input pair is a kind combo plus a one-character number edit. 120 goes with 124, and 142
  // goes with 132, matching the pairs read in OnOk.
  SetupInput(120, 124);
  SetupInput(142, 132);
  // Radio ids 116..119 stand for output types 1..4 (id - 115).
  for (int id = 116; id <= 119; ++id)
    if (auto* r = C<QRadioButton>(id))
      QObject::connect(r, &QRadioButton::clicked, dialog_, [this, id] { choice_.outputType = id - 115; });
  // OK runs the checks and stores the entry. Cancel rejects and leaves the tables as they were.
  if (auto* ok = C<QPushButton>(1)) QObject::connect(ok, &QPushButton::clicked, dialog_, [this] { OnOk(); });
  if (auto* cancel = C<QPushButton>(2)) QObject::connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
  // The timer is stopped however the dialog closes, so RefreshLive never runs on a closed dialog.
  QObject::connect(dialog_, &QDialog::finished, dialog_, [this] {
    if (refresh_) refresh_->stop();
  });

  // The layout comes first because it re-enables radios and the number combo. The live locks below
  // have to be applied after it.
  LayoutKind();
  if (Live()) {
    // While live, only the checked radio stays enabled: the output type is visible but cannot be
    // changed.
    for (int id = 116; id <= 119; ++id)
      if (auto* r = C<QRadioButton>(id)) r->setEnabled(r->isChecked());
    // Kind, mode, source and input controls are locked. Preset and limit edits stay enabled, and
    // in monitor mode OnOk reports a changed preset through run_.
    for (int id : {105, 121, 134, 141, 145, 146, 124, 132, 120, 142})
      if (auto* w = C(id)) w->setEnabled(false);
    // Only kinds with a function block have values to refresh. RefreshLive also runs once right
    // away, so values appear before the first 400 ms tick.
    if (HasBlock()) {
      refresh_ = new QTimer(dialog_);
      refresh_->setObjectName(QStringLiteral("BlockRefreshTimer"));
      refresh_->setProperty("timerId", fv::app::kCoilDialogTimerId);
      refresh_->setInterval(kBlockRefreshMs);
      QObject::connect(refresh_, &QTimer::timeout, dialog_, [this] { RefreshLive(); });
      refresh_->start();
      RefreshLive();
    }
  }
  // The number is what a user types first (the kind came with the key or tool that opened it).
  if (auto* number = C<QComboBox>(105); number && number->isEnabled()) number->setFocus(Qt::OtherFocusReason);
}

// Widgets, validators and the timer created with dialog_ (or one of its children) as parent are
// destroyed together with it.
CoilOutEdit::~CoilOutEdit() { delete dialog_; }

// Returns Accepted only when OnOk got through all of its checks.
int CoilOutEdit::Execute() { return dialog_->exec(); }

// The edit holds a single number character. Choosing a kind swaps in that kind's range and resets
// the text to "1", which lies in every range, including the "[1-1]" fallback.
void CoilOutEdit::SetupInput(int editId, int comboId) {
  auto* edit = C<QLineEdit>(editId);
  auto* combo = C<QComboBox>(comboId);
  if (!edit || !combo) return;
  edit->setMaxLength(1);
  QObject::connect(combo, &QComboBox::activated, dialog_, [edit, combo](int) {
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression("^" + NumberRange(combo->currentText()[0].toLatin1()) + "$"), edit));
    edit->setText(QStringLiteral("1"));
  });
}

// loading_ is held while controls are being rebuilt. The number combo lists 1..maxNumber as
// uppercase hex: for 15 that is "1".."9","A".."F".
void CoilOutEdit::LayoutKind() {
  loading_ = true;
  const bool blank = choice_.tab == kCoilTabBlank;
  const ElementKind kind = Kind();
  const int maxNumber = blank ? 0 : InfoOf(kind).maxNumber;
  if (auto* c = C<QComboBox>(105)) {
    c->clear();
    for (int n = 1; n <= maxNumber; ++n) c->addItem(QString::number(n, 16).toUpper());
    // A number outside the kind's range leaves no selection (index -1). OnOk then reads empty text
    // and refuses it with text 5002.
    c->setCurrentIndex(choice_.number >= 1 && choice_.number <= maxNumber ? choice_.number - 1 : -1);
    c->setEnabled(!blank && !Live());
  }
  if (auto* l = C<QLabel>(107)) l->setText(blank ? QString() : Hint(maxNumber));
  if (auto* l = C<QLabel>(106)) l->setText(blank ? QString() : QString(QChar(InfoOf(kind).upper)));
  // Bit coils offer all four output types; every other kind offers only the first radio (type 1).
  // For example, a stored type of 7 on a bit coil shows as type 4.
  const bool bit = !blank && InfoOf(kind).coilRole == CoilRole::Bit;
  for (int id = 116; id <= 119; ++id)
    if (auto* r = C<QRadioButton>(id)) {
      r->setVisible(!blank);
      r->setEnabled(bit || id == 116);
      r->setChecked(id - 115 == (bit ? std::clamp(choice_.outputType, 1, 4) : 1));
    }
  // Non-bit coils are forced to type 1, so the type that OnOk stores and compares matches the only
  // radio that can be chosen.
  if (!bit) choice_.outputType = 1;
  // Every section control is hidden first, and LoadEntry then shows only those its kind uses.
  // Without this step, controls of the previous kind would stay visible.
  for (int id : kSectionIds)
    if (auto* w = C(id)) w->hide();
  const FunctionBlockKindInfo* block = blank ? nullptr : BlockInfoOf(kind);
  const bool hasMode = block && block->modes > 0;
  if (auto* l = dialog_->findChild<QLabel*>(QStringLiteral("modeLabel"))) l->setVisible(hasMode);
  loading_ = false;
  LoadEntry();
}

// Kinds without a table do nothing. The number is clamped to 1..15 because the table holds 15
// entries and the indexer computes n - 1 without a check.
void CoilOutEdit::LoadEntry() {
  if (!HasBlock()) return;
  loading_ = true;
  const ElementKind kind = Kind();
  const FunctionBlockEntry& e = (*project_.Ladder.TableOf(kind))[std::clamp(choice_.number, 1, 15)];
  auto show = [this](std::initializer_list<int> ids) {
    for (int id : ids)
      if (auto* w = C(id)) w->show();
  };
  // A text target can be either a label or an edit, so one helper serves both kinds of control.
  auto setText = [this](int id, const QString& t) {
    if (auto* w = C<QLabel>(id)) w->setText(t);
    else if (auto* e2 = C<QLineEdit>(id)) e2->setText(t);
  };
  // The validator and maximum length are set before the text, and both follow the same digit shape
  // as the value's format.
  auto setEdit = [this](int id, const std::string& t, int intDigits, int decimals) {
    if (auto* e2 = C<QLineEdit>(id)) {
      e2->setValidator(FixedValidator(intDigits, decimals, e2));
      e2->setMaxLength(MaxLength(intDigits, decimals));
      e2->setText(ladderui::Q(t));
    }
  };
  auto setCombo = [this](int id, const QStringList& items, int index) {
    if (auto* c = C<QComboBox>(id)) {
      c->clear();
      c->addItems(items);
      c->setCurrentIndex(index);
    }
  };
  // A kind letter not in kContactKinds shows as index 0 ('I'). A number byte of ' ' shows as "1",
  // the value OnOk would also store for an empty edit.
  auto setRef = [this](int comboId, int editId, const BlockInput& ref) {
    auto* combo = C<QComboBox>(comboId);
    auto* edit = C<QLineEdit>(editId);
    if (!combo || !edit) return;
    const char* k = std::find(kContactKinds, kContactKinds + 16, static_cast<char>(ref[0]));
    combo->setCurrentIndex(k == kContactKinds + 16 ? 0 : static_cast<int>(k - kContactKinds));
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression("^" + NumberRange(combo->currentText()[0].toLatin1()) + "$"), edit));
    edit->setText(ref[1] == ' ' ? QStringLiteral("1") : QString(QChar(ref[1])));
  };
  // The mode list 1..count with `mode` chosen, its range and the chosen mode's description.
  auto setModes = [&](int count, int mode, int firstTextId) {
    QStringList modes;
    for (int i = 1; i <= count; ++i) modes << QString::number(i);
    setCombo(121, modes, mode - 1);
    setText(122, QStringLiteral("(1~%1)").arg(count));
    setText(129, platform::Text(firstTextId + mode - 1));
  };
  show({129});
  const FunctionBlockKindInfo& info = *BlockInfoOf(kind);
  // Kinds with modes get a mode list and the chosen mode's text. Kinds without modes show the
  // single dialogMode text.
  if (info.modes > 0) setModes(info.modes, BlockMode(kind, e), info.texts.dialogMode);
  else setText(129, platform::Text(info.texts.dialogMode));
  // The sections differ in their controls, texts and value forms.
  switch (kind) {
    case ElementKind::T: {
      const TimerSettings s = DecodeTimer(e);
      setText(127, platform::Text(5028));
      QStringList bases;
      for (const char* b : kTimeBases) bases << QString::fromLatin1(b);
      // Combo index = stored base - 1. Base 1 is edited as three digits plus one decimal, other
      // bases as four whole digits.
      setCombo(134, bases, s.base[0] - 1);
      setCombo(141, bases, s.base[1] - 1);
      setText(114, platform::Text(5033));
      setText(115, platform::Text(5034));
      const int d0 = s.base[0] == 1 ? 1 : 0, d1 = s.base[1] == 1 ? 1 : 0;
      setEdit(103, FormatTimerValue(s.preset[0], s.base[0]), d0 ? 3 : 4, d0);
      setEdit(139, FormatTimerValue(s.preset[1], s.base[1]), d1 ? 3 : 4, d1);
      setEdit(102, FormatTimerValue(0, s.base[0]), 4, 1);
      setEdit(138, FormatTimerValue(0, s.base[1]), 4, 1);
      // The unit label of each column follows its own base: base 3 shows text 5029, any other base
      // shows 5030.
      for (int id : {162, 164}) setText(id, platform::Text(s.base[0] == 3 ? 5029 : 5030));
      for (int id : {163, 165}) setText(id, platform::Text(s.base[1] == 3 ? 5029 : 5030));
      setRef(132, 142, s.reset);
      if (auto* g = C<QGroupBox>(135)) g->setTitle(platform::Text(5036));
      show({121, 122, 127, 134, 143, 114, 102, 115, 103, 162, 164});
      // This runs after show(), because mode 7 has to reveal the second column that the list above
      // leaves hidden.
      ShowTimerMode();
      break;
    }
    case ElementKind::C: {
      const CounterSettings s = DecodeCounter(e);
      setText(114, platform::Text(5033));
      setText(115, platform::Text(5034));
      // Counter values are whole numbers of up to four digits. The current count starts at zero
      // and is filled in by RefreshLive.
      setEdit(102, FormatFixed(0, 4, 0), 4, 0);
      setEdit(103, FormatFixed(s.preset, 4, 0), 4, 0);
      setRef(124, 120, s.direction);
      setRef(132, 142, s.reset);
      if (auto* g = C<QGroupBox>(125)) g->setTitle(platform::Text(5035));
      if (auto* g = C<QGroupBox>(135)) g->setTitle(platform::Text(5036));
      show({121, 122, 114, 102, 115, 103, 125, 135});
      break;
    }
    case ElementKind::G: {
      const AnalogSettings s = DecodeAnalog(e);
      // Quantity and unit are kept in members because ShowAnalogLimits, RefreshLive and OnOk all
      // need them after the combos change.
      analogQuantity_ = s.quantity;
      analogUnit_ = s.unit;
      setText(127, platform::Text(5043));
      QStringList qs, us;
      for (int q = 1; q <= kQuantityCount; ++q) qs << QStringLiteral("V%1").arg(q);
      for (const char* u : kUnits) us << QString::fromLatin1(u);
      setCombo(134, qs, s.quantity - 1);
      setCombo(141, us, s.unit);
      setText(114, platform::Text(5033));
      setText(115, platform::Text(5044));
      const AnalogFormat f = AnalogFormatOf(s.quantity, s.unit);
      // Limits with decimals get three whole digits; limits without decimals get four. The current
      // value box is always four digits plus two decimals.
      setEdit(151, FormatAnalog(s.upper, f), f.decimals ? 3 : 4, f.decimals);
      setEdit(152, FormatAnalog(s.lower, f), f.decimals ? 3 : 4, f.decimals);
      setEdit(153, FormatAnalog(0, f), 4, 2);
      show({121, 122, 127, 134, 114, 153, 115, 151, 152, 163, 165});
      if (Quantities::HasUnits(s.quantity)) show({140, 141});
      // The stored limits are re-read in the current format, and any value above maxStored is cut
      // to maxStored.
      ShowAnalogLimits(false);
      ShowAnalogMode();
      break;
    }
    case ElementKind::H: {
      const EncoderSettings s = DecodeEncoder(e);
      setText(114, platform::Text(5033));
      setText(115, platform::Text(5034));
      // Encoder values are whole numbers of up to five digits.
      setEdit(102, FormatFixed(0, 5, 0), 5, 0);
      setEdit(103, FormatFixed(s.a2, 5, 0), 5, 0);
      setEdit(139, FormatFixed(s.c, 5, 0), 5, 0);
      setText(162, platform::Text(5045));
      setText(164, platform::Text(5046));
      setText(165, platform::Text(5047));
      setRef(124, 120, s.direction);
      setRef(132, 142, s.reset);
      if (auto* g = C<QGroupBox>(125)) g->setTitle(platform::Text(5035));
      if (auto* g = C<QGroupBox>(135)) g->setTitle(platform::Text(5036));
      show({121, 122, 114, 102, 162, 115, 103, 164, 139, 165, 125, 135});
      break;
    }
    case ElementKind::F: {
      const ControlSettings s = DecodeControl(e);
      setText(127, platform::Text(5037));
      setText(114, platform::Text(5038));
      setText(115, platform::Text(5039));
      // Ramp times have four whole digits and one decimal. Frequencies have three whole digits and
      // two decimals.
      setEdit(109, FormatFixed(s.acceleration, 4, 1), 4, 1);
      setEdit(110, FormatFixed(s.deceleration, 4, 1), 4, 1);
      setText(161, platform::Text(5030));
      setEdit(111, FormatFixed(s.setFrequency, 3, 2), 3, 2);
      setEdit(149, FormatFixed(s.segmentFrequency, 3, 2), 3, 2);
      setEdit(150, FormatFixed(0, 3, 2), 3, 2);
      setEdit(148, FormatFixed(0, 3, 2), 3, 2);
      if (auto* c = C<QComboBox>(145)) c->setCurrentIndex(s.setSource);
      if (auto* c = C<QComboBox>(146)) c->setCurrentIndex(s.segmentSource);
      setText(163, platform::Text(5040));
      setText(165, platform::Text(5040));
      setRef(124, 120, s.forwardReverse);
      setRef(132, 142, s.terminal);
      if (auto* g = C<QGroupBox>(125)) g->setTitle(platform::Text(5041));
      if (auto* g = C<QGroupBox>(135)) g->setTitle(platform::Text(5042));
      show({127, 109, 110, 161, 114, 145, 163, 115, 146, 165, 125, 135});
      // Applied after the source combos are set, so each frequency shows either its typed box or
      // its live box.
      ShowSources();
      break;
    }
    default: break;
  }
  loading_ = false;
}

// Only mode 7 uses both columns, labelled On/Off; otherwise they are labelled T1/T2. Outside mode
// 7 the second preset is reset to zero, so OK stores a zero second preset.
void CoilOutEdit::ShowTimerMode() {
  const int mode = C<QComboBox>(121)->currentIndex() + 1;
  const bool second = mode == 7;
  for (int id : {140, 141, 144, 138, 139, 163, 165}) if (auto* w = C(id)) w->setVisible(second);
  if (auto* g = C(135)) g->setVisible(TimerSettings::HasReset(mode));
  if (auto* l = C<QLabel>(143)) l->setText(second ? QStringLiteral("On") : QStringLiteral("T1"));
  if (auto* l = C<QLabel>(144)) l->setText(second ? QStringLiteral("Off") : QStringLiteral("T2"));
  if (!second)
    if (auto* e = C<QLineEdit>(139)) e->setText(ladderui::Q(FormatTimerValue(0, C<QComboBox>(141)->currentIndex() + 1)));
  if (auto* l = C<QLabel>(129)) l->setText(platform::Text(BlockInfoOf(ElementKind::T)->texts.dialogMode + mode - 1));
}

// A new time base keeps the typed preset, read again in the new base's form, and swaps the
// input filter and the Sec/Min unit of that column.
void CoilOutEdit::ShowTimerBase(int column) {
  // The typed value is parsed in the new base, capped at 9999 stored units, and written back in
  // that base's digit shape under a matching filter.
  const int base = C<QComboBox>(column ? 141 : 134)->currentIndex() + 1;
  const int decimals = base == 1 ? 1 : 0;
  if (auto* e = C<QLineEdit>(column ? 139 : 103)) {
    const int v = std::min(ParseTimerValue(ladderui::S(e->text()), base), 9999);
    e->setValidator(FixedValidator(decimals ? 3 : 4, decimals, e));
    e->setMaxLength(MaxLength(decimals ? 3 : 4, decimals));
    e->setText(ladderui::Q(FormatTimerValue(v, base)));
  }
  if (auto* e = C<QLineEdit>(column ? 138 : 102)) e->setText(ladderui::Q(FormatTimerValue(0, base)));
  for (int id : {column ? 163 : 162, column ? 165 : 164})
    if (auto* l = C<QLabel>(id)) l->setText(platform::Text(base == 3 ? 5029 : 5030));
  if (Live()) RefreshLive();
}

// Mode 1 locks the upper limit and mode 2 locks the lower limit; every other mode leaves both
// editable.
void CoilOutEdit::ShowAnalogMode() {
  const int mode = C<QComboBox>(121)->currentIndex() + 1;
  if (auto* e = C(151)) e->setEnabled(mode != 1);
  if (auto* e = C(152)) e->setEnabled(mode != 2);
}

// Both limits are re-read in the current format. A value over maxStored becomes 0 when clampToZero
// is set (unit change) and maxStored otherwise. For example, with maxStored 1000, a parsed 1500
// becomes 0 or 1000.
void CoilOutEdit::ShowAnalogLimits(bool clampToZero) {
  const AnalogFormat f = AnalogFormatOf(analogQuantity_, analogUnit_);
  for (int id : {151, 152}) {
    auto* e = C<QLineEdit>(id);
    if (!e) continue;
    int v = ParseAnalog(ladderui::S(e->text()), f);
    if (v > f.maxStored) v = clampToZero ? 0 : f.maxStored;
    e->setValidator(FixedValidator(f.decimals ? 3 : 4, f.decimals, e));
    e->setMaxLength(MaxLength(f.decimals ? 3 : 4, f.decimals));
    e->setText(ladderui::Q(FormatAnalog(v, f)));
  }
  for (int id : {163, 165}) if (auto* l = C<QLabel>(id)) l->setText(QString::fromLatin1(f.unit));
  if (auto* current = C<QLineEdit>(153)) current->setText(ladderui::Q(FormatAnalog(0, f)));
  if (Live()) RefreshLive();
}

// Source index 0 shows the typed frequency box; any other index shows the read-only live box in
// its place.
void CoilOutEdit::ShowSources() {
  const bool setLive = C<QComboBox>(145)->currentIndex() != 0;
  const bool segLive = C<QComboBox>(146)->currentIndex() != 0;
  C(111)->setVisible(!setLive);
  C(150)->setVisible(setLive);
  C(149)->setVisible(!segLive);
  C(148)->setVisible(segLive);
}

// A missing callback reads as 0. Values are formatted with the bases, quantity and unit currently
// chosen, not with the ones stored in the table.
void CoilOutEdit::RefreshLive() {
  if (!HasBlock()) return;
  const ElementKind kind = Kind();
  const int n = choice_.number;
  auto value = [&](int which) { return live_.block ? live_.block(kind, n, which) : 0; };
  auto quantity = [&](int q, int u) { return live_.quantity ? live_.quantity(q, u) : 0; };
  auto set = [this](int id, const std::string& t) {
    if (auto* e = C<QLineEdit>(id)) e->setText(ladderui::Q(t));
  };
  switch (Kind()) {
    case ElementKind::T:
      set(102, FormatTimerValue(value(0), C<QComboBox>(134)->currentIndex() + 1));
      set(138, FormatTimerValue(value(1), C<QComboBox>(141)->currentIndex() + 1));
      break;
    case ElementKind::C: set(102, FormatFixed(value(0), 4, 0)); break;
    case ElementKind::H: set(102, FormatFixed(value(0), 5, 0)); break;
    case ElementKind::G:
      set(153, FormatAnalog(quantity(analogQuantity_, analogUnit_), AnalogFormatOf(analogQuantity_, analogUnit_)));
      break;
    case ElementKind::F: {
      // The control block reads only the frequencies whose source is live, each through
      // ControlSourceQuantity in the Freq unit.
      const AnalogFormat freq = AnalogFormatOf(3, 2);
      const int src[2] = {C<QComboBox>(145)->currentIndex(), C<QComboBox>(146)->currentIndex()};
      const int freqUnit = static_cast<int>(AnalogUnit::Freq);
      if (src[0]) set(150, FormatAnalog(quantity(ControlSourceQuantity(src[0]), freqUnit), freq));
      if (src[1]) set(148, FormatAnalog(quantity(ControlSourceQuantity(src[1]), freqUnit), freq));
      break;
    }
    default: break;
  }
}

// The message is placed beside the refused field. The field then gets focus and, if it is an edit,
// its text is selected for retyping.
bool CoilOutEdit::Refuse(int textId, int focusId) {
  platform::Beep();
  QWidget* field = C(focusId);
  platform::MessageBeside(textId, 1011, platform::Icon::Information, platform::Buttons::Ok, field ? field : dialog_);
  if (auto* e = C<QLineEdit>(focusId)) {
    e->setFocus();
    e->selectAll();
  } else if (auto* w = C(focusId)) {
    w->setFocus();
  }
  return false;
}

// The steps run in a fixed order: control checks, encoder checks, number check, double-use check,
// then encoding. The first refusal returns and leaves the table untouched.
void CoilOutEdit::OnOk() {
  const bool blank = choice_.tab == kCoilTabBlank;
  const ElementKind kind = Kind();
  auto text = [this](int id) { return ladderui::S(C<QLineEdit>(id)->text()); };
  auto ref = [this](int comboId, int editId) {
    const QString k = C<QComboBox>(comboId)->currentText();
    const QString n = C<QLineEdit>(editId)->text();
    // An empty kind is stored as 'I' and an empty number as '1'. The number is uppercased, so a
    // typed 'a' is stored as 'A'.
    return BlockInput{static_cast<uint8_t>(k.isEmpty() ? 'I' : k[0].toLatin1()),
                      static_cast<uint8_t>(n.isEmpty() ? '1' : n[0].toUpper().toLatin1())};
  };
  // Blank has no role, so the F and H comparisons below are false for it.
  const std::optional<ElementKind> role = blank ? std::nullopt : std::optional<ElementKind>(kind);
  ControlSettings control;
  EncoderSettings encoder;
  // The parsed control and encoder values are reused when encoding, so each field is read only
  // once.
  if (role == ElementKind::F) {
    control.acceleration = ParseFixed(text(109), 1);
    control.deceleration = ParseFixed(text(110), 1);
    control.setSource = C<QComboBox>(145)->currentIndex();
    control.segmentSource = C<QComboBox>(146)->currentIndex();
    control.setFrequency = ParseFixed(text(111), 2);
    control.segmentFrequency = ParseFixed(text(149), 2);
    if (const BlockRefusal r = CheckControl(control)) {
      Refuse(r.textId, FieldControlId(r.field));
      return;
    }
  }
  if (role == ElementKind::H) {
    encoder.a2 = ParseFixed(text(103), 0);
    encoder.c = ParseFixed(text(139), 0);
    if (const BlockRefusal r = CheckEncoder(encoder)) {
      Refuse(r.textId, FieldControlId(r.field));
      return;
    }
  }
  if (!blank) {
    const QString t = C<QComboBox>(105)->currentText();
    // The number comes from the combo's text, not from choice_.number, so an empty selection gives
    // -1 and is refused.
    const int n = t.isEmpty() ? -1 : NumberOfChar(static_cast<uint8_t>(t[0].toLatin1()));
    if (!NumberInRange(kind, n)) { Refuse(5002, 105); return; }
    choice_.number = n;
  }
  const bool block = HasBlock();
  if (block) {
    // A coil confirmed with the same kind letter, number and type as when it was opened skips the
    // double-use check.
    const bool unchanged = choice_.existing && startKind_ == InfoOf(kind).upper && startNumber_ == choice_.number &&
                           startType_ == choice_.outputType;
    if (!unchanged &&
        project_.Ladder.IsDoubleUsed(kind, choice_.number, static_cast<OutputType>(choice_.outputType), programLine_)) {
      platform::Beep();
      platform::MessageText(ladderui::Q(DoubleUseMessage(kind, choice_.number, ladderui::S(platform::Text(5003)))), 1011,
                            platform::Icon::Information, platform::Buttons::Ok, dialog_, 0, C(105));
      C(105)->setFocus();
      return;
    }
    // A copy of the entry is kept so that, in monitor mode, a preset change can be detected after
    // encoding.
    FunctionBlockEntry& entry = (*project_.Ladder.TableOf(kind))[choice_.number];
    const FunctionBlockEntry before = entry;
    const int mode = C<QComboBox>(121)->currentIndex() + 1;
    switch (kind) {
      case ElementKind::T: {
        TimerSettings s;
        s.mode = mode;
        s.base = {C<QComboBox>(134)->currentIndex() + 1, C<QComboBox>(141)->currentIndex() + 1};
        s.preset = {ParseTimerValue(text(103), s.base[0]), ParseTimerValue(text(139), s.base[1])};
        s.reset = ref(132, 142);
        Encode(s, entry);
        break;
      }
      case ElementKind::C: {
        CounterSettings s;
        s.mode = mode;
        s.preset = ParseFixed(text(103), 0);
        s.direction = ref(124, 120);
        s.reset = ref(132, 142);
        Encode(s, entry);
        break;
      }
      case ElementKind::G: {
        // The limit texts are rewritten clamped before being read. The std::min below keeps the
        // stored values within maxStored either way.
        ShowAnalogLimits(false);  // typed limits are read again and clamped
        const AnalogFormat f = AnalogFormatOf(analogQuantity_, analogUnit_);
        AnalogSettings s;
        s.mode = mode;
        s.quantity = analogQuantity_;
        s.unit = analogUnit_;
        s.upper = std::min(ParseAnalog(text(151), f), f.maxStored);
        s.lower = std::min(ParseAnalog(text(152), f), f.maxStored);
        Encode(s, entry);
        break;
      }
      case ElementKind::H:
        encoder.mode = mode;
        encoder.direction = ref(124, 120);
        encoder.reset = ref(132, 142);
        Encode(encoder, entry);
        break;
      case ElementKind::F:
        control.forwardReverse = ref(124, 120);
        control.terminal = ref(132, 142);
        Encode(control, entry);
        break;
      default: break;
    }
    // The block number is always reported in monitor mode, but the kind is set only when the
    // preset changed; otherwise the 0 from the constructor remains.
    if (run_.MonitorMode) {
      if (PresetChanged(kind, before, entry)) run_.ChangedBlockKind = DocumentBlockCode(kind);
      run_.ChangedBlockNumber = choice_.number;
    }
  }
  // Blank stores ' '. The timer is stopped before accept so that no refresh runs while the dialog
  // closes.
  choice_.kind = blank ? ' ' : InfoOf(kind).upper;
  if (refresh_) refresh_->stop();
  dialog_->accept();
}
