// TMainDialog: the Window menu's arrangements of the child windows, Stay On Top and Full Screen.

#include "shell/dlgMain.h"

#include "base/uCommandNames.h"
#include "shell/uWindowLayout.h"
#include "shell/wdgActionList.h"
#include "shell/wdgEventHook.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace
{
// A tiled window is kept at least this high (or wide), in title bar heights.
constexpr int cMinTileTitleBars = 4;

bool IsMinimized(const QMdiSubWindow* window)
{
    return window->windowState() & Qt::WindowMinimized;
}

// The window of the arrangements' size and state: neither maximised nor minimised.
void ShowNormal(QMdiSubWindow* window)
{
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        window->showNormal();
}

int TitleBarHeight(const QMdiArea& area)
{
    return area.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &area);
}
} // namespace

void TMainDialog::CreateWindowActions()
{
    TActionList& actions = Actions();
    const auto enabledWithWindows = [this](QAction& action) {
        action.setEnabled(!mdiArea->subWindowList().isEmpty());
    };
    actions.Add(
        cmd::actWindowTileHor, QStringLiteral("Tile &Horizontal"), {},
        [this] { TileWindows(false); }, enabledWithWindows);
    actions.Add(
        cmd::actWindowTileVert, QStringLiteral("Tile &Vertical"), {}, [this] { TileWindows(true); },
        enabledWithWindows);
    actions.Add(
        cmd::actWindowCascade, QStringLiteral("&Cascade"), {}, [this] { CascadeWindows(); },
        enabledWithWindows);
    actions.Add(
        cmd::actWindowArrange, QStringLiteral("&Arrange Icons"), {},
        [this] { ArrangeWindowIcons(); }, enabledWithWindows);
    actions.Add(
        cmd::actWindowMaximizeAll, QStringLiteral("Maximize All"), {},
        [this] {
            // The area keeps one window maximised, the active one, and maximises each window
            // it activates while that is so: the minimised ones come back, the active one grows.
            ++m_arrangement;
            const QList<QMdiSubWindow*> windows = SubWindowsTopFirst();
            QMdiSubWindow* active = mdiArea->activeSubWindow();
            if (!active)
                active = windows.constFirst();
            for (QMdiSubWindow* window : windows)
                if (window != active && IsMinimized(window))
                    window->showNormal();
            active->showMaximized();
            mdiArea->setActiveSubWindow(active);
        },
        enabledWithWindows);
    actions.Add(
        cmd::actWindowMinimizeAll, QStringLiteral("Minimize All"), {},
        [this] {
            for (QMdiSubWindow* window : SubWindowsTopFirst())
                window->showMinimized();
            ArrangeWindowIcons();
        },
        enabledWithWindows);

    actions.Add(
        cmd::actFormatAlwaysTop, QStringLiteral("Stay On Top"), QKeySequence(Qt::ALT | Qt::Key_F12),
        [this] { SetStayOnTop(Action(cmd::actFormatAlwaysTop)->isChecked()); }, {}, true);
    actions.Add(cmd::actFormatFullScreen, QStringLiteral("Full Screen"), QKeySequence(Qt::Key_F11),
                [this] { ToggleFullScreen(); });

    // A window that closes in full screen leaves it first: the bars' visibility is what the
    // stored toolbar layout keeps.
    // While the base classes are destroyed the watched object is no TMainDialog any more.
    installEventFilter(new TEventHook(this, [this](QObject* watched, QEvent* event) {
        if (event->type() == QEvent::Hide && !event->spontaneous() &&
            qobject_cast<TMainDialog*>(watched) && m_fullScreen && !m_changingWindowFlags &&
            !m_hidingToTray)
            LeaveFullScreen();
        return false;
    }));
}

// In the stacking order, the active window first.
QList<QMdiSubWindow*> TMainDialog::SubWindowsTopFirst() const
{
    QList<QMdiSubWindow*> windows = mdiArea->subWindowList(QMdiArea::StackingOrder);
    std::reverse(windows.begin(), windows.end());
    return windows;
}

void TMainDialog::TileWindows(bool sideBySide)
{
    QList<QMdiSubWindow*> tiled;
    int minimized = 0;
    QSize icon;
    for (QMdiSubWindow* window : SubWindowsTopFirst()) {
        if (!IsMinimized(window)) {
            tiled.append(window);
            continue;
        }
        ++minimized;
        icon = window->size();
    }
    if (tiled.isEmpty())
        return;
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    for (QMdiSubWindow* window : std::as_const(tiled))
        ShowNormal(window);
    const QRect area = AreaAboveIcons(TilingArea(), minimized, icon);
    const int minExtent = cMinTileTitleBars * TitleBarHeight(*mdiArea);
    const QList<QRect> rects = sideBySide ? TileVertical(area, int(tiled.size()), minExtent)
                                          : TileHorizontal(area, int(tiled.size()), minExtent);
    for (qsizetype i = 0; i < tiled.size(); ++i)
        tiled[i]->setGeometry(rects[i]);
    if (active)
        mdiArea->setActiveSubWindow(active);
    // The tab strip shows only over a maximised window: once the main window's layout has given
    // its row to the area, the tiles are laid out again over the whole area, unless the windows
    // were arranged otherwise meanwhile.
    const int arrangement = ++m_arrangement;
    const QSize size = mdiArea->contentsRect().size();
    QMetaObject::invokeMethod(
        this,
        [this, sideBySide, arrangement, size] {
            if (arrangement == m_arrangement && mdiArea->contentsRect().size() != size)
                TileWindows(sideBySide);
        },
        Qt::QueuedConnection);
}

// The whole inside of the area: scroll bars that windows shown normal again need for a moment
// are left out, since the arranged windows fit inside.
QRect TMainDialog::TilingArea() const
{
    return QRect(QPoint(0, 0), mdiArea->contentsRect().size());
}

void TMainDialog::CascadeWindows()
{
    ++m_arrangement;
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : SubWindowsTopFirst())
        if (!IsMinimized(window))
            windows.prepend(window);
    if (windows.isEmpty())
        return;
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    for (QMdiSubWindow* window : std::as_const(windows))
        ShowNormal(window);
    // Bottom of the stack first: the window in front ends lowest and rightmost, still in front.
    const QList<QRect> rects = Cascade(TilingArea(), int(windows.size()), TitleBarHeight(*mdiArea));
    for (qsizetype i = 0; i < windows.size(); ++i) {
        windows[i]->setGeometry(rects[i]);
        windows[i]->raise();
    }
    if (active)
        mdiArea->setActiveSubWindow(active);
}

void TMainDialog::ArrangeWindowIcons()
{
    ++m_arrangement;
    QList<QMdiSubWindow*> icons;
    for (QMdiSubWindow* window : mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (IsMinimized(window))
            icons.append(window);
    if (icons.isEmpty())
        return;
    const QList<QRect> rects =
        ArrangeIcons(mdiArea->viewport()->rect(), int(icons.size()), icons.constFirst()->size());
    for (qsizetype i = 0; i < icons.size(); ++i)
        icons[i]->setGeometry(rects[i]);
}

// A new window flag makes the desktop window anew, hidden: it comes back where and as it was.
void TMainDialog::SetStayOnTop(bool on)
{
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = isVisible();
    const Qt::WindowStates state = windowState();
    const QByteArray geometry = saveGeometry();
    m_changingWindowFlags = true;
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    restoreGeometry(geometry);
    setWindowState(state);
    if (visible)
        show();
    m_changingWindowFlags = false;
}

// Every bar that shows goes, and the window fills the screen; the second time the bars come back
// and the window returns to its state, place and size.
void TMainDialog::ToggleFullScreen()
{
    if (m_fullScreen) {
        LeaveFullScreen();
        return;
    }
    m_fullScreenState = windowState();
    m_fullScreenGeometry = saveGeometry();
    m_fullScreenHidden.clear();
    QList<QWidget*> bars;
    if (menuWidget())
        bars.append(menuWidget());
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (bar != tbTabStrip) // it follows the child windows' state
            bars.append(bar);
    for (QDockWidget* dock : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        bars.append(dock);
    bars.append(statusBar());
    for (QWidget* bar : std::as_const(bars))
        if (!bar->isHidden()) {
            m_fullScreenHidden.append(bar);
            bar->hide();
        }
    m_fullScreen = true;
    setWindowState((m_fullScreenState & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
}

void TMainDialog::LeaveFullScreen()
{
    if (!m_fullScreen)
        return;
    m_fullScreen = false;
    for (const QPointer<QWidget>& bar : std::as_const(m_fullScreenHidden))
        if (bar)
            bar->show();
    m_fullScreenHidden.clear();
    setWindowState(m_fullScreenState);
    restoreGeometry(m_fullScreenGeometry);
}
