// Ladder page drawing, mouse and scroll handling, the notification dispatcher of the ladder page
// and the dialogs and messages the editing logic asks for.
#include "ladder/ui/LadderPage.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Channels.h"
#include "app/platform/Fonts.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "ladder/BlockSettings.h"
#include "ladder/FunctionBlockKind.h"
#include "simulator/BlockReadings.h"
#include "ladder/ui/CoilOutEdit.h"
#include "ladder/ui/CommentDialog.h"
#include "ladder/ui/ContactEdit.h"
#include "ladder/ui/LadderCursors.h"
#include "ladder/ui/LadderFindDialog.h"
#include "ladder/ui/LadderPainter.h"
#include "ladder/ui/SymbolList.h"

using namespace fv;
using namespace fv::app;
using ladderui::Q;
using namespace ladderui;

namespace {

// Formats one integer with a printf format into a 32-byte buffer; for example "%02d" with 7 gives
// "07".
QString Fixed(const char* fmt, int v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, v);
  return QString::fromLatin1(buf);
}


}  // namespace

DocumentPage* MakeLadderPage(const DocumentPageContext& context) { return new LadderPage(context); }

// The editor gets this page as its interface for the dialogs and messages in the LadderEditUi
// section below.
LadderPage::LadderPage(const DocumentPageContext& context)
    : QWidget(context.parent), project_(context.project), run_(context.run), client_(context.client), live_(context.live),
      editor_(context.project, context.run, session_, *this) {
  setObjectName(QStringLiteral("LadderPage"));
  // Mouse tracking makes mouseMoveEvent run without a pressed button, so the pointer shape and the
  // block box follow the mouse.
  setMouseTracking(true);
  // Render fills the whole page with white first, so Qt need not clear the background.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The page never takes focus; keys reach it through KeyDown and KeyUp.
  setFocusPolicy(Qt::NoFocus);
  // The page is laid out for an 8 x 17 pixel fixed-pitch font.
  pageFont_ = platform::PageFont("Courier New", "Liberation Mono", 13);
  pageFont_.setStyleHint(QFont::TypeWriter);
  // The ascent is kept for the painter, which places its text baselines with it.
  ascent_ = QFontMetrics(pageFont_).ascent();
  texts_ = LadderPageTexts::Load();
  // All shapes are built once, for ids 0 to kPointerShapeCount; id 0 is the system arrow.
  for (int id = 0; id <= ladderui::kPointerShapeCount; ++id) cursors_[static_cast<size_t>(id)] = ladderui::PointerShape(id);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName(QStringLiteral("LadderScrollBar"));
  connect(scroll_, &QScrollBar::actionTriggered, this, &LadderPage::OnScrollAction);
  // The Mark popup's commands belong to the page itself; Edit > Symbol goes through the table.
  if (client_) client_->SetHandler(CmSymbol, [this] { RunSymbolList(); });
  UpdateScrollBar();
}

LadderPage::~LadderPage() {
  // The handler is removed so the command table cannot call into a destroyed page.
  if (client_) client_->SetHandler(CmSymbol, nullptr);
}

// X is the left offset of the ladder drawing; hit tests, the pointer shape and painting all
// measure from it.
int LadderPage::X() const { return run_.ToolAnchorX1; }

// Uses the shared simulator when a live context was given, and otherwise the page's own.
fv::LadderSimulator& LadderPage::sim() const { return live_ ? live_->simulator : ownSim_; }

// UiBusy is set around the step and then restored to its previous value, so a nested Busy leaves
// the outer one busy. The edit scope ends before UiBusy is restored.
void LadderPage::Busy(const std::function<void()>& step) {
  const bool was = run_.UiBusy;
  run_.UiBusy = true;
  {
    MyEditClient::EditScope edit(client_);  // what the step changes is one undo step
    step();
  }
  run_.UiBusy = was;
}

void LadderPage::Changed() {
  // After any edit this publishes the block info, resyncs the scroll bar and recomputes the
  // pointer shape at the current mouse position, since the cell under the pointer may have
  // changed.
  editor_.PublishInfoBlock();
  UpdateScrollBar();
  const int shape = editor_.PointerShape(mapFromGlobal(QCursor::pos()).x(), X());
  pointerShape_ = shape;
  // The clamp keeps the index inside cursors_ even if the editor reports a shape id out of range.
  setCursor(cursors_[static_cast<size_t>(std::clamp(shape, 0, ladderui::kPointerShapeCount))]);
  update();
}

void LadderPage::UpdateScrollBar() {
  // Signals are blocked while the range and value are set from the editor, so the update does not
  // feed back into the scroll handling.
  const QSignalBlocker block(scroll_);
  scroll_->setRange(0, editor_.ScrollMax());
  // One page is the number of rows shown; the thumb follows the cursor line, not the top line.
  scroll_->setPageStep(Rows());
  scroll_->setValue(editor_.CursorLine());
}

void LadderPage::resizeEvent(QResizeEvent*) {
  // The scroll bar sits along the right edge over the full height.
  const int w = scroll_->sizeHint().width();
  scroll_->setGeometry(width() - w, 0, w, height());
  FitRows();
}

void LadderPage::showEvent(QShowEvent*) { FitRows(); }

QSize LadderPage::minimumSizeHint() const {
  constexpr int kBlockBoxRight = 600;
  // The minimum width is the offset X, plus 600 for the block box, plus the scroll bar. The
  // minimum height is LadderRowsThatFit(0) rows of 60 pixels plus 37.
  return {X() + kBlockBoxRight + scroll_->sizeHint().width(), fv::LadderRowsThatFit(0) * 60 + 37};
}

void LadderPage::FitRows() {
  // What the windows around the page leave of it (a document window larger than the client
  // area is cut off at the client's edge).
  const QRect seen = isVisible() ? visibleRegion().boundingRect() : rect();
  // If nothing of the page is visible, the whole height is used.
  const int bottom = seen.isEmpty() ? height() : seen.bottom() + 1;
  // The status strip is sized from visibleBottom_ in Render, so a change of it forces a repaint.
  if (bottom != visibleBottom_) {
    visibleBottom_ = bottom;
    update();
  }
  // The scroll bar and the picture are redone only when SetFitRows reports that the row count
  // changed.
  if (editor_.SetFitRows(fv::LadderRowsThatFit(bottom))) {
    UpdateScrollBar();
    update();
  }
}

// ---------------------------------------------------------------- notifications

void LadderPage::Notify(int code) {
  // Every notification may change the block the box describes (a dialog's edit, a new program,
  // the tick after the program changed); the monitor poll reads it from RunState.
  struct PublishAfter {
    fv::LadderEditor& editor;
    ~PublishAfter() { editor.PublishInfoBlock(); }
  } publish{editor_};
  const bool ladder = project_.LadderPage;
  // The client's receivers take their share first (the simulator: scan, clock, tool windows).
  if (client_ && client_->OfferDocumentNotification(code)) return;
  switch (code) {
    case NotifyRepaint:
      FitRows();  // the client's size may have changed
      editor_.ClampCursor();  // an undo while the preview was up may have shortened the program
      // While the ladder is live or monitored, no editing tool stays selected.
      if (run_.LadderLive || run_.MonitorMode) editor_.SelectedTool = 0;
      editor_.FullRepaint = true;
      Changed();
      return;
    case NotifyTimerTick:
      if (!ladder) return;
      // A running simulation or the monitor repaints everything; otherwise only the block box
      // column is repainted, 131 pixels wide at X + 467 and 60 pixels per row plus one high.
      if (run_.SimulationActive || run_.MonitorMode) update();
      else if (session_.ShowBlockInfo) update(QRect(X() + 467, 35, 131, 60 * Rows() + 1));
      return;
    case NotifyAfterRead:
    case NotifyRedraw:
      // After a read, junctions are rebuilt only when the ladder page is shown; a loaded file or a
      // new project always rebuilds them, and a view reset never does.
      if (code == NotifyAfterRead && ladder) project_.Ladder.RebuildJunctions();
      editor_.FullRepaint = true;
      update();
      return;
    case NotifyFileLoaded:
    case NotifyNewProject:
    case NotifyResetView:
      if (code != NotifyResetView) project_.Ladder.RebuildJunctions();
      ResetView();
      return;
    case NotifyResetLadderScroll:
      editor_.SelectedTool = 0;
      Changed();
      return;
    case NotifyOpenFind: OpenFind(); return;
    case NotifyOpenReplace:
      // Replace is refused while the ladder is live or monitored, because it changes the program.
      if (!run_.LadderLive && !run_.MonitorMode) OpenReplace();
      return;
    case NotifyFindNext:
      // A step runs only while the find dialog exists; the page is refreshed either way.
      if (find_) Busy([this] { editor_.FindStep(find_->Up(), find_->Kind(), false, false); });
      Changed();
      return;
    case NotifyReplaceNext:
      if (replace_ && !run_.LadderLive && !run_.MonitorMode) {
        // Direction and the Change All flag are read before the step runs.
        const auto direction = replace_->Direction();
        const bool all = replace_->ChangeAll();
        Busy([&] { editor_.ReplaceStep(direction, all); });
      }
      Changed();
      return;
    case NotifyCloseFindReplace: CloseFindReplace(); return;
    case NotifyProjectRestored:
      editor_.ClampCursor();
      editor_.FullRepaint = true;
      Changed();
      return;
    default: break;
  }
  // Tool notifications map in order to tools 1 to 14, and only while the ladder page is shown.
  if (code >= NotifySelectTool1 && code <= NotifySelectTool14) {
    if (!ladder) return;
    editor_.SelectTool(code - NotifySelectTool1 + 1);
    Changed();
  }
}

void LadderPage::ResetView() {
  // Quantities and runtime state are reset only when no simulation is running, so an active
  // simulation keeps its values.
  if (!run_.SimulationActive) {
    sim().quantities.Clear();
    sim().ResetRuntimeState();
  }
  editor_.ResetView();
  Changed();
}

void LadderPage::Activated() {
  editor_.ClampCursor();
  editor_.FullRepaint = true;
  Changed();
}

void LadderPage::KeyDown(int vk) {
  if (!project_.LadderPage) return;
  Busy([&] { editor_.KeyDown(vk); });
  Changed();
}

void LadderPage::KeyUp(int vk) {
  if (!project_.LadderPage) return;
  editor_.KeyUp(vk);
  update();
}

// ---------------------------------------------------------------- mouse and scroll

void LadderPage::mouseMoveEvent(QMouseEvent* event) {
  // The hit test records the position in the editor before the pointer shape is asked for. The
  // cursor is replaced only when the shape changes.
  editor_.HitTest(event->position().toPoint().x(), event->position().toPoint().y(), X());
  const int shape = editor_.PointerShape(event->position().toPoint().x(), X());
  if (shape != pointerShape_) {
    pointerShape_ = shape;
    setCursor(cursors_[static_cast<size_t>(std::clamp(shape, 0, ladderui::kPointerShapeCount))]);
  }
  editor_.PublishInfoBlock();
  // Only the block box column is repainted: 140 pixels from X + 467, over the full height.
  if (session_.ShowBlockInfo) update(QRect(X() + 467, 0, 140, height()));
}

void LadderPage::mousePressEvent(QMouseEvent* event) {
  if (!project_.LadderPage) return;
  const QPoint at = event->position().toPoint();
  editor_.HitTest(at.x(), at.y(), X());
  if (event->button() == Qt::LeftButton) {
    Busy([this] { editor_.LeftPress(); });
    Changed();
  } else if (event->button() == Qt::RightButton) {
    // The Mark popup opens only when RightPress asks for it.
    if (editor_.RightPress()) ShowPopup(event->globalPosition().toPoint());
    Changed();
  }
}

// A release changes no state here; it only repaints.
void LadderPage::mouseReleaseEvent(QMouseEvent*) { update(); }

void LadderPage::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!project_.LadderPage || event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  editor_.HitTest(at.x(), at.y(), X());
  // A double click outside the grid is ignored.
  if (!editor_.OverGrid) return;
  Busy([this] { editor_.DoubleClick(); });
  Changed();
}

void LadderPage::OnScrollAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: editor_.MoveUp(); break;
    case QAbstractSlider::SliderSingleStepAdd: editor_.MoveDown(); break;
    case QAbstractSlider::SliderPageStepSub: editor_.PageUp(); break;
    case QAbstractSlider::SliderPageStepAdd: editor_.PageDown(); break;
    case QAbstractSlider::SliderMove: editor_.ScrollThumb(scroll_->sliderPosition()); break;
    default: break;
  }
  editor_.FullRepaint = true;
  // The scroll bar's own step would move it again; the cursor line decides its position.
  QMetaObject::invokeMethod(this, [this] { UpdateScrollBar(); }, Qt::QueuedConnection);
  update();
}

// ---------------------------------------------------------------- mark popup

bool LadderPage::PopupEnabled(int id) const {
  switch (id) {
    case CmMarkStart: case CmMarkEnd: return editor_.CanMark();
    case CmMarkCut: case CmMarkCopy: return editor_.CanCutCopy();
    case CmMarkPaste: return editor_.CanPaste();
    default: return false;
  }
}

void LadderPage::PopupCommand(int id) {
  // Commands that are disabled are ignored, even when reached through a stale menu.
  if (!PopupEnabled(id)) return;
  switch (id) {
    case CmMarkStart: editor_.SetMarkStart(); break;
    case CmMarkEnd: editor_.SetMarkEnd(); break;
    case CmMarkCut: Busy([this] { editor_.Cut(); }); break;
    case CmMarkCopy: editor_.Copy(); break;
    case CmMarkPaste: Busy([this] { editor_.Paste(); }); break;
    default: break;
  }
  Changed();
}

void LadderPage::ShowPopup(const QPoint& at) {
  // The popup is built from the children of the first entry of the Mark menu, with each command id
  // kept in the action's data.
  const auto menu = platform::Menu(kMenuMark);
  if (menu.empty()) return;
  QMenu popup(this);
  popup.setObjectName(QStringLiteral("MarkPopup"));
  for (const auto& item : menu.front().children) {
    if (item.separator) {
      popup.addSeparator();
      continue;
    }
    QAction* a = popup.addAction(item.text);
    a->setData(item.id);
    a->setEnabled(PopupEnabled(item.id));
  }
  // exec blocks until a choice is made; the chosen id goes through PopupCommand, which checks
  // again whether it is enabled.
  if (QAction* chosen = popup.exec(at)) PopupCommand(chosen->data().toInt());
}

// ---------------------------------------------------------------- find and replace

void LadderPage::OpenFind() {
  // An existing dialog is shown again rather than opening a second one.
  if (find_) {
    find_->Dialog()->show();
    return;
  }
  // The closed callback clears the open flag at once but destroys the dialog only through a queued
  // call, because Close runs inside the dialog's own signal handlers.
  find_ = std::make_unique<LadderFindDialog>(
      this, session_, [this] { Notify(NotifyFindNext); },
      [this] { QMetaObject::invokeMethod(this, [this] { find_.reset(); }, Qt::QueuedConnection); run_.FindDialogOpen = false; });
  run_.FindDialogOpen = true;
  find_->Dialog()->show();
}

void LadderPage::OpenReplace() {
  if (replace_) {
    replace_->Dialog()->show();
    return;
  }
  replace_ = std::make_unique<LadderReplaceDialog>(
      this, session_, [this] { Notify(NotifyReplaceNext); },
      [this] { QMetaObject::invokeMethod(this, [this] { replace_.reset(); }, Qt::QueuedConnection); run_.ReplaceDialogOpen = false; });
  run_.ReplaceDialogOpen = true;
  replace_->Dialog()->show();
}

void LadderPage::CloseFindReplace() {
  if (find_) find_->Close();
  if (replace_) replace_->Close();
  // Both flags are cleared even when no dialog existed.
  run_.FindDialogOpen = run_.ReplaceDialogOpen = false;
}

void LadderPage::ShowReplaceDialog(bool visible) {
  if (replace_) replace_->Dialog()->setVisible(visible);
}

void LadderPage::CloseReplaceDialog() {
  if (replace_) replace_->Close();
}

// ---------------------------------------------------------------- LadderEditUi

void LadderPage::Beep() { platform::Beep(); }

bool LadderPage::RunContactDialog(ContactChoice& choice) {
  // The dialog edits its own copy; the caller's choice changes only when OK is accepted.
  ContactEdit dialog(this, choice, run_.HighDpi);
  if (dialog.Execute() != QDialog::Accepted) return false;
  choice = dialog.Result();
  return true;
}

bool LadderPage::RunCoilDialog(CoilChoice& choice) {
  BlockLiveValues live;
  // For T, which selects elapsed 2 or elapsed 1; C gives the count and H the current value; other
  // kinds read 0. The number n indexes the simulator arrays directly.
  live.block = [this](ElementKind kind, int n, int which) {
    switch (kind) {
      case ElementKind::T: return which ? sim().timers[static_cast<size_t>(n)].elapsed2 : sim().timers[static_cast<size_t>(n)].elapsed1;
      case ElementKind::C: return sim().counters[static_cast<size_t>(n)].count;
      case ElementKind::H: return sim().encoders[static_cast<size_t>(n)].currentValue;
      default: return 0;
    }
  };
  live.quantity = [this](int q, int unit) {
    // Quantity readings go through QuantityReading, which is also told whether the monitor is on.
    return QuantityReading(sim().quantities, q, static_cast<AnalogUnit>(unit), run_.MonitorMode);
  };
  // The cursor's display line is turned into a program line for the dialog's double-use rule.
  CoilOutEdit dialog(this, choice, project_.Ladder.ProgramIndexOf(editor_.CursorLine()), project_, run_, live);
  if (dialog.Execute() != QDialog::Accepted) return false;
  choice = dialog.Result();
  return true;
}

bool LadderPage::RunCommentDialog(int display) {
  // The dialog writes straight into the comment of that display line when OK is pressed.
  CommentDialog dialog(this, project_.Ladder.LineComments[static_cast<size_t>(display)]);
  return dialog.Execute() == QDialog::Accepted;
}

bool LadderPage::AskDeleteLine(int displayLineNumber) {
  platform::Beep();
  // The "%02d" in text 1022 becomes the line number in two digits, for example 3 as "03".
  const QString text = platform::Text(1022).replace(QStringLiteral("%02d"), Fixed("%02d", displayLineNumber));
  return platform::MessageText(text, 1016, platform::Icon::Question, platform::Buttons::YesNo, this,
                               platform::AnswerNo) == platform::AnswerYes;
}

void LadderPage::PasteRefused() {
  platform::Beep();
  platform::Message(6001, 1011, platform::Icon::Information, platform::Buttons::Ok, this);
}

void LadderPage::SearchNotFound(bool symbol, const std::string& text) {
  const QString message = platform::Text(symbol ? 6006 : 6005).replace(QStringLiteral("%s"), Q(text));
  platform::MessageText(message, 6007, platform::Icon::Information, platform::Buttons::Ok, this);
}

ReplaceAnswer LadderPage::AskReplace(const std::string& find, const std::string& replacement) {
  QString text = platform::Text(6008);
  // The first "%s" takes the find text, then the next "%s" found takes the replacement.
  text.replace(text.indexOf(QStringLiteral("%s")), 2, Q(find));
  text.replace(text.indexOf(QStringLiteral("%s")), 2, Q(replacement));
  switch (platform::MessageText(text, 6010, platform::Icon::Question, platform::Buttons::YesNoCancel, this,
                                platform::AnswerCancel)) {
    case platform::AnswerYes: return ReplaceAnswer::Yes;
    case platform::AnswerNo: return ReplaceAnswer::No;
    default: return ReplaceAnswer::Cancel;
  }
}

bool LadderPage::AskReplaceAll() {
  return platform::Message(6009, 6010, platform::Icon::Question, platform::Buttons::YesNo, this,
                           platform::AnswerNo) == platform::AnswerYes;
}

bool LadderPage::AskReplaceRefused(const std::string& find, const std::string& replacement, bool doubleUsed) {
  platform::Beep();
  QString text = platform::Text(6016);
  text.replace(text.indexOf(QStringLiteral("%s")), 2, Q(find));
  text.replace(text.indexOf(QStringLiteral("%s")), 2, Q(replacement));
  // For a double-used replacement, a line naming it followed by text 5003 is added before the
  // closing question 6017.
  if (doubleUsed) text += QStringLiteral("\n") + Q(replacement) + QStringLiteral(" ") + platform::Text(5003);
  text += QStringLiteral("\n\n") + platform::Text(6017);
  return platform::MessageText(text, 6010, platform::Icon::Question, platform::Buttons::YesNo, this,
                               platform::AnswerNo) == platform::AnswerYes;
}

void LadderPage::EditMade(const fv::EditStep& step) {
  if (client_) client_->History().NameEdit(step);
}

void LadderPage::AskOnlineBlockWrite() {
  if (client_) client_->SendDocumentNotification(NotifyAskOnlineBlockWrite);
}

void LadderPage::RunSymbolList() {
  if (!project_.LadderPage) return;
  // When there is a client, find and replace are closed through it; otherwise the page closes its
  // own.
  if (client_) client_->CloseFindReplace();
  else CloseFindReplace();
  Busy([this] {
    // Inside Busy, so all the symbol changes of the dialog form one undo step.
    SymbolList dialog(this, project_.Ladder.Symbols, session_.SymbolDisplayMode);
    if (dialog.Execute() != QDialog::Accepted) return;
    project_.ProjectModified = true;
    EditMade({StepSymbol, {}});
    // In preview mode the preview is told that the symbols changed.
    if (run_.PreviewMode && client_) client_->SendPreviewNotification(PreviewSymbolsChanged);
  });
  editor_.FullRepaint = true;
  update();
}

// ---------------------------------------------------------------- painting

void LadderPage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Render(p);
}

void LadderPage::Render(QPainter& p) {
  // The page is cleared to white even when it is not the ladder page, which then stays blank.
  p.fillRect(QRect(0, 0, width(), height()), Qt::white);
  if (!project_.LadderPage) return;
  p.setFont(pageFont_);
  const LadderPainter painter(project_, run_, session_, sim(), X(), ascent_, live_ ? &live_->driveValues : nullptr);
  const LadderViewRange view{editor_.TopLine, Rows()};
  painter.PaintHeader(p, texts_);
  if (run_.ShowIoStatus) {
    // The strip's line count is taken from the visible bottom when it is known, so the strip fits
    // the part of the page that can be seen.
    const int seen = visibleBottom_ > 0 ? visibleBottom_ : height();
    painter.PaintStrip(p, texts_, fv::StripLinesFor(seen, QFontMetrics(pageFont_).height()));
  }
  // The block box is painted before the lines, and the highlight, grid and cursor element are
  // painted last, on top.
  if (session_.ShowBlockInfo) painter.PaintBlockBox(p, view, editor_.InfoBlockChoice());
  painter.PaintLines(p, view);
  painter.PaintHighlightAndGrid(p, view, editor_);
  painter.PaintCursorElement(p, texts_, editor_);
  // FullRepaint is cleared once painting is done; the next paint is full only if something sets it
  // again.
  editor_.FullRepaint = false;
}
