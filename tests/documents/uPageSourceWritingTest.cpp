// How a text page writes its file, and undo: the line-break command converts the text as one
// undo step, a charset switch is one undo step that carries the charset with the text, random
// sequences of switches, edits, undos, redos and saves keep the charset the page shows and the
// text it shows in step with the bytes it saves, a remembered More charset reads the file as part
// of the load, and the size the page reports is the size it saves.
//
// Each behaviour runs on both buffers: the in-memory one and the real editor control.

#include "documents/frmSource.h"
#include "documents/uCharsetStream.h"
#include "documents/uPageTestWindow.h"
#include "options/uApplicationOptions.h"
#include "platform/wdgSourceEditor.h"
#include "shell/uStatusPanels.h"

#include "CharsetTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <memory>
#include <random>

namespace
{

constexpr int cWindows1251 = 12;
constexpr int cIbm866 = 47;
constexpr int cShiftJis = 51;
constexpr int cGbk = 53;

// A text page over the in-memory buffer or over the real editor control.
class TPageHost
{
public:
    explicit TPageHost(bool realEditor)
    {
        if (realEditor)
            m_form = std::make_unique<TFormSource>();
        else
            m_window = std::make_unique<TTestPageWindow>();
    }
    TPageSource& Page() { return m_form ? m_form->Page() : m_window->Page; }
    QByteArray Text() { return Page().Buffer().Utf8Text().toByteArray(); }

private:
    std::unique_ptr<TTestPageWindow> m_window;
    std::unique_ptr<TFormSource> m_form;
};

class PageWritingTest : public TIsolatedTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        GetApplicationOptions().General().SetUTF8BOM(true);
    }
    std::unique_ptr<TPageHost> Open(const QString& path)
    {
        auto host = std::make_unique<TPageHost>(GetParam());
        EXPECT_TRUE(host->Page().LoadFromFile(path, false)) << path;
        return host;
    }
    // Selects [start, end) in characters and puts text there, as typing over a selection does.
    static void Replace(TPageSource& page, qint64 start, qint64 end, const QString& text)
    {
        page.Buffer().SetSelection(start, end);
        page.InsertText(text);
    }

    // The working code page pinned, so that the 8-bit files here open as "Windows".
    TCodePages m_pages{1252, 850};
    TMessageBoxRecorder m_boxes;
};

INSTANTIATE_TEST_SUITE_P(Buffers, PageWritingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Editor" : "Memory";
                         });

TEST_P(PageWritingTest, TheLineBreakCommandConvertsTheTextAsOneUndoStep)
{
    const struct {
        const char* name;
        QByteArray file;
        TLineBreakStyle style;
        QByteArray saved;
    } cases[] = {
        {"LF to DOS", "one\ntwo\nthree\n", lbDos, "one\r\ntwo\r\nthree\r\n"},
        {"DOS to Unix", "one\r\ntwo\r\n", lbUnix, "one\ntwo\n"},
        {"mixed to Mac", "a\r\nb\nc\rd", lbMac, "a\rb\rc\rd"},
        {"LF CR is two breaks", "a\n\rb", lbDos, "a\r\n\r\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(QStringLiteral("breaks.txt"), c.file);
        auto host = Open(path);
        TPageSource& page = host->Page();
        const TLineBreakStyle loaded = page.LineBreakStyle();
        page.SetCaretPosition(2, 2);

        page.ChangeLineBreakStyle(c.style);
        EXPECT_EQ(host->Text(), c.saved);
        EXPECT_EQ(page.LineBreakStyle(), c.style) << "new breaks follow the choice";
        EXPECT_TRUE(page.GetModified());
        EXPECT_EQ(page.CaretLine(), 2) << "the caret stays on its line";

        page.Undo();
        EXPECT_EQ(host->Text(), c.file);
        EXPECT_EQ(page.LineBreakStyle(), loaded) << "the style comes back with the text";
        EXPECT_FALSE(page.GetModified());
        EXPECT_FALSE(page.CanUndo()) << "one step";
        page.Redo();
        EXPECT_EQ(page.LineBreakStyle(), c.style);
        ASSERT_TRUE(page.Save()) << page.SaveError();
        EXPECT_EQ(ReadFile(path), c.saved);
    }
}

TEST_P(PageWritingTest, APlainSaveKeepsTheFileBreaksAndChoosingTheSameStyleChangesNothing)
{
    const QByteArray file = "dos\r\nunix\nmac\rend";
    const QString path = WriteFile(QStringLiteral("mixed.txt"), file);
    auto host = Open(path);
    TPageSource& page = host->Page();
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(ReadFile(path), file);

    // A file without breaks: the choice only sets the style of new ones, still as a step.
    const QString single = WriteFile(QStringLiteral("single.txt"), "one line");
    auto one = Open(single);
    one->Page().ChangeLineBreakStyle(lbUnix);
    EXPECT_FALSE(one->Page().CanUndo()) << "the style it already has: nothing to do";
    one->Page().ChangeLineBreakStyle(lbMac);
    EXPECT_EQ(one->Text(), "one line");
    EXPECT_EQ(one->Page().LineBreakStyle(), lbMac);
    one->Page().Undo();
    EXPECT_EQ(one->Page().LineBreakStyle(), lbUnix);
    EXPECT_FALSE(one->Page().GetModified());
}

TEST_P(PageWritingTest, UndoingACharsetSwitchBringsBackTheCharsetWithTheText)
{
    const QByteArray russian = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0\r\n"; // 1251
    const QString path = WriteFile(QStringLiteral("ru.txt"), russian);
    auto host = Open(path);
    TPageSource& page = host->Page();
    const QByteArray loaded = host->Text();
    ASSERT_EQ(page.Charset(), 0);

    page.SetCharset(cWindows1251);
    EXPECT_EQ(QString::fromUtf8(host->Text()), QString::fromUtf8("Привет, мир\r\n"));
    EXPECT_EQ(page.Charset(), cWindows1251);
    EXPECT_TRUE(page.GetModified());
    page.SetCharset(2);
    page.Undo();
    EXPECT_EQ(page.Charset(), cWindows1251);
    EXPECT_EQ(QString::fromUtf8(host->Text()), QString::fromUtf8("Привет, мир\r\n"));
    page.Undo();
    EXPECT_EQ(page.Charset(), 0);
    EXPECT_EQ(host->Text(), loaded);
    EXPECT_FALSE(page.GetModified());
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(ReadFile(path), russian) << "undone: saved in the charset it was read in";

    page.Redo();
    EXPECT_EQ(page.Charset(), cWindows1251);
    const qint64 end = page.Buffer().CharacterCount();
    Replace(page, end, end, QString::fromUtf8("ж"));
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(ReadFile(path), russian + "\xE6");

    // A switch on an empty page has no text to change, and is a step all the same.
    const QString empty = WriteFile(QStringLiteral("empty.txt"), "");
    auto blank = Open(empty);
    const TCharsetWriting before = blank->Page().CharsetState().Writing();
    blank->Page().SetCharset(cIbm866);
    EXPECT_EQ(blank->Page().Charset(), cIbm866);
    blank->Page().Undo();
    EXPECT_EQ(blank->Page().CharsetState().Writing(), before);
}

// The model: every undo step leaves the page in a state (text, charset, line breaks); undo and
// redo walk those states. After every action the page must be in the model's state, may undo and
// redo exactly as far as the model, is modified exactly when it is not in the saved state, and a
// save writes bytes that the charset the status bar shows reads as the text shown.
TEST_P(PageWritingTest, RandomSwitchesEditsUndosAndSavesKeepCharsetTextAndBytesInStep)
{
    struct TState {
        QByteArray Text;
        TCharsetWriting Writing;
        TLineBreakStyle LineBreaks;
        bool operator==(const TState&) const = default;
    };
    const int charsets[] = {0, 1, 2, 7, 9, 10, cWindows1251, cIbm866, cShiftJis, cGbk};
    const QString pieces[] = {QStringLiteral("a"),     QString::fromUtf8("é"),
                              QString::fromUtf8("ж"),  QStringLiteral("\n"),
                              QString::fromUtf8("日"), QStringLiteral("xy\r\n")};
    const QByteArray file = "caf\xE9 \xC0\xC1\xE0\r\nline two \x81\x93\n";
    const int runs = GetParam() ? 12 : 60;
    int charsetUndos = 0; // undos and redos that changed the charset: the runs must have some
    for (int run = 0; run < runs; ++run) {
        std::mt19937 random(run);
        auto below = [&](qint64 n) { return n <= 0 ? qint64(0) : qint64(random() % n); };
        const QString path = WriteFile(QStringLiteral("model.txt"), file);
        auto host = Open(path);
        TPageSource& page = host->Page();
        auto now = [&] {
            return TState{host->Text(), page.CharsetState().Writing(), page.LineBreakStyle()};
        };
        QList<TState> states{now()};
        qsizetype at = 0;
        qsizetype saved = 0;
        QString log;
        for (int step = 0; step < 30; ++step) {
            const TState before = now();
            // An edit is always a step; a switch or a line-break choice when it changes anything.
            bool newStep = false;
            switch (random() % 7) {
            case 0:
            case 1: {
                const int charset = charsets[below(std::size(charsets))];
                log += QStringLiteral(" charset %1").arg(charset);
                page.SetCharset(charset);
                newStep = !(now() == before);
                break;
            }
            case 2: {
                const qint64 count = page.Buffer().CharacterCount();
                const qint64 start = below(count + 1);
                const qint64 end = random() % 3 ? start : start + below(count - start + 1);
                const QString text =
                    end > start && random() % 2 ? QString() : pieces[below(std::size(pieces))];
                log += QStringLiteral(" edit %1-%2").arg(start).arg(end);
                Replace(page, start, end, text);
                newStep = true;
                break;
            }
            case 3:
                log += QStringLiteral(" undo");
                page.Undo();
                at -= at > 0 ? 1 : 0;
                charsetUndos += now().Writing.Charset != before.Writing.Charset;
                break;
            case 4:
                log += QStringLiteral(" redo");
                page.Redo();
                at += at + 1 < states.size() ? 1 : 0;
                charsetUndos += now().Writing.Charset != before.Writing.Charset;
                break;
            case 5: {
                const auto style = TLineBreakStyle(below(3));
                log += QStringLiteral(" breaks %1").arg(int(style));
                page.ChangeLineBreakStyle(style);
                newStep = !(now() == before);
                break;
            }
            default: {
                log += QStringLiteral(" save");
                m_boxes.Boxes.clear();
                // A character the charset lacks makes the save ask; the box answers Cancel.
                if (page.Save()) {
                    saved = at;
                    // The charset the status bar names reads the saved bytes as the text shown.
                    const TCharsetWriting w = page.CharsetState().Writing();
                    EXPECT_EQ(PageCharsetCaption(page),
                              CharsetCaption(w.Encoding == teAnsi   ? w.Charset
                                             : w.Encoding == teUTF8 ? cCharsetUTF8
                                                                    : cCharsetUTF16));
                    EXPECT_EQ(DecodeText(ReadFile(path), w.Encoding, w.Charset).text, host->Text())
                        << log.toStdString();
                } else {
                    EXPECT_EQ(m_boxes.Boxes.size(), 1) << "a failed save says why";
                    EXPECT_GE(FirstUnrepresentable(host->Text(), page.Encoding(), page.Charset()),
                              0);
                }
                break;
            }
            }
            if (newStep) {
                states.resize(++at);
                states.append(now());
                if (saved >= at)
                    saved = -1; // the saved state was undone and is now replaced
            }
            SCOPED_TRACE(QStringLiteral("run %1:%2").arg(run).arg(log).toStdString());
            ASSERT_TRUE(now() == states[at]);
            ASSERT_EQ(page.CanUndo(), at > 0);
            ASSERT_EQ(page.CanRedo(), at + 1 < states.size());
            ASSERT_EQ(page.GetModified(), at != saved);
        }
    }
    EXPECT_GT(charsetUndos, runs / 2);
}

TEST_P(PageWritingTest, ARememberedMoreCharsetReadsTheFileAsPartOfTheLoad)
{
    const QByteArray russian = "\xCF\xF0\xE8\xE2\xE5\xF2\r\n";
    const QString path = WriteFile(QStringLiteral("remembered.txt"), russian);
    {
        auto host = Open(path);
        host->Page().SetCharset(cWindows1251);
        host->Page().Closing(nullptr);
    }
    auto host = Open(path);
    TPageSource& page = host->Page();
    EXPECT_EQ(page.Charset(), cWindows1251);
    EXPECT_EQ(QString::fromUtf8(host->Text()), QString::fromUtf8("Привет\r\n"));
    EXPECT_FALSE(page.GetModified());
    EXPECT_FALSE(page.CanUndo()) << "reading in the remembered charset is no edit";
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(ReadFile(path), russian);

    ASSERT_TRUE(page.Reload());
    EXPECT_EQ(page.Charset(), cWindows1251) << "a reload reads it the same way";
    EXPECT_FALSE(page.GetModified());
}

// The history names the charset a file was last read in; a file that was UTF-8 or UTF-16 then
// and is 8-bit now opens as 8-bit and keeps its bytes.
TEST_P(PageWritingTest, AnEightBitFileStaysEightBitWhateverItsHistorySays)
{
    for (const int charset : {cCharsetUTF8, cCharsetUTF16}) {
        SCOPED_TRACE(charset);
        const QString path = WriteFile(QStringLiteral("was.txt"), "caf\xC3\xA9 ok\n");
        {
            auto host = Open(path);
            host->Page().SetCharset(charset);
            host->Page().Closing(nullptr);
        }
        const QByteArray now = "caf\xE9 \xE0 la carte\n";
        WriteFile(QStringLiteral("was.txt"), now);
        auto host = Open(path);
        EXPECT_EQ(host->Page().Encoding(), teAnsi);
        EXPECT_EQ(host->Page().Charset(), 0);
        Replace(host->Page(), 0, 0, QStringLiteral("x"));
        ASSERT_TRUE(host->Page().Save());
        EXPECT_EQ(ReadFile(path), "x" + now);
    }
}

TEST_P(PageWritingTest, TheSizeIsWhatASaveWrites)
{
    const struct {
        const char* name;
        QByteArray file;
        int charset; // -1: as loaded
        const char* typed;
    } cases[] = {
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9 \xC3\xA9t\xC3\xA9 \xC3\xA9!\n",
         -1, "日"},
        {"UTF-16 with a byte order mark",
         EncodeAs(QString::fromUtf8("\xEF\xBB\xBF"
                                    "ab\xF0\x9F\x98\x80\n"),
                  "UTF-16LE"),
         -1, "\xF0\x9F\x98\x80"},
        {"8-bit", "caf\xE9\r\n", -1, "é"},
        {"Shift_JIS", "\x93\xFA\x96\x7B x\n", cShiftJis, "日"},
        {"GBK", "\xD6\xD0\xCE\xC4\n", cGbk, "日"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(QLatin1String(c.name) + QStringLiteral(".txt"), c.file);
        auto host = Open(path);
        if (c.charset >= 0)
            host->Page().SetCharset(c.charset);
        EXPECT_EQ(host->Page().SavedSize(), c.file.size());
        EXPECT_EQ(PageSizeBytes(host->Page()), c.file.size());
        Replace(host->Page(), 0, 0, QString::fromUtf8(c.typed));
        ASSERT_TRUE(host->Page().Save()) << host->Page().SaveError();
        EXPECT_EQ(host->Page().SavedSize(), ReadFile(path).size()) << "after an edit";
    }
}

} // namespace
