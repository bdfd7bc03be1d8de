// The ladder page of the document window: draws through LadderPainter (grid, status strip, block
// information box, header, cursor); owns the cursor, scrolling, hit test and pointer shapes; takes
// the document notifications and keys of the ladder page and runs the ladder dialogs.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "ladder/LadderEditor.h"
#include "ladder/ui/CoilOutEdit.h"
#include "ladder/ui/LadderPainter.h"
#include "project/ui/DocumentPage.h"
#include "simulator/LadderSimulator.h"
#include "simulator/LiveState.h"

class QMenu;
class QScrollBar;
class LadderFindDialog;
class LadderReplaceDialog;

class LadderPage : public QWidget, public DocumentPage, public fv::LadderEditUi {
 public:
  explicit LadderPage(const DocumentPageContext& context);
  ~LadderPage() override;

  // DocumentPage
  void Notify(int code) override;
  void KeyDown(int vk) override;
  void KeyUp(int vk) override;
  void Activated() override;
  QWidget* Widget() override { return this; }

  fv::LadderEditor& Editor() { return editor_; }
  fv::LadderSession& Session() { return session_; }
  // The program's simulator (without live state: an idle one of the page's own, which only the
  // painter and tests read; the scan and clocks run only through the client's simulator).
  fv::LadderSimulator& Simulator() const { return sim(); }
  QScrollBar* ScrollBar() const { return scroll_; }
  LadderFindDialog* FindDialog() const { return find_.get(); }
  LadderReplaceDialog* ReplaceDialog() const { return replace_.get(); }
  // The pointer shape id last chosen by the hit test (0 = the normal arrow).
  int PointerShapeId() const { return pointerShape_; }
  // Edit > Symbol.
  void RunSymbolList();
  // Mark popup commands 20001..20005 and their enabling.
  bool PopupEnabled(int id) const;
  void PopupCommand(int id);
  // Draws the whole page (also used offscreen by the benchmark).
  void Render(QPainter& p);

  // LadderEditUi
  void Beep() override;
  bool RunContactDialog(fv::ContactChoice& choice) override;
  bool RunCoilDialog(fv::CoilChoice& choice) override;
  bool RunCommentDialog(int display) override;
  bool AskDeleteLine(int displayLineNumber) override;
  void PasteRefused() override;
  void SearchNotFound(bool symbol, const std::string& text) override;
  fv::ReplaceAnswer AskReplace(const std::string& find, const std::string& replacement) override;
  bool AskReplaceAll() override;
  bool AskReplaceRefused(const std::string& find, const std::string& replacement, bool doubleUsed) override;
  void ShowReplaceDialog(bool visible) override;
  void CloseReplaceDialog() override;
  void AskOnlineBlockWrite() override;
  void EditMade(const fv::EditStep& step) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 public:
  // Wide enough for the grid and the block box, high enough for one row: a smaller window
  // scrolls the page.
  QSize minimumSizeHint() const override;

 private:
  int X() const;
  fv::LadderSimulator& sim() const;
  int Rows() const { return editor_.Rows(); }
  void Busy(const std::function<void()>& step);
  void Changed();  // scroll bar, pointer, repaint
  // The page shows the rows its visible height holds.
  void FitRows();
  void UpdateScrollBar();
  void OnScrollAction(int action);
  void ShowPopup(const QPoint& at);
  void OpenFind();
  void OpenReplace();
  void CloseFindReplace();
  void ResetView();

  fv::ProjectData& project_;
  fv::RunState& run_;
  MyEditClient* client_;
  fv::LiveState* live_;
  fv::LadderSession session_;
  fv::LadderEditor editor_;
  mutable fv::LadderSimulator ownSim_;
  QScrollBar* scroll_ = nullptr;
  std::unique_ptr<LadderFindDialog> find_;
  std::unique_ptr<LadderReplaceDialog> replace_;
  QFont pageFont_;
  int ascent_ = 13;
  int visibleBottom_ = 0;  // how far down the page is in view (FitRows); 0 before it was shown
  LadderPageTexts texts_;
  std::array<QCursor, 37> cursors_;
  int pointerShape_ = 0;
};

// The factory the document window builds its ladder page with.
DocumentPage* MakeLadderPage(const DocumentPageContext& context);
