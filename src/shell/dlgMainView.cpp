// TMainDialog: the commands that change how the active text page is shown. The switches and the
// font sizes also go into the editor or gutter option group, which is saved at once, so that the
// next page opens the same way; rectangular selection and highlighting stay the page's own.

#include "shell/dlgMain.h"

#include "base/uCommandNames.h"
#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "documents/wdgRuler.h"
#include "hex/dlgHexCommands.h"
#include "options/dlgUsedSchemes.h"
#include "options/uApplicationOptions.h"
#include "platform/wdgSourceEditor.h"
#include "shell/wdgActionList.h"

namespace
{

// A switch of the editor control that the editor group keeps.
struct TEditorSwitch {
    // Name is the command name, Caption is the action's text.
    const char* Name;
    const char* Caption;
    TEditorFlag Flag;
    // The editor group's setter for this switch, called through the member pointer when the switch
    // is toggled.
    void (TEditorOptions::*Store)(bool);
};

// Each row becomes one checkable action that flips Flag on the active editor and stores the new
// value with Store.
constexpr TEditorSwitch cEditorSwitches[] = {
    {cmd::actFormatSpecChar, "Show Hidden Characters", TEditorFlag::efShowSpecialChars,
     &TEditorOptions::SetShowSpecialChars},
    {cmd::actFormatAutoDown, "Scroll Past EOL", TEditorFlag::efScrollPastEOL,
     &TEditorOptions::SetScrollPastEOL},
    {cmd::actViewIndentGuides, "Indent Guides", TEditorFlag::efIndentGuides,
     &TEditorOptions::SetIndentGuides},
};
} // namespace

void TMainDialog::CreateViewActions()
{
    CreateEditorViewActions();
    CreateWindowActions();
    CreateRunTimeMenus();
    ConnectStatusPanelClicks();
}

// The dynamic_cast gives null for any page that is not a text form, such as a hex page. A form
// that is closing also counts as none, so no command acts on a form being torn down.
TFormSource* TMainDialog::ActiveSourceForm() const
{
    auto* form = dynamic_cast<TFormSource*>(FormOfPage(m_pages.ActivePage()));
    return form && !form->IsClosing() ? form : nullptr;
}

std::function<void()> TMainDialog::OnSourceForm(std::function<void(TFormSource&)> run)
{
    // The wrapped function runs only while a text form is active and is otherwise skipped quietly;
    // run is moved into the lambda.
    return [this, run = std::move(run)] {
        if (TFormSource* form = ActiveSourceForm())
            run(*form);
    };
}

std::function<void(QAction&)> TMainDialog::EnabledOnSourceForm() const
{
    return [this](QAction& action) { action.setEnabled(ActiveSourceForm() != nullptr); };
}

void TMainDialog::CreateEditorViewActions()
{
    TActionList& actions = Actions();
    // Built once and shared; here only Used Color Schemes uses it.
    const auto enabledForText = EnabledOnSourceForm();

    actions.Add(
        cmd::actFormatWordWrap, QStringLiteral("Word Wrap"), QKeySequence(Qt::Key_F2),
        [this] {
            TApplicationOptions& options = GetApplicationOptions();
            if (TFormSource* form = ActiveSourceForm()) {
                // The new value is the opposite of the page's current one, not of the stored
                // option, so the option follows what the page shows.
                const bool on = !form->Page().WordWrap();
                form->Page().SetWordWrap(on);
                options.Editor().SetWordWrap(on);
                options.Editor().Save();
            }
        },
        [this](QAction& action) {
            const TFormSource* form = ActiveSourceForm();
            action.setEnabled(form);
            action.setChecked(form && form->Page().WordWrap());
        },
        true);

    actions.Add(
        cmd::actFormatShowGutter, QStringLiteral("Show Gutter"), {},
        [this] {
            TApplicationOptions& options = GetApplicationOptions();
            // This uses any active editor page rather than only a text form; the page writes the
            // gutter group itself, so only Save is called here.
            if (TPageEditor* page = m_pages.ActiveEditorPage()) {
                // The page keeps the new value in the gutter group too.
                page->SetGutterVisible(!page->GetGutterVisible());
                options.Gutter().Save();
            }
        },
        [this](QAction& action) {
            const TPageEditor* page = m_pages.ActiveEditorPage();
            action.setEnabled(page);
            action.setChecked(page && page->GetGutterVisible());
        },
        true);

    actions.Add(
        cmd::actFormatLineNum, QStringLiteral("Show Line Numers in Gutter"), {},
        [this] {
            TApplicationOptions& options = GetApplicationOptions();
            if (TFormSource* form = ActiveSourceForm()) {
                TSourceEditor& editor = form->Editor();
                const bool on = !editor.Flag(TEditorFlag::efGutterShowLineNumbers);
                editor.SetFlag(TEditorFlag::efGutterShowLineNumbers, on);
                options.Gutter().SetShowNumbers(on);
                options.Gutter().Save();
            }
        },
        [this](QAction& action) {
            const TFormSource* form = ActiveSourceForm();
            // Line numbers live in the gutter, so the command is disabled while the gutter is
            // hidden.
            action.setEnabled(form && form->Editor().GutterVisible());
            action.setChecked(form && form->Editor().Flag(TEditorFlag::efGutterShowLineNumbers));
        },
        true);

    // Each lambda captures its row by value.
    for (const TEditorSwitch& item : cEditorSwitches)
        actions.Add(
            item.Name, QLatin1String(item.Caption), {},
            [this, item] {
                TApplicationOptions& options = GetApplicationOptions();
                if (TFormSource* form = ActiveSourceForm()) {
                    const bool on = !form->Editor().Flag(item.Flag);
                    form->Editor().SetFlag(item.Flag, on);
                    (options.Editor().*item.Store)(on);
                    options.Editor().Save();
                }
            },
            [this, item](QAction& action) {
                const TFormSource* form = ActiveSourceForm();
                action.setEnabled(form);
                action.setChecked(form && form->Editor().Flag(item.Flag));
            },
            true);

    actions.Add(
        cmd::actViewCodeFolding, QStringLiteral("Code Folding"), {},
        [this] {
            TApplicationOptions& options = GetApplicationOptions();
            TFormSource* form = ActiveSourceForm();
            if (!form)
                return;
            TSourceEditor& editor = form->Editor();
            const bool on = !editor.Flag(TEditorFlag::efCodeFolding);
            // Nothing may stay hidden once the fold marks are gone.
            if (!on)
                editor.ExpandAllFolds();
            editor.SetFlag(TEditorFlag::efCodeFolding, on);
            options.Editor().SetCodeFolding(on);
            options.Editor().Save();
        },
        [this](QAction& action) {
            const TFormSource* form = ActiveSourceForm();
            // Fold marks are drawn in the gutter, so folding can be switched only while the gutter
            // is visible.
            action.setEnabled(form && form->Editor().GutterVisible());
            action.setChecked(form && form->Editor().Flag(TEditorFlag::efCodeFolding));
        },
        true);

    // Collapse and Uncollapse are enabled only while folding is on for the active text form.
    const auto enabledWhileFolding = [this](QAction& action) {
        const TFormSource* form = ActiveSourceForm();
        action.setEnabled(form && form->Editor().Flag(TEditorFlag::efCodeFolding));
    };
    actions.Add(
        cmd::actViewCollapseAll, QStringLiteral("Collapse All"), {},
        [this] {
            if (TFormSource* form = ActiveSourceForm())
                form->Editor().CollapseAllFolds();
        },
        enabledWhileFolding);
    actions.Add(
        cmd::actViewUncollapseAll, QStringLiteral("Uncollapse All"), {},
        [this] {
            if (TFormSource* form = ActiveSourceForm())
                form->Editor().ExpandAllFolds();
        },
        enabledWhileFolding);

    actions.Add(
        cmd::actViewRuler, QStringLiteral("Ruler"), {},
        [this] {
            TApplicationOptions& options = GetApplicationOptions();
            if (TFormSource* form = ActiveSourceForm()) {
                // The ruler is switched through the option: SetShowRuler gets true when the ruler
                // is hidden now, and UpdateRuler is called only after the option is saved.
                options.Editor().SetShowRuler(form->Ruler().isHidden());
                options.Editor().Save();
                form->UpdateRuler();
            }
        },
        [this](QAction& action) {
            const TFormSource* form = ActiveSourceForm();
            action.setEnabled(form);
            action.setChecked(form && !form->Ruler().isHidden());
        },
        true);

    // The keypad's keys first; the main keyboard's plus and minus with the same modifiers too.
    const auto enabledWithWindows = [this](QAction& action) {
        // Any open page enables the font commands, hex pages included, because ChangeFontSize
        // handles those too.
        action.setEnabled(m_pages.PageCount() > 0);
    };
    QAction* incFont = actions.Add(
        cmd::actViewIncFont, QStringLiteral("Increase Font"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::KeypadModifier | Qt::Key_Plus),
        [this] { ChangeFontSize(1); }, enabledWithWindows);
    // The keypad sequence stays first, so shortcut() still reports it; the main keyboard's plus is
    // added after it.
    incFont->setShortcuts({incFont->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus)});
    QAction* decFont = actions.Add(
        cmd::actViewDecFont, QStringLiteral("Decrease Font"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::KeypadModifier | Qt::Key_Minus),
        [this] { ChangeFontSize(-1); }, enabledWithWindows);
    decFont->setShortcuts(
        {decFont->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus)});

    actions.Add(
        cmd::actFormatColumnMode, QStringLiteral("&Rectangular Selection"),
        QKeySequence(Qt::ALT | Qt::Key_C),
        [this] {
            // This changes only the page; no option group is touched, so it is not saved.
            if (TFormSource* form = ActiveSourceForm())
                form->Page().SetColumnSelection(!form->Page().ColumnSelection());
        },
        [this](QAction& action) {
            const TFormSource* form = ActiveSourceForm();
            action.setEnabled(form);
            action.setChecked(form && form->Page().ColumnSelection());
        },
        true);

    actions.Add(
        cmd::actHighlighter, QStringLiteral("Color Scheme"), QKeySequence(Qt::ALT | Qt::Key_F10),
        [this] {
            // Like rectangular selection, highlighting is switched on the page alone and not
            // stored.
            if (TFormSource* form = ActiveSourceForm())
                form->Page().SetHighlighted(!form->Page().IsHighlighted());
        },
        [this](QAction& action) {
            const TFormSource* form = ActiveSourceForm();
            action.setEnabled(form);
            action.setChecked(form && form->Page().IsHighlighted());
        },
        true);

    actions.Add(
        cmd::actFormatHL, QStringLiteral("Used Color Schemes..."), {},
        [this] {
            TdlgUsedSchemes dialog(this);
            // The scheme menu is rebuilt only when the dialog is accepted.
            if (dialog.exec() == QDialog::Accepted)
                RebuildSchemeMenu();
        },
        enabledForText);

    actions.Add(
        cmd::actFormatUT8BOM, QStringLiteral("UTF8 without BOM"), {},
        [] {
            TApplicationOptions& options = GetApplicationOptions();
            options.General().SetUTF8BOM(!options.General().UTF8BOM());
            options.General().Save();
        },
        [](QAction& action) { action.setChecked(GetApplicationOptions().General().UTF8BOM()); },
        true);
}

// The active text window's editor and gutter fonts grow or shrink together by one point, within
// the limits; both groups keep the new fonts. A hex window's font goes through the hex commands.
void TMainDialog::ChangeFontSize(int delta)
{
    // A hex window takes precedence and its font goes to the hex commands.
    if (ActiveHexForm()) {
        m_hexCommands->ChangeFontSize(delta);
        return;
    }
    TFormSource* form = ActiveSourceForm();
    if (!form)
        return;
    TSourceEditor& editor = form->Editor();
    TFontSpec font = editor.Font();
    const int size = SteppedFontSize(font.Size, delta);
    // SteppedFontSize keeps the size at a limit, and then neither font changes.
    if (size == font.Size)
        return;
    font.Size = size;
    TFontSpec gutterFont = editor.GutterFont();
    // The gutter font moves by the same delta without SteppedFontSize's limits and only never
    // drops below 1: size 1 with delta -1 gives max(0, 1) = 1.
    gutterFont.Size = std::max(gutterFont.Size + delta, 1);
    editor.SetFont(font);
    editor.SetGutterFont(gutterFont);
    TApplicationOptions& options = GetApplicationOptions();
    // Both groups are saved, so the next page opens with the same editor and gutter fonts.
    options.Editor().SetFont(font);
    options.Editor().Save();
    options.Gutter().SetFont(gutterFont);
    options.Gutter().Save();
}
