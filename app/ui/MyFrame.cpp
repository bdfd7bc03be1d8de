// Main frame construction and set-up, status fields, toolbars, recent-file items, start-up
// logo and document-window placement.
#include "app/ui/MyFrame.h"

#include "app/CommandIds.h"
#include "app/DocumentLayout.h"
#include "app/platform/Decorations.h"
#include "app/platform/Fonts.h"
#include "app/platform/Keys.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace fv::app;

// The pictures are compiled into the static UI library; its initializer must be pulled in.
static void InitAppResources() { Q_INIT_RESOURCE(app); }

namespace {

// The program's own pictures are SVG; render them at their design size.
QPixmap RenderPicture(const QString& path) {
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return {};
  QPixmap pixmap(renderer.defaultSize());
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

QPixmap Glyph(int id) { return RenderPicture(QStringLiteral(":/app/glyphs/%1.svg").arg(id)); }

// The glyphs' letters are drawn 14 pixels high, the size of 10-point text on an ordinary screen;
// a larger text size scales the whole glyph.
constexpr double kGlyphLetterPixels = 14.0;

// A glyph as an icon of `size` (logical pixels) with pictures for ordinary and double-density
// screens, each rendered from the drawing so lines and letters stay sharp.
QIcon ScaledGlyph(int id, QSize size) {
  QSvgRenderer renderer(QStringLiteral(":/app/glyphs/%1.svg").arg(id));
  QIcon icon;
  if (!renderer.isValid()) return icon;
  for (const qreal ratio : {1.0, 2.0}) {
    QPixmap pixmap(size * ratio);
    pixmap.fill(Qt::transparent);
    {
      QPainter painter(&pixmap);
      renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(ratio);
    icon.addPixmap(pixmap);
  }
  return icon;
}

// Menu text without mnemonic marks and accelerator hint: the toolbar hint.
QString HintOf(const QString& menuText) {
  QString hint = menuText.section(QLatin1Char('\t'), 0, 0);
  hint.remove(QLatin1Char('&'));
  return hint.trimmed();
}

struct Button {
  int glyph;  // 0 = separator
  int command;
};

constexpr Button kMainButtons[] = {
    {1, CmNew}, {2, CmOpen}, {3, CmSave}, {0, 0}, {4, CmPrint}, {5, CmPrintPreview}, {0, 0},
    {9, CmSymbol}, {0, 0}, {296, CmLink}, {10, CmMonitor}, {11, CmLadderSimulator},
    {12, CmLadderRun}, {13, CmLadderStop}, {293, CmLadderQuit}, {14, CmRead}, {15, CmWrite},
    {0, 0}, {16, CmHelp},
};

constexpr Button kLadderButtons[] = {
    {17, 502}, {18, 503}, {19, 504}, {20, 505}, {21, 506}, {23, 507}, {294, 508}, {295, 509},
    {24, 510}, {0, 0}, {26, 511}, {27, 512}, {0, 0}, {28, 513}, {29, 514}, {290, 515},
};

// Hints of the ladder tools, which have no menu item.
const char* const kToolHints[] = {"I", "Q", "M", "T", "C", "G", "H", "F", "D",
                                  "A", "L", "Del.", "Ins.", "N"};

void AddSeparator(QToolBar* bar, int width) {
  auto* spacer = new QWidget(bar);
  spacer->setFixedWidth(width);
  bar->addWidget(spacer);
}

}  // namespace

MyFrame::MyFrame(fv::ProjectData& project, fv::RunState& run, fv::LiveState& live, Options options, QWidget* parent)
    : QMainWindow(parent), project_(project), run_(run), live_(live), options_(std::move(options)) {
  InitAppResources();
  setObjectName("MyFrame");
  setWindowTitle(QString::fromLatin1(kCaption));
  client_ = new MyEditClient(project_, run_, live_, this);
  client_->SetFrame(this);
  setCentralWidget(client_);
  BuildMenuBar();
  BuildStatusBar();
  BuildMainToolbar();
}

MyFrame::~MyFrame() = default;

// ---------------------------------------------------------------------------------------------
// Construction

void MyFrame::BuildMenuBar() {
  const std::vector<platform::MenuItem> items = platform::Menu(1000);
  std::function<void(QMenu*, const std::vector<platform::MenuItem>&)> fill =
      [&](QMenu* menu, const std::vector<platform::MenuItem>& children) {
        for (const auto& item : children) {
          if (item.separator) {
            menu->addSeparator();
          } else if (item.IsPopup()) {
            QMenu* sub = menu->addMenu(item.text);
            if (item.id != 0) {
              sub->menuAction()->setData(item.id);
              menuActions_[item.id] = sub->menuAction();
              client_->RegisterAction(sub->menuAction(), true);
            }
            fill(sub, item.children);
          } else {
            QAction* action = menu->addAction(item.text);
            action->setData(item.id);
            menuActions_[item.id] = action;
            client_->RegisterAction(action, true);
          }
        }
      };
  int index = 0;
  for (const auto& top : items) {
    QMenu* menu = menuBar()->addMenu(top.text);
    if (index < 4) popups_[index] = menu;
    ++index;
    fill(menu, top.children);
    // Enabling follows the state at the moment the menu opens.
    connect(menu, &QMenu::aboutToShow, client_, &MyEditClient::RefreshCommands);
  }
}

void MyFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  const QFont font = platform::PageFont("MS Sans Serif", "Liberation Sans", 11);
  bar->setFont(font);
  const QFontMetrics metrics(font);
  static constexpr int kWidths[StatusFieldCount] = {12, 5, 10, 8, 12, 5};
  for (int f = 0; f < StatusFieldCount; ++f) {
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("StatusField%1").arg(f));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFont(font);
    label->setMinimumWidth(kWidths[f] * metrics.averageCharWidth());
    statusFields_[f] = label;
    bar->addWidget(label);
  }
  QString model = platform::Text(1025);
  model.replace(model.indexOf(QLatin1String("%s")), 2, QStringLiteral(" xxxxxxxxxxxx"));
  SetStatusText(StatusFileName, QStringLiteral("None.xxx"));
  SetStatusText(StatusVersion, QStringLiteral("Ver: x.xx"));
  SetStatusText(StatusLadder, platform::Text(1001));
  SetStatusText(StatusModel, model);
  SetStatusText(StatusLink, platform::Text(1039));
  SetStatusText(StatusEditMode, platform::Text(1048));
}

void MyFrame::BuildMainToolbar() {
  mainToolbar_ = new QToolBar(this);
  mainToolbar_->setObjectName("MainToolbar");
  mainToolbar_->setMovable(false);
  mainToolbar_->setFloatable(false);
  mainToolbar_->setIconSize(QSize(20, 20));
  QFont font = mainToolbar_->font();
  font.setPointSize(10);
  mainToolbar_->setFont(font);
  for (const Button& b : kMainButtons) {
    if (b.glyph == 0) {
      AddSeparator(mainToolbar_, 10);
      continue;
    }
    QAction* action = mainToolbar_->addAction(QIcon(Glyph(b.glyph)), QString());
    action->setData(b.command);
    const QAction* menuItem = CommandAction(b.command);
    action->setToolTip(menuItem ? HintOf(menuItem->text()) : QString());
    action->setEnabled(false);
    toolbarActions_[b.command] = action;
    client_->RegisterAction(action, false);
  }
  addToolBar(Qt::TopToolBarArea, mainToolbar_);
}

void MyFrame::CreateLadderToolbar() {
  ladderToolbar_ = new QToolBar(QString::fromLatin1(platform::TextBytes(1032, 20).c_str()), this);
  ladderToolbar_->setObjectName("LadderToolbar");
  ladderToolbar_->setMovable(true);
  ladderToolbar_->setFloatable(true);
  QFont font = ladderToolbar_->font();
  font.setPointSize(10);
  ladderToolbar_->setFont(font);
  int tool = 0;
  for (const Button& b : kLadderButtons) {
    if (b.glyph == 0) {
      AddSeparator(ladderToolbar_, 6);
      continue;
    }
    const QSize design = QSvgRenderer(QStringLiteral(":/app/glyphs/%1.svg").arg(b.glyph)).defaultSize();
    const double scale = std::max(1.0, QFontInfo(font).pixelSize() / kGlyphLetterPixels);
    const QSize size(qRound(design.width() * scale), qRound(design.height() * scale));
    auto* action = new QAction(ScaledGlyph(b.glyph, size), QString::fromLatin1(kToolHints[tool++]), this);
    action->setData(b.command);
    action->setEnabled(false);
    // Each button keeps its glyph's size (contact-and-coil glyphs are the widest). A button
    // placed straight on the bar would take the bar's square icon size and shrink the glyph,
    // so it sits in a holder of its own.
    auto* holder = new QWidget(ladderToolbar_);
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QToolButton(holder);
    button->setDefaultAction(action);
    button->setIconSize(size);
    button->setAutoRaise(true);
    holderLayout->addWidget(button);
    ladderToolbar_->addWidget(holder);
    toolbarActions_[b.command] = action;
    client_->RegisterAction(action, false);
  }
  addToolBar(Qt::BottomToolBarArea, ladderToolbar_);
}

void MyFrame::Create() {
  client_->SetupWindow();
  SetupWindow();
}

// ---------------------------------------------------------------------------------------------
// Set-up

void MyFrame::SetupWindow() {
  startDirectory_ = options_.startDirectory.isEmpty() ? QDir::currentPath()
                                                      : options_.startDirectory;
  PlaceFullScreen();
  LoadRecentFileItems();
  client_->RefreshCommands();
  ShowStartLogo();
}

QRect MyFrame::ScreenArea() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

QSize MyFrame::ScreenSize() const { return ScreenArea().size(); }

void MyFrame::PlaceFullScreen() {
  // Not resizable and not maximizable: the frame always covers the whole screen.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  FitScreenArea();
  if (QScreen* s = screen()) connect(s, &QScreen::availableGeometryChanged, this, &MyFrame::FitScreenArea);
}

void MyFrame::FitScreenArea() {
  // The whole screen as the desktop leaves it (panels excluded), the window manager's title bar
  // and borders inside it: the status bar's last row stays on the screen.
  const QRect area = ScreenArea();
  fittedDecorations_ = platform::DecorationsOf(this);
  setFixedSize(area.size() - fittedDecorations_);
  move(area.topLeft());
}

bool MyFrame::event(QEvent* event) {
  const bool done = QMainWindow::event(event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
      // The decorations are known only once the window manager has put them on (and change
      // with its theme): fit again when they differ from those last fitted.
      if (isVisible() && !isMinimized() && platform::DecorationsOf(this) != fittedDecorations_) FitScreenArea();
      break;
    default:
      break;
  }
  return done;
}

void MyFrame::LoadRecentFileItems() {
  recentFiles_ = LoadRecentFiles(QFile::encodeName(startDirectory_).toStdString());
  lastRecentId_ = CmExit;
  QMenu* file = popups_[FilePopup];
  QAction* exit = CommandAction(CmExit);
  if (!file || !exit) return;
  for (int k = 1; k <= kRecentFileCount; ++k) {
    const std::string& name = recentFiles_.Names[k - 1];
    if (name.empty()) continue;
    // Items are numbered from 890 in the order inserted; the list is filled from the top.
    const int id = (lastRecentId_ == CmExit) ? CmRecentFile1 : lastRecentId_ + 1;
    auto* item = new QAction(
        QFile::decodeName(RecentMenuText(k, recentFiles_.Directories[k - 1], name).c_str()), file);
    item->setData(id);
    file->insertAction(exit, item);
    menuActions_[id] = item;
    client_->RegisterAction(item, true);
    lastRecentId_ = id;
  }
  if (lastRecentId_ != CmExit) {
    QAction* separator = file->insertSeparator(exit);
    separator->setData(static_cast<int>(CmRecentSeparator));
    menuActions_[CmRecentSeparator] = separator;
  }
}

void MyFrame::RefreshRecentFileItems() {
  recentFiles_ = LoadRecentFiles(QFile::encodeName(startDirectory_).toStdString());
  QMenu* file = popups_[FilePopup];
  QAction* exit = CommandAction(CmExit);
  if (!file || !exit) return;
  const bool hadItems = lastRecentId_ != CmExit;
  // Items 890..893 all exist afterwards (missing ones go after the last present one).
  QAction* before = exit;
  if (QAction* separator = CommandAction(CmRecentSeparator)) before = separator;
  for (int id = CmRecentFile1; id <= CmRecentFile4; ++id) {
    if (CommandAction(id)) continue;
    auto* item = new QAction(file);
    item->setData(id);
    const int next = id + 1;
    QAction* anchor = (next <= CmRecentFile4 && CommandAction(next)) ? CommandAction(next) : before;
    file->insertAction(anchor, item);
    menuActions_[id] = item;
    client_->RegisterAction(item, true);
  }
  if (!hadItems && !CommandAction(CmRecentSeparator)) {
    QAction* separator = file->insertSeparator(exit);
    separator->setData(static_cast<int>(CmRecentSeparator));
    menuActions_[CmRecentSeparator] = separator;
  }
  lastRecentId_ = CmExit;
  for (int k = 1; k <= kRecentFileCount; ++k) {
    const int id = RecentFileCommand(k);
    QAction* item = CommandAction(id);
    const std::string& name = recentFiles_.Names[k - 1];
    if (name.empty()) {
      menuActions_.erase(id);
      delete item;
      continue;
    }
    item->setText(QFile::decodeName(
        RecentMenuTextAfterSave(k, recentFiles_.Directories[k - 1], name).c_str()));
    lastRecentId_ = id;
  }
  client_->RefreshCommands();
}

void MyFrame::ShowStartLogo() {
  if (options_.logoMs <= 0) return;
  // Dialog 27 serves high-resolution screens, 25 the others; both show "StartLogo".
  QDialog logo(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
  logo.setObjectName(run_.HighDpi ? "dialog27" : "dialog25");
  auto* layout = new QVBoxLayout(&logo);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* picture = new QLabel(&logo);
  picture->setObjectName(platform::ControlName(101));
  picture->setPixmap(RenderPicture(QStringLiteral(":/app/startlogo.svg")));
  layout->addWidget(picture);
  logo.show();
  // The wait lets the logo paint but takes no input.
  QEventLoop wait;
  QTimer::singleShot(options_.logoMs, &wait, &QEventLoop::quit);
  wait.exec(QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------------------------------------
// Commands, status fields, toolbars, layout

QAction* MyFrame::CommandAction(int id) const {
  auto it = menuActions_.find(id);
  return it == menuActions_.end() ? nullptr : it->second;
}

QAction* MyFrame::ToolbarAction(int id) const {
  auto it = toolbarActions_.find(id);
  return it == toolbarActions_.end() ? nullptr : it->second;
}

void MyFrame::SetStatusText(StatusField field, const QString& text) {
  statusFields_[field]->setText(text);
}

QString MyFrame::StatusText(StatusField field) const { return statusFields_[field]->text(); }

bool MyFrame::LadderToolbarVisible() const { return ladderToolbar_ && !ladderToolbar_->isHidden(); }

void MyFrame::ShowLadderToolbar() {
  if (ladderToolbar_ && ladderToolbar_->isHidden()) {
    // Showing docks the bar at the bottom edge again, wherever it floated before.
    addToolBar(Qt::BottomToolBarArea, ladderToolbar_);
    ladderToolbar_->show();
  }
}

void MyFrame::HideLadderToolbar() {
  if (ladderToolbar_ && !ladderToolbar_->isHidden()) ladderToolbar_->hide();
}

void MyFrame::ToggleLadderToolbar() {
  if (LadderToolbarVisible()) {
    HideLadderToolbar();
  } else {
    ShowLadderToolbar();
  }
  // The bar's space goes to the client at once, so the document follows now, not only when the
  // client's own resize reaches it.
  if (QLayout* l = layout()) l->activate();
  FitDocumentWindow();
}

void MyFrame::FitDocumentWindow() {
  QMdiSubWindow* document = client_->DocumentWindow();
  if (!document) return;
  const QSize room = client_->viewport()->size();
  const WindowRect r = DocumentWindowRect(LayoutScreenWidth(ScreenSize().width()), room.width(), room.height());
  document->setGeometry(r.x, r.y, r.width, r.height);
}

void MyFrame::LayoutDocumentWindow(bool ladderPage, bool firstCreation) {
  const QSize screen = ScreenSize();
  const LayoutValues v = ComputeLayoutValues(screen.width(), screen.height(), run_.HighDpi);
  run_.ScreenWidth = v.ScreenWidth;
  run_.ScreenHeight = v.ScreenHeight;
  if (ladderPage) {
    ShowLadderToolbar();
  } else {
    HideLadderToolbar();
  }
  if (QLayout* l = layout()) l->activate();
  FitDocumentWindow();
  if (firstCreation || ladderPage) {
    run_.LadderRowsVisible = v.LadderRowsVisible;
    run_.ParameterRowsVisible = v.ParameterRowsVisible;
  }
  if (firstCreation) {
    run_.ToolAnchorX1 = v.ToolAnchorX1;
    run_.ToolAnchorX2 = v.ToolAnchorX2;
    run_.ToolAnchorY = v.ToolAnchorY;
  }
}

// ---------------------------------------------------------------------------------------------
// Events

void MyFrame::closeEvent(QCloseEvent* event) {
  if (client_->CanClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MyFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  // Tool windows and dialogs ask for no minimise button, but some window managers (openbox
  // among them) give them one anyway and minimise the window they belong to, this frame, with
  // them: the whole program would vanish, with no task bar to bring it back. The window manager
  // gives a window the focus as its button is pressed, so a minimise that reaches the frame while
  // another of the program's windows has the focus came from that window: the frame, and the
  // tools with it, come back at once. The frame's own minimise (its button gives it the focus
  // first) and one asked for while another program is active go through.
  const QWindow* focus = QGuiApplication::focusWindow();
  if (!focus || focus == windowHandle()) return;
  QTimer::singleShot(0, this, [this] {
    showNormal();
    activateWindow();
  });
}

// Keys that no child took (focus on a toolbar or nowhere) still reach the client.
void MyFrame::keyPressEvent(QKeyEvent* event) {
  const int vk = platform::VirtualKey(*event);
  if (vk == 0) return QMainWindow::keyPressEvent(event);
  client_->HandleKeyDown(vk, event->modifiers().testFlag(Qt::ShiftModifier),
                         event->modifiers().testFlag(Qt::ControlModifier));
}

void MyFrame::keyReleaseEvent(QKeyEvent* event) {
  const int vk = platform::VirtualKey(*event);
  if (vk == 0 || event->isAutoRepeat()) return QMainWindow::keyReleaseEvent(event);
  client_->HandleKeyUp(vk);
}
