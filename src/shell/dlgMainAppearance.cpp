// TMainDialog: the appearance commands. The toolbar customizer and its storage, Reset Toolbars,
// and the visual theme.

#include "base/uCommandNames.h"
#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "console/pnlConsole.h"
#include "documents/frmSource.h"
#include "hex/frmHex.h"
#include "hex/wdgHexEditor.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "options/uColorOptions.h"
#include "options/uDarkColors.h"
#include "options/wdgHighlighters.h"
#include "platform/uDesktop.h"
#include "platform/uSettingsStore.h"
#include "platform/wdgSourceEditor.h"
#include "platform/wdgThemes.h"
#include "shell/dlgMain.h"
#include "shell/dlgToolbarCustomizer.h"
#include "shell/uMenuLayout.h"
#include "shell/uToolbarButtons.h"
#include "shell/wdgActionList.h"

#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QStatusBar>
#include <QToolBar>

namespace
{
constexpr int cStrResetToolbars = 222;
constexpr int cStrOther = 267;
constexpr int cStrInterfaceStyle = 88;
constexpr char cDarkColorsValue[] = "DarkColorScheme";

QString PlainText(QString text)
{
    text.remove(u'&');
    text.remove(u'.');
    text.remove(u':');
    return text;
}

// The commands that open the customizer on their toolbar.
constexpr struct {
    const char* Command;
    int Caption;
    const char* Toolbar;
} cChangeToolbarCommands[] = {
    {cmd::actChangeMainToolbar, 104, "Toolbar"},
    {cmd::actChangeFormatToolbar, 105, "ToolbarFormat"},
    {cmd::actChangeViewToolbar, 106, "ToolbarView"},
};

// The commands of a menu layout in menu order, submenus' carriers and items included.
void CollectCommands(std::span<const TMenuItem> items, QStringList& names)
{
    for (const TMenuItem& item : items) {
        if (item.Kind == TMenuItemKind::mkAction)
            names.append(QLatin1String(item.Name));
        if (item.Carrier)
            names.append(QLatin1String(item.Carrier));
        if (item.Kind == TMenuItemKind::mkSubmenu)
            CollectCommands(item.Items, names);
    }
}
} // namespace

void TMainDialog::CreateAppearanceActions()
{
    TActionList& actions = Actions();
    actions.Add(cmd::actViewThemes, GetLanguage().EntryDots(cStrInterfaceStyle), {},
                [this] { ChooseTheme(); });
    actions.Add(cmd::actFormatResetToolbars, LanguageText(cStrResetToolbars), {},
                [this] { ResetToolbars(true); });
    for (const auto& change : cChangeToolbarCommands)
        actions.Add(
            change.Command, LanguageText(change.Caption), {},
            [this, toolbar = QString::fromLatin1(change.Toolbar)] { CustomizeToolbars(toolbar); });
}

bool TMainDialog::CanCarryButton(const QString& command) const
{
    QAction* action = m_actions->Find(command);
    // A command that shows a widget of its own (the marker's box) stands on its toolbar alone.
    return action && !action->text().isEmpty() && !action->property("toolbarWidget").isValid();
}

void TMainDialog::FillToolbarButtons(QToolBar* bar, const QStringList& buttons)
{
    bar->clear();
    const QStringList shown = ResolveToolbarButtons(
        buttons, [this](const QString& command) { return CanCarryButton(command); });
    for (const QString& button : shown) {
        if (button == QLatin1String(cToolbarSeparator))
            bar->addSeparator();
        else
            bar->addAction(m_actions->Find(button));
    }
    AttachToolbarDropDowns(bar);
}

QStringList TMainDialog::ToolbarButtons(const QString& toolbar) const
{
    QStringList buttons;
    auto* bar = findChild<QToolBar*>(toolbar, Qt::FindDirectChildrenOnly);
    if (!bar)
        return buttons;
    for (QAction* action : bar->actions())
        buttons.append(action->isSeparator() ? QString::fromLatin1(cToolbarSeparator)
                                             : action->objectName());
    return buttons;
}

void TMainDialog::RestoreToolbarButtons()
{
    TRegistry registry;
    const QMap<QString, QStringList> stored = ReadCustomToolbars(registry);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (auto* bar = findChild<QToolBar*>(it.key(), Qt::FindDirectChildrenOnly))
            FillToolbarButtons(bar, it.value());
}

QList<TCustomizerCategory> TMainDialog::CommandCategories() const
{
    QList<TCustomizerCategory> categories;
    QSet<QString> listed;
    const auto take = [this, &listed](const QString& name, QList<QAction*>& commands) {
        if (listed.contains(name) || !CanCarryButton(name))
            return;
        listed.insert(name);
        commands.append(m_actions->Find(name));
    };
    for (const TMenuItem& menu : MenuBarLayout()) {
        QStringList names;
        CollectCommands(menu.Items, names);
        TCustomizerCategory category{ItemCaption(menu, GetLanguage()), {}};
        for (const QString& name : std::as_const(names))
            take(name, category.Commands);
        categories.append(category);
    }
    TCustomizerCategory other{LanguageText(cStrOther), {}};
    for (QAction* action : m_actions->Actions())
        take(action->objectName(), other.Commands);
    categories.append(other);
    return categories;
}

void TMainDialog::CustomizeToolbars(const QString& toolbar)
{
    QList<TCustomizerToolbar> toolbars;
    for (const QString& name : CustomizableToolbars()) {
        auto* bar = findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly);
        const TToolbarLayout* layout = FindToolbarLayout(name);
        if (!bar || !layout)
            continue;
        const QStringList defaults =
            ResolveToolbarButtons(DefaultToolbarButtons(*layout), [this](const QString& command) {
                return CanCarryButton(command);
            });
        toolbars.append({name, bar->windowTitle(), ToolbarButtons(name), defaults});
    }
    TDialogToolbarCustomizer dialog(CommandCategories(), toolbars, toolbar, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QMap<QString, QStringList> edited = dialog.Toolbars();
    QMap<QString, QStringList> changed;
    for (const TCustomizerToolbar& before : std::as_const(toolbars)) {
        const QStringList after = edited.value(before.Name);
        if (after == before.Buttons)
            continue;
        changed.insert(before.Name, after);
        FillToolbarButtons(findChild<QToolBar*>(before.Name, Qt::FindDirectChildrenOnly), after);
    }
    // At once, not only with the layout at exit: what the user made survives a crash.
    TRegistry registry;
    if (!changed.isEmpty() && !WriteCustomToolbars(registry, changed))
        MessageBox(QStringLiteral("The toolbars could not be stored: %1")
                       .arg(registry.Store().LastError()),
                   MB_OK | MB_ICONERROR);
}

bool TMainDialog::ResetToolbars(bool ask)
{
    if (ask && ShowMessageBox(LanguageText(cStrResetToolbars),
                              QStringLiteral("Put every toolbar back to its default buttons, "
                                             "place and visibility?"),
                              MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    TRegistry registry;
    DeleteCustomToolbars(registry);
    for (const QString& name : CustomizableToolbars())
        if (const TToolbarLayout* layout = FindToolbarLayout(name))
            if (auto* bar = findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly))
                FillToolbarButtons(bar, DefaultToolbarButtons(*layout));
    // Every bar leaves its row, and they come back in their first places.
    for (const TToolbarLayout& layout : ToolbarLayouts())
        if (auto* bar =
                findChild<QToolBar*>(QLatin1String(layout.Name), Qt::FindDirectChildrenOnly))
            removeToolBar(bar);
    removeToolBar(tbTabStrip);
    PlaceToolbars();
    return true;
}

void TMainDialog::AddToolbarMenuItems(QMenu* menu, bool named)
{
    auto* customize = new QAction(LanguageText(AssignedCaption(u"mnuToolbarCustom")), menu);
    // The View menu's item is the one the language assignments name.
    if (named)
        customize->setObjectName(QStringLiteral("mnuToolbarCustom"));
    connect(customize, &QAction::triggered, this, [this] { CustomizeToolbars(QString()); });
    menu->addSeparator();
    menu->addAction(customize);
    if (QAction* reset = m_actions->Find(cmd::actFormatResetToolbars))
        menu->addAction(reset);
}

QMenu* TMainDialog::createPopupMenu()
{
    // The bars' own menu: their toggles, then the customizer on each of the three bars.
    QMenu* menu = QMainWindow::createPopupMenu();
    if (!menu)
        menu = new QMenu(this);
    menu->addSeparator();
    for (const auto& change : cChangeToolbarCommands)
        if (QAction* action = m_actions->Find(change.Command))
            menu->addAction(action);
    AddToolbarMenuItems(menu, false);
    return menu;
}

// ---- Themes ----

void TMainDialog::ChooseTheme()
{
    // A theme clicked is in force at once, and Cancel puts the one before back: the window
    // follows either through its palette.
    TDialogThemes dialog(this);
    if (dialog.exec() != cResultOk)
        return;
    TGeneralOptions& general = GetApplicationOptions().General();
    if (general.Theme() == dialog.Chosen())
        return;
    const bool wasDark = IsDarkTheme(ThemeOrDefault(general.Theme()));
    // A command that switches a display setting saves its group at once.
    general.SetTheme(dialog.Chosen());
    general.Save();
    if (IsDarkTheme(dialog.Chosen()) != wasDark)
        OfferMatchingColors(IsDarkTheme(dialog.Chosen()));
}

void TMainDialog::OfferMatchingColors(bool dark)
{
    // 1: the dark colours are in use; 0: the user declined them; none: never offered.
    std::optional<qint32> state;
    TRegistry registry;
    try {
        if (registry.OpenKeyReadOnly(SettingsRoot()) &&
            registry.ValueExists(QLatin1String(cDarkColorsValue)))
            state = registry.ReadInteger(QLatin1String(cDarkColorsValue));
        registry.CloseKey();
    } catch (const ERegistryError&) {
        state = 0; // something else under our name: leave the colours alone
    }
    if (dark ? state.has_value() : state != 1)
        return;
    const QString caption = PlainText(LanguageText(cStrInterfaceStyle));
    const QString question =
        dark ? QStringLiteral("The dark theme has matching dark colours for the highlighters. "
                              "Use them?\n\nHighlighters whose colours you changed yourself keep "
                              "them.")
             : QStringLiteral("Put the highlighters' light colours back?\n\nHighlighters whose "
                              "colours you changed since keep them.");
    const bool yes = ShowMessageBox(caption, question, MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (!dark && !yes)
        return;
    if (yes)
        UseDarkColors(dark);
    try {
        if (registry.OpenKey(SettingsRoot(), true)) {
            // Back to the light colours: a later dark theme offers its colours again.
            if (dark)
                registry.WriteInteger(QLatin1String(cDarkColorsValue), yes ? 1 : 0);
            else
                registry.DeleteValue(QLatin1String(cDarkColorsValue));
            registry.CloseKey();
        }
    } catch (const ERegistryError&) {
    }
}

void TMainDialog::UseDarkColors(bool dark)
{
    TdmHighlighters& highlighters = GetHighlighters();
    TColorOptions& colors = GetApplicationOptions().Color();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<int> darkened;
    for (int position = 0; position < highlighters.Count(); ++position) {
        const QString name = highlighters.SchemeName(position);
        const QList<THighlighterAttribute> builtIn = BuiltInAttributes(name);
        if (builtIn.isEmpty())
            continue;
        const QList<THighlighterAttribute> darkColors = DarkAttributes(builtIn);
        try {
            if (dark) {
                // Colours the user stored are his: only schemes with none take the dark ones.
                if (HasStoredColors(name, builtIn))
                    continue;
                highlighters.ReplaceAttributes(position, darkColors);
                darkened.append(position);
            } else {
                // Only what is still exactly the dark colours goes back to the built-in ones.
                if (!SameColors(highlighters.Entry(position).Attributes, darkColors))
                    continue;
                ForgetColors(name, builtIn);
                highlighters.ReplaceAttributes(position, builtIn);
            }
        } catch (const ERegistryError&) {
            continue;
        }
        highlighters.NotifyAttributesChanged(position);
    }
    // One write of the settings file for every scheme.
    try {
        colors.SaveColors(darkened);
    } catch (const ERegistryError&) {
    }
    // A highlighter given new colours paints "no background" with its own paper: the editors
    // put theirs back.
    FollowTheme();
    QApplication::restoreOverrideCursor();
}

void TMainDialog::FollowTheme()
{
    if (!pnlConsole)
        return; // still being made: every part takes the colours in force as it is made
    // The palette reached every widget; what resolved a system colour into a colour of its own
    // does it again.
    for (int i = 0; i < m_pages.PageCount(); ++i) {
        TFormCustom* form = FormOfPage(m_pages.PageAt(i));
        if (auto* text = dynamic_cast<TFormSource*>(form))
            RefreshSystemColors(text->Editor());
        else if (auto* hex = dynamic_cast<TFormHex*>(form))
            hex->Hex().update();
    }
    GetApplicationOptions().Console().ApplyToConsole(*pnlConsole);
}
