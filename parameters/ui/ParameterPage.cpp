// Painting, navigation and value entry of the parameter page.
#include "parameters/ui/ParameterPage.h"

#include "app/CommandIds.h"
#include "app/KeyCodes.h"
#include "app/Notifications.h"
#include "app/platform/Fonts.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "parameters/ParameterEntry.h"
#include "parameters/ParameterPageRules.h"
#include "parameters/ui/INVPDialog.h"
#include "parameters/ui/ParameterTablePainter.h"
#include "project/ParameterTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

using namespace fv::app;


// The texts are kept on the heap. The scroll bar starts with the range 0..0, and the texts are
// built once at construction.
ParameterPage::ParameterPage(const DocumentPageContext& context)
    : QWidget(context.parent),
      project_(context.project),
      run_(context.run),
      client_(context.client),
      texts_(std::make_unique<fv::parameters::ViewTexts>()),
      compareTexts_(std::make_unique<fv::parameters::CompareTexts>()) {
  setObjectName("ParameterPage");
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName("ParameterScrollBar");
  scroll_->setRange(0, 0);
  connect(scroll_, &QScrollBar::actionTriggered, this, &ParameterPage::OnScrollAction);
  RebuildTexts();
}

ParameterPage::~ParameterPage() = default;

// Rows is at least 1, so the rows - 1 used in navigation is never negative.
int ParameterPage::Rows() const { return std::max(1, run_.ParameterRowsVisible); }
int ParameterPage::Count() const { return fv::parameters::ListedRowCount(project_); }
// True when the page row lies on the page and maps to a listed row.
bool ParameterPage::IsListed(int pageRow) const {
  return pageRow >= 0 && pageRow < Rows() && nav_.Top + pageRow < Count();
}

// Each description is fetched by its id only while it is empty, so it is loaded once per record.
void ParameterPage::RebuildTexts() {
  // Descriptions come from the resource library; the records keep them once loaded.
  for (auto& group : project_.ParameterTable)
    for (auto& record : group)
      if (record.DescriptionId != 0 && record.Description.empty())
        fv::AssignText(record.Description, platform::TextBytes(record.DescriptionId, 100),
                       fv::kDescriptionLength);
  fv::parameters::BuildViewTexts(project_, run_.StationLinked, *texts_);
  // The comparison texts are built only while the project is a comparison.
  if (project_.CompareDocument) fv::parameters::BuildCompareTexts(project_, *compareTexts_);
}

// Top and cursor go back to 0. The range covers every listed row, or only 0 when everything fits
// on one page. syncing_ is raised around the change so OnScrollAction ignores it.
void ParameterPage::ResetScroll(bool fullRange) {
  nav_ = {};
  syncing_ = true;
  scroll_->setRange(0, fullRange ? std::max(0, Count() - 1) : 0);
  scroll_->setValue(0);
  syncing_ = false;
}

void ParameterPage::SyncScrollBar() {
  syncing_ = true;
  // The bar's value is the selected row, Top + Cursor, not the top row.
  scroll_->setValue(nav_.Selected());
  syncing_ = false;
}

void ParameterPage::Activated() {
  RebuildTexts();
  update();
}

void ParameterPage::Notify(int code) {
  switch (code) {
    case NotifyResetParameterScroll:
      ResetScroll(true);
      update();
      break;
    case NotifyResetView:
    case NotifyFileLoaded:
    case NotifyNewProject:
      // The full range is set only when more rows are listed than the page shows.
      ResetScroll(Count() > Rows());
      RebuildTexts();
      update();
      break;
    case NotifyParametersRead:
      // After a Read the rules rebuild the row list and move the view. The range is then set from
      // kUsedRowCount, not from Count.
      fv::parameters::AfterParametersRead(project_, nav_);
      syncing_ = true;
      scroll_->setRange(0, fv::kUsedRowCount - 1);
      syncing_ = false;
      SyncScrollBar();
      RebuildTexts();
      update();
      break;
    case NotifyParametersLoaded:
      fv::parameters::AfterParametersLoaded(project_);
      RebuildTexts();
      update();
      break;
    case NotifyAfterRead:
    case NotifyProjectRestored:
      RebuildTexts();
      update();
      break;
    case NotifyRepaint:
    case NotifyRedraw:
    case NotifyTimerTick:
      RebuildTexts();  // live settings (15-01..15-04 follow the link)
      update();
      break;
    default:
      break;
  }
}

void ParameterPage::KeyDown(int vk) {
  // Keys do nothing on the ladder page or in a comparison.
  if (project_.LadderPage || project_.CompareDocument) return;
  switch (vk) {
    case VkSpace:
      SpaceKey();
      return;
    case VkPrior:
      nav_.PageUp(Rows());
      break;
    case VkNext:
      nav_.PageDown(Rows(), Count());
      break;
    case VkUp:
      nav_.LineUp(false);
      break;
    case VkDown:
      nav_.LineDown(Rows(), Count(), false);
      break;
    // Other keys return before the scroll bar is synced.
    default:
      return;
  }
  SyncScrollBar();
  update();
}

void ParameterPage::OnScrollAction(int action) {
  // Changes made by this page while syncing_ is raised are ignored.
  if (syncing_) return;
  // In a comparison, line steps always scroll and keep the cursor at the page edge.
  const bool comparison = project_.CompareDocument;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: nav_.LineUp(comparison); break;
    case QAbstractSlider::SliderSingleStepAdd: nav_.LineDown(Rows(), Count(), comparison); break;
    case QAbstractSlider::SliderPageStepSub: nav_.PageUp(Rows()); break;
    case QAbstractSlider::SliderPageStepAdd: nav_.PageDown(Rows(), Count()); break;
    case QAbstractSlider::SliderMove:
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum: {
      const int p = action == QAbstractSlider::SliderToMinimum   ? scroll_->minimum()
                    : action == QAbstractSlider::SliderToMaximum ? scroll_->maximum()
                                                                 : scroll_->sliderPosition();
      nav_.Thumb(p, Rows(), Count());
      break;
    }
    // Other actions only repaint.
    default:
      update();
      return;
  }
  // The slider applies its own step after this signal; the position must be ours.
  scroll_->setSliderPosition(nav_.Selected());
  update();
}

void ParameterPage::wheelEvent(QWheelEvent* event) {
  // Each 120 units of angle delta is one line step, and positive means up. A delta under 120 gives
  // no step; 240 gives two LineUp steps.
  const int steps = event->angleDelta().y() / 120;
  for (int i = 0; i < std::abs(steps); ++i)
    OnScrollAction(steps > 0 ? QAbstractSlider::SliderSingleStepSub
                             : QAbstractSlider::SliderSingleStepAdd);
  SyncScrollBar();
  event->accept();
}

void ParameterPage::SpaceKey() {
  const int row = nav_.Selected();
  // A selected row past the listed count does nothing.
  if (row >= Count()) return;
  const auto& v = (*texts_)[static_cast<size_t>(row)];
  // Whether a row is editable depends on group, index and the online edit flag. A refusal beeps
  // and shows the rule's text with an error icon.
  if (!fv::parameters::IsEditableRow(v.Group, v.Index, run_.OnlineEdit)) {
    platform::Beep();
    platform::Message(fv::parameters::NotEditableTextId(v.Group, v.Index), 1011, platform::Icon::Error, platform::Buttons::Ok, window());
    return;
  }
  ParameterEdit();
}

void ParameterPage::ParameterEdit() {
  const int row = nav_.Selected();
  if (row < 0 || row >= Count()) return;
  // The previous busy state is restored, not cleared, so an outer busy state is kept.
  const bool wasBusy = run_.UiBusy;
  run_.UiBusy = true;
  const fv::ParameterRow& entry = project_.ParameterRowList[0][static_cast<size_t>(row)];
  const int group = entry.Group();
  const int index = entry.Index();
  if (group >= 0 && group < fv::kGroupCount && index >= 0 && index < fv::kSlotsPerGroup) {
    // Group 15 and index 6 give code 1506.
    const int code = group * 100 + index;
    const std::uint8_t kind = fv::EditKindOfCode(code);
    fv::ParameterRecord& record = project_.ParameterTable[group][index];
    // The box opens over the setting column of the cursor's page row, mapped to screen
    // coordinates.
    const QPoint at = mapToGlobal(QPoint(kSettingLeft, kTableTop + kRowHeight * nav_.Cursor));
    INVPDialog dialog(code, kind, at, record.Setting, this);
    if (dialog.Run()) {
      // Online, the value is only handed to the client's write step; rows where SendsOnlineWrite
      // is false send nothing and change nothing.
      if (run_.StationLinked && run_.OnlineEdit) {
        if (fv::parameters::SendsOnlineWrite(group, index, dialog.Value())) {
          // The client's write step takes it; the setting changes once the drive took it.
          run_.OnlineWriteCode = code;
          run_.OnlineWriteValue = dialog.Value();
          if (client_) client_->PostClientRequest(ClientRequestOnlineParameterWrite);
        }
      } else {
        // Offline, the store runs inside an edit scope, and the history step is named after the
        // code's text with leading spaces removed.
        MyEditClient::EditScope edit(client_);
        fv::parameters::StoreEnteredValue(project_, group, index, dialog.Value());
        std::string name = fv::CodeText(group, index);
        name.erase(0, name.find_first_not_of(' '));
        if (client_) client_->History().NameEdit({fv::StepParameter, name});
        RebuildTexts();
      }
    }
  }
  run_.UiBusy = wasBusy;
  update();
}

// Pointer id 1 shows a hand and 36 a forbidden sign; any other id restores the default.
void ParameterPage::SetPointer(int id) {
  pointerId_ = id;
  switch (id) {
    case 1: setCursor(Qt::PointingHandCursor); break;
    case 36: setCursor(Qt::ForbiddenCursor); break;
    default: unsetCursor(); break;
  }
}

void ParameterPage::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Hover is cleared on every move, so a click acts only on an editable row under the pointer.
  hover_ = false;
  if (project_.CompareDocument || project_.LadderPage) {
    SetPointer(0);
    return;
  }
  // The hit area is the setting column, from the table top to 26 pixels plus one row height per
  // page row.
  const int bottom = kTableTop + 26 + kRowHeight * Rows();
  if (p.x() >= kSettingLeft && p.x() <= kSettingRight && p.y() >= kTableTop && p.y() <= bottom) {
    // The page row is the distance from the table top divided by the row height. kTableTop + 2 *
    // kRowHeight + 1 gives page row 2.
    const int pageRow = (p.y() - kTableTop) / kRowHeight;
    if (IsListed(pageRow)) {
      const auto& v = (*texts_)[static_cast<size_t>(nav_.Top + pageRow)];
      if (fv::parameters::IsEditableRow(v.Group, v.Index, run_.OnlineEdit)) {
        hover_ = true;
        hoverRow_ = pageRow;
        SetPointer(1);
      } else {
        SetPointer(36);
      }
      return;
    }
  }
  SetPointer(0);
}

void ParameterPage::mousePressEvent(QMouseEvent* event) {
  // A press moves the cursor to the hovered row without scrolling.
  if (event->button() == Qt::LeftButton && hover_) {
    nav_.Cursor = hoverRow_;
    SyncScrollBar();
    update();
  }
}

void ParameterPage::mouseDoubleClickEvent(QMouseEvent* event) {
  // Hover is set only over editable rows, so a double-click opens the entry box directly.
  if (event->button() == Qt::LeftButton && hover_) {
    nav_.Cursor = hoverRow_;
    SyncScrollBar();
    ParameterEdit();
  }
}

void ParameterPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The scroll bar is kept at the right edge over the full height.
  const int w = scroll_->sizeHint().width();
  scroll_->setGeometry(width() - w, 0, w, height());
}

void ParameterPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (project_.CompareDocument) {
    // A comparison is drawn without a cursor (-1) and stops 6 pixels short of the scroll bar.
    PaintComparisonTable(painter, project_, *compareTexts_, {nav_.Top, Rows(), -1}, scroll_->x() - 6);
    return;
  }
  // The normal table is drawn with the cursor row.
  ParameterTablePainter(*texts_, Count()).Paint(painter, {nav_.Top, Rows(), nav_.Cursor});
}

