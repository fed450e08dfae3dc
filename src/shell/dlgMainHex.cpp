// TMainDialog: the hex pages. Their windows, the Text <-> Hex switch, the hex charset items (a
// menu of their own, shown in the hex window's menu and by the status bar's charset panel), the
// hex window's menu and the hex settings command.

#include "base/uCommandNames.h"
#include "hex/dlgHexCommands.h"
#include "hex/frmHex.h"
#include "hex/wdgHexEditor.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

namespace
{
// The hex window's menu; nullptr stands for a separator, an empty name for the charset items.
constexpr const char* cHexMenuItems[] = {
    cmd::actEditCut, cmd::actEditCopy, cmd::actEditPaste,   nullptr, "",
    nullptr,         cmd::actEditFind, cmd::actEditReplace, nullptr, cmd::actFormatFullScreen,
};
} // namespace

TPageEditor* TMainDialog::CreateHexWindow()
{
    auto* form = new TFormHex;
    InstallWindow(form);
    m_hexCommands->Attach(*form);
    connect(form, &TFormHex::HexMenuRequested, this, &TMainDialog::ShowHexMenu);
    // Queued: the window's key event is still being handled when the program starts to close.
    connect(
        form, &TFormHex::ExitRequested, this,
        [this] {
            if (QAction* exit = Action(cmd::actFileExit))
                exit->trigger();
        },
        Qt::QueuedConnection);
    return &form->Page();
}

TFormHex* TMainDialog::ActiveHexForm() const
{
    return m_hexCommands ? m_hexCommands->ActiveHexForm() : nullptr;
}

void TMainDialog::CreateHexActions()
{
    m_hexCommands = new THexCommands(this, m_pages);
    m_hexCommands->setObjectName(QStringLiteral("HexCommands"));
    TActionList& actions = Actions();

    actions.Add(
        cmd::actViewAsHexText, QStringLiteral("Text <-> Hex"), {}, [this] { SwitchTextHex(); },
        [this](QAction& action) {
            const TPageEditor* page = m_pages.ActiveEditorPage();
            action.setEnabled(page && !page->IsUntitled());
        });
    // The text editor has no settings dialog of its own yet: the command serves hex pages.
    actions.Add(
        cmd::actFormatOptionsEditor, QStringLiteral("Editor Options..."), {},
        [this] { m_hexCommands->ShowOptionsDialog(); },
        [this](QAction& action) { action.setEnabled(ActiveHexForm() != nullptr); });

    submenuHexChar = new QMenu(QStringLiteral("Char&set"), this);
    submenuHexChar->setObjectName(QStringLiteral("submenuHexChar"));
    connect(submenuHexChar, &QMenu::aboutToShow, this, &TMainDialog::UpdateHexCharsetChecks);
    auto* charsets = new QActionGroup(submenuHexChar);
    charsets->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int tag = 0; tag < cHexCharsetCount; ++tag) {
        QAction* item = submenuHexChar->addAction(HexCharsetCaption(TTranslationType(tag)));
        item->setCheckable(true);
        item->setData(tag);
        charsets->addAction(item);
        connect(item, &QAction::triggered, this, [this, tag] { SetHexCharset(tag); });
    }

    popMenuHex = new QMenu(this);
    popMenuHex->setObjectName(QStringLiteral("popMenuHex"));
}

void TMainDialog::SwitchTextHex()
{
    TPageEditor* page = m_pages.ActiveEditorPage();
    if (!page || page->IsUntitled())
        return;
    const QString fileName = page->GetFileName();
    if (!QFileInfo(fileName).isFile())
        return;
    const TFileKind kind = dynamic_cast<TPageHex*>(page) ? TFileKind::fkText : TFileKind::fkHex;
    const TWorkerPause pause(m_workers);
    const int tab = m_pages.TabIndex(page);
    if (!CloseWindow(page))
        return;
    if (TPageEditor* opened = m_pages.OpenFileAs(fileName, kind); opened && tab >= 0)
        m_pages.MoveTab(opened, tab);
    UpdateStatusBar();
    Actions().ScheduleUpdate();
}

void TMainDialog::SetHexCharset(int tag)
{
    if (TFormHex* form = ActiveHexForm())
        form->Hex().SetTranslation(TTranslationType(tag));
    UpdateHexCharsetChecks();
    UpdateStatusBar();
}

void TMainDialog::UpdateHexCharsetChecks()
{
    const TFormHex* form = ActiveHexForm();
    const int tag = form ? int(form->Hex().Translation()) : -1;
    for (QAction* item : submenuHexChar->actions()) {
        item->setEnabled(form);
        item->setChecked(form && item->data().toInt() == tag);
    }
}

void TMainDialog::ShowHexMenu(const QPoint& globalPos)
{
    FillPopupMenu(popMenuHex, cHexMenuItems, submenuHexChar->menuAction());
    Actions().UpdateAll();
    UpdateHexCharsetChecks();
    popMenuHex->popup(globalPos);
}
