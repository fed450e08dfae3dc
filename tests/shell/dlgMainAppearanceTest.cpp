// The appearance commands as a user meets them: the toolbar customizer (add, remove, reorder,
// separators, a restart, Reset Toolbars) and the visual themes.

#include "MainCommandTestSupport.h"
#include "base/uCommandNames.h"
#include "base/uConfig.h"
#include "console/pnlConsole.h"
#include "hex/frmHex.h"
#include "hex/wdgHexEditor.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "options/uColorOptions.h"
#include "options/uDarkColors.h"
#include "options/wdgHighlighters.h"
#include "platform/uColors.h"
#include "platform/uDesktop.h"
#include "platform/uSettingsStore.h"
#include "platform/wdgThemes.h"
#include "shell/dlgToolbarCustomizer.h"
#include "shell/uMenuLayout.h"
#include "shell/uToolbarButtons.h"
#include "support/TestScreenshot.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace
{
// Presses a named push button of the dialog with the left mouse button. A missing or disabled
// button fails the test and returns without clicking, so a step the dialog refuses shows up as a
// failure rather than as a silent no-op.
void Click(QWidget& dialog, const char* button)
{
    auto* push = dialog.findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(push, nullptr) << button;
    ASSERT_TRUE(push->isEnabled()) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

// Fixture for the appearance tests. It answers every message box itself, records each question,
// and afterwards restores the program-wide palette, colour resolver and message box handler that a
// theme or a question may have changed.
class MainAppearanceTest : public TMainCommandTest
{
protected:
    // The application palette is captured before any theme changes it, so TearDown can put it
    // back. The installed handler appends each question's text to Questions and returns Answer,
    // which a test sets before the command that asks. The handler it replaces is kept for
    // TearDown.
    void SetUp() override
    {
        TMainCommandTest::SetUp();
        m_palette = QApplication::palette();
        m_previousBox = SetMessageBoxHandler([this](const QString&, const QString& text, int) {
            Questions.append(text);
            return Answer;
        });
    }
    void TearDown() override
    {
        // The base TearDown drops the window first, so anything asked while the window goes away
        // still reaches this fixture's handler before the previous one is restored.
        TMainCommandTest::TearDown();
        SetMessageBoxHandler(m_previousBox);
        // The theme is the whole program's: the next test starts as the platform made it.
        SetSystemColorResolver({});
        QApplication::setPalette(m_palette);
    }

    // A toolbar's default buttons, of the commands that exist now.
    QStringList Defaults(const char* toolbar) const
    {
        // The layout's default buttons are passed through ResolveToolbarButtons, keeping only
        // names the window has an action for, so the result compares directly with Shown. The
        // toolbar name must be one FindToolbarLayout knows, since its result is dereferenced.
        return ResolveToolbarButtons(
            DefaultToolbarButtons(*FindToolbarLayout(QLatin1String(toolbar))),
            [this](const QString& name) { return Window->Action(name) != nullptr; });
    }
    QToolBar* Bar(const char* name) const
    {
        // Only direct children of the window are searched; the result is null when no bar has that
        // object name.
        return Window->findChild<QToolBar*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }
    // What the bar shows, as names.
    QStringList Shown(const char* name) const
    {
        // Separators become "|", the token the customizer and the stored lists also use, and other
        // actions become their object names, so the list compares directly with Defaults and with
        // the customizer's Buttons. Required fails the test when the bar is missing.
        QStringList names;
        for (QAction* action : Required(Bar(name), name).actions())
            names.append(action->isSeparator() ? QStringLiteral("|") : action->objectName());
        return names;
    }
    // Where the shown bars are, once the commands and the layout are up to date.
    QMap<QString, QRect> Places() const
    {
        // UpdateActions runs the commands' update handlers first, and sending the posted
        // LayoutRequest events makes the window lay its bars out now instead of at a later event
        // loop pass, so the geometries read are current. Hidden bars are left out: two maps are
        // equal only when the same bars show at the same places.
        Window->UpdateActions();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QMap<QString, QRect> places;
        for (QToolBar* bar : Window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            if (!bar->isHidden())
                places.insert(bar->objectName(), bar->geometry());
        return places;
    }
    // Runs the command, the customizer it opens doing edit.
    void Customize(const char* command, std::function<void(TDialogToolbarCustomizer&)> edit)
    {
        // The WhenShown callback is armed before Run because the customizer is modal and the test
        // expects it handled by the time Run returns. edit must end the dialog with OK or Cancel;
        // shown records that it appeared at all.
        bool shown = false;
        WhenShown<TDialogToolbarCustomizer>([&](TDialogToolbarCustomizer& dialog) {
            shown = true;
            edit(dialog);
        });
        Run(command);
        EXPECT_TRUE(shown) << command;
    }

    // What the recording handler returns for every message box; tests switch it between IDYES and
    // IDNO before a command that asks.
    int Answer = IDYES;
    // The text of every message box since SetUp, in order; tests count it to prove a question was
    // asked once, or not asked again.
    QStringList Questions;

private:
    // The application palette as SetUp found it, put back in TearDown.
    QPalette m_palette;
    // The handler in force before SetUp, reinstalled in TearDown.
    TMessageBoxHandler m_previousBox;
};

} // namespace

// Customizes the main toolbar through the dialog, checks what is stored and what a restart shows,
// then checks that a confirmed Reset Toolbars brings back buttons, places and visibility exactly
// as on a first start.
TEST_F(MainAppearanceTest, CustomizedMainToolbarSurvivesARestartAndResetBringsTheDefaultBack)
{
    ShowWindow();
    ASSERT_EQ(Shown("Toolbar"), Defaults("Toolbar")) << "the first start shows the layout's bar";

    Customize(cmd::actChangeMainToolbar, [](TDialogToolbarCustomizer& dialog) {
        EXPECT_EQ(dialog.CurrentToolbar(), "Toolbar");
        // Upper Case after Paste, then Paste removed: Upper Case takes its place.
        dialog.SelectButton(int(dialog.Buttons().indexOf("actEditPaste")));
        // SelectCommand returns false when the command is not offered, which stops the edit here
        // instead of adding whatever was selected before.
        ASSERT_TRUE(dialog.SelectCommand("actFormatUpperCase"));
        Click(dialog, "btnAdd");
        // Paste is looked up again because the addition shifted the positions after it.
        dialog.SelectButton(int(dialog.Buttons().indexOf("actEditPaste")));
        Click(dialog, "btnRemove");
        // A separator at the very end, and Help moved before Find.
        dialog.SelectButton(int(dialog.Buttons().size()) - 1);
        // "|" is how the command list offers a separator.
        ASSERT_TRUE(dialog.SelectCommand("|"));
        Click(dialog, "btnAdd");
        // Five presses of Up move Help five places toward the front; the expected list below
        // places it just before Find.
        dialog.SelectButton(int(dialog.Buttons().indexOf("actHelpTessary")));
        for (int i = 0; i < 5; ++i)
            Click(dialog, "btnUp");
        Screenshot(dialog, QStringLiteral("toolbar-customizer"));
        Click(dialog, "btnOK");
    });

    // The expected list replays the dialog's edits on the defaults: Upper Case where Paste was,
    // Help taken out and inserted before Find.
    QStringList expected = Defaults("Toolbar");
    expected.replace(expected.indexOf("actEditPaste"), "actFormatUpperCase");
    expected.removeAll("actHelpTessary");
    expected.insert(expected.indexOf("actEditFind"), "actHelpTessary");
    // The trailing separator and the one Help left behind at the end do not show.
    const QStringList shown = ResolveToolbarButtons(
        expected, [this](const QString& name) { return Window->Action(name) != nullptr; });
    EXPECT_EQ(Shown("Toolbar"), shown);
    // No widget for Paste proves the button is gone from the bar itself, not only from the names
    // Shown reads.
    EXPECT_EQ(Bar("Toolbar")->widgetForAction(Window->Action(u"actEditPaste")), nullptr);
    EXPECT_EQ(Shown("ToolbarFormat"), Defaults("ToolbarFormat")) << "the other bars stay";

    // Stored at once, as names: a crash keeps it, and another language reads it the same.
    {
        TRegistry reg;
        // The stored lists live under the settings root, one string value per bar that was
        // changed.
        ASSERT_TRUE(reg.OpenKeyReadOnly(SettingsRoot() + QStringLiteral("ToolbarButtons")));
        const QString stored = reg.ReadString(QStringLiteral("Toolbar"));
        EXPECT_TRUE(stored.contains(QLatin1String("actFormatUpperCase"))) << stored;
        EXPECT_FALSE(reg.ValueExists(QStringLiteral("ToolbarFormat"))) << "unchanged: not stored";
    }

    // A restart, with the main toolbar also moved to the bottom and the view toolbar hidden.
    Window->addToolBar(Qt::BottomToolBarArea, Bar("Toolbar"));
    Bar("ToolbarView")->hide();
    // Closing the window and building a new one in ShowWindow stands for a restart; the new window
    // must find the bar's buttons, area and visibility again.
    Window->close();
    ShowWindow();
    EXPECT_EQ(Shown("Toolbar"), shown) << "after a restart";
    EXPECT_EQ(Window->toolBarArea(Bar("Toolbar")), Qt::BottomToolBarArea);
    EXPECT_TRUE(Bar("ToolbarView")->isHidden());
    Screenshot(*Window, QStringLiteral("toolbar-customized"));

    // Reset Toolbars asks first; No changes nothing.
    Answer = IDNO;
    Run(cmd::actFormatResetToolbars);
    // Exactly one question proves Reset asked before doing anything.
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Shown("Toolbar"), shown);

    Answer = IDYES;
    Run(cmd::actFormatResetToolbars);
    EXPECT_EQ(Shown("Toolbar"), Defaults("Toolbar"));
    // After the reset the main bar is back at the top and the view bar shown again on the left.
    EXPECT_EQ(Window->toolBarArea(Bar("Toolbar")), Qt::TopToolBarArea);
    EXPECT_FALSE(Bar("ToolbarView")->isHidden());
    EXPECT_EQ(Window->toolBarArea(Bar("ToolbarView")), Qt::LeftToolBarArea);
    // Each layout's Shown flag decides whether its bar is visible after the reset; layouts the
    // window has no bar for are skipped.
    for (const TToolbarLayout& layout : ToolbarLayouts()) {
        if (QToolBar* bar = Bar(layout.Name)) {
            EXPECT_EQ(!bar->isHidden(), layout.Shown) << layout.Name;
        }
    }
    // The places are the first start's: the same rows and order as a window that never stored
    // anything.
    const QMap<QString, QRect> resetPlaces = Places();
    Window->close();
    {
        TRegistry reg;
        // The reset must already have removed the stored button lists; the dock state and the
        // Toolbars value are deleted here so the next window starts as though nothing was ever
        // stored.
        EXPECT_FALSE(reg.KeyExists(SettingsRoot() + QStringLiteral("ToolbarButtons")));
        reg.DeleteKey(SettingsRoot() + QStringLiteral("Dock"));
        // The settings root is opened only to delete the Toolbars value and is closed before the
        // new window reads the settings.
        ASSERT_TRUE(reg.OpenKey(SettingsRoot(), true));
        reg.DeleteValue(QStringLiteral("Toolbars"));
        reg.CloseKey();
    }
    ShowWindow();
    EXPECT_EQ(Shown("Toolbar"), Defaults("Toolbar")) << "after the reset and a restart";
    // Equal maps mean the same bars are shown at identical geometries after the reset as on a
    // clean start.
    EXPECT_EQ(resetPlaces, Places());
}

// A stored list that names commands which no longer exist must load without them, while every
// other name and bar still shows.
TEST_F(MainAppearanceTest, ACommandThatNoLongerExistsIsSkippedWithoutHarm)
{
    {
        TRegistry reg;
        // The list is written before any window exists, as though an earlier run had stored it.
        ASSERT_TRUE(
            WriteCustomToolbars(reg, {{"ToolbarView",
                                       {"actRemovedLongAgo", "|", "actViewRuler", "|", "actGoneToo",
                                        "|", "actUpdateMarker", "actFormatWordWrap", "|"}}}));
    }
    // Tracing the stored view list: dropping the two gone commands and the marker's box leaves
    // "|", Ruler, "|", "|", Word Wrap, "|"; separators at either end vanish and neighbours
    // collapse to one, giving Ruler, "|", Word Wrap.
    ShowWindow();
    // The marker's command carries its box, which stands on the marker toolbar alone.
    EXPECT_EQ(Shown("ToolbarView"), (QStringList{"actViewRuler", "|", "actFormatWordWrap"}));
    // The marker toolbar still shows although its command was named on another bar.
    EXPECT_FALSE(Bar("ToolbarMarker")->isHidden());
    // A bar with nothing stored keeps its defaults.
    EXPECT_EQ(Shown("Toolbar"), Defaults("Toolbar"));
}

TEST_F(MainAppearanceTest, TheCustomizerEditsEveryBarAndCancelKeepsThemAll)
{
    ShowWindow();
    // Opened from View > Toolbars on the first bar; the combo switches between bars and keeps
    // what was done on each.
    auto* toolbars = Window->findChild<QMenu*>(QStringLiteral("sMenuToolbars"));
    // The View > Toolbars submenu is found by its object name; the customize item inside it is
    // found the same way.
    ASSERT_NE(toolbars, nullptr);
    QAction* customize = nullptr;
    for (QAction* action : toolbars->actions())
        if (action->objectName() == QLatin1String("mnuToolbarCustom"))
            customize = action;
    ASSERT_NE(customize, nullptr);
    EXPECT_EQ(customize->text(), "Customizing...");
    EXPECT_TRUE(toolbars->actions().contains(Window->Action(u"actFormatResetToolbars")));
    // The toolbars' own menu (a right click on a bar) offers the same and the three bars.
    const std::unique_ptr<QMenu> popup(Window->createPopupMenu());
    QStringList offered;
    for (QAction* action : popup->actions())
        offered.append(action->objectName().isEmpty() ? action->text() : action->objectName());
    for (const char* item : {"actChangeMainToolbar", "actChangeFormatToolbar",
                             "actChangeViewToolbar", "Customizing...", "actFormatResetToolbars"})
        EXPECT_TRUE(offered.contains(QLatin1String(item))) << item;

    // Shared by the cancelled and the accepted runs so both make identical edits. Removing the
    // format bar's first button leaves a separator first; moving the view bar's first button down
    // puts Word Wrap after its separator; the in-dialog reset then restores the format bar only.
    const auto editTwoBars = [this](TDialogToolbarCustomizer& dialog) {
        dialog.SelectToolbar("ToolbarFormat");
        dialog.SelectButton(0);
        Click(dialog, "btnRemove"); // Find Bracket
        dialog.SelectToolbar("ToolbarView");
        dialog.SelectButton(0);
        Click(dialog, "btnDown"); // Word Wrap after the separator
        dialog.SelectToolbar("ToolbarFormat");
        EXPECT_EQ(dialog.Buttons().first(), "|") << "the first bar's edit stayed";
        // Reset in the dialog: this bar's default again, the other bar's edit stays.
        Click(dialog, "btnReset");
        EXPECT_EQ(dialog.Buttons(), Defaults("ToolbarFormat"));
        const QMap<QString, QStringList> bars = dialog.Toolbars();
        EXPECT_EQ(bars.value("ToolbarView").mid(0, 2), (QStringList{"|", "actFormatWordWrap"}));
    };
    // Opened from the menu item instead of by Run, so the callback is armed here directly.
    WhenShown<TDialogToolbarCustomizer>([&](TDialogToolbarCustomizer& dialog) {
        EXPECT_EQ(dialog.CurrentToolbar(), "Toolbar");
        editTwoBars(dialog);
        Click(dialog, "btnCancel");
    });
    customize->trigger();
    // Cancel discards the view bar's edit; the format bar's was already reset inside the dialog.
    EXPECT_EQ(Shown("ToolbarView"), Defaults("ToolbarView")) << "Cancel keeps every bar";

    Customize(cmd::actChangeViewToolbar, [&](TDialogToolbarCustomizer& dialog) {
        EXPECT_EQ(dialog.CurrentToolbar(), "ToolbarView");
        editTwoBars(dialog);
        // A command a bar shows already is not added twice.
        dialog.SelectToolbar("ToolbarView");
        ASSERT_TRUE(dialog.SelectCommand("actViewRuler"));
        // The Add button is disabled for a command the bar already shows.
        EXPECT_FALSE(dialog.findChild<QPushButton*>("btnAdd")->isEnabled());
        Click(dialog, "btnOK");
    });
    // Defaults begin with Word Wrap and a separator; after the move the bar holds "|", Word Wrap
    // and the rest, and the leading separator is dropped, so the first two are removed and Word
    // Wrap put first.
    QStringList view = Defaults("ToolbarView");
    view.removeFirst();
    view.removeFirst();
    view.prepend("actFormatWordWrap");
    EXPECT_EQ(Shown("ToolbarView"), view) << "the leading separator does not show";
    // The format bar, reset inside the dialog, is stored and shown as its defaults after OK.
    EXPECT_EQ(Shown("ToolbarFormat"), Defaults("ToolbarFormat"));
}

TEST_F(MainAppearanceTest, CommandsAreListedByMenuWithPictureAndCaption)
{
    ShowWindow();
    Customize(cmd::actChangeFormatToolbar, [](TDialogToolbarCustomizer& dialog) {
        // The command tree of the customizer, found by object name.
        auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("tvCommands"));
        ASSERT_NE(tree, nullptr);
        QStringList categories;
        // Counting starts at the second top-level item, so the first is left out of the
        // categories.
        for (int i = 1; i < tree->topLevelItemCount(); ++i)
            categories.append(tree->topLevelItem(i)->text(0));
        EXPECT_EQ(categories.mid(0, 4), (QStringList{"File", "Edit", "Search", "View"}));
        EXPECT_EQ(categories.last(), "Other");
        // Edit > Convert > Upper Case stands under Edit, with the command's picture.
        QTreeWidgetItem* edit = tree->topLevelItem(2);
        QTreeWidgetItem* upper = nullptr;
        for (int i = 0; i < edit->childCount(); ++i)
            if (edit->child(i)->data(0, Qt::UserRole).toString() == "actFormatUpperCase")
                upper = edit->child(i);
        ASSERT_NE(upper, nullptr);
        // The caption is the command's own, not its menu path.
        EXPECT_EQ(upper->text(0), "Uppercase");
        EXPECT_FALSE(upper->icon(0).isNull());
        // The marker's box is no button.
        EXPECT_FALSE(dialog.SelectCommand("actUpdateMarker"));

        Click(dialog, "btnCancel");
    });
}

TEST_F(MainAppearanceTest, TheDarkThemeReachesEveryWindowTheEditorMarginsAndTheHexControl)
{
    // A known starting theme, whatever an earlier test applied.
    ApplyTheme(cThemeLight);
    TMainDialog& window = ShowWindow();
    TPageEditor* text =
        window.OpenFile(WriteFile(QStringLiteral("main.c"), "int main() { return 0; }\n"));
    ASSERT_NE(text, nullptr);
    TSourceEditor& editor = EditorOf(text);
    // A file of 300 zero bytes; the test requires it to open in the hex form.
    const QString hexFile = WriteFile(QStringLiteral("data.bin"), QByteArray(300, '\0'));
    window.OpenFile(hexFile);
    // qobject_cast yields null unless the page just opened is a hex form.
    auto* hex = qobject_cast<TFormHex*>(TMainDialog::FormOfPage(window.Pages().ActiveEditorPage()));
    ASSERT_NE(hex, nullptr);
    // Kept to prove the gutter colour changes with the theme.
    const TColor lightGutter = editor.GutterColor();

    WhenShown<TDialogThemes>([](TDialogThemes& dialog) {
        EXPECT_EQ(dialog.List()->currentItem()->text(), "Light");
        auto* list = dialog.List();
        QListWidgetItem* dark = list->findItems(QStringLiteral("Dark"), Qt::MatchExactly).first();
        // Clicked at the centre of the item's rectangle in the viewport, as a user would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(dark).center());
        EXPECT_EQ(CurrentTheme(), "Dark") << "in force at the click";
        Screenshot(dialog, QStringLiteral("theme-chooser"));
        Click(dialog, "btnOK");
    });
    Run(cmd::actViewThemes);
    EXPECT_EQ(CurrentTheme(), "Dark");
    // Lightness below 100 out of 255 is the threshold for dark used throughout these checks.
    EXPECT_LT(window.palette().color(QPalette::Window).lightness(), 100) << "the main window";
    EXPECT_LT(window.MdiArea()->palette().color(QPalette::Base).lightness(), 100);
    EXPECT_LT(QColor(window.ConsolePanel()->palette().color(QPalette::Window)).lightness(), 100)
        << "the panels";
    // The editor's margins resolve their system colours again.
    const TColor darkGutter = editor.GutterColor();
    EXPECT_NE(darkGutter, lightGutter);
    // The TColor is split into channels so QColor can measure its lightness.
    EXPECT_LT(QColor(RedOf(darkGutter), GreenOf(darkGutter), BlueOf(darkGutter)).lightness(), 100);
    // The hex control's background is the theme's window colour.
    window.Pages().ShowPage(&hex->Page());
    const QImage hexPicture = Screenshot(hex->Hex(), QStringLiteral("theme-dark-hex"));
    EXPECT_LT(QColor(hexPicture.pixel(hexPicture.width() - 4, hexPicture.height() - 4)).lightness(),
              100);

    // A highlighter colour changed now: the attributes without a background of their own keep
    // the editor's, not the highlighter's white paper.
    TdmHighlighters& highlighters = GetHighlighters();
    // The text page is shown again before its editor's styles are read.
    window.Pages().ShowPage(text);
    const int scheme = highlighters.IndexOfScheme(QStringLiteral("C++ File"));
    ASSERT_GE(scheme, 0);
    const QList<THighlighterAttribute> attributes = highlighters.Entry(scheme).Attributes;
    ASSERT_FALSE(attributes.isEmpty());
    THighlighterAttribute changed = attributes.first();
    // Changing one attribute's foreground makes the scheme apply again; the loop then checks every
    // attribute without a background of its own.
    changed.Foreground = clRed;
    ASSERT_TRUE(highlighters.SetAttribute(scheme, changed));
    for (const THighlighterAttribute& attribute : attributes) {
        if (attribute.Background != clNone)
            continue;
        // Each style's background is read back from Scintilla by its style id and must equal the
        // editor's colour as RGB.
        const long back = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK,
                                               static_cast<unsigned long>(attribute.StyleId));
        EXPECT_EQ(TColor(back), ColorToRGB(editor.Color())) << attribute.Name;
    }

    // Stored, and chosen again at the next start.
    GetApplicationOptions().General().SetTheme(QString());
    GetApplicationOptions().General().Load();
    EXPECT_EQ(GetApplicationOptions().General().Theme(), "Dark");

    // Cancel puts the theme before back and stores nothing.
    WhenShown<TDialogThemes>([](TDialogThemes& dialog) {
        auto* list = dialog.List();
        QListWidgetItem* light = list->findItems(QStringLiteral("Light"), Qt::MatchExactly).first();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(light).center());
        EXPECT_EQ(CurrentTheme(), "Light");
        Click(dialog, "btnCancel");
    });
    Run(cmd::actViewThemes);
    // After Cancel the earlier theme, the dark gutter and the stored value are all unchanged.
    EXPECT_EQ(CurrentTheme(), "Dark");
    EXPECT_EQ(editor.GutterColor(), darkGutter);
    GetApplicationOptions().General().Load();
    EXPECT_EQ(GetApplicationOptions().General().Theme(), "Dark");
}

TEST_F(MainAppearanceTest, ThemeNamesAndTheSystemColoursTheyGive)
{
    const QStringList names = ThemeNames();
    ASSERT_GE(names.size(), 2);
    EXPECT_EQ(names.mid(0, 2), (QStringList{"Light", "Dark"}));
    // A name from another system or version stands for the default.
    EXPECT_EQ(ThemeOrDefault(QStringLiteral("Office")), ThemeOrDefault(QString()));
    EXPECT_TRUE(names.contains(ThemeOrDefault(QString())));

    EXPECT_EQ(ApplyTheme(QStringLiteral("Dark")), "Dark");
    // The dark theme runs on the Fusion style.
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    const auto lightness = [](TColor color) {
        return QColor(RedOf(color), GreenOf(color), BlueOf(color)).lightness();
    };
    EXPECT_LT(lightness(ColorToRGB(clWindow)), 64) << "the editor's default background";
    EXPECT_GT(lightness(ColorToRGB(clWindowText)), 192) << "and its default text";
    // The gutter's text (button shadow) reads on the automatic gutter background.
    const TColor gutter = AutoGutterColor(clWindow);
    // In Dark the button-shadow text must be over 60 lighter than the automatic gutter; in Light
    // the order is reversed below.
    EXPECT_GT(lightness(ColorToRGB(clBtnShadow)) - lightness(gutter), 60);

    EXPECT_EQ(ApplyTheme(QStringLiteral("Light")), "Light");
    EXPECT_GT(lightness(ColorToRGB(clWindow)), 240);
    EXPECT_LT(lightness(ColorToRGB(clWindowText)), 16);
    EXPECT_GT(lightness(AutoGutterColor(clWindow)) - lightness(ColorToRGB(clBtnShadow)), 60);
}

TEST_F(MainAppearanceTest, TheDarkThemeOffersDarkHighlighterColoursOnceAndKeepsTheUsersOwn)
{
    ApplyTheme(cThemeLight);
    TMainDialog& window = ShowWindow();
    // A C file, for a person to look at the two themes in the pictures.
    window.OpenFile(WriteFile(QStringLiteral("sample.c"),
                              "/* Count the words of standard input. */\n"
                              "#include <ctype.h>\n#include <stdio.h>\n\n"
                              "int main(void)\n{\n    long words = 0;\n    int c, inWord = 0;\n"
                              "    while ((c = getchar()) != EOF) {\n"
                              "        if (isspace(c))\n            inWord = 0;\n"
                              "        else if (!inWord) {\n            inWord = 1;\n"
                              "            ++words;\n        }\n    }\n"
                              "    printf(\"%ld words\\n\", words);\n    return 0;\n}\n"));
    // Updates the commands, lays out and processes events so the window is painted before the
    // screenshot is taken.
    const auto picture = [&window](const char* name) {
        window.UpdateActions();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        Screenshot(window, QLatin1String(name));
    };
    picture("theme-light");
    TdmHighlighters& highlighters = GetHighlighters();
    // Two schemes: style sheets get a colour of the user's own, HTML keeps its built-in colours.
    const int css = highlighters.IndexOfScheme(QStringLiteral("Cascading Stylesheet"));
    const int html = highlighters.IndexOfScheme(QStringLiteral("HTML Document"));
    ASSERT_GE(css, 0);
    ASSERT_GE(html, 0);
    // The user's own colours for style sheets, stored before.
    THighlighterAttribute mine = highlighters.Entry(css).Attributes.first();
    mine.Foreground = RGBColor(1, 2, 3);
    ASSERT_TRUE(highlighters.SetAttribute(css, mine));
    // Saving the scheme is what makes this colour count as the user's, which the dark offer must
    // leave alone.
    GetApplicationOptions().Color().SaveScheme(css);
    // The built-in HTML colours are the reference both for their dark variant and for the return
    // to Light.
    const QList<THighlighterAttribute> htmlBuiltIn =
        BuiltInAttributes(QStringLiteral("HTML Document"));
    const QList<THighlighterAttribute> cssBefore = highlighters.Entry(css).Attributes;

    // Picks a theme in the chooser by its caption and confirms with OK.
    const auto choose = [this](const char* theme) {
        WhenShown<TDialogThemes>([theme](TDialogThemes& dialog) {
            auto* list = dialog.List();
            QListWidgetItem* item = list->findItems(QLatin1String(theme), Qt::MatchExactly).first();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
            Click(dialog, "btnOK");
        });
        Run(cmd::actViewThemes);
    };

    Answer = IDYES;
    choose("Dark");
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions.first().contains(QLatin1String("dark colours")));
    // With Yes, HTML takes the dark variant of its built-in colours, which the next line shows
    // really differ.
    EXPECT_TRUE(SameColors(highlighters.Entry(html).Attributes, DarkAttributes(htmlBuiltIn)));
    EXPECT_FALSE(SameColors(htmlBuiltIn, DarkAttributes(htmlBuiltIn))) << "they do differ";
    EXPECT_TRUE(SameColors(highlighters.Entry(css).Attributes, cssBefore)) << "the user's stay";
    picture("theme-dark");
    {
        // The dark colours are stored under the scheme's path plus the attribute's name.
        TRegistry reg;
        EXPECT_TRUE(reg.KeyExists(SchemeStorePath(QStringLiteral("HTML Document")) +
                                  htmlBuiltIn.first().Name))
            << "stored, so they are there at the next start";
    }

    // Back to Light: the light colours come back where they are still the dark ones.
    choose("Light");
    // Going back to Light asks a second question.
    ASSERT_EQ(Questions.size(), 2);
    EXPECT_TRUE(SameColors(highlighters.Entry(html).Attributes, htmlBuiltIn));
    EXPECT_TRUE(SameColors(highlighters.Entry(css).Attributes, cssBefore));
    {
        TRegistry reg;
        // The returned light colours are not stored for HTML, while the user's style sheet colour
        // stays stored.
        EXPECT_FALSE(reg.KeyExists(SchemeStorePath(QStringLiteral("HTML Document")) +
                                   htmlBuiltIn.first().Name));
        EXPECT_TRUE(
            reg.KeyExists(SchemeStorePath(QStringLiteral("Cascading Stylesheet")) + mine.Name));
    }

    // Declined once, never asked again.
    Answer = IDNO;
    choose("Dark");
    // The third question is declined, leaving HTML built-in; the two further switches ask nothing,
    // so the count stays at three.
    ASSERT_EQ(Questions.size(), 3);
    EXPECT_TRUE(SameColors(highlighters.Entry(html).Attributes, htmlBuiltIn));
    choose("Light");
    choose("Dark");
    EXPECT_EQ(Questions.size(), 3);
}

TEST_F(MainAppearanceTest, TheInterfaceStyleSwitchOpensTheThemeChooserAtStart)
{
    // A command line whose startup action opens the theme chooser.
    TCommandLine commandLine;
    commandLine.Action = TStartupAction::saThemes;
    bool shown = false;
    WhenShown<TDialogThemes>([&shown](TDialogThemes& dialog) {
        shown = true;
        Click(dialog, "btnCancel");
    });
    // The window is made directly, not by ShowWindow, because the command line must be set before
    // it shows.
    Window = std::make_unique<TMainDialog>();
    Window->SetStartupCommandLine(commandLine);
    Window->show();
    // WaitFor polls until the callback has seen the chooser and cancelled it.
    EXPECT_TRUE(WaitFor([&shown] { return shown; }));
}
