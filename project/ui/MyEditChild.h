// The one document window: hosts the ladder page and the parameter page in a stack, receives
// the document notifications, handles the document-wide codes and hands the rest to the pages.
#pragma once

#include "app/platform/Channels.h"
#include "project/ui/DocumentPage.h"

#include <QWidget>

class QScrollArea;
class QStackedWidget;
class ParameterPage;

class MyEditChild : public QWidget, public platform::NotificationTarget {
  Q_OBJECT
 public:
  // Without a ladder factory the ladder page is an empty placeholder.
  MyEditChild(fv::ProjectData& project, fv::RunState& run, MyEditClient* client,
              const DocumentPageFactory& ladderFactory, QWidget* parent = nullptr);
  ~MyEditChild() override;

  void Notify(int channel, int code) override;

  // Brings the page to the front (the page switches of the file commands decide when).
  void ShowPage(bool ladder);
  bool ShowsLadderPage() const;
  DocumentPage* LadderPageObject() const { return ladderPage_; }
  ParameterPage* ParameterPageObject() const { return parameterPage_; }

 private:
  DocumentPage* CurrentPage() const;

  fv::ProjectData& project_;
  fv::RunState& run_;
  MyEditClient* client_;
  QStackedWidget* stack_ = nullptr;
  QScrollArea* ladderArea_ = nullptr;  // holds the ladder page
  DocumentPage* ladderPage_ = nullptr;
  ParameterPage* parameterPage_ = nullptr;
};
