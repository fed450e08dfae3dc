// The main window's title and status bar panels follow the active text page: caret, insert
// mode, scheme, charset, line breaks and size, and are emptied when the last window closes.

#include "documents/CharsetTestSupport.h"
#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "platform/wdgSourceEditor.h"
#include "shell/dlgMain.h"
#include "shell/uStatusPanels.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTest>

namespace
{

class MainStatusTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        // A locale whose thousands separator cannot be mistaken for anything else.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        TIsolatedTest::TearDown();
    }
    static TSourceEditor& EditorOf(const TPageEditor* page)
    {
        return static_cast<TFormSource*>(TMainDialog::FormOfPage(page))->Editor();
    }
    // The title names the page once: a maximised child's frame adds nothing to it.
    static bool TitleIs(const TMainDialog& window, const char* title)
    {
        return window.windowTitle() == QLatin1String(title);
    }
    static void ExpectPanels(const TMainDialog& window, const TStatusPanels& expected)
    {
        const TStatusPanels shown = window.ShownStatusPanels();
        EXPECT_EQ(shown.Caret, expected.Caret);
        EXPECT_EQ(shown.InsertMode, expected.InsertMode);
        EXPECT_EQ(shown.Scheme, expected.Scheme);
        EXPECT_EQ(shown.Charset, expected.Charset);
        EXPECT_EQ(shown.LineBreak, expected.LineBreak);
        EXPECT_EQ(shown.Size, expected.Size);
    }

    QLocale m_locale;
};

TEST_F(MainStatusTest, PanelsAndTitleFollowTypingCaretMovesAndTheInsertKey)
{
    // Four multi-byte sequences and no byte order mark: read as UTF-8.
    const QByteArray text = QString::fromUtf8("int a;\n/* äöüß */\n").toUtf8();
    ASSERT_EQ(text.size(), 22);
    TMainDialog window;
    window.show();
    EXPECT_TRUE(TitleIs(window, "Tessary")) << qPrintable(window.windowTitle());
    TPageEditor* page = window.OpenFile(WriteFile(QStringLiteral("main.c"), text));
    ASSERT_NE(page, nullptr);
    TSourceEditor& editor = EditorOf(page);

    ExpectPanels(window, {"1 : 1", "Insert", "C++ File", "UTF-8", "Unix", "  22 bytes"});
    EXPECT_TRUE(TitleIs(window, "main.c - Tessary")) << qPrintable(window.windowTitle());

    QTest::keyClicks(&editor, QStringLiteral("ab"));
    ExpectPanels(window, {"1 : 3", "Insert", "C++ File", "UTF-8", "Unix", "  24 bytes"});
    EXPECT_TRUE(TitleIs(window, "*main.c - Tessary")) << qPrintable(window.windowTitle());

    // The editor reports caret moves when it next paints.
    QTest::keyClick(&editor, Qt::Key_Down);
    EXPECT_TRUE(WaitFor([&] {
        return window.ShownStatusPanels().Caret == QStringLiteral("2 : 3");
    })) << window.ShownStatusPanels().Caret;

    QTest::keyClick(&editor, Qt::Key_Insert);
    EXPECT_TRUE(WaitFor(
        [&] { return window.ShownStatusPanels().InsertMode == QStringLiteral("Overwrite"); }));
    QTest::keyClicks(&editor, QStringLiteral("x"));
    ExpectPanels(window, {"2 : 4", "Overwrite", "C++ File", "UTF-8", "Unix", "  24 bytes"});
    QTest::keyClick(&editor, Qt::Key_Insert);
    EXPECT_TRUE(
        WaitFor([&] { return window.ShownStatusPanels().InsertMode == QStringLiteral("Insert"); }));

    ASSERT_TRUE(page->Save());
    EXPECT_TRUE(TitleIs(window, "main.c - Tessary")) << qPrintable(window.windowTitle());
}

TEST_F(MainStatusTest, EightBitAndUTF16PagesShowTheirCharsetLineBreaksAndSize)
{
    const TCodePages russian(1251, 866);
    // 100 lines of "Привет\r\n": six bytes in Windows-1251 and a line break each, however many
    // the editor's UTF-8 takes.
    const QString cyrillic = QString::fromUtf8("Привет\r\n").repeated(100);
    TMainDialog window;
    window.show();
    TPageEditor* ansi =
        window.OpenFile(WriteFile(QStringLiteral("ru.txt"), EncodeAs(cyrillic, "windows-1251")));
    ASSERT_NE(ansi, nullptr);
    ExpectPanels(window, {"1 : 1", "Insert", "Text File", "Windows", "DOS", "  800 bytes"});
    EXPECT_TRUE(TitleIs(window, "ru.txt - Tessary")) << qPrintable(window.windowTitle());

    // "big endian \u2713\nsecond\n\n": 21 UTF-16 units and a byte order mark, which a save
    // writes too.
    TPageEditor* wide = window.OpenFile(FixturePath(QStringLiteral("documents/utf16be.txt")));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(window.ShownStatusPanels().Charset, QStringLiteral("UTF-16"));
    EXPECT_EQ(window.ShownStatusPanels().LineBreak, QStringLiteral("Unix"));
    EXPECT_EQ(window.ShownStatusPanels().Size, QStringLiteral("  44 bytes"));
    EXPECT_TRUE(TitleIs(window, "utf16be.txt - Tessary")) << qPrintable(window.windowTitle());

    // Coming back to the first page brings its panels back.
    ansi->Show();
    EXPECT_EQ(window.ShownStatusPanels().Charset, QStringLiteral("Windows"));
    EXPECT_EQ(window.ShownStatusPanels().Size, QStringLiteral("  800 bytes"));
    EXPECT_TRUE(TitleIs(window, "ru.txt - Tessary")) << qPrintable(window.windowTitle());
}

TEST_F(MainStatusTest, ClosingTheLastWindowEmptiesTheDocumentPanelsAndTheTitle)
{
    TMainDialog window;
    window.show();
    TPageEditor* a = window.OpenFile(WriteFile(QStringLiteral("a.txt"), "a\n"));
    TPageEditor* b = window.OpenFile(WriteFile(QStringLiteral("b.txt"), "bb\r\n"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(window.CloseWindow(b));
    EXPECT_EQ(window.ShownStatusPanels().Size, QStringLiteral("  2 bytes"));
    EXPECT_TRUE(TitleIs(window, "a.txt - Tessary")) << qPrintable(window.windowTitle());

    ASSERT_TRUE(window.CloseWindow(a));
    // The insert mode is the keyboard's, so it stays.
    ExpectPanels(window, {"", "Insert", "", "", "", ""});
    EXPECT_TRUE(TitleIs(window, "Tessary")) << qPrintable(window.windowTitle());
}

TEST(StatusPanelTexts, SizeHasTwoBlanksAndTheLocaleSeparators)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(SizePanelText(0), QStringLiteral("  0 bytes"));
    EXPECT_EQ(SizePanelText(1234567), QStringLiteral("  1,234,567 bytes"));
    QLocale::setDefault(previous);
    EXPECT_EQ(MainWindowTitle(QString()), QStringLiteral("Tessary"));
    EXPECT_EQ(CaretPanelText(12, 5), QStringLiteral("12 : 5"));
}

} // namespace
