// The source editor control: bytes in and out unchanged, load versus edit, caret and selection in
// characters, bookmarks, line-break style, word wrap, read-only, highlighting and the options.

#include "platform/wdgSourceEditor.h"
#include "base/uConfig.h"
#include "options/uApplicationOptions.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <Qsci/qscilexercpp.h>

using B = QsciScintillaBase;

namespace
{
// Key presses as the keyboard delivers them (press with text, then release).
void PressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = {},
              const QString& text = {})
{
    // Both events go through sendEvent, so the widget handles the press and the release before the
    // function returns. The text rides on the press and the release alike, the way a real keyboard
    // delivers it.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Sends one press-and-release per character of the text.
void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // ASCII letters and digits get their upper-case code as the key, which is how Qt numbers
        // letter keys. Every other character goes out with key 0 and only its text, so the editor
        // inserts it as typed text and does not treat it as a command key.
        const bool ascii = c.unicode() < 0x80 && c.isLetterOrNumber();
        PressKey(widget, ascii ? c.toUpper().unicode() : 0, {}, QString(c));
    }
}

// Each test gets a fresh editor whose text-changed handler counts notifications in m_changes. That
// lets tests tell edits, which notify, from loads, which must not.
class SourceEditorTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        m_editor = std::make_unique<TSourceEditor>();
        m_editor->SetTextChangedHandler([this] { ++m_changes; });
    }
    void TearDown() override
    {
        // The editor is destroyed first, because its handler captures this fixture. The lexer
        // factory is static state on TSourceEditor: a factory set by one test, possibly capturing
        // that test's locals, would otherwise reach later tests' editors.
        m_editor.reset();
        TSourceEditor::SetLexerFactory({});
        TIsolatedTest::TearDown();
    }

    // Feeds the bytes in blocks of `block` bytes, with the last block taking the remainder. For
    // example, 10 bytes with block 3 go in as 3, 3, 3 and 1. `expected` lets a test announce a
    // size to BeginLoad other than the true one; -1 announces bytes.size().
    void Load(QByteArrayView bytes, qsizetype block = 4096, qint64 expected = -1)
    {
        m_editor->BeginLoad(expected < 0 ? bytes.size() : expected);
        for (qsizetype at = 0; at < bytes.size(); at += block)
            m_editor->AppendLoad(bytes.sliced(at, std::min(block, bytes.size() - at)));
        m_editor->EndLoad();
    }
    // Reads the buffer back as raw bytes, so comparisons are byte for byte, NULs and invalid
    // sequences included.
    QByteArray Text() const { return m_editor->Utf8Text().toByteArray(); }
    // Passes a raw Scintilla message through, so tests can check the state behind the wrapper's
    // own getters.
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const
    {
        return m_editor->SendScintilla(message, wParam, lParam);
    }
    // Layout, wrapping and painting need a shown, exposed window. Callers wrap this in
    // ASSERT_NO_FATAL_FAILURE because a fatal assertion inside a helper only returns from the
    // helper.
    void Show()
    {
        m_editor->resize(400, 300);
        m_editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_editor.get()));
    }

    std::unique_ptr<TSourceEditor> m_editor;
    int m_changes = 0;
};

// Plain concatenation; a count of 0 gives an empty array.
QByteArray Repeated(const QByteArray& line, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

// Collects the regions painted in the widget it filters.
class TPaintRecorder : public QObject
{
public:
    QRegion Painted;
    // Returning false lets every paint event still reach the widget. Painted collects the union of
    // all regions seen since installation.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

struct TLoadCase {
    const char* name;
    QByteArray bytes;
    qsizetype block;
    // The expected line count. Scintilla counts a line after the last break, so empty text has 1
    // line and "x\ny" has 2.
    int lines;
    qint64 expected = -1; // the size announced to BeginLoad; -1 for the true size
};

TEST_F(SourceEditorTest, LoadKeepsEveryByteWhereverTheBlocksEnd)
{
    // Block sizes are picked to split multi-byte sequences and CR LF pairs. In "mixed breaks", LF
    // followed by CR is two breaks, not a pair, so six breaks give seven lines. The last case
    // announces only 100 bytes but feeds 200000 lines of 14 bytes in 65536-byte blocks; 200000
    // breaks give 200001 lines.
    const TLoadCase cases[] = {
        {"empty text", "", 1, 1},
        {"blocks end inside UTF-8 sequences", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", 1, 1},
        {"blocks end between CR and LF", "ab\r\ncd\r\nef", 3, 3},
        {"invalid UTF-8", "\xFF\xFE\x80 \xE2\x82 \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80", 2, 1},
        {"NUL bytes", QByteArray("a\0b\0\0c\0", 7), 2, 1},
        {"lone CR breaks", "one\rtwo\rthree", 5, 3},
        {"mixed breaks", "a\r\nb\nc\rd\n\re\r\n", 2, 7},
        {"no final break", "x\ny", 1, 2},
        {"text beyond the announced size", Repeated("line of text\r\n", 200000), 65536, 200001,
         100},
    };
    for (const TLoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves undoable text first, so the test proves the load discards history rather than
        // merely finding none.
        m_editor->SetUtf8Text("earlier text, undoable");
        ASSERT_TRUE(m_editor->CanUndo());
        // Resets the count after SetUtf8Text's own notification, so only the load is measured.
        m_changes = 0;

        Load(c.bytes, c.block, c.expected);
        // Lets any notification the load might post arrive before m_changes is checked.
        QApplication::processEvents();

        EXPECT_EQ(Text(), c.bytes);
        EXPECT_EQ(m_editor->LineCount(), c.lines);
        EXPECT_FALSE(m_editor->IsModified());
        EXPECT_FALSE(m_editor->CanUndo());
        EXPECT_EQ(m_changes, 0) << "a load is not an edit";
        // The code page stays UTF-8 even after NULs and invalid bytes.
        EXPECT_EQ(Send(B::SCI_GETCODEPAGE), long(B::SC_CP_UTF8));
    }
}

TEST_F(SourceEditorTest, TypingIsAnEditAndUndoReturnsToTheLoadedState)
{
    Load("abc");
    // The typed text lands before "abc", so a load leaves the caret at position 0.
    TypeText(m_editor.get(), QStringLiteral("xé"));

    EXPECT_EQ(Text(), QByteArray("x\xC3\xA9"
                                 "abc"));
    EXPECT_TRUE(m_editor->IsModified());
    EXPECT_EQ(m_changes, 2) << "once per typed character, right after it";

    // A single Undo removes both typed characters and returns to the load's unmodified state. It
    // still notifies once, which takes the count to 3.
    m_editor->Undo();
    EXPECT_EQ(Text(), "abc");
    EXPECT_FALSE(m_editor->IsModified());
    EXPECT_EQ(m_changes, 3);

    m_editor->SetModified(true);
    EXPECT_TRUE(m_editor->IsModified());
    m_editor->SetModified(false);
    EXPECT_FALSE(m_editor->IsModified());
}

TEST_F(SourceEditorTest, SetUtf8TextIsOneUndoStep)
{
    Load("old");
    // The explicit length 10 is needed because the literal contains a NUL, where a char-pointer
    // constructor would stop.
    const QByteArray replacement("new\0text\r\n", 10);
    m_editor->SetUtf8Text(replacement);

    EXPECT_EQ(Text(), replacement);
    EXPECT_TRUE(m_editor->IsModified());
    EXPECT_EQ(m_changes, 1);
    m_editor->Undo();
    EXPECT_EQ(Text(), "old");
    EXPECT_FALSE(m_editor->IsModified());
    // The load cleared the history, so the only undo step is the replacement itself.
    EXPECT_FALSE(m_editor->CanUndo()) << "the load left no history to undo into";
    m_editor->Redo();
    EXPECT_EQ(Text(), replacement);
}

TEST_F(SourceEditorTest, CaretAndSelectionCountCharactersNotBytes)
{
    // a é € 😀 b LF x y z LF: ten characters, one to four bytes each.
    Load("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
         "b\nxyz\n");
    EXPECT_EQ(m_editor->CharacterCount(), 10);

    struct TSelection {
        qint64 start, end;
        QByteArray text;
        qint64 from, to;
        int line, column;
    };
    const TSelection selections[] = {
        {1, 4, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 1, 4, 1, 5},
        {6, 8, "xy", 6, 8, 2, 3},
        {4, 1, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 1, 4, 1, 2},
        {8, 100, "z\n", 8, 10, 3, 1},
    };
    for (const TSelection& s : selections) {
        SCOPED_TRACE(s.text.toStdString());
        m_editor->SetSelection(s.start, s.end);
        EXPECT_TRUE(m_editor->HasSelection());
        EXPECT_EQ(m_editor->SelectedUtf8(), s.text);
        EXPECT_EQ(m_editor->SelectionStart(), s.from);
        EXPECT_EQ(m_editor->SelectionEnd(), s.to);
        EXPECT_EQ(m_editor->CaretLine(), s.line);
        EXPECT_EQ(m_editor->CaretColumn(), s.column);
    }

    struct TCaretMove {
        const char* name;
        std::function<void(TSourceEditor&)> move;
        int line, column;
    };
    const TCaretMove moves[] = {
        {"column inside line 1", [](TSourceEditor& e) { e.SetCaretLine(1), e.SetCaretColumn(4); },
         1, 4},
        {"column past the end", [](TSourceEditor& e) { e.SetCaretColumn(99); }, 1, 6},
        {"shorter line clamps the column", [](TSourceEditor& e) { e.SetCaretLine(2); }, 2, 4},
        {"line keeps the column", [](TSourceEditor& e) { e.SetCaretColumn(2), e.SetCaretLine(1); },
         1, 2},
        {"line below the text", [](TSourceEditor& e) { e.SetCaretLine(99); }, 3, 1},
        {"line above the text", [](TSourceEditor& e) { e.SetCaretLine(0); }, 1, 1},
    };
    for (const TCaretMove& m : moves) {
        SCOPED_TRACE(m.name);
        m.move(*m_editor);
        EXPECT_EQ(m_editor->CaretLine(), m.line);
        EXPECT_EQ(m_editor->CaretColumn(), m.column);
        EXPECT_FALSE(m_editor->HasSelection());
    }

    m_editor->SetCaretLine(1);
    m_editor->SetCaretColumn(4);
    m_editor->ReplaceSelection("|");
    EXPECT_TRUE(Text().startsWith("a\xC3\xA9\xE2\x82\xAC|\xF0\x9F\x98\x80"));
    EXPECT_EQ(m_editor->CaretColumn(), 5);
}

// The counts are kept by the edits themselves after the first question; each step compares them
// with a fresh count of the text as it then is.
TEST_F(SourceEditorTest, CharacterCountsFollowEveryKindOfEdit)
{
    // Four characters, one of which needs two UTF-16 units, hence the 5 UTF-16 units checked
    // below.
    Load("a\xC3\xA9\xF0\x9F\x98\x80\n");
    const auto expectFreshCounts = [this](const char* step) {
        SCOPED_TRACE(step);
        // The reference is recounted from the current bytes at every step, independent of the
        // editor's kept counts.
        const TUtf8Counts fresh = TUtf8Counts::Of(Text());
        EXPECT_EQ(m_editor->CharacterCount(), fresh.Characters);
        EXPECT_EQ(m_editor->Utf16Length(), fresh.Utf16Units());
        EXPECT_EQ(m_editor->Utf8Length(), Text().size());
    };
    expectFreshCounts("loaded");
    EXPECT_EQ(m_editor->CharacterCount(), 4);
    EXPECT_EQ(m_editor->Utf16Length(), 5);

    // An empty selection at character 1 makes the replacement a pure insertion.
    m_editor->SetSelection(1, 1);
    m_editor->ReplaceSelection("\xF0\x9F\x98\x81x");
    expectFreshCounts("a supplementary character typed");
    // Characters 0 to 3 now span characters of both UTF-16 widths.
    m_editor->SetSelection(0, 3);
    m_editor->ReplaceSelection("\xE2\x82\xAC");
    expectFreshCounts("a selection over both kinds replaced");
    m_editor->Undo();
    expectFreshCounts("undone");
    m_editor->Redo();
    expectFreshCounts("redone");
    m_editor->SetUtf8Text("\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    expectFreshCounts("whole text replaced");
    // A new load must replace the kept counts, not add to them.
    Load("plain\n");
    expectFreshCounts("another file loaded");
}

TEST_F(SourceEditorTest, WordAtCaretLeavesCaretAndSelectionAlone)
{
    Load("foo b\xC3\xA4r_baz  end");
    struct TCase {
        qint64 caret;
        QString word;
    };
    // Positions are in characters. Caret 3 sits right after "foo" and still finds it. Caret 6 is
    // inside the word, which takes in the underscore and the non-ASCII letter. Caret 12 is between
    // the two spaces and finds nothing. Caret 16 is at the end of the text and finds "end".
    const TCase cases[] = {
        {0, QStringLiteral("foo")},     {2, QStringLiteral("foo")}, {3, QStringLiteral("foo")},
        {6, QStringLiteral("bär_baz")}, {12, QStringLiteral("")},   {16, QStringLiteral("end")},
    };
    for (const TCase& c : cases) {
        m_editor->SetSelection(c.caret, c.caret);
        EXPECT_EQ(m_editor->WordAtCaret(), c.word) << c.caret;
        EXPECT_EQ(m_editor->SelectionStart(), c.caret);
        EXPECT_FALSE(m_editor->HasSelection());
    }
}

TEST_F(SourceEditorTest, EachBookmarkNumberMarksOneLine)
{
    Load("1\n2\n3\n4\n5");
    // Reads the Scintilla marker mask of a 1-based line, keeping bits 0 to 9. Bookmark n shows as
    // bit n.
    auto marksOnLine = [this](int line) { return Send(B::SCI_MARKERGET, line - 1) & 0x3FF; };

    // As used here, the first argument is the bookmark number and the last is the 1-based line.
    m_editor->SetBookmark(3, 1, 2);
    EXPECT_TRUE(m_editor->IsBookmarkSet(3));
    EXPECT_EQ(marksOnLine(2), 1 << 3);

    m_editor->SetBookmark(3, 1, 4);
    m_editor->SetBookmark(5, 2, 4);
    EXPECT_EQ(marksOnLine(2), 0) << "setting a number again moves it";
    EXPECT_EQ(marksOnLine(4), (1 << 3) | (1 << 5));

    m_editor->ClearBookmark(3);
    EXPECT_FALSE(m_editor->IsBookmarkSet(3));
    EXPECT_TRUE(m_editor->IsBookmarkSet(5));

    m_editor->SetBookmark(0, 1, 99);
    EXPECT_EQ(marksOnLine(5), 1 << 0) << "a line past the end marks the last line";
    // Numbers 10 and -1 set nothing, and no bookmark call counts as an edit.
    m_editor->SetBookmark(10, 1, 1);
    m_editor->SetBookmark(-1, 1, 1);
    EXPECT_EQ(marksOnLine(1), 0);
    EXPECT_FALSE(m_editor->IsBookmarkSet(10));
    EXPECT_FALSE(m_editor->IsModified());
}

TEST_F(SourceEditorTest, LineBreakStyleAppliesToNewBreaksOnly)
{
    EXPECT_EQ(m_editor->LineBreakStyle(), lbUnix) << "a new page";
    struct TCase {
        TLineBreakStyle style;
        QByteArray typed;
    };
    const TCase cases[] = {{lbDos, "\r\n"}, {lbUnix, "\n"}, {lbMac, "\r"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.style));
        m_editor->SetLineBreakStyle(c.style);
        Load("a\r\nb\nc\rd");
        EXPECT_EQ(m_editor->LineBreakStyle(), c.style) << "a load keeps the style";
        m_editor->SetCaretLine(4);
        m_editor->SetCaretColumn(2);
        PressKey(m_editor.get(), Qt::Key_Return, {}, QStringLiteral("\r"));
        EXPECT_EQ(Text(), "a\r\nb\nc\rd" + c.typed);
    }
}

TEST_F(SourceEditorTest, WordWrapKeepsTheTopLine)
{
    Load(Repeated("some words that make a long line when they are repeated often enough; ", 6)
             .append('\n')
             .repeated(300));
    ASSERT_NO_FATAL_FAILURE(Show());
    m_editor->SetTopLine(120);
    ASSERT_EQ(m_editor->TopLine(), 120);

    // The buffer line the view really shows at the top.
    auto shownTopLine = [this] {
        return Send(B::SCI_DOCLINEFROMVISIBLE, Send(B::SCI_GETFIRSTVISIBLELINE)) + 1;
    };

    m_editor->SetWordWrap(true);
    EXPECT_EQ(m_editor->TopLine(), 120) << "also before the next paint";
    // Wrapping and the repaint that follows run from the event loop, later on a busy machine.
    (void)WaitFor(
        [&] { return Send(B::SCI_VISIBLEFROMDOCLINE, 119) > 119 * 5 && shownTopLine() == 120; });
    EXPECT_TRUE(m_editor->WordWrap());
    EXPECT_GT(Send(B::SCI_VISIBLEFROMDOCLINE, 119), 119 * 5) << "the lines do wrap";
    EXPECT_EQ(shownTopLine(), 120);
    EXPECT_EQ(m_editor->TopLine(), 120);
    EXPECT_EQ(m_editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    m_editor->SetWordWrap(false);
    (void)WaitFor(
        [&] { return Send(B::SCI_VISIBLEFROMDOCLINE, 119) == 119 && shownTopLine() == 120; });
    EXPECT_EQ(Send(B::SCI_VISIBLEFROMDOCLINE, 119), 119);
    EXPECT_EQ(shownTopLine(), 120);
    EXPECT_EQ(m_editor->TopLine(), 120);
    EXPECT_NE(m_editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(SourceEditorTest, ReadOnlyBlocksEveryEdit)
{
    Load("abc");
    m_editor->SetReadOnly(true);
    // Clipboard text is set first, so the test can tell that neither paste nor cut touched it.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    TypeText(m_editor.get(), QStringLiteral("x"));
    PressKey(m_editor.get(), Qt::Key_Delete);
    m_editor->ReplaceSelection("y");
    m_editor->SetUtf8Text("z");
    m_editor->PasteFromClipboard();
    m_editor->SelectAll();
    m_editor->CutToClipboard();
    m_editor->ClearSelection();

    EXPECT_EQ(Text(), "abc");
    EXPECT_FALSE(m_editor->IsModified());
    EXPECT_EQ(m_changes, 0);
    // A read-only control reports no paste even with text on the clipboard.
    EXPECT_FALSE(m_editor->CanPaste());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("pasted"));

    // A load still replaces the text of a read-only control. Column 1 then puts the caret at its
    // start.
    Load("loaded");
    EXPECT_TRUE(m_editor->IsReadOnly()) << "the flag belongs to the control, not the text";
    m_editor->SetReadOnly(false);
    m_editor->SetCaretColumn(1);
    TypeText(m_editor.get(), QStringLiteral("x"));
    EXPECT_EQ(Text(), "xloaded");
}

TEST_F(SourceEditorTest, ClipboardCarriesUnicodeText)
{
    Load("[]");
    QApplication::clipboard()->setText(QStringLiteral("ü€😀"));
    EXPECT_TRUE(m_editor->CanPaste());
    // Column 2 is between the brackets.
    m_editor->SetCaretColumn(2);
    m_editor->PasteFromClipboard();
    EXPECT_EQ(Text(), "[\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80]");
    EXPECT_EQ(m_changes, 1);

    // In characters, position 2 to 3 is the middle one of the three pasted characters.
    m_editor->SetSelection(2, 3);
    m_editor->CutToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("€"));
    EXPECT_EQ(Text(), "[\xC3\xBC\xF0\x9F\x98\x80]");
    EXPECT_EQ(m_changes, 2);
}

TEST_F(SourceEditorTest, ColumnSelectionModeExtendsBlocks)
{
    Load("abcd\nefgh\nijkl");
    m_editor->SetColumnSelection(true);
    EXPECT_TRUE(m_editor->ColumnSelection());
    // Column 2, then Right, leaves the caret before "c".
    m_editor->SetCaretColumn(2);
    PressKey(m_editor.get(), Qt::Key_Right);
    EXPECT_FALSE(m_editor->HasSelection()) << "plain moves do not extend";

    // Two Shift+Down presses and one Shift+Right span one column over all three lines.
    PressKey(m_editor.get(), Qt::Key_Down, Qt::ShiftModifier);
    PressKey(m_editor.get(), Qt::Key_Down, Qt::ShiftModifier);
    PressKey(m_editor.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(Send(B::SCI_SELECTIONISRECTANGLE));
    EXPECT_TRUE(m_editor->SelectedUtf8().startsWith("c\ng\nk"));

    // This load leaves the caret at the start, and shift moves still make a rectangle.
    Load("abcd\nefgh");
    PressKey(m_editor.get(), Qt::Key_Down, Qt::ShiftModifier);
    PressKey(m_editor.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(Send(B::SCI_SELECTIONISRECTANGLE)) << "the mode outlives a load";

    m_editor->SetColumnSelection(false);
    Load("abcd\nefgh\nijkl");
    m_editor->SetCaretLine(2);
    PressKey(m_editor.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_FALSE(Send(B::SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(m_editor->SelectedUtf8(), "efgh\n");
}

TEST_F(SourceEditorTest, HighlighterFollowsTheDocumentWithoutTouchingIt)
{
    int created = 0;
    // Counts factory calls and returns a C++ lexer only for position 7; any other position gets no
    // lexer.
    TSourceEditor::SetLexerFactory([&created](int position, QObject* parent) -> QsciLexer* {
        ++created;
        return position == 7 ? new QsciLexerCPP(parent) : nullptr;
    });
    Load("int main() { return 0; }\n// comment\n");
    ASSERT_NO_FATAL_FAILURE(Show());
    // Noting the caret lets the test prove highlighting does not move it.
    m_editor->SetCaretColumn(5);

    m_editor->SetHighlighter(7);
    EXPECT_EQ(created, 1);
    ASSERT_NE(m_editor->lexer(), nullptr);
    EXPECT_EQ(Send(B::SCI_GETLEXER), long(B::SCLEX_CPP));
    EXPECT_EQ(Text(), "int main() { return 0; }\n// comment\n");
    EXPECT_EQ(m_editor->CaretColumn(), 5);
    EXPECT_FALSE(m_editor->IsModified());
    EXPECT_FALSE(m_editor->CanUndo());
    // Scintilla styles lazily, so a forced repaint makes it style the visible text. The "int" at
    // position 0 is a keyword.
    m_editor->viewport()->repaint();
    EXPECT_EQ(Send(B::SCI_GETSTYLEAT, 0), long(QsciLexerCPP::Keyword)) << "styled when shown";
    EXPECT_EQ(m_editor->Font().Name, QStringLiteral("Courier New"));
    char face[64] = {};
    m_editor->SendScintilla(B::SCI_STYLEGETFONT, QsciLexerCPP::Keyword, face);
    EXPECT_STREQ(face, "Courier New") << "the editor's face on every style";

    auto foldProperty = [this] {
        // Reads the "fold" property with -1 as the default, so 0 means set and off, not merely
        // unset.
        return Send(B::SCI_GETPROPERTYINT, reinterpret_cast<uintptr_t>("fold"), -1);
    };
    EXPECT_EQ(foldProperty(), 0) << "no fold levels for every line while folding is off";
    m_editor->SetFlag(TEditorFlag::efCodeFolding, true);
    EXPECT_EQ(foldProperty(), 1);
    m_editor->SetFlag(TEditorFlag::efCodeFolding, false);

    // Replacing the text must keep the lexer, and the new text is styled with it.
    Load("// c\n");
    EXPECT_EQ(Send(B::SCI_GETLEXER), long(B::SCLEX_CPP)) << "a new text keeps the highlighter";
    m_editor->viewport()->repaint();
    EXPECT_EQ(Send(B::SCI_GETSTYLEAT, 0), long(QsciLexerCPP::CommentLine));

    // -1 removes the lexer and leaves styling to the container.
    m_editor->SetHighlighter(-1);
    EXPECT_EQ(m_editor->lexer(), nullptr);
    EXPECT_EQ(Send(B::SCI_GETLEXER), long(B::SCLEX_CONTAINER));

    // The loaded text is well over 16 bytes, so it gets no styles. A highlighter requested
    // afterwards installs no lexer and leaves the bytes as they are.
    m_editor->SetUnstyledThreshold(16);
    Load("int a = 0; // more than sixteen bytes\n");
    EXPECT_FALSE(m_editor->HasStyles());
    m_editor->SetHighlighter(7);
    EXPECT_EQ(Send(B::SCI_GETLEXER), long(B::SCLEX_CONTAINER)) << "no styles, no lexer";
    EXPECT_EQ(Text(), "int a = 0; // more than sixteen bytes\n");
}

// Lexing ahead (for the spelling marks, the exports) repaints only the lexed lines on screen.
TEST_F(SourceEditorTest, LexingAheadRepaintsOnlyTheLexedLinesOnScreen)
{
    TSourceEditor::SetLexerFactory(
        [](int, QObject* parent) -> QsciLexer* { return new QsciLexerCPP(parent); });
    Load(Repeated("int a = 0; // line\n", 2000));
    ASSERT_NO_FATAL_FAILURE(Show());
    m_editor->SetHighlighter(7);
    m_editor->viewport()->repaint();
    // The recorder goes in after the first full repaint, so it only sees paints caused by lexing
    // ahead.
    TPaintRecorder recorder;
    m_editor->viewport()->installEventFilter(&recorder);
    const long below = Send(B::SCI_POSITIONFROMLINE, 1500);
    ASSERT_LT(Send(B::SCI_GETENDSTYLED), below) << "the lines below the screen are not lexed yet";
    m_editor->EnsureStyledTo(below);
    // Lets any repaint that lexing ahead queued arrive before the region is checked.
    QCoreApplication::processEvents();
    EXPECT_GE(Send(B::SCI_GETENDSTYLED), below);
    EXPECT_EQ(Send(B::SCI_GETSTYLEAT, below - 5), long(QsciLexerCPP::CommentLine));
    EXPECT_TRUE(recorder.Painted.isEmpty())
        << "nothing lexed is on screen: " << recorder.Painted.boundingRect().height();
    m_editor->viewport()->removeEventFilter(&recorder);
}

// QScintilla's accessible text walks the document from its start on every update of the view;
// the control answers with a plain accessible widget instead.
TEST_F(SourceEditorTest, AccessibleDoesNotWalkTheDocument)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(m_editor.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    // With no text interface, assistive tools cannot ask it for the document text.
    EXPECT_EQ(accessible->textInterface(), nullptr);
}

// A fresh control is in the state the option tables give as defaults, so a first start with an
// empty store changes nothing.
TEST_F(SourceEditorTest, NewTextWindowWithEmptyStoreKeepsTheDefaults)
{
    TApplicationOptions& options = GetApplicationOptions();
    // The defaults come from freshly built option objects. Applying the options must leave the
    // application's options equal to them.
    const TEditorOptions editorDefaults;
    const TGutterOptions gutterDefaults;
    ApplyOptionsToNewTextWindow(*m_editor, options);

    const TEditorOptions& e = options.Editor();
    EXPECT_EQ(e.Font(), editorDefaults.Font());
    EXPECT_EQ(e.Background(), editorDefaults.Background());
    EXPECT_EQ(e.TabStop(), editorDefaults.TabStop());
    EXPECT_EQ(e.CaretStyle(), editorDefaults.CaretStyle());
    EXPECT_EQ(e.RightEdge(), editorDefaults.RightEdge());
    EXPECT_EQ(e.RightEdgeColor(), editorDefaults.RightEdgeColor());
    EXPECT_EQ(e.SelectColor(), editorDefaults.SelectColor());
    EXPECT_EQ(e.SelectBackground(), editorDefaults.SelectBackground());
    const std::pair<bool, bool> flags[] = {
        {e.CodeFolding(), editorDefaults.CodeFolding()},
        {e.WordWrap(), editorDefaults.WordWrap()},
        {e.TabsToSpaces(), editorDefaults.TabsToSpaces()},
        {e.ShowSpecialChars(), editorDefaults.ShowSpecialChars()},
        {e.GroupUndo(), editorDefaults.GroupUndo()},
        {e.RightMouseMovesCursor(), editorDefaults.RightMouseMovesCursor()},
        {e.ShowScrollHint(), editorDefaults.ShowScrollHint()},
        {e.ScrollPastEOL(), editorDefaults.ScrollPastEOL()},
        {e.ScrollPastEOF(), editorDefaults.ScrollPastEOF()},
        {e.AutoIndent(), editorDefaults.AutoIndent()},
        {e.EnhanceHomeKey(), editorDefaults.EnhanceHomeKey()},
        {e.SmartTabDelete(), editorDefaults.SmartTabDelete()},
        {e.TabIndent(), editorDefaults.TabIndent()},
        {e.IndentGuides(), editorDefaults.IndentGuides()},
    };
    // The row index identifies which flag differs.
    for (std::size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(flags[i].first, flags[i].second) << "flag row " << i;
    const TGutterOptions& g = options.Gutter();
    EXPECT_EQ(g.Font(), gutterDefaults.Font());
    EXPECT_EQ(g.Show(), gutterDefaults.Show());
    EXPECT_EQ(g.ShowNumbers(), gutterDefaults.ShowNumbers());
    EXPECT_EQ(g.BorderStyle(), gutterDefaults.BorderStyle());

    // The active-line colour from the options is the caret-line background in Scintilla.
    EXPECT_EQ(Send(B::SCI_GETCARETLINEBACK), long(ColorToRGB(e.ActiveLine())));
    EXPECT_GT(Send(B::SCI_GETMARGINWIDTHN, 0), 0) << "line numbers shown";
}

TEST_F(SourceEditorTest, StoredOptionsReachTheControlAndSurviveALoad)
{
    {
        // Writes into the settings store before anything is applied. The scope ends the registry
        // object before the editor reads the store.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(SettingsRoot() + QStringLiteral("Editor\\"), true));
        reg.WriteInteger(QStringLiteral("TabStop"), 3);
        reg.WriteBool(QStringLiteral("TabsToSpaces"), true);
        reg.WriteBool(QStringLiteral("SmartTabDelete"), false);
        reg.WriteInteger(QStringLiteral("RightEghte"), 100);
        reg.WriteInteger(QStringLiteral("CaretStyle"), 3);
        reg.CloseKey();
        ASSERT_TRUE(reg.OpenKey(SettingsRoot() + QStringLiteral("Gutter\\"), true));
        reg.WriteBool(QStringLiteral("Show"), false);
        reg.CloseKey();
    }
    // Applies the options as stored. Read-only, DOS breaks and a load follow, to check that the
    // stored settings and these two both survive the load.
    ApplyOptionsToNewTextWindow(*m_editor);
    m_editor->SetReadOnly(true);
    m_editor->SetLineBreakStyle(lbDos);
    Load("text\r\n");

    EXPECT_EQ(Send(B::SCI_GETTABWIDTH), 3);
    EXPECT_EQ(Send(B::SCI_GETUSETABS), 0);
    EXPECT_EQ(Send(B::SCI_GETBACKSPACEUNINDENTS), 0);
    EXPECT_EQ(Send(B::SCI_GETEDGECOLUMN), 100);
    // The value stored for CaretStyle reaches Scintilla as a block caret.
    EXPECT_EQ(Send(B::SCI_GETCARETSTYLE), long(B::CARETSTYLE_BLOCK));
    // With the gutter hidden, both the number and marker margins have width 0.
    EXPECT_EQ(Send(B::SCI_GETMARGINWIDTHN, 0) + Send(B::SCI_GETMARGINWIDTHN, 1), 0);
    EXPECT_FALSE(m_editor->GutterVisible());
    EXPECT_TRUE(m_editor->IsReadOnly());
    EXPECT_EQ(m_editor->LineBreakStyle(), lbDos);
}

TEST_F(SourceEditorTest, SwitchesMapToTheControl)
{
    using F = TEditorFlag;
    struct TSwitch {
        F flag;
        unsigned int query;
        unsigned long argument;
        long on, off;
    };
    const TSwitch switches[] = {
        {F::efTabsToSpaces, B::SCI_GETUSETABS, 0, 0, 1},
        {F::efShowSpecialChars, B::SCI_GETVIEWWS, 0, B::SCWS_VISIBLEALWAYS, B::SCWS_INVISIBLE},
        {F::efScrollPastEOF, B::SCI_GETENDATLASTLINE, 0, 0, 1},
        {F::efScrollPastEOL, B::SCI_GETVIRTUALSPACEOPTIONS, 0,
         B::SCVS_RECTANGULARSELECTION | B::SCVS_USERACCESSIBLE, B::SCVS_RECTANGULARSELECTION},
        {F::efSmartTabDelete, B::SCI_GETBACKSPACEUNINDENTS, 0, 1, 0},
        {F::efIndentGuides, B::SCI_GETINDENTATIONGUIDES, 0, B::SC_IV_LOOKBOTH, B::SC_IV_NONE},
        {F::efAutoSizeMaxScrollWidth, B::SCI_GETSCROLLWIDTHTRACKING, 0, 1, 0},
        {F::efNoCaret, B::SCI_GETCARETSTYLE, 0, B::CARETSTYLE_INVISIBLE, B::CARETSTYLE_LINE},
        {F::efGutterWrapGlyph, B::SCI_GETWRAPVISUALFLAGS, 0, B::SC_WRAPVISUALFLAG_MARGIN, 0},
        {F::efWordWrap, B::SCI_GETWRAPMODE, 0, B::SC_WRAP_WORD, B::SC_WRAP_NONE},
    };
    for (const TSwitch& s : switches) {
        SCOPED_TRACE(int(s.flag));
        m_editor->SetFlag(s.flag, true);
        EXPECT_TRUE(m_editor->Flag(s.flag));
        EXPECT_EQ(Send(s.query, s.argument), s.on);
        m_editor->SetFlag(s.flag, false);
        EXPECT_FALSE(m_editor->Flag(s.flag));
        EXPECT_EQ(Send(s.query, s.argument), s.off);
    }

    // Folding gives margin 2 a width, and hiding the gutter takes it away.
    m_editor->SetFlag(F::efCodeFolding, true);
    EXPECT_GT(Send(B::SCI_GETMARGINWIDTHN, 2), 0);
    m_editor->SetGutterVisible(false);
    EXPECT_EQ(Send(B::SCI_GETMARGINWIDTHN, 2), 0) << "the fold bar is part of the gutter";

    m_editor->SetFlag(F::efSmartTabs, true);
    EXPECT_TRUE(m_editor->Flag(F::efSmartTabs)) << "kept, though the control has no such thing";
    // clNone as the active-line colour turns the caret-line highlight off.
    m_editor->SetActiveLineColor(clNone);
    EXPECT_EQ(Send(B::SCI_GETCARETLINEVISIBLE), 0);
}

TEST_F(SourceEditorTest, EnhancedHomeKeyStopsAtTheFirstNonBlank)
{
    // Four spaces then "text"; column 9 is the end of the line. Enhanced Home stops at column 5,
    // the first non-blank; plain Home goes to column 1.
    Load("    text");
    for (bool enhanced : {true, false}) {
        m_editor->SetFlag(TEditorFlag::efEnhanceHomeKey, enhanced);
        m_editor->SetCaretColumn(9);
        PressKey(m_editor.get(), Qt::Key_Home);
        EXPECT_EQ(m_editor->CaretColumn(), enhanced ? 5 : 1);
    }
}
} // namespace
