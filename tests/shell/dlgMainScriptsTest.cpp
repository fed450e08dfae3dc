// Scripts through the main window, as a new user meets them: the selector, the editor, the
// scriptSlots on Ctrl+F1 .. Ctrl+F12, the shipped sample scripts on real pages, and --run-script.

#include "shell/MainCommandTestSupport.h"

#include "base/uCommandNames.h"
#include "base/uConfig.h"
#include "documents/uPageTestWindow.h"
#include "options/uApplicationOptions.h"
#include "options/uScriptsOptions.h"
#include "scripting/dlgScriptDialog.h"
#include "scripting/dlgScriptEditor.h"
#include "scripting/dlgScripts.h"
#include "scripting/uScriptCatalogue.h"
#include "scripting/uScriptHost.h"
#include "support/TestScreenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace
{
class MainScriptsTest : public TMainCommandTest
{
protected:
    // A new page holding text (typing cannot give line breaks).
    TPageEditor* NewTextPage(const QString& text) const
    {
        Window->NewUntitledPage();
        TPageSource* page = Window->Pages().ActiveTextPage();
        if (page)
            page->SetText(text);
        return page;
    }
};

QString UserScripts()
{
    return TScriptCatalogue::Default().UserFolder();
}

void WriteUserScript(const QString& name, const QByteArray& text)
{
    QDir().mkpath(UserScripts());
    QFile file(UserScripts() + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST_F(MainScriptsTest, AddEditAssignAndRunFromCtrlF2)
{
    TMainDialog& window = ShowWindow();
    TScriptsOptions& scriptSlots = GetApplicationOptions().Scripts();
    const TScriptCatalogue catalogue = TScriptCatalogue::Default();
    {
        // The selector is scoped so that it is destroyed before the file, the slots and the
        // Ctrl+F2 command are checked below.
        TDialogScripts selector(catalogue, scriptSlots, &window);
        // The name asker and editor opener stand in for the user. Add asks for a name, here
        // "Hello", stores it as Hello.js and opens the editor on it, which the opener records in
        // edited.
        selector.SetNameAsker([] { return std::optional<QString>(QStringLiteral("Hello")); });
        QString edited;
        selector.SetEditorOpener([&](const QString& name) {
            edited = name;
            TDialogScriptEditor editor(catalogue, name, &selector);
            // A fresh script holds the catalogue's new-script text. Selecting all and replacing
            // it, then accepting, writes only the new line to the file, as the ReadFile check
            // below shows.
            EXPECT_EQ(editor.Code(), TScriptCatalogue::NewScriptText());
            Screenshot(editor, QStringLiteral("script-editor"));
            editor.Editor()->SelectAll();
            editor.Editor()->ReplaceSelection("Editor.InsertText(\"hello\");");
            editor.done(cResultOk);
        });
        selector.Add();
        EXPECT_EQ(edited, QStringLiteral("Hello.js"));
        ASSERT_TRUE(selector.SelectScript(QStringLiteral("Hello.js")));
        // Chooser index n stands for Ctrl+Fn and index 0 for no shortcut: 2 gives Ctrl+F2 here, 3
        // gives Ctrl+F3 and 0 clears the shortcut in the next test.
        selector.ShortcutChooser()->setCurrentIndex(2); // Ctrl+F2
        selector.Assign();
        Screenshot(selector, QStringLiteral("script-selector"));
        EXPECT_EQ(selector.List()->currentItem()->text(1), QStringLiteral("Ctrl+F2"));
    }
    EXPECT_EQ(ReadFile(UserScripts() + QStringLiteral("Hello.js")),
              QByteArray("Editor.InsertText(\"hello\");"));
    // Slots are 0-based, so Ctrl+F2 is slot 1.
    EXPECT_EQ(scriptSlots.Slot(1), QStringLiteral("Hello.js"));
    // The slot commands are refreshed here before the checks. Only the filled slot's command is
    // visible: F2 is visible and F3 is not.
    window.RefreshSlotCommands();
    EXPECT_TRUE(Command(cmd::ActComm_F2).isVisible());
    EXPECT_FALSE(Command(cmd::ActComm_F3).isVisible());

    TPageEditor* page = NewPageWithText(QStringLiteral("ab"));
    ASSERT_NE(page, nullptr);
    // The shortcut goes to the editor, and the script's inserted text joins "ab" as "abhello". One
    // Undo then removes the whole insertion.
    QTest::keyClick(&EditorOf(page), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(page->GetText(), QStringLiteral("abhello"));
    Run(cmd::actEditUndo);
    EXPECT_EQ(page->GetText(), QStringLiteral("ab"));
}

TEST_F(MainScriptsTest, AssigningAShortcutMovesItAndNoneClearsIt)
{
    TMainDialog& window = ShowWindow();
    WriteUserScript(QStringLiteral("A.js"), "1;");
    WriteUserScript(QStringLiteral("B.js"), "2;");
    TScriptsOptions& scriptSlots = GetApplicationOptions().Scripts();
    TDialogScripts selector(TScriptCatalogue::Default(), scriptSlots, &window);
    // Each assign selects a script by file name, sets the chooser and assigns. The ASSERT inside
    // the lambda returns only from the lambda, not from the test.
    const auto assign = [&](const char* name, int choice) {
        ASSERT_TRUE(selector.SelectScript(QString::fromLatin1(name)));
        selector.ShortcutChooser()->setCurrentIndex(choice);
        selector.Assign();
    };
    // Assigning Ctrl+F3 to B takes it from A. After this, slot 2 holds B and A is in no slot, so a
    // shortcut belongs to one script at a time.
    assign("A.js", 3);
    assign("B.js", 3);
    EXPECT_EQ(scriptSlots.Slot(2), QStringLiteral("B.js"));
    EXPECT_EQ(scriptSlots.IndexOf(QStringLiteral("A.js")), -1);
    // Column 1 of the selected row shows the script's shortcut text and is empty when it has none.
    const auto column = [&](const char* name) {
        selector.SelectScript(QString::fromLatin1(name));
        return selector.List()->currentItem()->text(1);
    };
    EXPECT_EQ(column("A.js"), QString());
    EXPECT_EQ(column("B.js"), QStringLiteral("Ctrl+F3"));
    assign("B.js", 0);
    EXPECT_EQ(scriptSlots.IndexOf(QStringLiteral("B.js")), -1);
    EXPECT_EQ(column("B.js"), QString());
    // Choosing an entry shows its slot in the chooser.
    assign("A.js", 5);
    // Selecting B and then A makes the chooser show A's stored slot (Ctrl+F5), not just the value
    // that assign last set.
    selector.SelectScript(QStringLiteral("B.js"));
    selector.SelectScript(QStringLiteral("A.js"));
    EXPECT_EQ(selector.ShortcutChooser()->currentText(), QStringLiteral("Ctrl+F5"));
}

TEST_F(MainScriptsTest, AddOverAnExistingScriptAsksFirst)
{
    TMainDialog& window = ShowWindow();
    WriteUserScript(QStringLiteral("Mine.js"), "precious();");
    TDialogScripts selector(TScriptCatalogue::Default(), GetApplicationOptions().Scripts(),
                            &window);
    selector.SetNameAsker([] { return std::optional<QString>(QStringLiteral("Mine")); });
    int opened = 0;
    selector.SetEditorOpener([&](const QString&) { ++opened; });
    TMessageBoxRecorder boxes;
    // The recorder answers the overwrite question. No leaves Mine.js as it was and opens no
    // editor. Yes replaces it with the new-script text and opens the editor once.
    boxes.Answers = {IDNO};
    selector.Add();
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(QLatin1String("Mine.js")));
    EXPECT_EQ(ReadFile(UserScripts() + QStringLiteral("Mine.js")), QByteArray("precious();"));
    EXPECT_EQ(opened, 0);
    boxes.Answers = {IDYES};
    selector.Add();
    EXPECT_EQ(ReadFile(UserScripts() + QStringLiteral("Mine.js")),
              TScriptCatalogue::NewScriptText().toUtf8());
    EXPECT_EQ(opened, 1);
}

TEST_F(MainScriptsTest, TheSelectorListsUserScriptsBeforeShippedOnesAndRunsTheChosenOne)
{
    ShowWindow();
    WriteUserScript(QStringLiteral("SortLines.js"), "Editor.SetText('mine');");
    // An empty subfolder of the user folder is listed as well. Its place before the shipped
    // CountWords.js shows that user entries come first.
    QDir().mkpath(UserScripts() + QStringLiteral("folder"));
    TPageEditor* page = NewTextPage(QStringLiteral("b\na\n"));
    ASSERT_NE(page, nullptr);
    QStringList listed;
    // WhenShown answers the selector once actFormatScripts opens it: it records the top-level
    // names and runs the user's SortLines.js on the active page.
    WhenShown<TDialogScripts>([&](TDialogScripts& dialog) {
        for (int i = 0; i < dialog.List()->topLevelItemCount(); ++i)
            listed << dialog.List()->topLevelItem(i)->text(0);
        dialog.SelectScript(QStringLiteral("SortLines.js"));
        dialog.Run();
    });
    Run(cmd::actFormatScripts);
    // A count of 1 means the user copy takes the shipped SortLines.js's place in the list rather
    // than appearing beside it.
    EXPECT_EQ(listed.count(QStringLiteral("SortLines.js")), 1) << listed.join(u',').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("folder")));
    EXPECT_TRUE(listed.contains(QStringLiteral("CountWords.js"))); // shipped
    EXPECT_LT(listed.indexOf(QStringLiteral("folder")),
              listed.indexOf(QStringLiteral("CountWords.js")));
    EXPECT_EQ(page->GetText(), QStringLiteral("mine")) << "the user's script hides the shipped one";
}

TEST_F(MainScriptsTest, SlotsOfMissingOrForeignScriptsAreHiddenOrRefused)
{
    TMainDialog& window = ShowWindow();
    TScriptsOptions& scriptSlots = GetApplicationOptions().Scripts();
    // Slot 0 names a script that does not exist and slot 1 a .vbs file. After the refresh only the
    // existing file's command is shown, yet triggering either one shows a box naming the script.
    scriptSlots.SetSlot(0, QStringLiteral("Gone.js"));
    WriteUserScript(QStringLiteral("old.vbs"), "MsgBox \"hi\"");
    scriptSlots.SetSlot(1, QStringLiteral("old.vbs"));
    window.RefreshSlotCommands();
    EXPECT_FALSE(Command(cmd::ActComm_F1).isVisible());
    EXPECT_TRUE(Command(cmd::ActComm_F2).isVisible());
    EXPECT_EQ(Command(cmd::ActComm_F2).shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F2));
    // The menu text uses a hyphen, "Ctrl-F2", while the key sequence is Ctrl+F2.
    EXPECT_EQ(Command(cmd::ActComm_F2).text(), QStringLiteral("Ctrl-F2"));

    TMessageBoxRecorder boxes;
    Command(cmd::ActComm_F1).trigger();
    Command(cmd::ActComm_F2).trigger();
    ASSERT_EQ(boxes.Boxes.size(), 2);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(QLatin1String("Gone.js")));
    EXPECT_TRUE(boxes.Boxes[1].Text.contains(QLatin1String("old.vbs")));
    EXPECT_TRUE(boxes.Boxes[1].Text.contains(QLatin1String("JavaScript")));
}

TEST_F(MainScriptsTest, AScriptErrorShowsTheDescriptionAndTheLine)
{
    TMainDialog& window = ShowWindow();
    TMessageBoxRecorder boxes;
    // The script fails on its second line, so RunScript (with its second argument true, as here)
    // returns false. It shows one box, captioned with the product name, whose text ends with the
    // failing source line after a colon.
    EXPECT_FALSE(window.RunScript(QStringLiteral("Editor.InsertText('a');\nnoSuchThing();"), true));
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Caption, QString::fromLatin1(cProductName));
    EXPECT_TRUE(boxes.Boxes[0].Text.endsWith(QLatin1String(": noSuchThing();")))
        << boxes.Boxes[0].Text.toStdString();
}

TEST_F(MainScriptsTest, RunCommandMakesEveryMenuCommandScriptable)
{
    TMainDialog& window = ShowWindow();
    TPageEditor* page = NewPageWithText(QStringLiteral("abc"));
    ASSERT_NE(page, nullptr);
    // RunCommand returns whether the named command ran: true for actFormatUpperCase on the
    // selected text and false for an unknown name. Storage keeps the results as the strings "true"
    // and "false".
    ASSERT_TRUE(window.RunScript(
        QStringLiteral("Editor.SelectAll();"
                       "Storage.AddItem('up', Application.RunCommand('actFormatUpperCase'));"
                       "Storage.AddItem('bad', Application.RunCommand('actNoSuchThing'));"),
        true));
    EXPECT_EQ(page->GetText(), QStringLiteral("ABC"));
    EXPECT_EQ(window.Scripts().Storage().Value(QStringLiteral("up")), QStringLiteral("true"));
    EXPECT_EQ(window.Scripts().Storage().Value(QStringLiteral("bad")), QStringLiteral("false"));
    // A disabled command does not run.
    TMessageBoxRecorder boxes;
    // Closing the changed page asks whether to save, and No discards it. With no page left,
    // actFormatUpperCase cannot run, and RunCommand gives "false".
    boxes.Answers = {IDNO};
    window.CloseWindow(page);
    ASSERT_TRUE(window.RunScript(
        QStringLiteral("Storage.AddItem('up', Application.RunCommand('actFormatUpperCase'));"),
        true));
    EXPECT_EQ(window.Scripts().Storage().Value(QStringLiteral("up")), QStringLiteral("false"));
}

TEST_F(MainScriptsTest, FullScreenSwitchesOnlyIntoTheAskedState)
{
    TMainDialog& window = ShowWindow();
    // FullScreen(true) is called twice and full screen stays on, so the call sets the asked state
    // rather than toggling it.
    ASSERT_TRUE(window.RunScript(QStringLiteral("Application.FullScreen(true);"
                                                "Application.FullScreen(true);"),
                                 true));
    EXPECT_TRUE(window.IsFullScreenMode());
    ASSERT_TRUE(window.RunScript(QStringLiteral("Application.FullScreen(false);"), true));
    EXPECT_FALSE(window.IsFullScreenMode());
}

// The shipped samples, run as a user runs them on real pages.
TEST_F(MainScriptsTest, SampleScriptsWorkOnRealPages)
{
    TMainDialog& window = ShowWindow();
    TPageEditor* page = NewTextPage(QStringLiteral("pear\nApple\nbanana\n"));
    ASSERT_NE(page, nullptr);

    // The sorted text keeps its final line break, and one Undo restores the original order.
    ASSERT_TRUE(window.RunNamedScript(QStringLiteral("SortLines.js")));
    EXPECT_EQ(page->GetText(), QStringLiteral("Apple\nbanana\npear\n"));
    Run(cmd::actEditUndo);
    EXPECT_EQ(page->GetText(), QStringLiteral("pear\nApple\nbanana\n"));

    {
        TMessageBoxRecorder boxes;
        ASSERT_TRUE(window.RunNamedScript(QStringLiteral("CountWords.js")));
        ASSERT_EQ(boxes.Boxes.size(), 1);
        EXPECT_EQ(boxes.Boxes[0].Caption, QStringLiteral("Count Words"));
        // "3 words" counts pear, Apple and banana.
        EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("The text holds 3 words."));
    }

    ASSERT_TRUE(window.RunNamedScript(QStringLiteral("InsertDatedHeader.js")));
    // The header opens a comment block with the page's name, "(untitled)" for an unsaved page, and
    // holds today's date in ISO form.
    EXPECT_TRUE(page->GetText().startsWith(QStringLiteral("/*\n * (untitled)\n * ")));
    EXPECT_TRUE(page->GetText().contains(QDate::currentDate().toString(Qt::ISODate)));

    auto& source = static_cast<TPageSource&>(*page);
    source.SetText(QStringLiteral("a word"));
    // Offsets 2 to 6 select "word". After wrapping with "em", the text is "a <em>word</em>", and
    // SelEnd 10 falls just after "word", inside the tags.
    source.Buffer().SetSelection(2, 6);
    WhenShown<QInputDialog>([](QInputDialog& box) {
        box.setTextValue(QStringLiteral("em"));
        box.accept();
    });
    ASSERT_TRUE(window.RunNamedScript(QStringLiteral("WrapInTag.js")));
    EXPECT_EQ(page->GetText(), QStringLiteral("a <em>word</em>"));
    EXPECT_EQ(source.SelEnd(), 10);

    source.SetText(QString());
    // The script's form controls are found by their names. Filling edtName with "Ada" and checking
    // chkShout makes DialogDemo.js write the greeting in upper case.
    WhenShown<TDialogScriptForm>([](TDialogScriptForm& form) {
        Screenshot(form, QStringLiteral("script-dialog"));
        auto* name = qobject_cast<QLineEdit*>(form.Control(QStringLiteral("edtName")));
        auto* shout = qobject_cast<QCheckBox*>(form.Control(QStringLiteral("chkShout")));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(shout, nullptr);
        EXPECT_FALSE(shout->isChecked());
        name->setText(QStringLiteral("Ada"));
        shout->setChecked(true);
        form.done(cResultOk);
    });
    ASSERT_TRUE(window.RunNamedScript(QStringLiteral("DialogDemo.js")));
    EXPECT_EQ(page->GetText(), QStringLiteral("HELLO, ADA!\n"));
}

TEST_F(MainScriptsTest, SelectItemAndTheScriptDialogsAnswer)
{
    TMainDialog& window = ShowWindow();
    // The items 'a;b;c' give three rows. Choosing row 2 returns the 0-based index, and Storage
    // holds it as "2".
    WhenShown<TDialogSelectItem>([](TDialogSelectItem& dialog) {
        EXPECT_EQ(dialog.List()->count(), 3);
        dialog.List()->setCurrentRow(2);
        dialog.done(cResultOk);
    });
    ASSERT_TRUE(window.RunScript(
        QStringLiteral("Storage.AddItem('i', Application.SelectItem('T', 'D', 'a;b;c'));"), true));
    EXPECT_EQ(window.Scripts().Storage().Value(QStringLiteral("i")), QStringLiteral("2"));

    // The parsed controls include a name starting with a digit and a second "r". The form has no
    // control for "1bad", and Values holds one "r": the radio group's index 0, the combo's first
    // item "p" and the check box as "True".
    TScriptDialogSpec spec{QStringLiteral("C"), QStringLiteral("D"), 300, 200, {}};
    for (const auto& [name, value] :
         {std::pair{"r", "10;10;radiogroup;x|y|z;Pick"}, std::pair{"c", "10;120;combobox;p|q;90"},
          std::pair{"k", "120;120;checkbox;Yes;true"}, std::pair{"1bad", "1;1;label;t;x"},
          std::pair{"r", "1;1;edit;dup;50"}})
        spec.Controls.append(
            *ParseDialogControl(QString::fromLatin1(name), QString::fromLatin1(value)));
    TDialogScriptForm form(spec, &window);
    EXPECT_EQ(form.Control(QStringLiteral("1bad")), nullptr);
    EXPECT_EQ(form.Values(), (TNamedValues{{QStringLiteral("r"), QStringLiteral("0")},
                                           {QStringLiteral("c"), QStringLiteral("p")},
                                           {QStringLiteral("k"), QStringLiteral("True")}}));
}

TEST_F(MainScriptsTest, RunScriptOnTheCommandLineEditsTheFileItOpens)
{
    const QString folder = TestFolder() + QStringLiteral("/work");
    QDir().mkpath(folder);
    WriteFile(QStringLiteral("work/a.txt"), "abc\n");
    WriteFile(QStringLiteral("work/s.js"),
              "Editor.InsertText('x'); Application.Save(); Application.RunCommand('actFileExit');");
    // The program runs as its own process in the work folder, so the relative s.js and a.txt
    // resolve there. The script inserts "x" at the start, saves and exits, and a timeout means the
    // program did not end.
    QProcess process;
    process.setProcessEnvironment(ProgramEnvironment());
    process.setWorkingDirectory(folder);
    process.start(
        QStringLiteral(TESSARY_PROGRAM),
        {QStringLiteral("--run-script"), QStringLiteral("s.js"), QStringLiteral("a.txt")});
    ASSERT_TRUE(process.waitForFinished(cWaitDeadlineMs)) << "the script did not end the program";
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/a.txt")), QByteArray("xabc\n"));
}
