// The print preview and the print page: zoom steps and keys, page navigation with its status and
// title, the units of the margin fields and the header and footer editor's line styles.

#include "base/uLanguage.h"
#include "options/uApplicationOptions.h"
#include "options/uPrintOptions.h"
#include "options/wdgColorPicker.h"
#include "platform/uDesktop.h"
#include "printing/dlgPrintPrev.h"
#include "printing/uPrintEngine.h"
#include "printing/wdgPrintPage.h"
#include "support/TestScreenshot.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextEdit>

namespace
{
// Each preview test starts with the built-in language strings, which the status, title and message
// texts checked below come from.
class PreviewTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        GetLanguage().LoadBuiltIn();
    }
};

// Takes the place of the desktop's browser for file addresses.
class TUrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl& url) { Urls.append(url); }
};
} // namespace

TEST(PreviewZoomTest, PlusAndMinusStepByTenWithinTheirBounds)
{
    // Downward steps go 40 to 30, then to 25 from anything up to 35. Upward steps go 100 to 110
    // and stop at 400, so 395 goes up to 400.
    struct Case {
        int Percent;
        bool Up;
        int Expected;
    } cases[] = {{40, false, 30},  {30, false, 25},  {34, false, 25},  {35, false, 25},
                 {100, false, 90}, {100, true, 110}, {395, true, 400}, {400, true, 400}};
    for (const Case& c : cases)
        EXPECT_EQ(PreviewZoomStep(c.Percent, c.Up), c.Expected)
            << c.Percent << (c.Up ? " +" : " -");
}

TEST_F(PreviewTest, KeysMoveThroughThePagesAndTheStatusAndTitleFollow)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("x.pdf")));
    TPrintEngine engine;
    QString text;
    // 250 short lines are enough for at least three pages, which the assertion below guarantees.
    for (int i = 1; i <= 250; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    engine.SetDocument(TStyledText::FromPlainText(text));
    TFPrint preview(printer, engine, {});
    preview.resize(800, 600);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    const int count = preview.PageCount();
    ASSERT_GE(count, 3);
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_EQ(preview.StatusText(), QStringLiteral("Page : 1 ( %1 )").arg(count));
    EXPECT_EQ(preview.ZoomMode(), TFPrint::zmWholePage);

    QTest::keyClick(&preview, Qt::Key_End);
    EXPECT_EQ(preview.CurrentPage(), count);
    // On the last page the current page and the count are the same number, hence %1 twice.
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Print Preview - %1 ( %1 )").arg(count));
    QTest::keyClick(&preview, Qt::Key_Up);
    EXPECT_EQ(preview.CurrentPage(), count - 1);
    QTest::keyClick(&preview, Qt::Key_Home);
    EXPECT_EQ(preview.CurrentPage(), 1);
    QTest::keyClick(&preview, Qt::Key_Down);
    EXPECT_EQ(preview.CurrentPage(), 2);

    // From 40, Minus gives 30 and then the floor, 25. Plus from 25 gives 35: ten up, not back to
    // the previous step.
    preview.SetZoom(TFPrint::zmPercent, 40);
    QTest::keyClick(&preview, Qt::Key_Minus);
    EXPECT_EQ(preview.ZoomPercent(), 30);
    QTest::keyClick(&preview, Qt::Key_Minus);
    EXPECT_EQ(preview.ZoomPercent(), 25);
    QTest::keyClick(&preview, Qt::Key_Plus);
    EXPECT_EQ(preview.ZoomPercent(), 35);
    EXPECT_EQ(preview.ZoomMode(), TFPrint::zmPercent);
    // Keypad * returns to whole-page zoom.
    QTest::keyClick(&preview, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(preview.ZoomMode(), TFPrint::zmWholePage);

    bool closed = false;
    QObject::connect(&preview, &QDialog::rejected, [&closed] { closed = true; });
    // Escape rejects the dialog, which the connected flag records.
    QTest::keyClick(&preview, Qt::Key_Escape);
    EXPECT_TRUE(closed);
}

TEST_F(PreviewTest, ChangingTheUnitConvertsTheFieldsAndApplyStoresThem)
{
    TPrintOptions options;
    TPrintPage page;
    page.Load(options);
    // The default margin shows as 25. Switching to centimetres shows 2.5, so the default unit is
    // millimetres.
    EXPECT_EQ(page.edMargins[0]->text(), "25");
    page.cbUnits->setCurrentIndex(TPrintOptions::usCM);
    EXPECT_EQ(page.edMargins[0]->text(), "2.5");
    page.edMargins[1]->setText(QStringLiteral("abc"));
    page.cbUnits->setCurrentIndex(TPrintOptions::usInch);
    EXPECT_EQ(page.edMargins[1]->text(), "0") << "text that is no number counts as 0";
    page.chkLineNumbers->setChecked(true);
    page.Apply(options);
    EXPECT_EQ(options.UnitSystem(), TPrintOptions::usInch);
    // The left margin is stored in the chosen unit: 25 mm / 25.4 = 0.984 inches.
    EXPECT_NEAR(options.Left(), 25 / 25.4, 1e-4);
    EXPECT_EQ(options.Right(), 0);
    EXPECT_TRUE(options.LineNumbers());
}

TEST_F(PreviewTest, BoldActsOnTheWholeCaretLineAndTheTextsAreStoredAsRtf)
{
    TPrintPage page;
    TPrintOptions options;
    page.Load(options);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Field 0 is the field whose text Apply stores as HeaderLeft.
    QTextEdit* field = page.Header->Field(0);
    field->setFocus();
    // The window must be active for ActiveField to report the focused field.
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    EXPECT_EQ(page.Header->ActiveField(), field);
    QTest::keyClicks(field, QStringLiteral("first line"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("page "));
    page.Header->InsertMacro(QStringLiteral("$PAGENUM$"));
    QTextCursor caret = field->textCursor();
    // Three characters left puts the caret inside the inserted macro. The style still applies to
    // the whole line.
    caret.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 3);
    field->setTextCursor(caret);
    page.Header->ToggleLineStyle(THeaderFooterEditor::lsBold);
    EXPECT_EQ(field->textCursor().position(), caret.position()) << "the caret stays";

    page.Apply(options);
    const QList<TRichParagraph> lines =
        ParagraphsOfStoredText(options.HeaderLeft(), DefaultHeaderFooterFont());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].PlainText(), "first line");
    EXPECT_FALSE(lines[0].Runs[0].Font.Bold);
    EXPECT_EQ(lines[1].PlainText(), "page $PAGENUM$");
    ASSERT_EQ(lines[1].Runs.size(), 1) << "the whole line took the style";
    EXPECT_TRUE(lines[1].Runs[0].Font.Bold);
    EXPECT_TRUE(options.HeaderCenter().isEmpty());

    // Bold again switches it off, since the line is bold now.
    page.Header->ToggleLineStyle(THeaderFooterEditor::lsBold);
    page.Apply(options);
    EXPECT_FALSE(ParagraphsOfStoredText(options.HeaderLeft(), DefaultHeaderFooterFont())[1]
                     .Runs[0]
                     .Font.Bold);
    // Saves an image of the page as it is now.
    Screenshot(page, QStringLiteral("print-page"));
}

TEST_F(PreviewTest, F1OpensThePrintingHelpPageOrSaysItIsMissing)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("x.pdf")));
    TPrintEngine engine;
    engine.SetDocument(TStyledText::FromPlainText(QStringLiteral("one\n")));
    TFPrint preview(printer, engine, {});
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    TUrlCatcher browser;
    // File URLs go to the catcher instead of the desktop browser. Message boxes are captured and
    // answered with IDOK, so nothing blocks.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");
    QStringList boxes;
    const TMessageBoxHandler previous =
        SetMessageBoxHandler([&boxes](const QString&, const QString& text, int) {
            boxes.append(text);
            return IDOK;
        });

    // With the program folder in the source tree's data, F1 opens help/printing.html at the
    // "preview" anchor and shows no message.
    GetApplicationOptions().General().SetProgramFolder(QStringLiteral(TESSARY_SOURCE_DIR "/data"));
    QTest::keyClick(&preview, Qt::Key_F1);
    ASSERT_EQ(browser.Urls.size(), 1);
    EXPECT_TRUE(browser.Urls[0].toLocalFile().endsWith(QStringLiteral("/data/help/printing.html")));
    EXPECT_TRUE(QFileInfo(browser.Urls[0].toLocalFile()).isFile());
    EXPECT_EQ(browser.Urls[0].fragment(), QStringLiteral("preview"));
    EXPECT_TRUE(boxes.isEmpty());

    // An empty temporary folder has no help, so F1 opens no URL and shows one message.
    GetApplicationOptions().General().SetProgramFolder(dir.path());
    QTest::keyClick(&preview, Qt::Key_F1);
    EXPECT_EQ(browser.Urls.size(), 1);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Help not found!")});

    // The URL handler and the message box handler are process-wide, so both are restored for later
    // tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    SetMessageBoxHandler(previous);
}

#include "PreviewTest.moc"
