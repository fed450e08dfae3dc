// The main window's toolbars beyond their contents: pictures, View > Toolbars, drop-downs, the tab
// strip's dock and the stored window layout.

#include "shell/dlgMain.h"

#include "base/uCommandNames.h"
#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "platform/uSettingsStore.h"
#include "shell/uMenuLayout.h"
#include "shell/wdgActionList.h"
#include "shell/wdgCommandIcons.h"
#include "shell/wdgTabStrip.h"

#include <QIcon>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace
{
// The style's own picture of a command, for a desktop that has neither a complete icon theme nor
// Breeze installed.
struct TStandardIcon {
    const char* Action;
    QStyle::StandardPixmap Standard;
};
constexpr TStandardIcon cStandardIcons[] = {
    {cmd::actFileNew, QStyle::SP_FileIcon},
    {cmd::actFileOpen, QStyle::SP_DialogOpenButton},
    {cmd::actFileSave, QStyle::SP_DialogSaveButton},
    {cmd::actFileClose, QStyle::SP_DialogCloseButton},
    {cmd::actOpenContainFolder, QStyle::SP_DirOpenIcon},
    {cmd::actEditUndo, QStyle::SP_ArrowBack},
    {cmd::actEditRedo, QStyle::SP_ArrowForward},
    {cmd::actEditDelete, QStyle::SP_TrashIcon},
    {cmd::actEditFind, QStyle::SP_FileDialogContentsView},
    {cmd::actFormatOptions, QStyle::SP_FileDialogDetailedView},
    {cmd::actFormatFullScreen, QStyle::SP_TitleBarMaxButton},
    {cmd::actHelpTessary, QStyle::SP_DialogHelpButton},
    {cmd::actHelpAbout, QStyle::SP_MessageBoxInformation},
};

// Commands whose picture no installed theme has get a glyph drawn in the text colour, so that the
// view toolbar stays narrow.
struct TGlyphIcon {
    const char* Action;
    const char16_t* Glyph;
};
constexpr TGlyphIcon cGlyphIcons[] = {
    {cmd::actFormatWordWrap, u"\u21B5"},
    {cmd::actViewRuler, u"\u2502\u2506"},
    {cmd::actFormatShowGutter, u"\u258F\u2261"},
    {cmd::actFormatLineNum, u"12"},
    {cmd::actViewCodeFolding, u"\u229F"},
    {cmd::actViewIndentGuides, u"\u250A\u2261"},
    {cmd::actFormatSpecChar, u"\u00B6"},
    {cmd::actFormatAutoDown, u"\u2192|"},
    {cmd::actHighlighter, u"Aa"},
    {cmd::actFormatAlwaysTop, u"\u2912"},
    {cmd::actFormatColumnMode, u"\u25A6"},
    {cmd::actViewAsHexText, u"0x"},
};

// A glyph is drawn only when a size of it is first shown, at that size: most are never shown in
// a disabled state or in a menu.
class TGlyphIconEngine : public QIconEngine
{
public:
    TGlyphIconEngine(const QString& glyph, const QPalette& palette)
        : m_glyph(glyph)
        , m_normal(palette.color(QPalette::Active, QPalette::WindowText))
        , m_disabled(palette.color(QPalette::Disabled, QPalette::WindowText))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        QFont font = painter->font();
        // Drawn on a square: one character fills most of it, two or more half.
        const int side = std::min(rect.width(), rect.height());
        font.setPixelSize(std::max(1, side * (m_glyph.size() > 1 ? 24 : 34) / 48));
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(mode == QIcon::Disabled ? m_disabled : m_normal);
        painter->drawText(rect, Qt::AlignCenter, m_glyph);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const bool disabled = mode == QIcon::Disabled;
        for (const TDrawn& drawn : std::as_const(m_drawn))
            if (drawn.Size == size && drawn.Disabled == disabled)
                return drawn.Pixmap;
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, pixmap.rect(), mode, state);
        painter.end();
        m_drawn.append({size, disabled, pixmap});
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QIconEngine* clone() const override { return new TGlyphIconEngine(*this); }

private:
    struct TDrawn {
        QSize Size;
        bool Disabled;
        QPixmap Pixmap;
    };

    QString m_glyph;
    QColor m_normal;
    QColor m_disabled;
    QList<TDrawn> m_drawn;
};

constexpr char cToolbarsValue[] = "Toolbars";
constexpr char cDockKey[] = "Dock\\";
constexpr char cDockValue[] = "State";
// The toggle's data: the bar it shows or hides.
constexpr char cToggledProperty[] = "toggledBar";

QString DockKey()
{
    return SettingsRoot() + QLatin1String(cDockKey);
}

// A stored layout; nullopt when there is none or it is not one the window wrote.
std::optional<TWindowLayout> ReadLayout(const QString& key, const char* name)
{
    try {
        TRegistry registry;
        if (!registry.OpenKeyReadOnly(key))
            return std::nullopt;
        return DecodeWindowLayout(registry.ReadString(QLatin1String(name)));
    } catch (const ERegistryError&) {
        return std::nullopt;
    }
}

// Layout bookkeeping never keeps the window from opening or closing: errors are ignored.
void WriteLayout(const QString& key, const char* name, const TWindowLayout& layout)
{
    try {
        TRegistry registry;
        if (registry.OpenKey(key, true)) {
            registry.WriteString(QLatin1String(name), EncodeWindowLayout(layout));
            registry.CloseKey();
        }
    } catch (const ERegistryError&) {
    }
}
} // namespace

QStringList TMainDialog::PicturedCommandNames()
{
    QStringList names;
    for (const TCommandIcon& icon : CommandIcons())
        names.append(QString::fromLatin1(icon.Action));
    for (const TStandardIcon& standard : cStandardIcons)
        names.append(QString::fromLatin1(standard.Action));
    for (const TGlyphIcon& glyph : cGlyphIcons)
        names.append(QString::fromLatin1(glyph.Action));
    return names;
}

void TMainDialog::SetActionIcons()
{
    // The desktop's theme as the platform named it before the program chose one.
    static const QString desktopTheme = QIcon::themeName();
    std::vector<TCommandIcon> used;
    for (const TCommandIcon& icon : CommandIcons())
        if (m_actions->Find(QString::fromLatin1(icon.Action)))
            used.push_back(icon);
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    AddDataFolderIconPaths();
    QIcon::setThemeName(ChooseCommandIconTheme(desktopTheme, dark, used));
    // Without a complete theme the common pictures may still be found in Adwaita.
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    for (const TCommandIcon& icon : used) {
        QAction* action = m_actions->Find(QString::fromLatin1(icon.Action));
        QIcon picture = ThemeCommandIcon(icon);
        for (const TGlyphIcon& glyph : cGlyphIcons)
            if (picture.isNull() && qstrcmp(glyph.Action, icon.Action) == 0)
                picture = QIcon(new TGlyphIconEngine(QString::fromUtf16(glyph.Glyph), palette()));
        for (const TStandardIcon& standard : cStandardIcons)
            if (picture.isNull() && qstrcmp(standard.Action, icon.Action) == 0)
                picture = style()->standardIcon(standard.Standard);
        action->setIcon(picture);
    }
}

void TMainDialog::CreateToolbarsMenu()
{
    sMenuToolbars = new QMenu(LanguageText(AssignedCaption(u"sMenuToolbars"), GetLanguage()), this);
    sMenuToolbars->setObjectName(QStringLiteral("sMenuToolbars"));
    for (const TToolbarToggle& toggle : ToolbarToggles()) {
        QWidget* bar = nullptr;
        QAction* action = nullptr;
        if (toggle.Toolbar) {
            auto* toolbar =
                findChild<QToolBar*>(QLatin1String(toggle.Toolbar), Qt::FindDirectChildrenOnly);
            if (!toolbar)
                continue;
            bar = toolbar;
            action = toolbar->toggleViewAction();
        } else {
            bar = statusBar();
            action = new QAction(
                LanguageText(AssignedCaption(QString::fromLatin1(toggle.Name)), GetLanguage()),
                sMenuToolbars);
            action->setCheckable(true);
            connect(action, &QAction::triggered, bar, &QWidget::setVisible);
        }
        action->setObjectName(QLatin1String(toggle.Name));
        action->setProperty(cToggledProperty, QVariant::fromValue<QObject*>(bar));
        sMenuToolbars->addAction(action);
    }
    AddToolbarMenuItems(sMenuToolbars, true);
    // A bar hidden before the window first showed never told its toggle.
    connect(sMenuToolbars, &QMenu::aboutToShow, this, [this] {
        for (QAction* action : sMenuToolbars->actions())
            if (auto* bar =
                    qobject_cast<QWidget*>(action->property(cToggledProperty).value<QObject*>()))
                action->setChecked(!bar->isHidden());
    });
}

void TMainDialog::AttachToolbarDropDowns(QToolBar* bar)
{
    for (QAction* action : bar->actions())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            button && action->menu<QMenu*>())
            button->setPopupMode(QToolButton::MenuButtonPopup);
    UpdateOpenDropDowns();
}

void TMainDialog::UpdateOpenDropDowns()
{
    // The recent files drop down from Open while there are any (Reopen is enabled exactly then).
    QAction* open = m_actions->Find(cmd::actFileOpen);
    QAction* reopen = m_actions->Find(cmd::actUpdReopen);
    auto* recent = findChild<QMenu*>(QStringLiteral("mnuRecentFiles"));
    if (!open || !recent)
        return;
    const bool any = !reopen || reopen->isEnabled();
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(open))) {
            button->setMenu(any ? recent : nullptr);
            button->setPopupMode(any ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
        }
    }
}

void TMainDialog::AttachToolbarDropDowns()
{
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        AttachToolbarDropDowns(bar);
    // Once, on the window: a button drops every connection of an action it stops showing, and
    // the recent files' menu shows through Reopen.
    if (QAction* reopen = m_actions->Find(cmd::actUpdReopen))
        connect(reopen, &QAction::changed, this, &TMainDialog::UpdateOpenDropDowns);
}

void TMainDialog::DockTabStrip(Qt::ToolBarArea area)
{
    // A row of its own, the one nearest the documents.
    addToolBarBreak(area);
    addToolBar(area, tbTabStrip);
    FollowTabStripDock();
}

void TMainDialog::FollowTabStripDock()
{
    tsTabs->setShape(toolBarArea(tbTabStrip) == Qt::BottomToolBarArea ? QTabBar::RoundedSouth
                                                                      : QTabBar::RoundedNorth);
    UpdateTabStripVisibility();
}

void TMainDialog::ApplyLayoutState(const QByteArray& state, bool statusBarShown)
{
    // A state the framework cannot read leaves the layout as it was, status bar included.
    if (!restoreState(state))
        return;
    statusBar()->setVisible(statusBarShown);
    FollowTabStripDock();
}

void TMainDialog::RestoreToolbarLayout()
{
    const std::optional<TWindowLayout> toolbars = ReadLayout(SettingsRoot(), cToolbarsValue);
    const std::optional<TWindowLayout> dock = ReadLayout(DockKey(), cDockValue);
    m_layoutSerial = std::max({0, toolbars ? toolbars->Serial : 0, dock ? dock->Serial : 0});
    RestoreToolbarButtons();
    if (!toolbars)
        return;
    restoreGeometry(toolbars->Geometry);
    ApplyLayoutState(toolbars->State, toolbars->StatusBarShown);
}

void TMainDialog::RestoreDockLayout()
{
    // Both stores hold the whole state; the panels exist only now. The newer one wins: a window
    // that was destroyed without closing saved its toolbars, not its panels.
    const std::optional<TWindowLayout> dock = ReadLayout(DockKey(), cDockValue);
    const std::optional<TWindowLayout> toolbars = ReadLayout(SettingsRoot(), cToolbarsValue);
    const std::optional<TWindowLayout>& newer =
        dock && (!toolbars || dock->Serial >= toolbars->Serial) ? dock : toolbars;
    if (newer)
        ApplyLayoutState(newer->State, newer->StatusBarShown);
}

void TMainDialog::SaveDockLayout()
{
    if (m_layoutSerial < std::numeric_limits<qint32>::max())
        ++m_layoutSerial;
    WriteLayout(DockKey(), cDockValue,
                {m_layoutSerial, saveGeometry(), saveState(), !statusBar()->isHidden()});
}

void TMainDialog::SaveToolbarLayout()
{
    if (m_layoutSerial < std::numeric_limits<qint32>::max())
        ++m_layoutSerial;
    WriteLayout(SettingsRoot(), cToolbarsValue,
                {m_layoutSerial, saveGeometry(), saveState(), !statusBar()->isHidden()});
}
