// TMainDialog: the menus whose items are made at run time (colour schemes, charsets, line breaks,
// bookmarks), the text windows' popup menus, and the menu checks that follow the active page.
// Each menu is a child of the window under the object name the language and the menu bar find it
// by.

#include "shell/dlgMain.h"

#include "base/uCommandNames.h"
#include "documents/frmSource.h"
#include "documents/uCharset.h"
#include "documents/uPageSource.h"
#include "options/dmHL.h"
#include "platform/wdgSourceEditor.h"
#include "shell/wdgActionList.h"

#include <QActionGroup>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>

namespace
{
constexpr int cBookmarkCount = 10;
constexpr TLineBreakStyle cLineBreakStyles[] = {lbDos, lbUnix, lbMac};

// The editor popup's commands; nullptr stands for a separator.
constexpr const char* cEditorMenuItems[] = {
    cmd::actEditUndo,
    cmd::actEditRedo,
    nullptr,
    cmd::actEditCut,
    cmd::actEditCopy,
    cmd::actEditCopyAsHTML,
    cmd::actEditPaste,
    cmd::actEditDelete,
    nullptr,
    cmd::actEditSelectAll,
    nullptr,
    cmd::actEditCodeCompletion,
    cmd::actEditCalc,
    "", // the Convert submenu of the Edit menu
    nullptr,
    cmd::actEditGotoLine,
};

// The charset menu's item of a page: UTF-8 and UTF-16 pages have items of their own.
int CharsetItemOf(const TPageSource& page)
{
    switch (page.Encoding()) {
    case teUTF8:
        return cCharsetUTF8;
    case teUTF16LE:
    case teUTF16BE:
        return cCharsetUTF16;
    default:
        return page.Charset();
    }
}

// Checks the item whose data is value, in submenus too; every item is enabled only with a page
// (and when enabled says so).
void CheckItem(const QMenu& menu, int value, bool withPage, bool enabled = true)
{
    for (QAction* item : menu.actions()) {
        item->setEnabled(withPage && enabled);
        if (item->menu())
            CheckItem(*item->menu(), value, withPage, enabled);
        else
            item->setChecked(withPage && item->isCheckable() && item->data().toInt() == value);
    }
}

QActionGroup* ExclusiveGroup(QMenu* menu)
{
    auto* group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    return group;
}
} // namespace

QMenu* TMainDialog::AddRunTimeMenu(const char* name, const QString& title)
{
    auto* menu = new QMenu(title, this);
    menu->setObjectName(QLatin1String(name));
    connect(menu, &QMenu::aboutToShow, this, &TMainDialog::UpdateRunTimeMenuChecks);
    Actions().WatchMenu(menu);
    return menu;
}

void TMainDialog::CreateRunTimeMenus()
{
    // Its items are made when it is first shown: the catalogue of this run is not known yet.
    subMenuCS = AddRunTimeMenu("subMenuCS", QStringLiteral("&Color Scheme"));

    subMenuCharset = AddRunTimeMenu("subMenuCharset", QStringLiteral("Char&set"));
    QActionGroup* charsets = ExclusiveGroup(subMenuCharset);
    for (int charset = 0; charset < cCharsetCount; ++charset) {
        QAction* item = subMenuCharset->addAction(CharsetCaption(charset));
        item->setCheckable(true);
        item->setData(charset);
        charsets->addAction(item);
        connect(item, &QAction::triggered, this, [this, charset] { ChooseCharset(charset); });
    }
    // The code pages beyond the eleven; their items are made when the menu is first shown, so
    // that no converter is opened at start-up.
    subMenuCharset->addSeparator();
    subMenuCharsetMore = new QMenu(QStringLiteral("&More"), subMenuCharset);
    subMenuCharsetMore->setObjectName(QStringLiteral("subMenuCharsetMore"));
    subMenuCharset->addMenu(subMenuCharsetMore);
    connect(subMenuCharsetMore, &QMenu::aboutToShow, this, [this] {
        FillMoreCharsetMenu();
        UpdateRunTimeMenuChecks();
    });

    subMenuLine = AddRunTimeMenu("subMenuLine", QStringLiteral("&Linebreak"));
    QActionGroup* lineBreaks = ExclusiveGroup(subMenuLine);
    for (const TLineBreakStyle style : cLineBreakStyles) {
        QAction* item = subMenuLine->addAction(LineBreakStyleCaption(style));
        item->setCheckable(true);
        item->setData(int(style));
        lineBreaks->addAction(item);
        connect(item, &QAction::triggered, this, [this, style] {
            if (TFormSource* form = ActiveSourceForm())
                form->Page().ChangeLineBreakStyle(style);
            UpdateRunTimeMenuChecks();
            UpdateStatusBar();
        });
    }

    // The bookmark items are commands, so that their shortcuts work with the menus closed; the
    // language puts its captions on them by the number they carry.
    subMenuTBM = AddRunTimeMenu("subMenuTBM", QStringLiteral("Toggle Bookmarks"));
    subMenuGBM = AddRunTimeMenu("subMenuGBM", QStringLiteral("Goto Bookmarks"));
    const auto enabledForText = EnabledOnSourceForm();
    for (int number = 0; number < cBookmarkCount; ++number) {
        const Qt::Key digit = Qt::Key(Qt::Key_0 + number);
        QAction* toggle = Actions().Add(
            QStringLiteral("actToggleBookmark%1").arg(number).toLatin1().constData(),
            QStringLiteral("Toggle Bookmark %1").arg(number),
            QKeySequence(Qt::CTRL | Qt::SHIFT | digit),
            [this, number] {
                TFormSource* form = ActiveSourceForm();
                if (!form)
                    return;
                TPageSource& page = form->Page();
                if (page.IsBookmarkSet(number))
                    page.ClearBookmark(number);
                else
                    page.SetBookmark(number, page.CaretColumn(), page.CaretLine());
            },
            enabledForText);
        toggle->setData(number);
        subMenuTBM->addAction(toggle);

        QAction* go = Actions().Add(
            QStringLiteral("actGotoBookmark%1").arg(number).toLatin1().constData(),
            QStringLiteral("Goto Bookmark %1").arg(number), QKeySequence(Qt::CTRL | digit),
            [this, number] {
                TFormSource* form = ActiveSourceForm();
                if (!form)
                    return;
                if (const int line = form->Editor().BookmarkLine(number); line > 0)
                    form->Page().GoToLine(line);
            },
            [this, number](QAction& action) {
                const TFormSource* form = ActiveSourceForm();
                action.setEnabled(form && form->Page().IsBookmarkSet(number));
            });
        go->setData(number);
        subMenuGBM->addAction(go);
    }

    popEditor = new QMenu(this);
    popEditor->setObjectName(QStringLiteral("popEditor"));
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &TMainDialog::TextWindowActivated);
}

void TMainDialog::ChooseCharset(int charset)
{
    if (TFormSource* form = ActiveSourceForm())
        form->Page().SetCharset(charset);
    UpdateRunTimeMenuChecks();
    UpdateStatusBar();
}

// One item for each More charset the system can convert: a family of more than two in a submenu
// of its own (a flat list would not fit a screen), the others after them.
void TMainDialog::FillMoreCharsetMenu()
{
    if (!subMenuCharsetMore->isEmpty())
        return;
    QMap<int, QList<int>> families;
    for (const int charset : AvailableMoreCharsets())
        families[MoreCharset(charset)->Family].append(charset);
    QActionGroup* group = ExclusiveGroup(subMenuCharsetMore);
    QList<int> alone;
    for (auto it = families.cbegin(); it != families.cend(); ++it) {
        if (it->size() <= 2) {
            alone += *it;
            continue;
        }
        QMenu* menu = subMenuCharsetMore->addMenu(MoreCharsetFamilyCaption(it.key()));
        for (const int charset : *it)
            AddCharsetItem(menu, group, charset);
    }
    if (!alone.isEmpty() && !subMenuCharsetMore->isEmpty())
        subMenuCharsetMore->addSeparator();
    for (const int charset : alone)
        AddCharsetItem(subMenuCharsetMore, group, charset);
}

void TMainDialog::AddCharsetItem(QMenu* menu, QActionGroup* group, int charset)
{
    QAction* item = menu->addAction(CharsetCaption(charset));
    item->setCheckable(true);
    item->setData(charset);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, charset] { ChooseCharset(charset); });
}

// One item for each scheme of the catalogue, by position; made again only when the catalogue
// differs from the items.
void TMainDialog::RebuildSchemeMenu()
{
    const TdmHighlighters& highlighters = GetHighlighters();
    const QList<QAction*> items = subMenuCS->actions();
    bool same = items.size() == highlighters.Count();
    for (qsizetype i = 0; same && i < items.size(); ++i)
        same = items[i]->text() == highlighters.SchemeName(int(i));
    if (same)
        return;
    qDeleteAll(subMenuCS->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    subMenuCS->clear();
    QActionGroup* schemes = ExclusiveGroup(subMenuCS);
    for (int position = 0; position < highlighters.Count(); ++position) {
        QAction* item = subMenuCS->addAction(highlighters.SchemeName(position));
        item->setCheckable(true);
        item->setData(position);
        schemes->addAction(item);
        connect(item, &QAction::triggered, this, [this, position] {
            if (TFormSource* form = ActiveSourceForm())
                form->Page().SetHighlighter(position);
            UpdateRunTimeMenuChecks();
            UpdateStatusBar();
        });
    }
}

void TMainDialog::UpdateRunTimeMenuChecks()
{
    RebuildSchemeMenu();
    const TFormSource* form = ActiveSourceForm();
    const TPageSource* page = form ? &form->Page() : nullptr;
    CheckItem(*subMenuCS, page ? page->HighlighterIndex() : -1, page);
    CheckItem(*subMenuCharset, page ? CharsetItemOf(*page) : -1, page);
    CheckItem(*subMenuCharsetMore, page ? CharsetItemOf(*page) : -1, page);
    // Converting the line breaks is an edit: not on a read-only page.
    CheckItem(*subMenuLine, page ? int(page->LineBreakStyle()) : -1, page,
              page && !page->GetReadOnly());
}

void TMainDialog::TextWindowActivated(QMdiSubWindow* window)
{
    if (m_destroying)
        return;
    if (auto* form = window ? qobject_cast<TFormSource*>(window->widget()) : nullptr) {
        connect(form, &TFormSource::SchemeMenuRequested, this,
                &TMainDialog::ShowSchemeMenuAtScreenCorner, Qt::UniqueConnection);
        connect(form, &TFormSource::EditorMenuRequested, this, &TMainDialog::ShowEditorMenu,
                Qt::UniqueConnection);
    }
    UpdateRunTimeMenuChecks();
    Actions().ScheduleUpdate();
}

void TMainDialog::ShowSchemeMenuAtScreenCorner()
{
    UpdateRunTimeMenuChecks();
    subMenuCS->popup(screen()->geometry().topLeft());
}

// The commands that exist of the popup's list; no separator at either end or twice in a row.
void TMainDialog::ShowEditorMenu(const QPoint& globalPos)
{
    if (ShowSpellingMenu(globalPos))
        return;
    auto* convert = findChild<QMenu*>(QStringLiteral("subMenuConv"));
    FillPopupMenu(popEditor, cEditorMenuItems, convert ? convert->menuAction() : nullptr);
    if (popEditor->isEmpty())
        return;
    Actions().UpdateAll();
    popEditor->popup(globalPos);
}

void TMainDialog::FillPopupMenu(QMenu* menu, std::span<const char* const> names, QAction* special)
{
    menu->clear();
    bool separatorDue = false;
    for (const char* name : names) {
        if (!name) {
            separatorDue = !menu->isEmpty();
            continue;
        }
        QAction* action = *name ? Action(QString::fromLatin1(name)) : special;
        if (!action)
            continue;
        if (separatorDue)
            menu->addSeparator();
        separatorDue = false;
        menu->addAction(action);
    }
}

void TMainDialog::PopUpAtPanel(QMenu* menu, QLabel* panel, bool above)
{
    QPoint at = panel->mapToGlobal(QPoint(0, 0));
    if (above)
        at.ry() -= menu->sizeHint().height();
    menu->popup(at);
}
