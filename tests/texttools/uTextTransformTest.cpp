/*
 * Tests the text transforms at two levels: the pure functions on byte arrays and strings (tab and
 * space conversion, blank-line deletion, line sorting, case change), and the page commands that
 * apply them to an editor buffer. The pure cases run as parameterized or table-driven gtest cases.
 * The sorting fixture pins the default locale to US English because collation depends on it, and
 * restores the earlier default afterwards. The page fixture loads text through the buffer's load
 * calls, so each test starts unmodified with no undo history. It then checks the resulting text,
 * selection or caret, and that a single undo brings the original back.
 */
#include "texttools/uTextTransform.h"
#include "documents/uPageTestWindow.h"

#include "support/TestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace
{

// One row of the byte-level table: a transform, its width argument, the input and the exact
// expected output; Name becomes the gtest case name through the lambda at the end of the
// instantiation.
struct TByteCase {
    const char* Name;
    // Shared signature of every function in the table; the int is the tab width.
    QByteArray (*Function)(QByteArrayView, int);
    int Width;
    QByteArray Text;
    QByteArray Expected;
};

class TByteTransformTest : public ::testing::TestWithParam<TByteCase>
{
};

TEST_P(TByteTransformTest, GivesTheExpectedText)
{
    const TByteCase& c = GetParam();
    EXPECT_EQ(c.Function(c.Text, c.Width), c.Expected);
}

// Adapts DeleteBlankLines to the table's two-argument signature; the width is ignored, which is
// why its rows pass 0.
QByteArray BlankLines(QByteArrayView text, int)
{
    return DeleteBlankLines(text);
}

// With width 4, TabsToSpaces turns each tab into exactly four spaces, even the second tab at
// column 5, which a tab stop would fill with three. SpacesToTabs turns each full run of width
// spaces into a tab: 8 spaces give two tabs, 6 give a tab plus 2 spaces, and a run of 3 stays.
// Blank-line deletion drops lines of only spaces and tabs and keeps each surviving line's own LF,
// CR or CRLF. It also drops a blank last line that has no break, and treats non-ASCII bytes as
// content.
INSTANTIATE_TEST_SUITE_P(
    Texts, TByteTransformTest,
    ::testing::Values(
        TByteCase{"tab_a_tab_b_width4_fixed_count_not_stops", TabsToSpaces, 4, "\ta\tb",
                  "    a    b"},
        TByteCase{"tabs_keep_crlf_breaks", TabsToSpaces, 2, "\tx\r\n\ty", "  x\r\n  y"},
        TByteCase{"four_spaces_back_to_a_tab", SpacesToTabs, 4, "    a    b", "\ta\tb"},
        TByteCase{"eight_spaces_two_tabs_shorter_run_stays", SpacesToTabs, 4, "        x   y",
                  "\t\tx   y"},
        TByteCase{"six_spaces_one_tab_and_two_left", SpacesToTabs, 4, "      z", "\t  z"},
        TByteCase{"blank_lines_of_spaces_and_tabs_go_dot_stays", BlankLines, 0,
                  "a\n   \n\t\n.\n\nb\n", "a\n.\nb\n"},
        TByteCase{"blank_lines_keep_each_lines_own_break", BlankLines, 0, "a\r\n\r\nb\rc\n \n",
                  "a\r\nb\rc\n"},
        TByteCase{"blank_last_line_without_break_goes", BlankLines, 0, "a\n  ", "a\n"},
        TByteCase{"only_blank_lines_leave_nothing", BlankLines, 0, "\n \n\t", ""},
        TByteCase{"utf8_line_is_not_blank", BlankLines, 0, "\xC3\xA4\n\n", "\xC3\xA4\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// One row of the sort table; judging by the rows' names and results, the three TSortSettings flags
// choose ascending order, case-sensitive comparison and duplicate removal.
struct TSortCase {
    const char* Name;
    QString Text;
    TSortSettings Settings;
    QStringList Expected; // the lines in order, or the possible orders' first letters
};

class SortLinesTest : public ::testing::Test
{
protected:
    // The order of case pairs and accented letters depends on the default locale, so every test
    // here runs under US English.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_saved); }
    // Initialized when the fixture is constructed, before SetUp changes the default, so it holds
    // the default that was in force; TearDown puts it back so later tests keep their locale.
    const QLocale m_saved;
};

TEST_F(SortLinesTest, Orders)
{
    // Two case pairs out of order, with no break after the last line; the sort adds one.
    const QString lines = QStringLiteral("b\nA\na\nB");
    // Case-insensitive: both a-lines before both b-lines (their order among them is not fixed).
    const QString sorted = SortLines(lines, {true, false, false}, QStringLiteral("\n"));
    // Only prefix and suffix are checked, because keys that are equal under case-insensitive
    // comparison may come out in either order.
    EXPECT_TRUE(sorted.startsWith(QLatin1String("a\nA\n")) ||
                sorted.startsWith(QLatin1String("A\na\n")))
        << sorted.toStdString();
    EXPECT_TRUE(sorted.endsWith(QLatin1String("b\nB\n")) ||
                sorted.endsWith(QLatin1String("B\nb\n")))
        << sorted.toStdString();

    // With duplicate removal the survivors are A and b. In the input, b comes before B and A
    // before a, so the first of each case-insensitive pair stays, and this holds even with
    // case-sensitive sorting. The CRLF, CR and LF row shows that all three breaks split lines
    // while the output uses the given break.
    const TSortCase cases[] = {
        {"remove_duplicates_keeps_the_first_of_each_pair", lines, {true, false, true}, {"A", "b"}},
        {"remove_duplicates_also_when_case_sensitive", lines, {true, true, true}, {"A", "b"}},
        {"descending", QStringLiteral("1\n3\n2\n"), {false, false, false}, {"3", "2", "1"}},
        {"ten_lines_descending",
         QStringLiteral("c\nj\na\nd\nb\ni\ne\nh\nf\ng"),
         {false, false, false},
         {"j", "i", "h", "g", "f", "e", "d", "c", "b", "a"}},
        {"crlf_cr_and_lf_all_split",
         QStringLiteral("c\r\nb\ra\n"),
         {true, false, false},
         {"a", "b", "c"}},
        {"case_sensitive_lower_first", QStringLiteral("B\nb\n"), {true, true, false}, {"b", "B"}},
        {"umlaut_collates_with_its_letter",
         QStringLiteral("z\n\u00E4\na\n"),
         {true, false, false},
         {"a", "\u00E4", "z"}},
    };
    // Each result must be the expected lines, each followed by the line feed passed as the break.
    for (const TSortCase& c : cases) {
        const QString result = SortLines(c.Text, c.Settings, QStringLiteral("\n"));
        EXPECT_EQ(result, c.Expected.join(u'\n') + u'\n') << c.Name;
    }
    // Default settings sort ascending; with CRLF as the break, every line gets it, the last
    // included.
    EXPECT_EQ(SortLines(QStringLiteral("b\na"), {}, QStringLiteral("\r\n")),
              QStringLiteral("a\r\nb\r\n"))
        << "every line ends with the given break, the last included";
}

TEST_F(SortLinesTest, TheCLocaleSortsByCodeIgnoringCaseByFolding)
{
    // Under the C locale, comparison is by character code. Folding to lower case puts the
    // underscore (0x5F) before a (0x61); folding to upper case would put it after A (0x41), so its
    // first place shows which way case is folded.
    QLocale::setDefault(QLocale::c());
    const QString lines = QStringLiteral("b\nA\na\nB\n_\n");
    const QString insensitive = SortLines(lines, {true, false, false}, QStringLiteral("\n"));
    EXPECT_TRUE(insensitive.startsWith(QLatin1String("_\n")));
    // Characters 2 to 5 are the two a-lines with their breaks, in either order.
    EXPECT_TRUE(insensitive.sliced(2, 4) == QLatin1String("a\nA\n") ||
                insensitive.sliced(2, 4) == QLatin1String("A\na\n"))
        << insensitive.toStdString();
    // Case-sensitive, plain code order gives A (0x41), B (0x42), _ (0x5F), a (0x61), b (0x62).
    EXPECT_EQ(SortLines(lines, {true, true, false}, QStringLiteral("\n")),
              QStringLiteral("A\nB\n_\na\nb\n"));
}

TEST(ChangeCaseTest, Conversions)
{
    const struct {
        TCaseChange Change;
        QString Text;
        QString Expected;
    } cases[] = {
        {TCaseChange::ccUpper, QStringLiteral("abc D\u00E9f"), QStringLiteral("ABC D\u00C9F")},
        {TCaseChange::ccLower, QStringLiteral("ABC D\u00C9F"), QStringLiteral("abc d\u00E9f")},
        {TCaseChange::ccToggle, QStringLiteral("aBc 1\u00C9"), QStringLiteral("AbC 1\u00E9")},
        {TCaseChange::ccToggle, QStringLiteral("\U0001D400x"), QStringLiteral("\U0001D400X")},
        {TCaseChange::ccTitle, QStringLiteral("hELLO"), QStringLiteral("Hello")},
        {TCaseChange::ccTitle, QString(), QString()},
    };
    // Upper and lower also convert accented letters. Toggle swaps each letter's case and leaves
    // digits and blanks alone; the first character given by a \U escape stays unchanged while x is
    // toggled. Title case raises the first letter and lowers the rest, so hELLO becomes Hello. An
    // empty string stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(ChangeCase(c.Text, c.Change), c.Expected) << c.Text.toStdString();
}

// Drives the page commands on a test window whose buffer and page are the ones the commands act
// on; m_boxes records message boxes, so a test can count them instead of a dialog blocking.
class TTransformPageTest : public TIsolatedTest
{
protected:
    // The text as a load leaves it: no undo history, not modified.
    void SetText(const QByteArray& text)
    {
        // Begin, append and end load is the buffer's loading path; using it instead of an edit
        // leaves the start unmodified, so later checks of IsModified and undo see only the
        // command's work.
        m_window.Buffer.BeginLoad(text.size());
        m_window.Buffer.AppendLoad(text);
        m_window.Buffer.EndLoad();
    }
    QByteArray Text() const { return m_window.Buffer.Utf8Text().toByteArray(); }
    TEditorBuffer& Buffer() { return m_window.Buffer; }
    TPageSource& Page() { return m_window.Page; }

    // Undoes once: the text must come back whole.
    void ExpectOneUndoStepBackTo(const QByteArray& original)
    {
        // A command that changed the text must have marked the buffer modified before its undo is
        // checked.
        EXPECT_TRUE(Buffer().IsModified());
        Buffer().Undo();
        EXPECT_EQ(Text(), original) << "one undo step brings the text back";
    }

    // Declared before the window, so it is constructed first and destroyed last.
    TMessageBoxRecorder m_boxes;
    TTestPageWindow m_window;
};

TEST_F(TTransformPageTest, UpperCaseWithoutSelectionChangesTheWordAtTheCaretAndKeepsTheCaret)
{
    SetText("one two three");
    // Caret at offset 5, inside two (offsets 4 to 6), with no selection.
    Buffer().SetSelection(5, 5);
    ChangeCaseInPage(Page(), TCaseChange::ccUpper);
    EXPECT_EQ(Text(), "one TWO three");
    EXPECT_FALSE(Buffer().HasSelection());
    // The caret stays at 5 rather than moving to the word's end.
    EXPECT_EQ(Buffer().SelectionEnd(), 5);
    ExpectOneUndoStepBackTo("one two three");
}

TEST_F(TTransformPageTest, UpperCaseChangesTheSelectionAndKeepsItSelected)
{
    SetText("one two three");
    // Offsets 2 to 9 cover e, the blank, two, the blank and t, so only those letters change,
    // including parts of the first and last words.
    Buffer().SetSelection(2, 9);
    ChangeCaseInPage(Page(), TCaseChange::ccUpper);
    EXPECT_EQ(Text(), "onE TWO Three");
    EXPECT_EQ(Buffer().SelectionStart(), 2);
    EXPECT_EQ(Buffer().SelectionEnd(), 9);
    ExpectOneUndoStepBackTo("one two three");
}

TEST_F(TTransformPageTest, TitleCaseChangesOnlyTheWordAtTheCaretEvenWithASelection)
{
    SetText("aaa bBB ccc");
    Buffer().SetSelection(0, 6); // the caret at 6, inside bBB
    ChangeCaseInPage(Page(), TCaseChange::ccTitle);
    // Only bBB becomes Bbb; aaa at the selection's start stays lower-case, so title case ignores
    // the selection.
    EXPECT_EQ(Text(), "aaa Bbb ccc");
}

TEST_F(TTransformPageTest, CaseOnBlanksOrBytesThatAreNoCharactersChangesNothing)
{
    SetText("a   b");
    // Offset 2 lies inside the run of blanks, so there is no word at the caret: nothing changes
    // and the buffer stays unmodified.
    Buffer().SetSelection(2, 2);
    ChangeCaseInPage(Page(), TCaseChange::ccUpper);
    EXPECT_EQ(Text(), "a   b");
    EXPECT_FALSE(Buffer().IsModified());

    // The literal is split so the hex escape ends after FF; written as one piece, the following c
    // and d would be read as part of the escape.
    SetText("ab\xFF"
            "cd");
    Buffer().SelectAll();
    ChangeCaseInPage(Page(), TCaseChange::ccUpper);
    EXPECT_EQ(Text(), "ab\xFF"
                      "cd")
        << "the odd byte is not replaced";
    // Exactly one message box is shown for the byte that is no character, and the text is left as
    // it was.
    EXPECT_EQ(m_boxes.Boxes.size(), 1);
}

TEST_F(TTransformPageTest, SortReplacesTheSelectionAndAddsTheMissingLineBreak)
{
    SetText("keep\nc\nb\na");
    // The page's line-break style supplies the break appended to the last sorted line, here a line
    // feed.
    Page().SetLineBreakStyle(lbUnix);
    // Offsets 5 to 10 cover c, b and a with their breaks up to the end of the text; keep lies
    // outside the selection.
    Buffer().SetSelection(5, 10);
    SortSelectionInPage(Page(), {});
    EXPECT_EQ(Text(), "keep\na\nb\nc\n");
    ExpectOneUndoStepBackTo("keep\nc\nb\na");
}

TEST_F(TTransformPageTest, SortWithoutSelectionDoesNothing)
{
    SetText("b\na\n");
    // No selection is set after the load, so sort leaves the text as it was.
    SortSelectionInPage(Page(), {});
    EXPECT_EQ(Text(), "b\na\n");
}

TEST_F(TTransformPageTest, WholeTextCommandsAreOneUndoStepAndKeepTheCaretLine)
{
    const struct {
        const char* Name;
        void (*Run)(TPageSource&);
        QByteArray Text;
        QByteArray Expected;
    } cases[] = {
        {"tabs", [](TPageSource& p) { TabsToSpacesInPage(p, 4); }, "x\n\ta\n\tb",
         "x\n    a\n    b"},
        {"spaces", [](TPageSource& p) { SpacesToTabsInPage(p, 2); }, "x\n  a\n    b",
         "x\n\ta\n\t\tb"},
        {"blank", DeleteBlankLinesInPage, "x\n\n  \na\n\nb", "x\na\nb"},
    };
    for (const auto& c : cases) {
        SetText(c.Text);
        Page().SetCaretPosition(1, 3);
        c.Run(Page());
        EXPECT_EQ(Text(), c.Expected) << c.Name;
        EXPECT_EQ(Buffer().CaretLine(), 3) << c.Name;
        // Each command, however many lines it changes, is undone by a single step.
        ExpectOneUndoStepBackTo(c.Text);
    }
}

TEST_F(TTransformPageTest, WholeTextCommandsThatChangeNothingLeaveThePageUnmodified)
{
    // Text with no tabs, no runs of spaces and no blank lines, so none of the three commands has
    // work.
    SetText("a\nb\n");
    TabsToSpacesInPage(Page(), 4);
    SpacesToTabsInPage(Page(), 4);
    DeleteBlankLinesInPage(Page());
    EXPECT_FALSE(Buffer().IsModified());
    // Besides staying unmodified, a command that changed nothing must not record an undo step.
    EXPECT_FALSE(Buffer().CanUndo());
}

TEST_F(TTransformPageTest, IndentAndUnindentTheSelectedLines)
{
    SetText("a\nb\nc\nd");
    // From inside line 2 to the start of line 4: lines 2 and 3.
    Buffer().SetSelection(3, 6);
    IndentLinesInPage(Page(), QStringLiteral("\t"));
    EXPECT_EQ(Text(), "a\n\tb\n\tc\nd");
    // The selection is widened to the whole indented lines, without the break after the last one.
    EXPECT_EQ(Buffer().SelectedUtf8(), "\tb\n\tc");
    IndentLinesInPage(Page(), QStringLiteral(" "));
    // A second indent goes in front of the first, so the blank precedes the tab.
    EXPECT_EQ(Text(), "a\n \tb\n \tc\nd");
    UnindentLinesInPage(Page());
    UnindentLinesInPage(Page());
    UnindentLinesInPage(Page());
    // After three unindents, neither line keeps any indent.
    EXPECT_EQ(Text(), "a\nb\nc\nd");

    // Without a selection: the caret's line.
    Page().SetCaretPosition(1, 4);
    IndentLinesInPage(Page(), QStringLiteral("  "));
    EXPECT_EQ(Text(), "a\nb\nc\n  d");
    // Undo reverts only this last indent, back to the text as it was after the unindents.
    ExpectOneUndoStepBackTo("a\nb\nc\nd");
}

} // namespace
