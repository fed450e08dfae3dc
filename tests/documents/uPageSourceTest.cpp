/*
 * Tests TPageSource, the text page that loads a file into an editor buffer, works out its
 * encoding, charset and line breaks, and saves it back. Most tests copy a fixture into the test
 * folder, open it in a test window, act on the page, and then check the bytes on disk, the page
 * state and the message boxes recorded by m_boxes, whose queued answers decide each prompt. The
 * tests cover byte-exact round trips, read-only loads with notes, unrepresentable characters,
 * read-only files, backups, failed saves, highlighter choice, reload, history, charset switches,
 * close queries, a parameterized set of failed opens, and a buffer that refuses text beyond a byte
 * limit.
 */
#include "CharsetTestSupport.h"
#include "base/uLanguage.h"
#include "documents/uChecksum.h"
#include "documents/uHistory.h"
#include "documents/uPageTestWindow.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{

class TPageSourceTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        GetLanguage().LoadBuiltIn();
        ResetHighlighters();
    }
    void TearDown() override
    {
        // Loading a file makes its folder the current one.
        TIsolatedTest::TearDown();
    }

    // A page with the file loaded; the load must work.
    std::unique_ptr<TTestPageWindow> Open(const QString& path)
    {
        // EXPECT rather than ASSERT, so a failed load is reported and the caller still gets the
        // window.
        auto window = std::make_unique<TTestPageWindow>();
        EXPECT_TRUE(window->Page.LoadFromFile(path, false)) << path;
        return window;
    }

    // A copy of a fixture in the test folder.
    QString CopyFixture(const QString& name)
    {
        // The copy lives in the test folder under the fixture's own name, so saves never touch the
        // fixture.
        return WriteFile(name, ReadFile(FixturePath(QStringLiteral("documents/") + name)));
    }

    TMessageBoxRecorder m_boxes;
    // The detection rules of 8-bit systems: a valid UTF-8 file without four multi-byte sequences
    // opens as 8-bit text here.
    TCodePages m_pages{1252, 850};
};

} // namespace

// A new page starts untitled with number 0, in UTF-8 (charset 9) without a byte order mark, with
// highlighter 0 and Unix breaks. Its caption is pushed to the window as well.
TEST_F(TPageSourceTest, NewPageIsUntitledUtf8WithLineFeedsAndPlainText)
{
    TTestPageWindow window;
    TPageSource& page = window.Page;
    EXPECT_TRUE(page.IsUntitled());
    EXPECT_EQ(page.GetUntitledNumber(), 0);
    EXPECT_EQ(page.Encoding(), teUTF8);
    EXPECT_EQ(page.Charset(), 9);
    EXPECT_FALSE(page.CharsetState().Bom());
    EXPECT_EQ(page.HighlighterIndex(), 0);
    EXPECT_EQ(window.Buffer.Highlighter(), 0);
    EXPECT_EQ(page.LineBreakStyle(), lbUnix);
    EXPECT_FALSE(page.Save()) << "an untitled page has no file to save to";

    page.SetUntitledNumber(3);
    EXPECT_EQ(page.Caption(), QStringLiteral("Untitled-3"));
    EXPECT_EQ(window.WindowCaption, QStringLiteral("Untitled-3"));
    page.InsertText(QStringLiteral("x"));
    EXPECT_EQ(page.Caption(), QStringLiteral("*Untitled-3"));
}

// Every fixture opens in its encoding and saves back byte for byte, to its own file and to another.
TEST_F(TPageSourceTest, UneditedFilesSaveBackByteForByte)
{
    struct TCase {
        const char* file;
        TTextEncoding encoding;
        int charset;
        TLineBreakStyle lineBreaks;
    };
    // Charset 9 goes with UTF-8, 10 with both UTF-16 byte orders and 0 with 8-bit text;
    // mixed-breaks.txt is reported by its DOS breaks.
    const TCase cases[] = {
        {"utf8-bom.txt", teUTF8, 9, lbDos},    {"utf8-nobom.txt", teUTF8, 9, lbUnix},
        {"utf16le.txt", teUTF16LE, 10, lbDos}, {"utf16be.txt", teUTF16BE, 10, lbUnix},
        {"ansi-high.txt", teAnsi, 0, lbMac},   {"mixed-breaks.txt", teAnsi, 0, lbDos},
        {"text60.txt", teAnsi, 0, lbUnix},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = CopyFixture(QLatin1String(c.file));
        const QByteArray original = ReadFile(path);
        auto window = Open(path);
        TPageSource& page = window->Page;
        EXPECT_EQ(page.Encoding(), c.encoding);
        EXPECT_EQ(page.Charset(), c.charset);
        EXPECT_EQ(page.LineBreakStyle(), c.lineBreaks);
        EXPECT_FALSE(page.GetModified());
        EXPECT_FALSE(page.GetReadOnly());
        EXPECT_EQ(page.Caption(), QLatin1String(c.file));
        // A freshly loaded page's checksum equals the checksum of the file's text.
        EXPECT_EQ(page.GetChecksum(), FileChecksumText(path));

        // Writes to another name first and then over the original, and expects both to equal the
        // original bytes.
        const QString copy = TestFolder() + QStringLiteral("/copy-") + QLatin1String(c.file);
        ASSERT_TRUE(page.SaveToFile(copy)) << page.SaveError();
        EXPECT_EQ(ReadFile(copy), original);
        ASSERT_TRUE(page.SaveToFile(path)) << page.SaveError();
        EXPECT_EQ(ReadFile(path), original);
    }
    EXPECT_TRUE(m_boxes.Boxes.isEmpty());
}

TEST_F(TPageSourceTest, EditedTextKeepsTheFileLineBreaksAndFinalBreak)
{
    const QString path = CopyFixture(QStringLiteral("mixed-breaks.txt"));
    auto window = Open(path);
    window->Buffer.SetSelection(0, 0);
    window->Page.InsertText(QStringLiteral("new "));
    ASSERT_TRUE(window->Page.Save());
    // The inserted text sits on the first line, while every line keeps its own break (CRLF, LF,
    // CR) and the trailing empty lines remain.
    EXPECT_EQ(ReadFile(path), QByteArray("new dos\r\nunix\nmac\rlast\n\n\n"));
}

// Files whose text would not give back the same bytes load read-only with a note, which the window
// shows as its status.
TEST_F(TPageSourceTest, FilesThatCannotComeBackOpenReadOnlyWithANote)
{
    struct TCase {
        const char* file;
        const char* note;
    };
    const TCase cases[] = {
        {"utf16le-odd.txt", "not valid UTF-16"},
        {"binary100.bin", "Binary file"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = CopyFixture(QLatin1String(c.file));
        const QByteArray original = ReadFile(path);
        auto window = Open(path);
        TPageSource& page = window->Page;
        EXPECT_TRUE(page.GetReadOnly());
        EXPECT_FALSE(page.CanCut());
        EXPECT_TRUE(page.LoadNote().contains(QLatin1String(c.note))) << page.LoadNote();
        EXPECT_EQ(window->StatusNote, page.LoadNote());

        m_boxes.Boxes.clear();
        // Lifting read-only and editing still does not let the page write over its own file. One
        // box points to Save As, the file stays as it was and the page stays modified.
        page.SetReadOnly(false);
        page.SetText(QStringLiteral("changed"));
        EXPECT_FALSE(page.Save());
        EXPECT_EQ(ReadFile(path), original);
        EXPECT_TRUE(page.GetModified());
        ASSERT_EQ(m_boxes.Boxes.size(), 1);
        EXPECT_TRUE(m_boxes.Boxes[0].Text.contains(QStringLiteral("Save As")))
            << m_boxes.Boxes[0].Text;

        const QString copy = TestFolder() + QStringLiteral("/copy.txt");
        EXPECT_TRUE(page.SaveToFile(copy)) << "another file may be written";
    }
}

// With nothing unrepresentable, the page writes UTF-8 without a byte order mark and asks nothing.
TEST_F(TPageSourceTest, NewPageSavesUtf8WithoutByteOrderMark)
{
    const QString path = TestFolder() + QStringLiteral("/new.txt");
    TTestPageWindow window;
    TPageSource& page = window.Page;
    page.InsertText(QStringLiteral("caf\u00E9\n"));
    ASSERT_TRUE(page.SaveToFile(path)) << page.SaveError();
    EXPECT_EQ(ReadFile(path), QByteArray("caf\xC3\xA9\n"));
    EXPECT_TRUE(m_boxes.Boxes.isEmpty()) << "nothing to ask";
}

TEST_F(TPageSourceTest, UnrepresentableCharacterAsksForUtf8OrNothing)
{
    const QString path = TestFolder() + QStringLiteral("/new.txt");
    TTestPageWindow window;
    TPageSource& page = window.Page;
    page.SetCharset(0);
    page.InsertText(QStringLiteral("line 1\nkanji \u65E5\u672C\n"));
    GetApplicationOptions().General().SetUTF8BOM(false); // the stored choice: with a BOM

    // Cancel writes nothing and leaves the page modified, in teAnsi, with a save error.
    m_boxes.Answers = {IDCANCEL};
    EXPECT_FALSE(page.SaveToFile(path));
    ASSERT_EQ(m_boxes.Boxes.size(), 1);
    EXPECT_EQ(m_boxes.Boxes[0].Caption, QStringLiteral("Warning"));
    EXPECT_EQ(m_boxes.Boxes[0].Flags & MB_TYPEMASK, MB_OKCANCEL);
    EXPECT_TRUE(m_boxes.Boxes[0].Text.contains(QStringLiteral("line 2"))) << m_boxes.Boxes[0].Text;
    EXPECT_FALSE(QFileInfo::exists(path)) << "nothing is written with a substitute";
    EXPECT_TRUE(page.GetModified());
    EXPECT_EQ(page.Encoding(), teAnsi);
    EXPECT_FALSE(page.SaveError().isEmpty());

    // OK switches the page to UTF-8 (charset 9), writes the file starting with the UTF-8 byte
    // order mark and marks the page saved.
    m_boxes.Answers = {IDOK};
    ASSERT_TRUE(page.SaveToFile(path)) << page.SaveError();
    EXPECT_EQ(page.Encoding(), teUTF8);
    EXPECT_EQ(page.Charset(), 9);
    EXPECT_EQ(ReadFile(path),
              QByteArray("\xEF\xBB\xBF") + "line 1\nkanji \xE6\x97\xA5\xE6\x9C\xAC\n");
    EXPECT_FALSE(page.GetModified());
    EXPECT_EQ(page.Caption(), QStringLiteral("new.txt"));
}

TEST_F(TPageSourceTest, ReadOnlyFileAsksAndStaysReadOnly)
{
    const QString path = WriteFile(QStringLiteral("ro.txt"), "old\n");
    // 0440 leaves the file readable but not writable by its owner.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    auto window = Open(path);
    window->Page.SetText(QStringLiteral("new\n"));

    // No leaves the old text on disk. Yes overwrites it while the mode stays 0440; masking with
    // 07777 keeps the permission and special bits only.
    m_boxes.Answers = {IDNO};
    EXPECT_FALSE(window->Page.Save());
    ASSERT_EQ(m_boxes.Boxes.size(), 1);
    EXPECT_EQ(m_boxes.Boxes[0].Caption, QStringLiteral("Warning"));
    EXPECT_EQ(m_boxes.Boxes[0].Text,
              QStringLiteral("ro.txt is a read-only file.\nDo you wish to overwrite it?"));
    EXPECT_EQ(m_boxes.Boxes[0].Flags, MB_ICONQUESTION | MB_YESNO);
    EXPECT_EQ(ReadFile(path), "old\n");
    EXPECT_TRUE(window->Page.GetModified());

    m_boxes.Answers = {IDYES};
    ASSERT_TRUE(window->Page.Save()) << window->Page.SaveError();
    EXPECT_EQ(ReadFile(path), "new\n");
    struct stat st {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0440u);
    EXPECT_FALSE(window->Page.GetModified());
}

// Save copies the file's previous contents to the same name with .bak in place of the extension,
// or appended when there is none. Each later save overwrites that copy.
TEST_F(TPageSourceTest, AutoBakCopiesOnSaveNotOnSaveAs)
{
    GetApplicationOptions().General().SetAutoBak(true);
    const QString path = WriteFile(QStringLiteral("a.txt"), "first\n");
    const QString backup = TestFolder() + QStringLiteral("/a.bak");
    auto window = Open(path);
    TPageSource& page = window->Page;

    page.SetText(QStringLiteral("second\n"));
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(ReadFile(backup), "first\n");
    page.SetText(QStringLiteral("third\n"));
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(ReadFile(backup), "second\n") << "the next save overwrites the copy";
    EXPECT_EQ(ReadFile(path), "third\n");

    // notes already exists, yet SaveToFile to it makes no backup. The next plain Save backs up
    // what SaveToFile wrote.
    const QString other = TestFolder() + QStringLiteral("/notes");
    WriteFile(QStringLiteral("notes"), "older notes\n");
    ASSERT_TRUE(page.SaveToFile(other));
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral(".bak"))) << "Save As makes no copy";
    page.SetText(QStringLiteral("fourth\n"));
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(ReadFile(other + QStringLiteral(".bak")), "third\n");
}

TEST_F(TPageSourceTest, FailedSaveKeepsTheOldFileAndThePageModifiedAndSaysWhy)
{
    const QString folder = TestFolder() + QStringLiteral("/work");
    const QString path = WriteFile(QStringLiteral("work/a.txt"), "old\n");
    WriteFile(QStringLiteral("blocker"), "a file");
    auto window = Open(path);
    TPageSource& page = window->Page;
    page.SetText(QStringLiteral("new\n"));
    // Taken before the failures, so the end of the test can check that none of them changed it.
    const QString checksum = page.GetChecksum();

    // A file in the way of the folder.
    EXPECT_FALSE(page.SaveToFile(TestFolder() + QStringLiteral("/blocker/a.txt")));
    EXPECT_TRUE(page.SaveError().contains(SystemMessage(ENOTDIR))) << page.SaveError();
    ASSERT_EQ(m_boxes.Boxes.size(), 1);
    EXPECT_EQ(m_boxes.Boxes[0].Caption, QStringLiteral("Error"));
    EXPECT_TRUE(m_boxes.Boxes[0].Text.contains(page.SaveError())) << m_boxes.Boxes[0].Text;
    EXPECT_EQ(page.GetFileName(), path);

    // The disk fills up in the middle of the write.
    struct rlimit saved {
    };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The process gets SIGXFSZ when a write passes RLIMIT_FSIZE, and the default action ends it.
    // Ignoring the signal makes the write fail with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // 200000 characters against a 100000-byte limit fail part way through the write.
    limited.rlim_cur = 100000;
    page.SetText(QString(200000, QLatin1Char('x')));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved1 = page.Save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved1);
    EXPECT_TRUE(page.SaveError().contains(SystemMessage(EFBIG))) << page.SaveError();
    // The failed write must leave the old file whole.
    EXPECT_EQ(ReadFile(path), "old\n");

    // The folder vanished.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_FALSE(page.Save());
    EXPECT_TRUE(page.SaveError().contains(SystemMessage(ENOENT))) << page.SaveError();

    // After all three failures the page is still modified, still named a.txt, and its checksum is
    // unchanged.
    EXPECT_TRUE(page.GetModified());
    EXPECT_EQ(page.Caption(), QStringLiteral("*a.txt"));
    EXPECT_EQ(page.GetChecksum(), checksum);
}

TEST_F(TPageSourceTest, HighlighterFollowsTheExtension)
{
    const int pascal = GetHighlighters().IndexOfScheme(QStringLiteral("Pascal File"));
    const int cpp = GetHighlighters().IndexOfScheme(QStringLiteral("C++ File"));
    ASSERT_GE(pascal, 0);
    // No extension, or a bare trailing dot, gives 2. Unknown extensions and a trailing ~ give 0,
    // and upper case still finds Pascal. The dot in the folder name dir.d does not count, so
    // dir.d/plain also gives 2.
    const std::pair<const char*, int> cases[] = {
        {"readme", 2},     {"notes.", 2},  {"a.zzz", 0},      {"page.aspx", 0},
        {"A.PAS", pascal}, {"x.cpp", cpp}, {"notes.txt~", 0}, {"dir.d/plain", 2},
    };
    for (const auto& [name, expected] : cases) {
        const QString path = WriteFile(QLatin1String(name), "text\n");
        auto window = Open(path);
        EXPECT_EQ(window->Page.HighlighterIndex(), expected) << name;
        EXPECT_EQ(window->Buffer.Highlighter(), expected) << name;
        EXPECT_EQ(window->Page.GetFileName(), path) << name;
    }
}

TEST_F(TPageSourceTest, ReloadKeepsCaretAndTopLine)
{
    // Reload keeps the caret and top line with SavePos on and off. r.txt is rewritten on each
    // pass.
    for (const bool savePos : {true, false}) {
        SCOPED_TRACE(savePos ? "SavePos on" : "SavePos off");
        GetApplicationOptions().General().SetSavePos(savePos);
        QByteArray text;
        for (int line = 1; line <= 20; ++line)
            text += "line " + QByteArray::number(line) + "\n";
        const QString path = WriteFile(QStringLiteral("r.txt"), text);
        auto window = Open(path);
        TPageSource& page = window->Page;
        page.SetCaretPosition(3, 12);
        page.SetTopLine(8);

        WriteFile(QStringLiteral("r.txt"), "changed\n" + text);
        ASSERT_TRUE(page.Reload());
        EXPECT_TRUE(page.GetText().startsWith(QStringLiteral("changed\n")));
        EXPECT_EQ(page.CaretLine(), 12);
        EXPECT_EQ(page.CaretColumn(), 3);
        EXPECT_EQ(page.TopLine(), 8);
        EXPECT_FALSE(page.GetModified());
    }
}

TEST_F(TPageSourceTest, HistoryRestoresPositionSchemeAndCharsetOnOpen)
{
    const QString path = WriteFile(QStringLiteral("h.txt"), "one\ntwo \xC1\xC2\nthree\n");
    {
        auto window = Open(path);
        window->Page.SetCaretPosition(2, 3);
        window->Page.SetHighlighter(9);
        window->Page.SetCharset(2);
        window->Page.Closing(nullptr);
    }
    auto window = Open(path);
    EXPECT_EQ(window->Page.CaretLine(), 3);
    EXPECT_EQ(window->Page.CaretColumn(), 2);
    EXPECT_EQ(window->Page.HighlighterIndex(), 9);
    EXPECT_EQ(window->Page.Charset(), 2);

    GetApplicationOptions().General().SetSavePos(false);
    auto fresh = Open(path);
    EXPECT_EQ(fresh->Page.CaretLine(), 1);
    EXPECT_EQ(fresh->Page.HighlighterIndex(), 0);
    EXPECT_EQ(fresh->Page.Charset(), 0);
}

// Switching back reproduces the text as loaded. After an edit, the next switch reads the edited
// text, so the inserted A survives.
TEST_F(TPageSourceTest, CharsetSwitchStartsAgainAfterAnEdit)
{
    const QString path = CopyFixture(QStringLiteral("ansi-high.txt"));
    auto window = Open(path);
    TPageSource& page = window->Page;
    const QString loaded = page.GetText();
    page.SetCharset(2);
    EXPECT_NE(page.GetText(), loaded);
    page.SetCharset(0);
    EXPECT_EQ(page.GetText(), loaded) << "switching back shows the text as loaded";

    page.SetCharset(2);
    window->Buffer.SetSelection(0, 0);
    page.InsertText(QStringLiteral("A"));
    page.SetCharset(0);
    EXPECT_EQ(page.GetText(), QStringLiteral("A") + loaded)
        << "after an edit the switch reads the edited text, not the old snapshot";
    EXPECT_TRUE(page.GetModified());
}

// Going through charset 2 and back to 10 must give the same text and save the same bytes, even
// though one character has no 8-bit form.
TEST_F(TPageSourceTest, TryingCharsetsOnAUTF16PageAndGoingBackSavesTheSameBytes)
{
    // "zhe, zhong": no 8-bit charset holds the second character.
    const QByteArray bytes("\xFF\xFE\x36\x04\x20\x00\x2D\x4E\x0D\x00\x0A\x00", 12);
    const QString path = WriteFile(QStringLiteral("u16.txt"), bytes);
    auto window = Open(path);
    TPageSource& page = window->Page;
    const QString loaded = page.GetText();
    page.SetCharset(2);
    page.SetCharset(10);
    EXPECT_EQ(page.GetText(), loaded);
    ASSERT_TRUE(page.Save()) << page.SaveError();
    EXPECT_EQ(ReadFile(path), bytes);
}

// Viewing a UTF-8 file in charset 0 and going back to 9 must save the bytes unchanged, with no
// byte order mark added.
TEST_F(TPageSourceTest, ReadingAUTF8FileAsWindowsAndBackAddsNoByteOrderMark)
{
    const QString path = CopyFixture(QStringLiteral("utf8-nobom.txt"));
    const QByteArray original = ReadFile(path);
    auto window = Open(path);
    TPageSource& page = window->Page;
    page.SetCharset(0);
    page.SetCharset(9);
    ASSERT_TRUE(page.Save()) << page.SaveError();
    EXPECT_EQ(ReadFile(path), original);
}

TEST_F(TPageSourceTest, CloseQueryAsksAndSavesOrNot)
{
    struct TCase {
        const char* name;
        bool untitled;
        int answer;
        bool saveAsResult;
        bool mayClose;
        bool saved;
    };
    // Only a titled page with a Yes answer writes the file. An untitled page with Yes calls the
    // Save As handler once, and the handler's result decides whether the page may close.
    const TCase cases[] = {
        {"cancel keeps the page", false, IDCANCEL, false, false, false},
        {"no closes without saving", false, IDNO, false, true, false},
        {"yes saves and closes", false, IDYES, false, true, true},
        {"untitled: Save As cancelled keeps the page", true, IDYES, false, false, false},
        {"untitled: Save As done closes", true, IDYES, true, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(QStringLiteral("q.txt"), "old\n");
        TTestPageWindow window;
        TPageSource& page = window.Page;
        if (c.untitled)
            page.SetUntitledNumber(4);
        else
            ASSERT_TRUE(page.LoadFromFile(path, false));
        // The handler is empty here; an unmodified page must close without asking or saving.
        EXPECT_TRUE(page.CloseQuery({})) << "an unmodified page closes without asking";
        page.SetText(QStringLiteral("new\n"));
        m_boxes.Boxes.clear();
        m_boxes.Answers = {c.answer};
        int saveAsCalls = 0;
        const bool mayClose = page.CloseQuery([&](TPageEditor&) {
            ++saveAsCalls;
            return c.saveAsResult;
        });
        EXPECT_EQ(mayClose, c.mayClose);
        ASSERT_EQ(m_boxes.Boxes.size(), 1);
        EXPECT_EQ(m_boxes.Boxes[0].Text,
                  c.untitled ? QStringLiteral("Do you wish save changes in file Untitled-4 ?")
                             : QStringLiteral("Do you wish save changes in file q.txt ?"));
        EXPECT_EQ(m_boxes.Boxes[0].Flags, MB_ICONQUESTION | MB_YESNOCANCEL);
        EXPECT_EQ(saveAsCalls, c.untitled && c.answer == IDYES ? 1 : 0);
        EXPECT_EQ(ReadFile(path), c.saved ? "new\n" : "old\n");
    }
}

TEST_F(TPageSourceTest, ClosingAddsTheFileToRecentFilesAndStoresItsPosition)
{
    const QString path = WriteFile(QStringLiteral("c.txt"), "a\nb\nc\n");
    TRecentFiles recent;
    {
        auto window = Open(path);
        window->Page.SetCaretPosition(1, 3);
        window->Page.Closing(&recent);
    }
    EXPECT_EQ(recent.Items(), QStringList{path});
    THistoryRecord record;
    ASSERT_TRUE(THistory().RestorePosition(path, record));
    EXPECT_EQ(record.CaretY, 3);
    EXPECT_EQ(record.HighlighterName, QStringLiteral("Text File"));

    TTestPageWindow untitled;
    untitled.Page.Closing(&recent);
    EXPECT_EQ(recent.Count(), 1);
}

// A name that cannot be opened as a document, made by the row in the test folder.
struct TFailedOpenCase {
    // Becomes the test name suffix through the instantiation's name generator.
    const char* Name;
    // Returns the name to open, or an empty string when the row could not be set up.
    QString (*Make)(const QString& folder);
    // The system text expected after the path in the error box.
    const char* Reason;
    bool Permissions = false; // fails only where permissions hold (see TNoFileAccessOverride)
};

class TFailedOpenTest : public TPageSourceTest,
                        public ::testing::WithParamInterface<TFailedOpenCase>
{
protected:
    // chmod's result is ignored, so rows that never made these paths are not affected.
    void TearDown() override
    {
        // The rows take permissions away: give them back so that the folder can go.
        for (const QString& path : {TestFolder() + QStringLiteral("/closed"),
                                    TestFolder() + QStringLiteral("/unreadable.txt")})
            ::chmod(QFile::encodeName(path).constData(), 0700);
        TPageSourceTest::TearDown();
    }
};

TEST_P(TFailedOpenTest, SaysWhichFileAndWhyAndKeepsThePage)
{
    const TFailedOpenCase& row = GetParam();
    const QString path = row.Make(TestFolder());
    ASSERT_FALSE(path.isEmpty());
    // Only permission rows need the override. When it cannot be made active, the test is skipped
    // as the message says.
    std::optional<TNoFileAccessOverride> noOverride;
    if (row.Permissions) {
        noOverride.emplace();
        if (!noOverride->Active())
            GTEST_SKIP() << "runs as root and cannot give up the right to open any file";
    }

    // A page that shows a file keeps it through a failed load of another one.
    const QString kept = WriteFile(QStringLiteral("kept.txt"), "kept\n");
    // A page that already shows kept.txt must keep its name and text after failing to load another
    // file.
    TTestPageWindow window;
    ASSERT_TRUE(window.Page.LoadFromFile(kept, false));
    EXPECT_FALSE(window.Page.LoadFromFile(path, false));
    ASSERT_EQ(m_boxes.Boxes.size(), 1);
    EXPECT_EQ(m_boxes.Boxes[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ(m_boxes.Boxes[0].Text,
              QStringLiteral("Cannot open file.\n%1: %2").arg(path, QLatin1String(row.Reason)));
    EXPECT_EQ(m_boxes.Boxes[0].Flags & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(window.Page.GetFileName(), kept);
    EXPECT_EQ(window.Page.GetText(), QStringLiteral("kept\n"));

    // An untitled page stays untitled and keeps its caption after a failed load.
    TTestPageWindow fresh;
    fresh.Page.SetUntitledNumber(1);
    EXPECT_FALSE(fresh.Page.LoadFromFile(path, false));
    EXPECT_TRUE(fresh.Page.IsUntitled());
    EXPECT_EQ(fresh.Page.Caption(), QStringLiteral("Untitled-1"));
    EXPECT_EQ(FileKindOf(path), TFileKind::fkText) << "the text page's load says why";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TFailedOpenTest,
    ::testing::Values(
        TFailedOpenCase{"Missing",
                        [](const QString& folder) { return folder + QStringLiteral("/missing"); },
                        "No such file or directory"},
        TFailedOpenCase{"Folder", [](const QString& folder) { return folder; }, "Is a directory"},
        // A pipe without a writer would block a reader for ever.
        TFailedOpenCase{"NamedPipe",
                        [](const QString& folder) {
                            // Mode 0600; an empty name on failure stops the test at the first
                            // assertion.
                            const QString pipe = folder + QStringLiteral("/pipe");
                            return ::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0
                                       ? pipe
                                       : QString();
                        },
                        "Is a named pipe (FIFO), not a regular file"},
        TFailedOpenCase{"Device", [](const QString&) { return QStringLiteral("/dev/zero"); },
                        "Is a character device, not a regular file"},
        TFailedOpenCase{"NameTooLong",
                        [](const QString& folder) {
                            // 300 characters in one name component exceed the usual 255-byte
                            // limit, so the open fails with ENAMETOOLONG.
                            return folder + QLatin1Char('/') + QString(300, QLatin1Char('n'));
                        },
                        "File name too long"},
        TFailedOpenCase{"NoReadPermission",
                        [](const QString& folder) {
                            // Write-only (0200) after writing one byte: the file exists and has
                            // content, but cannot be read.
                            const QString path = folder + QStringLiteral("/unreadable.txt");
                            QFile file(path);
                            return file.open(QIODevice::WriteOnly) && file.write("x") == 1 &&
                                           ::chmod(QFile::encodeName(path).constData(), 0200) == 0
                                       ? path
                                       : QString();
                        },
                        "Permission denied", true},
        TFailedOpenCase{"FolderWithoutSearchPermission",
                        [](const QString& folder) {
                            // 0600 on the folder removes search permission, so a.txt inside cannot
                            // be reached. The file is created before the chmod.
                            const QString closed = folder + QStringLiteral("/closed");
                            QDir().mkpath(closed);
                            QFile file(closed + QStringLiteral("/a.txt"));
                            return file.open(QIODevice::WriteOnly) &&
                                           ::chmod(QFile::encodeName(closed).constData(), 0600) == 0
                                       ? closed + QStringLiteral("/a.txt")
                                       : QString();
                        },
                        "Permission denied", true}),
    [](const ::testing::TestParamInfo<TFailedOpenCase>& info) {
        return std::string(info.param.Name);
    });

// An empty name fails without showing any box.
TEST_F(TPageSourceTest, AnEmptyNameLoadsNothingAndSaysNothing)
{
    TTestPageWindow window;
    EXPECT_FALSE(window.Page.LoadFromFile(QString(), false));
    EXPECT_TRUE(m_boxes.Boxes.isEmpty());
}

namespace
{

// A buffer that holds at most a given number of bytes and then raises as the editor control does
// when a text outgrows it.
class TLimitedBuffer : public TMemoryEditorBuffer
{
public:
    TLimitedBuffer(qsizetype limit, bool outOfMemory)
        : m_limit(limit)
        , m_outOfMemory(outOfMemory)
    {
    }
    // Resets the running total, so each load counts from zero.
    void BeginLoad(qint64 expectedBytes) override
    {
        m_loading = 0;
        TMemoryEditorBuffer::BeginLoad(expectedBytes);
    }
    // Adds each chunk to the total and throws once it passes the limit. The outOfMemory flag
    // chooses between bad_alloc and length_error.
    void AppendLoad(QByteArrayView utf8) override
    {
        m_loading += utf8.size();
        if (m_loading > m_limit) {
            if (m_outOfMemory)
                throw std::bad_alloc();
            throw std::length_error("the text grew beyond the size it was opened for");
        }
        TMemoryEditorBuffer::AppendLoad(utf8);
    }
    // Like the control, a replacement that would not fit is refused before anything changes.
    void SetUtf8Text(QByteArrayView utf8) override
    {
        if (utf8.size() > m_limit)
            throw std::length_error("too large");
        TMemoryEditorBuffer::SetUtf8Text(utf8);
    }
    // The size after replacement is the total minus the selection plus the new text. For example,
    // 18 bytes with nothing selected plus 40 inserted gives 58, which is over a limit of 30.
    void ReplaceSelection(QByteArrayView utf8) override
    {
        if (Utf8Text().size() - SelectedUtf8().size() + utf8.size() > m_limit)
            throw std::length_error("too large");
        TMemoryEditorBuffer::ReplaceSelection(utf8);
    }

private:
    // Byte limit shared by loads, whole replacements and insertions.
    qsizetype m_limit;
    bool m_outOfMemory;
    // Bytes appended since the last BeginLoad.
    qsizetype m_loading = 0;
};

} // namespace

TEST_F(TPageSourceTest, ATextTooLargeForTheBufferIsAFailedLoadThatLosesNothing)
{
    // 8-bit bytes from 80 up take two bytes each in the editor: the text outgrows the file.
    const QByteArray small = "short\n";
    // 6 + 40 × 2 + 1 = 87 bytes in the editor, over the 64-byte limit, while the 47-byte file
    // looks small enough.
    const QByteArray large = "grown " + QByteArray(40, '\xE9') + "\n";
    for (const bool outOfMemory : {false, true}) {
        SCOPED_TRACE(outOfMemory ? "out of memory" : "too large");
        const QString path = WriteFile(QStringLiteral("big.txt"), small);
        TLimitedBuffer buffer(64, outOfMemory);
        TPageSource page(buffer);
        page.SetWordWrap(true);
        // Word wrap is set before loading so the test can check that a failed reload keeps it.
        ASSERT_TRUE(page.LoadFromFile(path, false));

        // A reload of the grown file fails cleanly and the page never writes over the file.
        WriteFile(QStringLiteral("big.txt"), large);
        m_boxes.Boxes.clear();
        bool loaded = true;
        // Both kinds of throw must be caught inside Reload.
        EXPECT_NO_THROW(loaded = page.Reload());
        EXPECT_FALSE(loaded);
        ASSERT_EQ(m_boxes.Boxes.size(), 1);
        EXPECT_EQ(m_boxes.Boxes[0].Caption, QStringLiteral("Error"));
        EXPECT_TRUE(page.WordWrap());
        EXPECT_EQ(page.GetFileName(), path);
        // After the failure the page turns read-only with a note and refuses Save, so the grown
        // file on disk is never overwritten.
        EXPECT_TRUE(page.GetReadOnly());
        EXPECT_FALSE(page.LoadNote().isEmpty());
        EXPECT_FALSE(page.Save());
        EXPECT_EQ(ReadFile(path), large);

        // A first load leaves an untitled page.
        TLimitedBuffer other(64, outOfMemory);
        TPageSource fresh(other);
        EXPECT_NO_THROW(loaded = fresh.LoadFromFile(path, false));
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(fresh.IsUntitled());
        EXPECT_TRUE(fresh.IsEmpty());
    }
}

TEST_F(TPageSourceTest, EditsTheEditorCannotHoldChangeNothingAndSaySo)
{
    // Five euro signs read as UTF-8 take 15 bytes; read as Windows-1252 they take 35.
    const QByteArray bytes = "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC x\n";
    const QString path = WriteFile(QStringLiteral("euro.txt"), bytes);
    // The 18-byte UTF-8 text fits the 30-byte limit, but the same bytes read as 8-bit text would
    // not.
    TLimitedBuffer buffer(30, false);
    TPageSource page(buffer);
    ASSERT_TRUE(page.LoadFromFile(path, false));
    ASSERT_EQ(page.Encoding(), teUTF8);

    // Checks that the buffer still holds the file's exact bytes and that exactly one error box
    // appeared, then clears the boxes for the next step.
    const auto unchanged = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(QByteArray(buffer.Utf8Text().data(), buffer.Utf8Text().size()), bytes);
        ASSERT_EQ(m_boxes.Boxes.size(), 1);
        EXPECT_EQ(m_boxes.Boxes[0].Caption, QStringLiteral("Error"));
        m_boxes.Boxes.clear();
    };
    m_boxes.Boxes.clear();
    // The refused switch leaves the page in charset 9 and UTF-8.
    EXPECT_NO_THROW(page.SetCharset(0));
    unchanged("charset switch");
    EXPECT_EQ(page.Charset(), 9) << "the page keeps the charset its text is in";
    EXPECT_EQ(page.Encoding(), teUTF8);
    EXPECT_NO_THROW(page.SetText(QString(40, QLatin1Char('a'))));
    unchanged("whole text");
    EXPECT_NO_THROW(page.InsertText(QString(40, QLatin1Char('a'))));
    unchanged("insertion");
    // None of the refused edits marks the page modified, and saving writes the original bytes.
    EXPECT_FALSE(page.GetModified());
    ASSERT_TRUE(page.SaveToFile(path));
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(TPageSourceTest, TextOperations)
{
    const QString path = WriteFile(QStringLiteral("ops.cpp"), "alpha beta\ngamma_1 delta\n");
    auto window = Open(path);
    TPageSource& page = window->Page;
    EXPECT_EQ(page.LineCount(), 2);
    EXPECT_EQ(page.GetExtension(), QStringLiteral("cpp"));
    // The default extension follows the highlighter: c for this scheme and txt once the invalid
    // index -5 falls back to 0.
    EXPECT_EQ(page.DefaultExtension(), QStringLiteral("c"));
    page.SetHighlighter(-5);
    EXPECT_EQ(page.HighlighterIndex(), 0);
    EXPECT_EQ(page.DefaultExtension(), QStringLiteral("txt"));

    page.GoToLine(2);
    page.SetCaretColumn(3);
    // The word includes the underscore and the digit.
    EXPECT_EQ(page.GetWordAtCaret(), QStringLiteral("gamma_1"));
    page.SelectWordAtCaret();
    // "alpha beta\n" is 11 characters, so the 7-character word spans 11 to 18.
    EXPECT_EQ(page.SelStart(), 11);
    EXPECT_EQ(page.SelEnd(), 18);
    EXPECT_EQ(page.GetSelText(), QStringLiteral("gamma_1"));
    EXPECT_TRUE(page.SelAvail());
    // The insertion replaces the selection.
    page.InsertText(QStringLiteral("\u00E9t\u00E9"));
    EXPECT_EQ(page.GetText(), QStringLiteral("alpha beta\n\u00E9t\u00E9 delta\n"));
    EXPECT_TRUE(page.GetModified());
    EXPECT_TRUE(page.CanUndo());
    page.SetReadOnly(true);
    // A read-only page reports no undo and ignores Undo, so the edit stays until read-only is
    // lifted.
    EXPECT_FALSE(page.CanUndo());
    page.Undo();
    EXPECT_TRUE(page.GetText().contains(QStringLiteral("\u00E9t\u00E9")));
    page.SetReadOnly(false);
    page.Undo();
    EXPECT_EQ(page.GetText(), QStringLiteral("alpha beta\ngamma_1 delta\n"));

    page.SetText(QString());
    EXPECT_TRUE(page.IsEmpty());
    // Empty text has 0 lines; six lines without a final break count as 6.
    EXPECT_EQ(page.LineCount(), 0);
    page.SetText(QStringLiteral("1\n2\n3\n4\n5\n6"));
    EXPECT_EQ(page.LineCount(), 6);
    page.SetTopLine(4);
    page.SetWordWrap(true);
    EXPECT_TRUE(page.WordWrap());
    // Turning on word wrap keeps the top line at 4.
    EXPECT_EQ(page.TopLine(), 4);
    page.SetBookmark(3, 1, 5);
    EXPECT_TRUE(page.IsBookmarkSet(3));
    page.ClearBookmark(3);
    EXPECT_FALSE(page.IsBookmarkSet(3));
}

// Loading changes the current folder, so a page never keeps a relative name.
TEST_F(TPageSourceTest, RelativeNamesBecomeAbsolute)
{
    const QString path = WriteFile(QStringLiteral("sub/r.txt"), "old\n");
    ASSERT_TRUE(QDir::setCurrent(TestFolder()));
    // Resolved against the test folder, the name becomes sub/r.txt, and loading makes sub the
    // current folder.
    auto window = Open(QStringLiteral("sub/../sub/r.txt"));
    EXPECT_EQ(window->Page.GetFileName(), path);
    window->Page.SetText(QStringLiteral("new\n"));
    // The relative r2.txt therefore resolves inside sub, and the page takes the absolute name.
    ASSERT_TRUE(window->Page.SaveToFile(QStringLiteral("r2.txt")));
    EXPECT_EQ(window->Page.GetFileName(), TestFolder() + QStringLiteral("/sub/r2.txt"));
    EXPECT_EQ(ReadFile(TestFolder() + QStringLiteral("/sub/r2.txt")), "new\n");
}
