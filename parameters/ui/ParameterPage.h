// The parameter page of the document window: the five-column table with its row cursor, key,
// mouse and scroll-bar navigation, and value entry through INVPDialog.
#pragma once

#include "parameters/Comparison.h"
#include "parameters/ParameterView.h"
#include "parameters/ui/ParameterTablePainter.h"
#include "project/ui/DocumentPage.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QPainter;
class QScrollBar;

class ParameterPage : public QWidget, public DocumentPage {
  Q_OBJECT
 public:
  explicit ParameterPage(const DocumentPageContext& context);
  ~ParameterPage() override;

  void Notify(int code) override;
  void KeyDown(int vk) override;
  QWidget* Widget() override { return this; }
  void Activated() override;

  // Runs the entry box for the selected row and stores (or hands on) the value.
  void ParameterEdit();

  const fv::parameters::Navigation& Nav() const { return nav_; }
  const fv::parameters::ViewTexts& Texts() const { return *texts_; }
  // The listed rows of a comparison (rebuilt with the view texts while CompareDocument).
  const fv::parameters::CompareTexts& ComparisonTexts() const { return *compareTexts_; }
  QScrollBar* ScrollBar() const { return scroll_; }
  bool Hover() const { return hover_; }
  // 1: the edit pointer, 36: the refusing pointer, 0: the standard one.
  int PointerId() const { return pointerId_; }

  // Page geometry, in the page's own pixels.
  static constexpr int kRowHeight = ParameterTablePainter::kRowHeight;
  static constexpr int kTableTop = ParameterTablePainter::kTableTop;
  static constexpr int kSettingLeft = 630;
  static constexpr int kSettingRight = 750;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int Rows() const;
  int Count() const;
  bool IsListed(int pageRow) const;
  void RebuildTexts();
  void ResetScroll(bool fullRange);
  void SyncScrollBar();
  void OnScrollAction(int action);
  void SpaceKey();
  void SetPointer(int id);

  fv::ProjectData& project_;
  fv::RunState& run_;
  MyEditClient* client_;
  fv::parameters::Navigation nav_;
  std::unique_ptr<fv::parameters::ViewTexts> texts_;
  std::unique_ptr<fv::parameters::CompareTexts> compareTexts_;
  QScrollBar* scroll_ = nullptr;
  bool hover_ = false;
  int hoverRow_ = 0;
  int pointerId_ = 0;
  bool syncing_ = false;
};
