// Notification dispatch of the document window and its page stack.
#include "project/ui/MyEditChild.h"

#include "app/Notifications.h"
#include "app/ui/MyEditClient.h"
#include "parameters/ui/ParameterPage.h"
#include "project/ProjectReset.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace fv::app;

namespace {

// Stands in for the ladder page until the ladder editor registers its own.
class EmptyLadderPage : public QWidget, public DocumentPage {
 public:
  explicit EmptyLadderPage(QWidget* parent) : QWidget(parent) { setObjectName("LadderPage"); }
  void Notify(int) override {}
  QWidget* Widget() override { return this; }
};

// Codes that concern both pages (each does its own part); the rest not named in the dispatcher
// belong to the ladder page, which owns the tools, the simulator display and find/replace.
bool ForBothPages(int code) {
  switch (code) {
    case NotifyRepaint:
    case NotifyTimerTick:
    case NotifyAfterRead:
    case NotifyFileLoaded:
    case NotifyNewProject:
    case NotifyRedraw:
    case NotifyResetView:
    case NotifyProjectRestored:
      return true;
    default:
      return false;
  }
}

}  // namespace

MyEditChild::MyEditChild(fv::ProjectData& project, fv::RunState& run, MyEditClient* client,
                         const DocumentPageFactory& ladderFactory, QWidget* parent)
    : QWidget(parent), project_(project), run_(run), client_(client) {
  setObjectName("MyEditChild");
  setWindowTitle(QStringLiteral("Editor"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  stack_ = new QStackedWidget(this);
  layout->addWidget(stack_);
  const DocumentPageContext context{project_, run_, client_, stack_, client_ ? &client_->Live() : nullptr};
  if (ladderFactory) ladderPage_ = ladderFactory(context);
  if (!ladderPage_) ladderPage_ = new EmptyLadderPage(stack_);
  parameterPage_ = new ParameterPage(context);
  // A window smaller than the ladder page scrolls it (the page shows fewer rows first).
  ladderArea_ = new QScrollArea(stack_);
  ladderArea_->setObjectName(QStringLiteral("LadderPageArea"));
  ladderArea_->setFrameShape(QFrame::NoFrame);
  ladderArea_->setFocusPolicy(Qt::NoFocus);
  ladderArea_->setWidgetResizable(true);
  ladderArea_->setWidget(ladderPage_->Widget());
  stack_->addWidget(ladderArea_);
  stack_->addWidget(parameterPage_);
  ShowPage(project_.LadderPage);
}

MyEditChild::~MyEditChild() {
  if (platform::ActiveDocumentWindow(run_) == this) platform::SetActiveDocumentWindow(run_, nullptr);
}

void MyEditChild::ShowPage(bool ladder) {
  QWidget* page = ladder ? static_cast<QWidget*>(ladderArea_) : static_cast<QWidget*>(parameterPage_);
  if (stack_->currentWidget() != page) {
    stack_->setCurrentWidget(page);
    (ladder ? ladderPage_ : static_cast<DocumentPage*>(parameterPage_))->Activated();
  }
}

bool MyEditChild::ShowsLadderPage() const { return stack_->currentWidget() == ladderArea_; }

DocumentPage* MyEditChild::CurrentPage() const {
  return project_.LadderPage ? ladderPage_ : static_cast<DocumentPage*>(parameterPage_);
}

void MyEditChild::Notify(int channel, int code) {
  if (channel != ChannelDocument) return;
  switch (code) {
    case NotifyKeyDown:
    case NotifyKeyUp: {
      // A modal dialog opened from a key must not let the tick start a monitor poll.
      const bool wasBusy = run_.UiBusy;
      run_.UiBusy = true;
      if (code == NotifyKeyDown) {
        CurrentPage()->KeyDown(run_.LastKeyCode);
      } else {
        CurrentPage()->KeyUp(run_.LastKeyCode);
      }
      run_.UiBusy = wasBusy;
      return;
    }
    case NotifyAskOnlineBlockWrite:
      if (client_) client_->PostClientRequest(ClientRequestOnlineBlockWrite);
      return;
    case NotifyResetParameterScroll:
    case NotifyParametersRead:
    case NotifyParametersLoaded:
      parameterPage_->Notify(code);
      return;
    default:
      break;
  }
  if (code == NotifyFileLoaded || code == NotifyNewProject)
    fv::ReinitialiseDocumentTables(project_);
  ladderPage_->Notify(code);
  if (ForBothPages(code)) parameterPage_->Notify(code);
}
