// The script host and the object model: names in any letter case, argument conversion, errors,
// and each object's methods as tables of calls and answers.

#include "scripting/ScriptTestSupport.h"

#include "base/uConfig.h"
#include "scripting/uScriptObjects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QJSValue>

namespace
{
// One row: a script expression and the text String() is expected to produce for it.
struct TCall {
    const char* Expression;
    const char* Answer;
};

void CheckCalls(TScriptTest& test, std::initializer_list<TCall> calls,
                const std::function<QString(const QString&)>& eval)
{
    (void)test;
    // Each expression goes through the given eval, and the streamed expression names the row that
    // failed.
    for (const TCall& call : calls)
        EXPECT_EQ(eval(QString::fromUtf8(call.Expression)), QString::fromUtf8(call.Answer))
            << call.Expression;
}

using ScriptHostTest = TScriptTest;
using ScriptValuesTest = ::testing::Test;
} // namespace

TEST_F(ScriptHostTest, MethodNamesMatchInAnyLetterCase)
{
    NewPage();
    // The four spellings each append one letter, giving "abcd". On failure the first error's
    // description is shown.
    ASSERT_TRUE(Run(QStringLiteral("Editor.InsertText('a'); editor_ok = 1;"
                                   "Editor.inserttext('b'); Editor.INSERTTEXT('c');"
                                   "Editor.iNsErTtExT('d');")))
        << (Errors.isEmpty() ? QString() : Errors.first().Description);
    EXPECT_EQ(Pages->ActiveTextPage()->GetText(), QStringLiteral("abcd"));
    // Eval has cleared the storage, so both spellings count 0 and the sum prints "0".
    EXPECT_EQ(Eval(QStringLiteral("Storage.countitems() + Storage.COUNTITEMS()")), u"0");
    EXPECT_EQ(Eval(QStringLiteral("Application.version() === Application.Version()")), u"true");
}

TEST_F(ScriptHostTest, UnknownNamesAndPropertiesAreErrors)
{
    // The run stops at the unknown method, so exactly one error is recorded.
    EXPECT_FALSE(Run(QStringLiteral("Editor.NoSuchMethod();")));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].Description.startsWith(QLatin1String("TypeError")))
        << Errors[0].Description;
    // No properties: nothing to read, nothing set.
    EXPECT_EQ(Eval(QStringLiteral("typeof Editor.objectName")), u"undefined");
    // The assignment does not stick: Foo reads back as undefined.
    EXPECT_EQ(Eval(QStringLiteral("(Editor.Foo = 1, typeof Editor.Foo)")), u"undefined");
}

TEST_F(ScriptHostTest, ErrorMessageIsDescriptionAndSourceLine)
{
    // The bad call is on the second line, and the line breaks are CR LF.
    const QString script = QStringLiteral("var a = 1;\r\n  undefinedThing(a);\r\nvar b = 2;\n");
    EXPECT_FALSE(Run(script));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0].Line, 2);
    // The source line keeps its leading spaces and loses its line break.
    EXPECT_EQ(Errors[0].SourceLine, QStringLiteral("  undefinedThing(a);"));
    // The message is the description, ": ", then the source line, so ": " plus the two kept spaces
    // gives three spaces before undefinedThing.
    EXPECT_EQ(ScriptErrorMessage(Errors[0]),
              Errors[0].Description + QStringLiteral(":   undefinedThing(a);"));
    EXPECT_TRUE(Errors[0].Description.contains(QLatin1String("undefinedThing")));

    // An error a method raises names its line too, and ends the run there.
    Errors.clear();
    // The second line throws, so x is stored and y never is.
    EXPECT_FALSE(Run(QStringLiteral("Storage.AddItem('x', '1');\n"
                                    "Shell.FileToString('/no/such/file');\n"
                                    "Storage.AddItem('y', '1');")));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0].SourceLine, QStringLiteral("Shell.FileToString('/no/such/file');"));
    EXPECT_TRUE(Errors[0].Description.contains(QLatin1String("/no/such/file")));
    EXPECT_EQ(Host->Storage().Value(QStringLiteral("x")), u"1");
    EXPECT_EQ(Host->Storage().Value(QStringLiteral("y")), u"");

    // A syntax error runs nothing.
    Errors.clear();
    Host->Storage().Clear();
    // The syntax error is found before anything runs, so the AddItem on the first line stores
    // nothing.
    EXPECT_FALSE(Run(QStringLiteral("Storage.AddItem('x', '1');\nvar = ;")));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0].SourceLine, QStringLiteral("var = ;"));
    EXPECT_EQ(Host->Storage().CountItems().toInt(), 0);
}

TEST_F(ScriptHostTest, OnlyJavaScriptRunsAndRunsDoNotNest)
{
    // Refused with an error naming JavaScript, and no item is stored.
    EXPECT_FALSE(Host->RunScript(QStringLiteral("Storage.AddItem('x', '1')"), false));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].Description.contains(QLatin1String("JavaScript")));
    EXPECT_EQ(Host->Storage().Items().size(), 0);

    // Only a ".js" suffix in any letter case counts; ".json" and a bare "js" do not.
    const std::pair<const char*, bool> names[] = {
        {"Test.JS", true},   {"a.js", true},    {"test.vbs", false},
        {"Makefile", false}, {"x.json", false}, {"js", false},
    };
    for (const auto& [name, js] : names)
        EXPECT_EQ(IsJScriptName(QString::fromLatin1(name)), js) << name;

    // A script that starts a script (through a command, say) is refused, not nested.
    bool nested = true;
    // Application.Open reaches the fake's Opener, which tries to start a second script while the
    // outer one is still running.
    Window.Opener = [&](const QString&) {
        nested = Host->RunScript(QStringLiteral("Storage.AddItem('inner', '1');"), true);
        return true;
    };
    // The outer script still finishes and stores its item; only the inner run is refused.
    EXPECT_TRUE(Run(QStringLiteral("Application.Open('x'); Storage.AddItem('outer', '1');")));
    EXPECT_FALSE(nested);
    EXPECT_EQ(Host->Storage().Value(QStringLiteral("inner")), u"");
    EXPECT_EQ(Host->Storage().Value(QStringLiteral("outer")), u"1");
    // Once the run ends, the host is no longer marked as running.
    EXPECT_FALSE(Host->IsRunning());
}

TEST_F(ScriptHostTest, StorageKeepsPairsAcrossRunsIgnoringCase)
{
    // 'a' replaces the value of 'A' but keeps the first name, the number 3 is stored as "3", and
    // SetItem on an absent name adds nothing, so two items remain.
    ASSERT_TRUE(Run(QStringLiteral("Storage.AddItem('A', '1'); Storage.AddItem('a', '2');"
                                   "Storage.AddItem('B', 3); Storage.SetItem('none', 'x');")));
    // Rows: an index at or past the count, or a negative one, gives an empty answer, and so does a
    // missing name.
    CheckCalls(*this,
               {
                   {"Storage.CountItems()", "2"},
                   {"Storage.GetItemName(0)", "A"},
                   {"Storage.GetItemValue(0)", "2"},
                   {"Storage.Item('b')", "3"},
                   {"Storage.Item('none')", ""},
                   {"Storage.GetItemName(Storage.CountItems())", ""},
                   {"Storage.GetItemValue(-1)", ""},
               },
               [this](const QString& e) {
                   // Read without Eval, which clears the storage.
                   Run(QStringLiteral("var r = String(%1); Storage.AddItem('~r', r);").arg(e));
                   // The helper item is added after String() has run, so a count row still sees 2.
                   // Deleting it afterwards leaves the storage as the next row expects.
                   const QString answer = Host->Storage().Value(QStringLiteral("~r"));
                   Host->Storage().Delete(QStringLiteral("~r"));
                   return answer;
               });
    // Deleting 'a' removes 'A' because names match in any letter case; deleting an absent name is
    // no error.
    ASSERT_TRUE(Run(QStringLiteral("Storage.DeleteItem('a'); Storage.DeleteItem('zz');")));
    ASSERT_EQ(Host->Storage().Items().size(), 1);
    EXPECT_EQ(Host->Storage().Items()[0].first, u"B");
    ASSERT_TRUE(Run(QStringLiteral("Storage.ClearItems();")));
    EXPECT_TRUE(Host->Storage().Items().isEmpty());
}

TEST(ScriptValuesTest, ArgumentsConvertAsAnAutomationCallDoes)
{
    QJSEngine engine;
    struct TRow {
        const char* Value;
        const char* AsString;
        const char* AsInteger; // "!" for an error
        const char* AsBoolean;
    };
    const TRow rows[] = {
        {"'abc'", "abc", "!", "!"},
        {"' 42 '", " 42 ", "42", "true"},
        {"'0'", "0", "0", "false"},
        {"'TRUE'", "TRUE", "!", "true"},
        {"'false'", "false", "!", "false"},
        {"''", "", "!", "!"},
        {"7", "7", "7", "true"},
        {"0", "0", "0", "false"},
        {"2.5", "2.5", "2", "true"},
        {"3.5", "3.5", "4", "true"},
        {"-2.5", "-2.5", "-2", "true"},
        {"true", "true", "1", "true"},
        {"false", "false", "0", "false"},
        {"null", "", "0", "false"},
        {"undefined", "", "0", "false"},
        {"NaN", "NaN", "!", "false"},
        {"4294967296", "4294967296", "!", "true"},
        {"-2147483648", "-2147483648", "-2147483648", "true"},
        {"({})", "[object Object]", "!", "!"},
        {"[1]", "1", "!", "!"},
    };
    for (const TRow& row : rows) {
        const QJSValue value =
            engine.evaluate(QStringLiteral("(%1)").arg(QLatin1String(row.Value)));
        EXPECT_EQ(ScriptString(value), QString::fromLatin1(row.AsString)) << row.Value;
        QString integer;
        // EScriptError marks a value that cannot convert; the row's "!" stands for that.
        try {
            integer = QString::number(ScriptInteger(value));
        } catch (const EScriptError&) {
            integer = QStringLiteral("!");
        }
        EXPECT_EQ(integer, QString::fromLatin1(row.AsInteger)) << row.Value;
        QString boolean;
        try {
            boolean = ScriptBoolean(value) ? QStringLiteral("true") : QStringLiteral("false");
        } catch (const EScriptError&) {
            boolean = QStringLiteral("!");
        }
        EXPECT_EQ(boolean, QString::fromLatin1(row.AsBoolean)) << row.Value;
    }
}

TEST_F(ScriptHostTest, ABadArgumentEndsTheCallWithAnError)
{
    NewPage(QStringLiteral("abc"));
    // The string '0' converts to index 0, and the empty storage answers "".
    EXPECT_EQ(Eval(QStringLiteral("Storage.GetItemName('0')")), u"");
    // A non-numeric string aborts the call with a Type mismatch error.
    EXPECT_EQ(Eval(QStringLiteral("Editor.GetLine('x')")), u"<error>");
    ASSERT_FALSE(Errors.isEmpty());
    EXPECT_TRUE(Errors.last().Description.contains(QLatin1String("Type mismatch")));
    // 1e12 lies outside the integer range, so the call fails with Overflow.
    EXPECT_EQ(Eval(QStringLiteral("Editor.GetLine(1e12)")), u"<error>");
    EXPECT_TRUE(Errors.last().Description.contains(QLatin1String("Overflow")));
}

// With no page, edits do nothing, Text stays empty, and positions and indexes answer -1.
TEST_F(ScriptHostTest, EditorAnswersFromTheActiveTextPage)
{
    // Without a page every method gives its empty answer.
    CheckCalls(*this,
               {
                   {"Editor.Text()", ""},
                   {"Editor.CountLines()", "0"},
                   {"Editor.GetLine(0)", ""},
                   {"Editor.Selected()", ""},
                   {"Editor.IsChange()", "false"},
                   {"Editor.CaretX()", "-1"},
                   {"Editor.CaretY()", "-1"},
                   {"Editor.GetHighlighter()", "-1"},
                   {"Editor.GetCharset()", "-1"},
                   {"Editor.WordAtCursor()", ""},
                   {"Editor.GetWordWrap()", "false"},
                   {"(Editor.InsertText('x'), Editor.SetText('y'), Editor.Text())", ""},
               },
               [this](const QString& e) { return Eval(e); });

    // The lines end in LF, CR LF and nothing, and GetLine returns each without its break.
    TPageSource& page = NewPage(QStringLiteral("one\ntwo words\r\nthree"));
    // SetSelect(4, 7) covers offsets 4 to 6 of "one\ntwo…", which is "two". Caret(5, 2) lands
    // inside "words", the second line, so Caret rows count from 1 while GetLine counts from 0.
    // "4,9" shows the first GetWordAtRowCol argument reaching the window as the column. A negative
    // highlighter index reads back as 0.
    CheckCalls(*this,
               {
                   {"Editor.CountLines()", "3"},
                   {"Editor.GetLine(0)", "one"},
                   {"Editor.GetLine(1)", "two words"},
                   {"Editor.GetLine(2)", "three"},
                   {"Editor.GetLine(Editor.CountLines())", ""},
                   {"Editor.GetLine(-1)", ""},
                   {"Editor.IsChange()", "false"},
                   {"(Editor.SetSelect(4, 7), Editor.Selected())", "two"},
                   {"(Editor.Caret(3, 2), Editor.CaretX() + ',' + Editor.CaretY())", "3,2"},
                   {"(Editor.Caret(5, 2), Editor.WordAtCursor())", "words"},
                   {"Editor.WordAtMouse()", "mouse"},
                   {"Editor.GetWordAtRowCol(4, 9)", "4,9"},
                   {"(Editor.SetWordWrap(true), Editor.GetWordWrap())", "true"},
                   {"(Editor.SetHighlighter(-5), Editor.GetHighlighter())", "0"},
               },
               [this](const QString& e) { return Eval(e); });

    page.SetText(QString());
    EXPECT_EQ(Eval(QStringLiteral("Editor.GetLine(0)")), u"");
    // AddText appends to the text SetText left: "a" then "b\nc".
    ASSERT_TRUE(Run(QStringLiteral("Editor.SetText('a'); Editor.AddText('b\\nc');")));
    EXPECT_EQ(page.GetText(), QStringLiteral("ab\nc"));
    EXPECT_TRUE(page.GetModified());
    // GotToLine is the script's spelling; its 2 reaches GoToLineCentred unchanged.
    ASSERT_TRUE(Run(QStringLiteral("Editor.GotToLine(2); Editor.SetCharset(3);")));
    EXPECT_EQ(Window.Lines, QList<int>{2});
    EXPECT_EQ(Window.Charsets, QList<int>{3});
}

TEST_F(ScriptHostTest, InsertTextReplacesTheSelectionAndIsUndoable)
{
    TPageSource& page = NewPage(QStringLiteral("a b c"));
    // Offsets 2 to 3 select "b".
    page.Buffer().SetSelection(2, 3);
    ASSERT_TRUE(Run(QStringLiteral("Editor.InsertText('hello');")));
    EXPECT_EQ(page.GetText(), QStringLiteral("a hello c"));
    EXPECT_TRUE(page.GetModified());
    // One Undo takes back the whole replacement.
    page.Undo();
    EXPECT_EQ(page.GetText(), QStringLiteral("a b c"));
}

TEST(ScriptValuesTest, InsertTextExPutsTheSelectionAtTheBar)
{
    struct TRow {
        const char* Text;
        qint64 Start;
        const char* Selected;
        const char* Result;
        qint64 Caret;
    };
    // Caret is Start plus the bar's index plus the selection's length. For "[|]": 0 + 1 + 1 = 2.
    // For "<b>|</b>": 4 + 3 + 0 = 7. For "xyz": 3 + 3 = 6. For "|a|b": 1 + 0 + 1 = 2.
    const TRow rows[] = {
        {"[|]", 0, "b", "[b]", 2},         // the selection goes inside, the caret after it
        {"<b>|</b>", 4, "", "<b></b>", 7}, // no selection: the caret stands at the bar
        {"xyz", 3, "sel", "xyz", 6},       // no bar: the caret goes by the replaced selection
        {"|a|b", 1, "s", "sa|b", 2},       // only the first bar counts
    };
    for (const TRow& row : rows) {
        const TInsertTextEx insert = ComposeInsertTextEx(QString::fromLatin1(row.Text), row.Start,
                                                         QString::fromLatin1(row.Selected));
        EXPECT_EQ(insert.Text, QString::fromLatin1(row.Result)) << row.Text;
        EXPECT_EQ(insert.Caret, row.Caret) << row.Text;
    }
}

TEST_F(ScriptHostTest, InsertTextExOnAPage)
{
    TPageSource& page = NewPage(QStringLiteral("abc"));
    // Selects "b", which ends up between the brackets.
    page.Buffer().SetSelection(1, 2);
    ASSERT_TRUE(Run(QStringLiteral("Editor.InsertTextEx('[|]');")));
    EXPECT_EQ(page.GetText(), QStringLiteral("a[b]c"));
    // The caret is 1 + 1 + 1 = 3, just after "b", with an empty selection.
    EXPECT_EQ(page.SelStart(), 3);
    EXPECT_EQ(page.SelEnd(), 3);
    EXPECT_TRUE(page.GetModified());
}

TEST_F(ScriptHostTest, ApplicationAnswersAndCommands)
{
    EXPECT_EQ(VersionNumber(QStringLiteral("3.3.2.8")), 3328);
    EXPECT_EQ(Eval(QStringLiteral("Application.Version()")),
              QString::number(VersionNumber(ProgramVersion())));
    // With no page, names are empty and Save fails. The ";;" list holds no items, so -1 comes back
    // without a dialog. With no typed answer, InputText returns the preset.
    CheckCalls(*this,
               {
                   {"Application.FileName()", ""},
                   {"Application.FileExt()", ""},
                   {"Application.Path()", ""},
                   {"Application.CountWindow()", "0"},
                   {"Application.isCurrentWindowHex()", "false"},
                   {"Application.Save()", "false"},
                   {"Application.SelectItem('T', 'D', ';;')", "-1"},
                   {"Application.InputText('T', 'P', 'preset')", "preset"},
                   {"Application.RunCommand('actNoSuchCommand')", "false"},
               },
               [this](const QString& e) { return Eval(e); });
    EXPECT_EQ(Window.Dialogs, QStringList{QStringLiteral("T|P|preset")}); // no list dialog

    Window.SelectAnswer = 1;
    // ' a ; ;b;' is split on ';', trimmed, and its empty parts dropped, so the dialog lists a,b.
    EXPECT_EQ(Eval(QStringLiteral("Application.SelectItem('T', 'D', ' a ; ;b;')")), u"1");
    EXPECT_EQ(Window.Dialogs.last(), QStringLiteral("T|a,b"));
    Window.InputAnswer = QStringLiteral("typed");
    EXPECT_EQ(Eval(QStringLiteral("Application.InputText('T', 'P', 'preset')")), u"typed");

    Window.KnownCommands = {QStringLiteral("actEditUpperCase")};
    EXPECT_EQ(Eval(QStringLiteral("Application.RunCommand('actEditUpperCase')")), u"true");

    Window.Commands.clear();
    // The second FullScreen(true) adds no command: the fake has already toggled FullScreen on.
    ASSERT_TRUE(Run(QStringLiteral("Application.FullScreen(true); Application.FullScreen(true);"
                                   "Application.New(); Application.CloseAll();")));
    EXPECT_EQ(Window.Commands,
              (QStringList{QStringLiteral("actFormatFullScreen"), QStringLiteral("actFileNew"),
                           QStringLiteral("actFileCloseAll")}));
}

TEST_F(ScriptHostTest, ApplicationFilesAndWindows)
{
    const QString file = WriteFile(QStringLiteral("docs/note.txt"), "text");
    // The open cannot reuse this page, so two windows are counted.
    NewPage(QStringLiteral("kept")); // not empty: the open takes a page of its own
    TPageEditor* opened = Pages->OpenFile(file);
    ASSERT_NE(opened, nullptr);
    CheckCalls(*this,
               {
                   {"Application.CountWindow()", "2"},
                   {"Application.FileExt()", "txt"},
               },
               [this](const QString& e) { return Eval(e); });
    EXPECT_EQ(Eval(QStringLiteral("Application.FileName()")), file);
    EXPECT_EQ(Eval(QStringLiteral("Application.Path()")), QFileInfo(file).absolutePath());

    // The insert lands at the caret, at offset 0, so Save writes "new text".
    ASSERT_TRUE(Run(QStringLiteral("Editor.InsertText('new ');"
                                   "Storage.AddItem('saved', Application.Save());")));
    EXPECT_EQ(Host->Storage().Value(QStringLiteral("saved")), u"true");
    EXPECT_EQ(ReadFile(file), QByteArray("new text"));

    const QString copy = TestFolder() + QStringLiteral("/docs/copy.txt");
    EXPECT_EQ(Eval(QStringLiteral("Application.SaveAs('%1')").arg(copy)), u"true");
    EXPECT_EQ(ReadFile(copy), QByteArray("new text"));

    // Indexes 5 and -1 are out of range for two pages, so the active page does not change.
    ASSERT_TRUE(Run(QStringLiteral("Application.SetWindow(5); Application.SetWindow(-1);")));
    EXPECT_EQ(Pages->ActivePage(), opened);
    // Open hands the name to the window and returns the Opener's answer.
    Window.Opener = [](const QString&) { return true; };
    EXPECT_EQ(Eval(QStringLiteral("Application.Open('x.txt')")), u"true");
    EXPECT_EQ(Window.Opened, QStringList{QStringLiteral("x.txt")});
}

TEST(ScriptValuesTest, DialogItemsDescribeControls)
{
    using K = TDialogControlKind;
    struct TRow {
        const char* Value;
        bool Made;
        K Kind;
        const char* Text;
        const char* Extra;
    };
    // Fields are left;top;kind;text;extra, trimmed, with the kind in any letter case. An edit's
    // extra must be a number, while a checkbox's extra may be any text.
    const TRow rows[] = {
        {"10;20;label;Name:;x", true, K::dcLabel, "Name:", "x"},
        {" 10 ; 20 ; EDIT ; preset ; 120 ", true, K::dcEdit, "preset", "120"},
        {"0;0;ComboBox;a|b|c;100", true, K::dcComboBox, "a|b|c", "100"},
        {"0;0;checkbox;Bold;yes", true, K::dcCheckBox, "Bold", "yes"},
        {"0;0;radiogroup;x|y;Group", true, K::dcRadioGroup, "x|y", "Group"},
        {"0;0;edit;;100", false, K::dcLabel, "", ""},      // empty text: four fields
        {"0;0;edit;t;wide", false, K::dcLabel, "", ""},    // width is no number
        {"a;0;label;t;x", false, K::dcLabel, "", ""},      // left is no number
        {"0;0;button;t;x", false, K::dcLabel, "", ""},     // unknown kind
        {"0;0;label;t;x;more", false, K::dcLabel, "", ""}, // six fields
    };
    for (const TRow& row : rows) {
        const auto control =
            ParseDialogControl(QStringLiteral("c"), QString::fromLatin1(row.Value));
        ASSERT_EQ(control.has_value(), row.Made) << row.Value;
        if (!control)
            continue;
        EXPECT_EQ(control->Kind, row.Kind) << row.Value;
        EXPECT_EQ(control->Text, QString::fromLatin1(row.Text)) << row.Value;
        EXPECT_EQ(control->Extra, QString::fromLatin1(row.Extra)) << row.Value;
    }
    // "true" in any letter case and non-zero numbers are on; other text such as "yes" is off.
    const std::pair<const char*, bool> states[] = {
        {"yes", false}, {"1", true}, {"0", false}, {"TRUE", true}, {"false", false}, {"-3", true},
    };
    for (const auto& [extra, on] : states)
        EXPECT_EQ(CheckBoxInitialState(QString::fromLatin1(extra)), on) << extra;
}

TEST_F(ScriptHostTest, DialogShowsItsItemsAndKeepsTheResult)
{
    TScriptDialogSpec shown;
    // The shower stands in for the real dialog: it keeps the spec it was given and fills in the
    // values as if the user had typed them.
    Host->DialogStorage().SetShower([&](const TScriptDialogSpec& spec, TNamedValues& values) {
        shown = spec;
        values = {{QStringLiteral("Name"), QStringLiteral("typed")},
                  {QStringLiteral("Bold"), QStringLiteral("True")}};
        return true;
    });
    // 'Broken' has an empty text field and cannot be parsed. Result() is undefined before any
    // Show. The result answers names in any letter case, and Application.dialog() gives back the
    // same dialog with its result.
    ASSERT_TRUE(Run(QStringLiteral(
        "var d = Application.Dialog(); d.ClearItems();"
        "d.AddItem('Name', '10;10;edit;preset;100'); d.AddItem('Broken', '1;2;edit;;100');"
        "d.AddItem('Bold', '10;40;checkbox;Bold;1');"
        "Storage.AddItem('before', typeof d.Result());"
        "Storage.AddItem('ok', d.Show('Caption', 'Describe', 300, 200));"
        "Storage.AddItem('name', d.Result().Item('name'));"
        "Storage.AddItem('count', Application.dialog().result().countitems());")))
        << (Errors.isEmpty() ? QString() : Errors.first().Description);
    EXPECT_EQ(Host->Storage().Value(QStringLiteral("before")), u"undefined");
    EXPECT_EQ(Host->Storage().Value(QStringLiteral("ok")), u"true");
    EXPECT_EQ(Host->Storage().Value(QStringLiteral("name")), u"typed");
    EXPECT_EQ(Host->Storage().Value(QStringLiteral("count")), u"2");
    EXPECT_EQ(shown.Caption, u"Caption");
    EXPECT_EQ(shown.Width, 300);
    // The unparsable item is left out of the dialog that is shown.
    ASSERT_EQ(shown.Controls.size(), 2);
    EXPECT_EQ(shown.Controls[1].Name, u"Bold");
    // The items stay for the next Show.
    EXPECT_EQ(Host->DialogStorage().Items().size(), 3);
}

TEST_F(ScriptHostTest, ShellFilesAndFolders)
{
    const QString dir = TestFolder() + QStringLiteral("/shell");
    const QString q = QStringLiteral("'") + dir;
    // Rows: DeleteDir fails on a folder that is not empty. CopyFile overwrites an existing target,
    // and a failed copy leaves the target as it was. RenameFile refuses an existing target.
    // DeleteFile fails on a folder. Writing into a missing folder and reading a folder both raise
    // errors. Execute answers 2 for a missing file or program.
    CheckCalls(*this,
               {
                   {"Shell.DirExist('%D')", "false"},
                   {"Shell.CreateDir('%D/a/b')", "true"},
                   {"Shell.DirExist('%D/a/b')", "true"},
                   {"Shell.FileExist('%D/a')", "false"},
                   {"Shell.CreateFile('%D/a/f.txt', 'bytes \u00e9')", "true"},
                   {"Shell.FileExist('%D/a/f.txt')", "true"},
                   {"Shell.FileToString('%D/a/f.txt')", "bytes \u00e9"},
                   {"Shell.DeleteDir('%D/a')", "false"},
                   {"Shell.CopyFile('%D/a/f.txt', '%D/g.txt')", "true"},
                   {"Shell.CreateFile('%D/h.txt', 'old')", "true"},
                   {"Shell.CopyFile('%D/a/f.txt', '%D/h.txt')", "true"},
                   {"Shell.FileToString('%D/h.txt')", "bytes \u00e9"},
                   {"Shell.CopyFile('%D/none', '%D/h.txt')", "false"},
                   {"Shell.FileToString('%D/h.txt')", "bytes \u00e9"},
                   {"Shell.RenameFile('%D/g.txt', '%D/h.txt')", "false"},
                   {"Shell.RenameFile('%D/g.txt', '%D/i.txt')", "true"},
                   {"Shell.DeleteFile('%D/i.txt')", "true"},
                   {"Shell.DeleteFile('%D/i.txt')", "false"},
                   {"Shell.DeleteFile('%D/a/b')", "false"},
                   {"Shell.DeleteDir('%D/a/b')", "true"},
                   {"Shell.CreateFile('%D/no/such/folder/x', 'a')", "<error>"},
                   {"Shell.FileToString('%D/a')", "<error>"},
                   {"Shell.GetRegisteredCompany()", ""},
                   {"Shell.GetScrollLockKeyState()", "false"},
                   {"Shell.Execute('open', '%D/none.txt', '', '', 1)", "2"},
                   {"Shell.Execute('', 'no-such-program-here', '', '', 1)", "2"},
               },
               [&](const QString& e) {
                   // %D stands for the shell folder in each expression.
                   QString expression = e;
                   return Eval(expression.replace(QStringLiteral("%D"), dir));
               });
    (void)q;
    // The text is written as UTF-8, so é becomes the two bytes C3 A9.
    EXPECT_EQ(ReadFile(dir + QStringLiteral("/a/f.txt")), QByteArray("bytes \xc3\xa9"));
    EXPECT_EQ(Eval(QStringLiteral("Shell.GetCurrentFolder()")), QDir::currentPath());
    EXPECT_FALSE(Eval(QStringLiteral("Shell.UserName()")).isEmpty());
}

TEST_F(ScriptHostTest, ShellExecuteStartsProgramsWithoutAShell)
{
    const QString marker = TestFolder() + QStringLiteral("/ran");
    // The parameters are arguments of touch, not shell text: ";" and "$(...)" stay literal.
    EXPECT_EQ(
        Eval(
            QStringLiteral("Shell.Execute('', 'touch', '\"%1\" \"%1;$(id)\"', '', 1)").arg(marker)),
        u"42");
    // The program runs on its own, so the check polls until each file appears.
    EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(marker); }));
    EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(marker + QStringLiteral(";$(id)")); }));
}

TEST_F(ScriptHostTest, ConsoleCallsReachThePanel)
{
    // SetVisible's 1 converts to true, and Console.Text() comes from the fake.
    ASSERT_TRUE(Run(QStringLiteral("Console.SetVisible(1); Console.Execute('echo hi');"
                                   "Storage.AddItem('t', Console.Text());")));
    EXPECT_TRUE(Window.ConsoleVisible);
    EXPECT_EQ(Window.ConsoleCommands, QStringList{QStringLiteral("echo hi")});
    EXPECT_EQ(Host->Storage().Value(QStringLiteral("t")), u"console text");
}

TEST_F(ScriptHostTest, AStopRequestEndsARunawayScriptAndKeepsItsEdits)
{
    TPageSource& page = NewPage();
    std::atomic<int> asked = 0;
    // The request is polled during the run and answers true from the second ask onward.
    Host->SetStopRequest([&] { return ++asked >= 2; });
    // Text inserted before the stop remains, and a stopped run counts as failed but records no
    // error.
    EXPECT_FALSE(Run(QStringLiteral("Editor.InsertText('kept'); while (true) {}")));
    EXPECT_TRUE(Errors.isEmpty()); // the user stopped it: no error box
    EXPECT_EQ(page.GetText(), QStringLiteral("kept"));
    EXPECT_FALSE(Host->IsRunning());
    // The next run starts afresh.
    Host->SetStopRequest({});
    EXPECT_TRUE(Run(QStringLiteral("Editor.InsertText('!');")));
    EXPECT_EQ(page.GetText(), QStringLiteral("kept!"));
}
