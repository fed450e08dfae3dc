// The hex page over a real document, with a window double that records what the page asks of it.

#include "hex/uPageHex.h"

#include "HexDocumentTestSupport.h"
#include "documents/uChecksum.h"
#include "documents/uPageTestWindow.h"
#include "options/uApplicationOptions.h"
#include "platform/uFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace
{

// Window double for both interfaces the page talks to. Display calls do nothing. Everything the
// page asks for is recorded in public fields that the tests read directly: caption, focus
// requests, offset-column and read-only state, clipboard bytes, not-found texts, replace questions
// and errors.
class TFakeHexWindow : public TPageWindow, public THexPageWindow
{
public:
    void SetWindowCaption(const QString& caption) override { Caption = caption; }
    void ShowWindow() override {}
    void ShowWindowMaximized() override {}
    bool CloseWindow() override { return false; }
    void SetStatusNote(const QString&) override {}

    void FocusHexEditor() override { ++Focused; }
    bool OffsetColumnVisible() const override { return OffsetShown; }
    void SetOffsetColumnVisible(bool visible) override { OffsetShown = visible; }
    void SetReadOnlyView(bool readOnly) override { ReadOnlyView = readOnly; }
    bool ClipboardHasHexData() const override { return HasClip; }
    QByteArray ClipboardHexData() const override { return Clip; }
    // Storing bytes also sets HasClip, so the page's clipboard check sees data; tests call this to
    // fill the clipboard before a paste.
    void SetClipboardHexData(const QByteArray& bytes) override
    {
        HasClip = true;
        Clip = bytes;
    }
    void ShowCaret() override {}
    void ReportNotFound(const QString& text) override { NotFound.append(text); }
    // Queued answers are used in order, one per question. Once the queue is empty, every later
    // question gets raReplace, so a test queues only the answers that differ.
    TReplaceAnswer AskReplace(const QString& searchText) override
    {
        Questions.append(searchText);
        return Answers.isEmpty() ? TReplaceAnswer::raReplace : Answers.takeFirst();
    }
    void ShowError(const QString& text) override { Errors.append(text); }

    QString Caption;
    int Focused = 0;
    // Starts true, so a page whose gutter begins visible reads back as visible.
    bool OffsetShown = true;
    bool ReadOnlyView = false;
    bool HasClip = false;
    QByteArray Clip;
    QStringList NotFound;
    QStringList Questions;
    QList<TReplaceAnswer> Answers;
    QStringList Errors;
};

// Fixture with a real document, the fake window, and a page built over both; helpers set the
// selection and the application-wide search options.
class PageHexTest : public THexDocumentTestBase
{
protected:
    // The page on a file holding bytes.
    void Open(const QByteArray& bytes, const QString& name = QStringLiteral("data.bin"))
    {
        // ASSERT_TRUE in a void helper only returns from the helper on failure; the calling test
        // keeps running, so later checks report their own failures.
        const QString path = WriteFile(name, bytes);
        ASSERT_TRUE(Page.LoadFromFile(path, false));
    }
    QByteArray Bytes() const { return DocumentBytes(Document); }
    void Select(qint64 first, qint64 last)
    {
        // The start is set first and the end second; Select(3, 1) in a test below relies on this
        // to put the anchor on the later byte.
        Document.SetSelStart(first);
        Document.SetSelEnd(last);
    }
    void Caret(qint64 offset) { Document.SetSelStart(offset); }
    // The search group's text and switches.
    static TSearchOptions& Search(const QString& text, bool fromCaret = false,
                                  bool caseSensitive = true)
    {
        // The page reads its search settings from these global options, so a test writes them
        // here. The reference is returned so a test can chain SetReplaceText.
        TSearchOptions& options = GetApplicationOptions().Search();
        options.SetText(text);
        options.SetFromCaret(fromCaret);
        options.SetCaseSensitive(caseSensitive);
        return options;
    }

    // Document and Window are declared before Page, so both exist when Page is constructed with
    // references to them. Page is destroyed first, before the objects it points at.
    THexDocument Document;
    TFakeHexWindow Window;
    // The same double is passed twice, once as the page window and once as the hex page window.
    TPageHex Page{Document, &Window, &Window};
};

TEST_F(PageHexTest, LoadTakesNameChecksumCaptionAndFolder)
{
    // The explicit length 8 keeps the embedded zero bytes that a plain C string would stop at.
    const QByteArray bytes("\x00\x01\x02text\xff", 8);
    // A subfolder in the name lets the test see that loading changes the current directory to the
    // file's folder, while the caption keeps only the file name.
    Open(bytes, QStringLiteral("sub/data.bin"));
    const QString path = TestFolder() + QStringLiteral("/sub/data.bin");
    EXPECT_EQ(Page.GetFileName(), path);
    EXPECT_EQ(Page.GetChecksum(), FileChecksumText(path));
    EXPECT_EQ(Page.Caption(), QStringLiteral("data.bin"));
    EXPECT_EQ(Window.Caption, QStringLiteral("data.bin"));
    EXPECT_EQ(QDir::currentPath(), TestFolder() + QStringLiteral("/sub"));
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_FALSE(Page.IsUntitled());
    EXPECT_FALSE(Page.GetModified());
    EXPECT_FALSE(Page.GetReadOnly());
}

TEST_F(PageHexTest, AFailedLoadSaysWhichFileAndWhyAndKeepsThePageUntitled)
{
    // The caption stays empty until RefreshCaption is called; an untitled page then names itself
    // "Hex Editor".
    EXPECT_EQ(Page.Caption(), QString()) << "the window sets the first caption";
    Page.RefreshCaption();
    EXPECT_EQ(Page.Caption(), QStringLiteral("Hex Editor"));
    const QString missing = TestFolder() + QStringLiteral("/missing.bin");
    const QString pipe = TestFolder() + QStringLiteral("/pipe");
    // A named pipe exists but is not a regular file, which gives a second failure reason next to
    // the missing file; mkfifo ties this test to POSIX systems.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(Page.LoadFromFile(missing, false));
    EXPECT_FALSE(Page.LoadFromFile(pipe, false));
    // Each failed load adds exactly one error, naming the path and the reason, in the order the
    // loads were tried.
    EXPECT_EQ(Window.Errors,
              (QStringList{
                  QStringLiteral("Cannot open file.\n%1: No such file or directory").arg(missing),
                  QStringLiteral("Cannot open file.\n%1: Is a named pipe (FIFO), not a "
                                 "regular file")
                      .arg(pipe)}));
    EXPECT_TRUE(Page.IsUntitled());
    EXPECT_EQ(Page.Caption(), QStringLiteral("Hex Editor"));
    // An empty path also fails to load.
    EXPECT_FALSE(Page.LoadFromFile(QString(), false));
}

TEST_F(PageHexTest, SaveWritesTheEditedBytesAndTakesTheNewChecksum)
{
    Open("ABCD");
    Document.ChangeByte('B', 'x', 1);
    EXPECT_TRUE(Page.GetModified());
    // The leading * in the caption marks unsaved changes.
    Page.RefreshCaption();
    EXPECT_EQ(Page.Caption(), QStringLiteral("*data.bin"));

    // Saving under another name moves the page to that file. The name, checksum and caption follow
    // the copy, the original file keeps its old bytes, and the modified flag clears.
    const QString copy = TestFolder() + QStringLiteral("/copy.bin");
    ASSERT_TRUE(Page.SaveToFile(copy)) << Page.SaveError();
    EXPECT_EQ(ReadFile(copy), QByteArray("AxCD"));
    EXPECT_EQ(ReadFile(TestFolder() + QStringLiteral("/data.bin")), QByteArray("ABCD"));
    EXPECT_EQ(Page.GetFileName(), copy);
    EXPECT_EQ(Page.GetChecksum(), FileChecksumText(copy));
    EXPECT_EQ(Page.Caption(), QStringLiteral("copy.bin"));
    EXPECT_FALSE(Page.GetModified());
    EXPECT_TRUE(Window.Errors.isEmpty());
}

// A failed save must not pass for a successful one: the page stays modified and says why.
TEST_F(PageHexTest, FailedSaveAnswersFalseShowsWhyAndStaysModified)
{
    Open("ABCD");
    Document.ChangeByte('A', 'z', 0);
    // A folder that does not exist makes the write fail without depending on file permissions or
    // the user.
    const QString target = TestFolder() + QStringLiteral("/no such folder/out.bin");
    EXPECT_FALSE(Page.SaveToFile(target));
    ASSERT_EQ(Window.Errors.size(), 1);
    EXPECT_TRUE(Window.Errors[0].startsWith(QStringLiteral("Cannot save ") + target))
        << Window.Errors[0];
    EXPECT_FALSE(Page.SaveError().isEmpty());
    EXPECT_TRUE(Page.GetModified());
    EXPECT_EQ(Page.Caption(), QStringLiteral("*data.bin"));
    // No file, partial or whole, is left at the target.
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(PageHexTest, SavingOverAReadOnlyFileAsksFirst)
{
    Open("ABCD");
    const QString path = Page.GetFileName();
    Document.ChangeByte('A', 'z', 0);
    // Owner-read only. A user who can still write the file, such as root, would make the prompt
    // never appear, so the test skips in that case.
    QFile::setPermissions(path, QFile::ReadOwner);
    if (!IsReadOnlyFile(path))
        GTEST_SKIP() << "this user may write any file";
    TMessageBoxRecorder boxes;
    // The recorded boxes answer No and then Yes. The first save is refused and leaves the file as
    // it was; the second overwrites it. Exactly two boxes are shown.
    boxes.Answers = {IDNO, IDYES};
    EXPECT_FALSE(Page.SaveToFile(path));
    EXPECT_EQ(ReadFile(path), QByteArray("ABCD"));
    EXPECT_TRUE(Page.SaveToFile(path));
    EXPECT_EQ(ReadFile(path), QByteArray("zBCD"));
    EXPECT_EQ(boxes.Boxes.size(), 2);
}

// Caret is the byte offset before the paste, After the expected file bytes, and SelLower the
// offset where the two pasted bytes must start their selection.
struct TPasteCase {
    const char* Name;
    QByteArray Before;
    qint64 Caret;
    QByteArray After;
    qint64 SelLower;
};

// Google Test uses this to print a parameter, so a failing case shows its name instead of a dump
// of the struct.
void PrintTo(const TPasteCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PageHexPasteTest : public PageHexTest, public ::testing::WithParamInterface<TPasteCase>
{
};

TEST_P(PageHexPasteTest, PasteReplacesTheByteUnderTheCaretAndSelectsThePastedBytes)
{
    const TPasteCase& c = GetParam();
    Open(c.Before);
    Caret(c.Caret);
    Window.SetClipboardHexData("XY");
    ASSERT_TRUE(Page.CanPaste());
    Page.PasteFromClipboard();
    EXPECT_EQ(Bytes(), c.After);
    EXPECT_EQ(Document.SelLower(), c.SelLower);
    EXPECT_EQ(Document.SelCount(), 2);
}

// The last argument turns each case's Name into the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageHexPasteTest,
    ::testing::Values(TPasteCase{"CaretOnB", "ABCD", 1, "AXYCD", 1},
                      // D goes and the caret falls back to C, where the bytes go in.
                      TPasteCase{"CaretOnLastByte", "ABCD", 3, "ABXYC", 2},
                      TPasteCase{"EmptyFile", "", 0, "XY", 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PageHexTest, PasteNeedsHexDataAndAWritablePage)
{
    // CanPaste needs both hex data on the clipboard and a writable page. SetReadOnly also reaches
    // the window's read-only view, and a paste attempted while read-only leaves the bytes alone.
    Open("ABCD");
    EXPECT_FALSE(Page.CanPaste());
    Window.SetClipboardHexData("XY");
    Page.SetReadOnly(true);
    EXPECT_TRUE(Window.ReadOnlyView);
    EXPECT_FALSE(Page.CanPaste());
    Page.PasteFromClipboard();
    EXPECT_EQ(Bytes(), QByteArray("ABCD"));
    Page.SetReadOnly(false);
    EXPECT_TRUE(Page.CanPaste());
}

TEST_F(PageHexTest, CopyAndCutTakeTheSelectedBytesOnly)
{
    // The embedded zero byte checks that copy and cut carry binary data rather than stopping at a
    // NUL.
    Open(QByteArray("AB\0CD", 5));
    Page.CopyToClipboard();
    EXPECT_FALSE(Window.HasClip) << "nothing is selected";
    Page.CutToClipboard();
    EXPECT_EQ(Document.DataSize(), 5) << "a cut without a selection removes nothing";

    // The range runs from the lower to the upper end, both inclusive, whichever end the anchor is
    // on: offsets 1..3 are B, NUL and C.
    Select(3, 1); // anchor on D, selecting back to B
    EXPECT_TRUE(Page.SelAvail());
    Page.CopyToClipboard();
    EXPECT_EQ(Window.Clip, QByteArray("B\0C", 3));
    Select(0, 1);
    // A cut removes the selected bytes and can be undone in one step back to the full five bytes.
    Page.CutToClipboard();
    EXPECT_EQ(Window.Clip, QByteArray("AB"));
    EXPECT_EQ(Bytes(), QByteArray("\0CD", 3));
    EXPECT_TRUE(Page.CanUndo());
    Page.Undo();
    EXPECT_EQ(Bytes(), QByteArray("AB\0CD", 5));
}

TEST_F(PageHexTest, SelectAllSelectsEveryByteFromTheLastOne)
{
    // Nothing is loaded yet, so SelectAll on the empty document selects nothing. After loading six
    // bytes it selects 0..5 with the caret on the last byte, offset 5.
    Page.SelectAll(); // an empty document: nothing to select
    EXPECT_FALSE(Page.SelAvail());
    Open("ABCDEF");
    Page.SelectAll();
    EXPECT_EQ(Document.SelCount(), 6);
    EXPECT_EQ(Document.SelLower(), 0);
    EXPECT_EQ(Document.CaretPosition(), 5);
}

TEST_F(PageHexTest, TheGutterIsTheOffsetColumnAndGoesIntoTheGutterGroup)
{
    EXPECT_TRUE(Page.GetGutterVisible());
    // Hiding the gutter hides the window's offset column and is also written to the
    // application-wide gutter options, so the setting reaches beyond this page.
    Page.SetGutterVisible(false);
    EXPECT_FALSE(Window.OffsetShown);
    EXPECT_FALSE(Page.GetGutterVisible());
    EXPECT_FALSE(GetApplicationOptions().Gutter().Show());
    // Focus is handed to the window's hex editor, counted once. GetText is expected empty for this
    // page, and a fresh page has nothing to redo.
    Page.Focus();
    EXPECT_EQ(Window.Focused, 1);
    EXPECT_TRUE(Page.GetText().isEmpty());
    EXPECT_FALSE(Page.CanRedo());
}

TEST_F(PageHexTest, FindWithoutFromCaretAlwaysFindsTheFirstOccurrence)
{
    Open("xxABxxABxx");
    Search(QStringLiteral("AB"));
    Caret(7);
    // Without from-caret each search starts at the file's start. Both runs therefore select 2..3
    // with the caret on 2, even though the caret was first at 7, past that match.
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(Page.SearchReplace(false, false));
        EXPECT_EQ(Document.SelLower(), 2);
        EXPECT_EQ(Document.SelUpper(), 3);
        EXPECT_EQ(Document.CaretPosition(), 2);
    }
    EXPECT_TRUE(Window.NotFound.isEmpty());
}

TEST_F(PageHexTest, FindFromTheCaretMovesOnAndReportsTheEnd)
{
    Open("xxABxxABxx");
    // With from-caret each search continues after the current match: first 2, then 6, then
    // nothing, which is reported once through the window. The backwards flag makes no difference
    // here.
    Search(QStringLiteral("AB"), true);
    Caret(0);
    ASSERT_TRUE(Page.SearchReplace(false, true)) << "backwards is ignored";
    EXPECT_EQ(Document.SelLower(), 2);
    ASSERT_TRUE(Page.SearchReplace(false, false));
    EXPECT_EQ(Document.SelLower(), 6);
    EXPECT_FALSE(Page.SearchReplace(false, false));
    EXPECT_EQ(Window.NotFound, QStringList{QStringLiteral("Search string \"AB\" not found.")});
    Search(QString());
    // An empty search text fails without a new not-found report.
    EXPECT_FALSE(Page.SearchReplace(false, false));
    EXPECT_EQ(Window.NotFound.size(), 1) << "an empty text searches nothing";
}

TEST_F(PageHexTest, FindIgnoresCaseUnlessCaseSensitive)
{
    Open("--ABC--");
    // Search() defaults to case-sensitive, so "abc" misses ABC until the third argument turns that
    // off. The match then selects three bytes from offset 2.
    Search(QStringLiteral("abc"));
    EXPECT_FALSE(Page.SearchReplace(false, false));
    Search(QStringLiteral("abc"), false, false);
    ASSERT_TRUE(Page.SearchReplace(false, false));
    EXPECT_EQ(Document.SelLower(), 2);
    EXPECT_EQ(Document.SelCount(), 3);
}

TEST_F(PageHexTest, EbcdicSearchFindsTranslatedBytesButReplacesWithAnsiBytes)
{
    // Under EBCDIC the search text is translated, so AB finds 0xC1 0xC2 at offset 1. The
    // replacement CD goes in as its plain bytes 0x43 0x44. ReplaceRun(true) replaces without
    // asking the window.
    Open("\x01\xC1\xC2\x02");
    Document.SetTranslation(TTranslationType::ttEBCDIC);
    Search(QStringLiteral("AB")).SetReplaceText(QStringLiteral("CD"));
    ASSERT_TRUE(Page.SearchReplace(false, false));
    EXPECT_EQ(Document.SelLower(), 1);
    EXPECT_EQ(Page.ReplaceRun(true), 1);
    EXPECT_EQ(Bytes(), QByteArray("\x01\x43\x44\x02"));
    EXPECT_TRUE(Window.Questions.isEmpty());
}

// A replacement that holds the search text would be found again without end.
TEST_F(PageHexTest, ReplaceRunEndsWhenTheReplacementContainsTheText)
{
    struct TRun {
        bool FromCaret;
        bool ReplaceAll;
    };
    // Three runs: replace-all from the top, replace-all from the caret, and asking each time from
    // the top. Each must stop after the last original match instead of finding the a inside every
    // inserted aa.
    for (const TRun run : {TRun{false, true}, TRun{true, true}, TRun{false, false}}) {
        Open("a-a-a");
        Caret(0);
        Search(QStringLiteral("a"), run.FromCaret).SetReplaceText(QStringLiteral("aa"));
        Window.Questions.clear();
        const int replaced = Page.ReplaceRun(run.ReplaceAll);
        // From the caret the first byte lies before the search's start.
        const QByteArray expected = run.FromCaret ? "a-aa-aa" : "aa-aa-aa";
        EXPECT_EQ(Bytes(), expected) << run.FromCaret << run.ReplaceAll;
        EXPECT_EQ(replaced, run.FromCaret ? 2 : 3);
        // Only the asking run questions the window, once per replacement, and each of those
        // questions gets the default raReplace.
        EXPECT_EQ(Window.Questions.size(), run.ReplaceAll ? 0 : 3);
        EXPECT_TRUE(Window.NotFound.isEmpty()) << "a replace run ends silently";
    }
}

TEST_F(PageHexTest, ReplaceAnswersSkipReplaceAllAndCancel)
{
    Open("ab ab ab ab");
    Search(QStringLiteral("ab")).SetReplaceText(QString());
    // Skip leaves the first ab. ReplaceAll on the second question replaces that match and the rest
    // without further questions: three replacements with an empty text, and two questions asked.
    Window.Answers = {TReplaceAnswer::raSkip, TReplaceAnswer::raReplaceAll};
    EXPECT_EQ(Page.ReplaceRun(false), 3);
    EXPECT_EQ(Bytes(), QByteArray("ab   "));
    EXPECT_EQ(Window.Questions.size(), 2);

    Open("ab ab");
    Search(QStringLiteral("ab")).SetReplaceText(QStringLiteral("X"));
    // After X replaces the first ab, the text shrinks by one, so the second match starts at 2.
    // Cancel there stops the run with one replacement and leaves that match selected.
    Window.Answers = {TReplaceAnswer::raReplace, TReplaceAnswer::raCancel};
    EXPECT_EQ(Page.ReplaceRun(false), 1);
    EXPECT_EQ(Bytes(), QByteArray("X ab"));
    EXPECT_EQ(Document.SelLower(), 2) << "cancelled on the second match";
}

TEST_F(PageHexTest, ReplaceOnAReadOnlyPageOnlyShowsTheMatch)
{
    Open("--ab--");
    // A read-only page still searches and selects the match, but replaces nothing and counts 0.
    Page.SetReadOnly(true);
    Search(QStringLiteral("ab")).SetReplaceText(QStringLiteral("X"));
    EXPECT_EQ(Page.ReplaceRun(true), 0);
    EXPECT_EQ(Bytes(), QByteArray("--ab--"));
    EXPECT_EQ(Document.SelLower(), 2);
}

TEST_F(PageHexTest, PanelAndReplacementTexts)
{
    // The offset is written in upper-case hex after 0x without padding, followed by the second
    // value in parentheses.
    EXPECT_EQ(HexCaretPanelText(31, 0), QStringLiteral("0x1F (0)"));
    EXPECT_EQ(HexCaretPanelText(0, 0), QStringLiteral("0x0 (0)"));
    EXPECT_EQ(HexCaretPanelText(0x10000000AB, 12), QStringLiteral("0x10000000AB (12)"));
    // The euro sign maps to byte 0x80 and U+4E00, which has no byte, becomes '?'. The literal is
    // split so that b is not read as part of the \x80 hex escape.
    EXPECT_EQ(HexReplacementBytes(QStringLiteral("a\u20ACb\u4E00")), QByteArray("a\x80"
                                                                                "b?"));
}

} // namespace
