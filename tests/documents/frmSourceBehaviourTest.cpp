// The text window's own behaviours: code folding from our scanner, bracket-pair marks, Tab over
// a block, caret wrapping, automatic closing brackets, bookmarks from the gutter and the ruler.

#include "base/uConfig.h"
#include "documents/frmSource.h"
#include "documents/uFoldScanner.h"
#include "documents/uPageSource.h"
#include "documents/wdgRuler.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "options/uEditorOptions.h"
#include "platform/uSettingsStore.h"
#include "platform/wdgSourceEditor.h"
#include "support/TestSupport.h"

#include <QTest>

namespace
{

// Each test starts from the isolated fixture and then pins the editor options these tests rely on:
// no automatic closing brackets, no AutoDown caret wrapping, bracket highlighting on and the ruler
// hidden. A test that needs another value changes it through the same options object.
class FormSourceBehaviourTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the option values below are applied on top of whatever it
        // prepared.
        TIsolatedTest::SetUp();
        TEditorOptions& options = GetApplicationOptions().Editor();
        options.SetAutoBrackets(false);
        options.SetAutoDown(false);
        options.SetHighlightBracket(true);
        options.SetShowRuler(false);
    }

    // Looks the scheme up by its catalogue name and hands its index to the page. An unknown name
    // fails the test through ASSERT_GE. Inside a void helper that only returns from the helper, so
    // the caller carries on with the previous highlighter.
    static void UseScheme(TFormSource& form, const char* name)
    {
        const int position = GetHighlighters().IndexOfScheme(QString::fromUtf8(name));
        ASSERT_GE(position, 0) << name;
        form.Page().SetHighlighter(position);
    }

    // Collects the raw level of every line, header flag included, so that a whole document can be
    // compared with a reference scan in one vector equality.
    static std::vector<int> Levels(TSourceEditor& editor)
    {
        std::vector<int> levels;
        for (int line = 0; line < editor.LineCount(); ++line)
            levels.push_back(editor.FoldLevel(line));
        return levels;
    }

    // True when the header bit is set in the line's level, whatever its depth number.
    static bool IsHeader(TSourceEditor& editor, int line)
    {
        return editor.FoldLevel(line) & cFoldLevelHeaderFlag;
    }
};

// Six lines holding two nested brace regions; the trailing comments give each line's zero-based
// number. The text ends in a newline, so the editor has a seventh, empty line, which is why the
// flat level vectors below hold seven entries.
const QByteArray cCppSnippet = "int f()\n"    // 0
                               "{\n"          // 1
                               "  if (x) {\n" // 2
                               "    y();\n"   // 3
                               "  }\n"        // 4
                               "}\n";         // 5

} // namespace

TEST_F(FormSourceBehaviourTest, FoldingGivesBraceLinesHeadersAndFollowsEdits)
{
    TFormSource form;
    TSourceEditor& editor = form.Editor();
    editor.SetFlag(TEditorFlag::efCodeFolding, true);
    UseScheme(form, "C++ File");
    editor.SetUtf8Text(cCppSnippet);

    EXPECT_FALSE(IsHeader(editor, 0));
    EXPECT_TRUE(IsHeader(editor, 1));
    EXPECT_TRUE(IsHeader(editor, 2));
    EXPECT_FALSE(IsHeader(editor, 3));
    EXPECT_EQ(editor.FoldLevel(3) & cFoldLevelNumberMask, cFoldLevelBase + 2);

    // A brace typed at the end of the first line opens a region there.
    editor.SetSelection(7, 7);
    editor.ReplaceSelection("{");
    EXPECT_TRUE(IsHeader(editor, 0));
    EXPECT_EQ(editor.FoldLevel(1) & cFoldLevelNumberMask, cFoldLevelBase + 1);
    // A new line inside the inner block is scanned too.
    editor.SetSelection(editor.Utf8Text().indexOf("y();") + 4,
                        editor.Utf8Text().indexOf("y();") + 4);
    editor.ReplaceSelection("\n    {");
    EXPECT_TRUE(IsHeader(editor, 4));

    // The fold margin collapses and expands a header's lines.
    editor.ToggleFold(2);
    EXPECT_FALSE(editor.IsLineShown(3));
    editor.ToggleFold(2);
    EXPECT_TRUE(editor.IsLineShown(3));
}

TEST_F(FormSourceBehaviourTest, AClickInTheFoldMarginCollapses)
{
    TFormSource form;
    TSourceEditor& editor = form.Editor();
    editor.SetFlag(TEditorFlag::efCodeFolding, true);
    UseScheme(form, "C++ File");
    editor.SetUtf8Text(cCppSnippet);
    form.resize(400, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const long foldMarginX = editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL) +
                             editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 1UL) + 5;
    const long lineHeight = editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {},
                      QPoint(int(foldMarginX), int(lineHeight + lineHeight / 2)));
    EXPECT_FALSE(editor.IsLineShown(2)) << "line 2 belongs to the region of line 1";
}

TEST_F(FormSourceBehaviourTest, NoFoldHeadersWithoutRulesOrWithFoldingOff)
{
    // Every line at the base level with no header flag: the snippet's six lines plus the empty
    // line after its final newline.
    const std::vector<int> flat(7, cFoldLevelBase);
    {
        TFormSource form;
        form.Editor().SetFlag(TEditorFlag::efCodeFolding, true);
        // The batch scheme has no folding rules, so the C++ text gets no headers even though
        // folding is on.
        UseScheme(form, "MS-DOS Batch File");
        form.Editor().SetUtf8Text(cCppSnippet);
        EXPECT_EQ(Levels(form.Editor()), flat) << "a scheme without folding rules";
    }
    {
        TFormSource form;
        // This form never sets the folding flag, so the levels stay flat until the flag is
        // switched on below.
        UseScheme(form, "C++ File");
        form.Editor().SetUtf8Text(cCppSnippet);
        EXPECT_EQ(Levels(form.Editor()), flat) << "folding off";
        // Switching folding on shows the levels; off again takes them away.
        form.Editor().SetFlag(TEditorFlag::efCodeFolding, true);
        EXPECT_TRUE(IsHeader(form.Editor(), 1));
        // Turning folding off has to reset every level back to flat, not merely stop updating
        // them.
        form.Editor().SetFlag(TEditorFlag::efCodeFolding, false);
        EXPECT_EQ(Levels(form.Editor()), flat);
    }
}

TEST_F(FormSourceBehaviourTest, ABigDocumentIsScannedInSlicesWithTheSameLevels)
{
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "void f" + QByteArray::number(i) + "() {\n  if (x) {\n  }\n}\n";
    // The reference levels come from one scan of the whole text with the same scheme's rules, so
    // the sliced result can be compared with it line for line.
    TFoldScanner whole(FoldRulesOfScheme(QStringLiteral("C++ File")));
    whole.Scan(text);

    TFormSource form;
    // Each function is about 28 bytes, so the 200 of them come to several KB. That is far above a
    // 100-byte slice, so the scan cannot finish in one pass. The scheme is chosen only after the
    // text is in place.
    form.SetFoldSliceBytes(100);
    form.Editor().SetFlag(TEditorFlag::efCodeFolding, true);
    form.Editor().SetUtf8Text(text);
    UseScheme(form, "C++ File");
    EXPECT_TRUE(form.FoldScanPending()) << "a document above the slice size waits for idle time";
    // WaitFor keeps the event loop running until no slice is left pending; only then are all the
    // levels final.
    EXPECT_TRUE(WaitFor([&] { return !form.FoldScanPending(); }));
    const std::vector<int> levels = Levels(form.Editor());
    // The sizes are asserted first, so a length mismatch stops the test before the
    // element-by-element comparison.
    ASSERT_EQ(levels.size(), whole.Levels().size());
    EXPECT_EQ(levels, whole.Levels());
}

// An edit sets the levels of the lines near what is shown at once and leaves the rest to idle
// time; folding a region first brings every level up to date.
TEST_F(FormSourceBehaviourTest, LevelsFarBelowAnEditFollowInIdleTime)
{
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "void f" + QByteArray::number(i) + "() {\n  if (x) {\n  }\n}\n";
    TFormSource form;
    TSourceEditor& editor = form.Editor();
    editor.SetFlag(TEditorFlag::efCodeFolding, true);
    UseScheme(form, "C++ File");
    editor.SetUtf8Text(text);
    // The initial scan of the 2000 functions has to finish before the edit, or its pending work
    // would be mistaken for the work the edit leaves.
    ASSERT_TRUE(WaitFor([&] { return !form.FoldScanPending(); }));
    // LineCount minus 2 is the closing "}" of the last function, because the final line is the
    // empty one after the last newline. Before the edit that line sits at the base level.
    const int last = editor.LineCount() - 2;
    ASSERT_EQ(editor.FoldLevel(last) & cFoldLevelNumberMask, cFoldLevelBase);

    // An unclosed brace in the first function: every later line is one level deeper.
    editor.SetSelection(12, 12);
    editor.ReplaceSelection("{");
    text.insert(12, "{");
    TFoldScanner whole(FoldRulesOfScheme(QStringLiteral("C++ File")));
    whole.Scan(text);
    EXPECT_EQ(editor.FoldLevel(2), whole.Level(2)) << "near the edit at once";
    EXPECT_TRUE(form.FoldScanPending());
    EXPECT_TRUE(WaitFor([&] { return !form.FoldScanPending(); }));
    EXPECT_EQ(Levels(editor), whole.Levels());
    // Every function after the first now sits one level deeper, so the last line reads base plus
    // one.
    EXPECT_EQ(editor.FoldLevel(last) & cFoldLevelNumberMask, cFoldLevelBase + 1);

    // Closed again, and a fold toggled before any idle time: the region ends where it should.
    editor.SetSelection(13, 13);
    // Offset 13 is just after the brace inserted at 12, so the pair closes at once and the levels
    // return to those of the unedited text.
    editor.ReplaceSelection("}");
    text.insert(13, "}");
    whole.Scan(text);
    // The last function's four lines end at last, so its header line is three above.
    const int header = last - 3; // "void fN() {" of the last function
    ASSERT_TRUE(whole.Level(header) & cFoldLevelHeaderFlag);
    editor.ToggleFold(header);
    // The toggle comes before any idle time, so folding must have brought every level up to date
    // itself: nothing is left pending and the levels match the full scan.
    EXPECT_FALSE(form.FoldScanPending());
    EXPECT_EQ(Levels(editor), whole.Levels());
    EXPECT_FALSE(editor.IsLineShown(header + 1));
    // header + 4 is the empty line after the last function's closing brace, outside the folded
    // region.
    EXPECT_TRUE(editor.IsLineShown(header + 4)) << "the line after the region";
}

TEST_F(FormSourceBehaviourTest, BracketMarksReachAFarPartnerAndAreClearedWhenTheCaretLeaves)
{
    TFormSource form;
    TSourceEditor& editor = form.Editor();
    UseScheme(form, "C++ File");
    // 100 KB of code between the pair, with closing brackets in strings and comments that do
    // not count, the last of them right before the partner.
    QByteArray body;
    // 100 << 10 is 102400 bytes. Each repeat adds one ")" inside a string and another inside a
    // line comment, and neither may pair with the "(" at offset 1.
    while (body.size() < 100 << 10)
        body += "  s = \")\"; // )\n  g(x);\n";
    body += "  /* ) */\n";
    const QByteArray text = "f(\n" + body + ");\n";
    editor.SetUtf8Text(text);
    // The partner is the last ")" in the text, the one in ");" on the final line. Every earlier
    // ")" lies in a string or a comment.
    const qint64 partner = text.lastIndexOf(')');

    // A caret at offset 1 stands right before the "(" of "f(". The mark goes on that bracket and
    // on its partner, and the first ")" in the text, inside the first string, stays unmarked.
    editor.SetSelection(1, 1);
    form.UpdateBracketHighlight();
    EXPECT_TRUE(editor.HasMark(TSourceEditor::mkTokenPair, 1));
    EXPECT_TRUE(editor.HasMark(TSourceEditor::mkTokenPair, partner));
    EXPECT_FALSE(editor.HasMark(TSourceEditor::mkTokenPair, text.indexOf(')')));
    // And back from the partner.
    editor.SetSelection(partner + 1, partner + 1);
    form.UpdateBracketHighlight();
    EXPECT_TRUE(editor.HasMark(TSourceEditor::mkTokenPair, 1));
    EXPECT_TRUE(editor.HasMark(TSourceEditor::mkTokenPair, partner));

    // A caret beside no bracket leaves no mark anywhere.
    editor.SetSelection(5, 5);
    form.UpdateBracketHighlight();
    for (const qint64 at : {qint64(1), partner})
        EXPECT_FALSE(editor.HasMark(TSourceEditor::mkTokenPair, at)) << at;
}

TEST_F(FormSourceBehaviourTest, BracketMarksShowThePartnerAndSkipStrings)
{
    TFormSource form;
    TSourceEditor& editor = form.Editor();
    UseScheme(form, "C++ File");
    editor.SetUtf8Text("f(a, (b + c), d);\ng(x, \")\");\n");

    // With the caret before the "(" at offset 1, its partner is the ")" at 15. The inner pair at 5
    // and 11 is left unmarked.
    editor.SetSelection(1, 1);
    form.UpdateBracketHighlight();
    EXPECT_TRUE(editor.HasMark(TSourceEditor::mkTokenPair, 1));
    EXPECT_TRUE(editor.HasMark(TSourceEditor::mkTokenPair, 15));
    EXPECT_FALSE(editor.HasMark(TSourceEditor::mkTokenPair, 5));
    EXPECT_FALSE(editor.HasMark(TSourceEditor::mkTokenPair, 11));

    // The ")" in the string is not the partner of "g(".
    const qint64 g = 19;
    editor.SetSelection(g, g);
    form.UpdateBracketHighlight();
    EXPECT_TRUE(editor.HasMark(TSourceEditor::mkTokenPair, g));
    EXPECT_FALSE(editor.HasMark(TSourceEditor::mkTokenPair, g + 5)) << "inside the string";
    EXPECT_TRUE(editor.HasMark(TSourceEditor::mkTokenPair, g + 7));
    // Nor is a bracket in a string matched at all.
    editor.SetSelection(g + 5, g + 5);
    form.UpdateBracketHighlight();
    EXPECT_FALSE(editor.HasMark(TSourceEditor::mkTokenPair, g + 5));
    EXPECT_FALSE(editor.HasMark(TSourceEditor::mkTokenAlone, g + 5));

    // An unpaired bracket is shown alone; with the option off nothing is shown.
    editor.SetUtf8Text("(a");
    editor.SetSelection(0, 0);
    form.UpdateBracketHighlight();
    // "(a" has no closer, so its "(" gets the alone mark. Switching the option off and refreshing
    // removes the mark.
    EXPECT_TRUE(editor.HasMark(TSourceEditor::mkTokenAlone, 0));
    GetApplicationOptions().Editor().SetHighlightBracket(false);
    form.UpdateBracketHighlight();
    EXPECT_FALSE(editor.HasMark(TSourceEditor::mkTokenAlone, 0));
}

// One row of the key table: the starting text and caret or selection, the two options to apply,
// the key and modifiers to press, and the text and caret expected afterwards.
struct TKeyCase {
    const char* name;
    const char* text;
    int line, column;     // the caret, 1-based
    int selStart, selEnd; // character offsets; -1: no selection
    bool autoDown, autoBrackets;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* typed; // for a character key
    const char* expectedText;
    // An expectedLine of 0 skips the caret check, as the two rows that indent or unindent several
    // lines do.
    int expectedLine, expectedColumn;
};

TEST_F(FormSourceBehaviourTest, KeysIndentWrapAndCloseBrackets)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Selection 0 to 5 covers "one\nt", which spans two lines, so Tab indents both lines.
    // Selection 0 to 3 covers only "one", so Tab replaces it with a tab. Shift+Tab over 0 to 7
    // covers "\tone\n\tt" and unindents both lines.
    const TKeyCase cases[] = {
        {"Tab over two lines indents both", "one\ntwo\n", 1, 1, 0, 5, false, false, Qt::Key_Tab,
         none, "\t", "\tone\n\ttwo\n", 0, 0},
        {"Shift+Tab over two lines unindents both", "\tone\n\ttwo\n", 1, 1, 0, 7, false, false,
         Qt::Key_Backtab, Qt::ShiftModifier, "", "one\ntwo\n", 0, 0},
        {"Tab inside one line types a tab", "one\ntwo\n", 1, 1, 0, 3, false, false, Qt::Key_Tab,
         none, "\t", "\t\ntwo\n", 1, 2},
        {"Down to a shorter line: one past its end", "abcdefgh\nab", 1, 7, -1, -1, true, false,
         Qt::Key_Down, none, "", "abcdefgh\nab", 2, 3},
        {"Up to a shorter line: one past its end", "ab\nabcdefgh", 2, 7, -1, -1, true, false,
         Qt::Key_Up, none, "", "ab\nabcdefgh", 1, 3},
        {"Down without AutoDown keeps the column", "abcdefgh\nab", 1, 7, -1, -1, false, false,
         Qt::Key_Down, none, "", "abcdefgh\nab", 2, 7},
        {"Right at a line end: next line start", "ab\ncd", 1, 3, -1, -1, true, false, Qt::Key_Right,
         none, "", "ab\ncd", 2, 1},
        {"Right at the end of the last line: its column 1", "ab\ncd", 2, 3, -1, -1, true, false,
         Qt::Key_Right, none, "", "ab\ncd", 2, 1},
        {"Right inside a line moves one", "ab\ncd", 1, 1, -1, -1, true, false, Qt::Key_Right, none,
         "", "ab\ncd", 1, 2},
        {"Left in column 1: past the previous line's end", "abc\nd", 2, 1, -1, -1, true, false,
         Qt::Key_Left, none, "", "abc\nd", 1, 4},
        {"( gets its closer", "", 1, 1, -1, -1, false, true, Qt::Key_ParenLeft, none, "(", "()", 1,
         2},
        {"( before ) gets no second closer", ")", 1, 1, -1, -1, false, true, Qt::Key_ParenLeft,
         none, "(", "()", 1, 2},
        {"< gets its closer", "x", 1, 2, -1, -1, false, true, Qt::Key_Less, none, "<", "x<>", 1, 3},
        {"[ gets its closer", "", 1, 1, -1, -1, false, true, Qt::Key_BracketLeft, none, "[", "[]",
         1, 2},
        {"{ gets its closer", "", 1, 1, -1, -1, false, true, Qt::Key_BraceLeft, none, "{", "{}", 1,
         2},
        {"( without AutoBrackets stays alone", "", 1, 1, -1, -1, false, false, Qt::Key_ParenLeft,
         none, "(", "(", 1, 2},
    };
    TFormSource form;
    // The form is shown and exposed so that the synthesized key presses reach a visible editor.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TSourceEditor& editor = form.Editor();
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both options are set before the text and caret, so each row runs with its own settings
        // rather than the previous row's.
        GetApplicationOptions().Editor().SetAutoDown(c.autoDown);
        GetApplicationOptions().Editor().SetAutoBrackets(c.autoBrackets);
        editor.SetUtf8Text(c.text);
        if (c.selStart >= 0) {
            editor.SetSelection(c.selStart, c.selEnd);
        } else {
            // The caret starts at column 1 and walks right with real key presses, so any wrapping
            // the options cause takes part in reaching the column.
            editor.SetCaret(c.line, 1);
            // Columns past the line end are blanks the caret may stand in.
            for (int column = 1; column < c.column; ++column)
                QTest::keyClick(&editor, Qt::Key_Right);
            // When the wanted column lies beyond the line's end, the remainder is set as virtual
            // space on the main selection. For example, column 7 on a line of length 2 gives 7 - 2
            // - 1 = 4 blank columns.
            if (c.column > editor.LineLength(c.line) + 1)
                editor.SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL,
                                     long(c.column - editor.LineLength(c.line) - 1));
            GetApplicationOptions().Editor().SetAutoDown(c.autoDown);
            // These asserts confirm the caret really reached the row's start before the key is
            // pressed; otherwise the row stops here.
            ASSERT_EQ(editor.CaretColumn(), c.column);
            ASSERT_EQ(editor.CaretLine(), c.line);
        }
        QTest::keyClick(&editor, c.key, c.modifiers);
        EXPECT_EQ(editor.Utf8Text(), QByteArrayView(c.expectedText));
        if (c.expectedLine > 0) {
            EXPECT_EQ(editor.CaretLine(), c.expectedLine);
            EXPECT_EQ(editor.CaretColumn(), c.expectedColumn);
        }
    }
}

TEST_F(FormSourceBehaviourTest, GutterClicksSetAndClearBookmarks)
{
    TFormSource form;
    TSourceEditor& editor = form.Editor();
    editor.SetUtf8Text("a\nb\nc\nd\n");
    form.resize(400, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The click lands 5 pixels past the width of margin 0. Its y is the middle of the given
    // 1-based line.
    const long marginX = editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL) + 5;
    const long lineHeight = editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL);
    const auto clickLine = [&](int line) {
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {},
                          QPoint(int(marginX), int((line - 1) * lineHeight + lineHeight / 2)));
    };

    editor.SetBookmark(0, 1, 1);
    clickLine(2);
    EXPECT_EQ(editor.BookmarkOnLine(2), 1) << "the first unused number";
    clickLine(2);
    EXPECT_EQ(editor.BookmarkOnLine(2), -1) << "a second click clears it";
    EXPECT_FALSE(editor.IsBookmarkSet(1));

    for (int n = 0; n < 10; ++n)
        editor.SetBookmark(n, 1, n < 5 ? 1 : 4);
    clickLine(3);
    EXPECT_EQ(editor.BookmarkOnLine(3), 0) << "all ten in use: bookmark 0 moves";
    EXPECT_EQ(editor.BookmarkOnLine(1), 1);
}

TEST_F(FormSourceBehaviourTest, PressingTheRulerSetsAndStoresTheRightEdge)
{
    GetApplicationOptions().Editor().SetShowRuler(true);
    TFormSource form;
    form.Editor().SetUtf8Text("int main() { return 0; }\n");
    form.resize(700, 200);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.UpdateRuler();
    TRuler& ruler = form.Ruler();
    ASSERT_TRUE(ruler.isVisible());
    EXPECT_EQ(ruler.height(), 20);

    // The click at column 40's x position sets the editor's right edge, the options value, and the
    // value in the settings store.
    const int x = ruler.ColumnX(40);
    QTest::mouseClick(&ruler, Qt::LeftButton, {}, QPoint(x, 10));
    EXPECT_EQ(form.Editor().RightEdge(), 40);
    EXPECT_EQ(GetApplicationOptions().Editor().RightEdge(), 40);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(SettingsRoot() + QStringLiteral("Editor"), false));
    // Reading back through the settings store shows the value reached the stored settings and not
    // only the options object.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("RightEghte")), 40);

    // The ruler follows the editor's horizontal scroll.
    const int origin = ruler.Origin();
    form.Editor().SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 30UL);
    form.UpdateRuler();
    EXPECT_EQ(ruler.Origin(), origin - 30);
    form.Editor().SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0UL);
    form.UpdateRuler();
    EXPECT_EQ(ruler.Origin(), origin) << "scrolled back, the columns are where they were";
    EXPECT_EQ(ruler.ColumnX(40), x);
}
