// Printing, the preview, the exports and the RTF import through the main window's commands, as
// a new user meets them.

#include "shell/MainCommandTestSupport.h"

#include "base/uCommandNames.h"
#include "documents/uPageSource.h"
#include "documents/uPageTestWindow.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "printing/dlgPrintPrev.h"
#include "printing/uRichText.h"
#include "printing/wdgPrintCommands.h"
#include "support/TestScreenshot.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>

namespace
{
using MainPrintingTest = TMainCommandTest;

// Counts the pages of a PDF file written by Qt.
int PdfPages(const QString& path)
{
    // Returns -1 when the file cannot be opened, so a PDF that was never written fails any check
    // against a page count. Otherwise it counts each "/Type /Page" followed by a newline, a blank
    // or a slash. Requiring one of these three characters next leaves out "/Type /Pages", the node
    // that holds the page tree.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/"));
}

bool HasColouredPixel(const QImage& image)
{
    // Samples every second row and every second column. A pixel counts as coloured when red and
    // green, or green and blue, differ by more than 40. Black, white and greys have equal
    // channels, so they never count, while a pure blue such as (0, 0, 255) gives |0 - 255| = 255
    // and does.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qGreen(p)) > 40 || std::abs(qGreen(p) - qBlue(p)) > 40)
                return true;
        }
    return false;
}

QString CopyFixture(const QString& folder, const QString& name, const QString& as)
{
    // The result of QFile::copy is ignored, and that call does not replace an existing file, so
    // the target path comes back whether or not the copy happened. The name given as "as" is what
    // the window later sees.
    const QString target = folder + u'/' + as;
    QFile::copy(FixturePath(QStringLiteral("printing/") + name), target);
    return target;
}
} // namespace

// Both commands start disabled with no page and become enabled once an untitled text page exists.
// UpdateActions runs before each group of checks so the states match the pages at that moment.
TEST_F(MainPrintingTest, PrintAndPreviewNeedATextPage)
{
    TMainDialog& window = ShowWindow();
    window.UpdateActions();
    EXPECT_FALSE(Command(cmd::actFilePrint).isEnabled());
    EXPECT_FALSE(Command(cmd::actFilePrintPreview).isEnabled());
    EXPECT_EQ(Command(cmd::actFilePrint).shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    window.NewUntitledPage();
    window.UpdateActions();
    EXPECT_TRUE(Command(cmd::actFilePrint).isEnabled());
    EXPECT_TRUE(Command(cmd::actFilePrintPreview).isEnabled());
}

TEST_F(MainPrintingTest, APreviewOfACFileShowsColouredPagesWithTheHeaderAndPrintsToPdf)
{
    // These options are set before the window is shown. The centre header is stored as RTF text
    // that carries the $TITLE$, $PAGENUM$ and $PAGECOUNT$ macros.
    TPrintOptions& print = GetApplicationOptions().Print();
    print.SetColors(true);
    print.SetLineNumbers(true);
    print.SetHeaderCenter(QString::fromLatin1(
        WriteRtf({{{{QStringLiteral("$TITLE$ - page $PAGENUM$ of $PAGECOUNT$"),
                     TFontSpec{QStringLiteral("Arial"), 10, true, false, false, false, clNavy, 1}}},
                   TRichAlignment::raCenter}})));
    TMainDialog& window = ShowWindow();
    const QString file =
        CopyFixture(TestFolder(), QStringLiteral("sample.hpp"), QStringLiteral("hello.c"));
    ASSERT_NE(window.OpenFile(file), nullptr);
    TPrintCommands& commands = window.PrintCommands();
    const QString pdf = TestFolder() + QStringLiteral("/hello.pdf");
    // Sending the printer's output to a PDF file makes both the preview's print and the Print
    // command write pages that PdfPages can count.
    commands.Printer().setOutputFormat(QPrinter::PdfFormat);
    commands.Printer().setOutputFileName(pdf);

    int previews = 0;
    // The runner stands in for running each dialog. The preview is checked, then given Ctrl+P, and
    // returning Rejected closes it. Every other dialog, here the print dialog, is answered
    // Accepted.
    commands.SetDialogRunner([&](QDialog& dialog) {
        if (auto* preview = qobject_cast<TFPrint*>(&dialog)) {
            ++previews;
            preview->resize(900, 1000);
            preview->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(preview));
            // The fixture fits on one page, so the count, the status text and the title all show
            // page 1 of 1.
            EXPECT_EQ(preview->PageCount(), 1);
            EXPECT_EQ(preview->StatusText(), QStringLiteral("Page : 1 ( 1 )"));
            EXPECT_EQ(preview->windowTitle(), QStringLiteral("Print Preview - 1 ( 1 )"));
            const QImage shot = Screenshot(*preview, QStringLiteral("print-preview"));
            EXPECT_TRUE(HasColouredPixel(shot));
            // The RTF header set above gives exactly one header line.
            EXPECT_EQ(commands.Engine().Header().Lines.size(), 1);
            // Print from the preview goes to the current printer: the PDF file.
            QTest::keyClick(preview, Qt::Key_P, Qt::ControlModifier);
            return int(QDialog::Rejected);
        }
        return int(QDialog::Accepted);
    });
    Run(cmd::actFilePrintPreview);
    EXPECT_EQ(previews, 1);
    // The Ctrl+P pressed inside the preview printed one page into the PDF.
    EXPECT_EQ(PdfPages(pdf), 1);
    // scripts/check-printing reads the PDF back with other programs.
    if (const QString keep = qEnvironmentVariable("TESSARY_TEST_SCREENSHOTS"); !keep.isEmpty())
        QFile::copy(pdf, keep + QStringLiteral("/print-preview.pdf"));
    // The title macro takes the opened file's name, so expanding the stored header for page 1 of 1
    // gives "hello.c - page 1 of 1".
    EXPECT_EQ(commands.Engine().Macros().Title, QStringLiteral("hello.c"));
    EXPECT_EQ(ExpandPrintMacros(commands.Engine().Header().Lines[0].Text, 1, 1,
                                commands.Engine().Macros()),
              QStringLiteral("hello.c - page 1 of 1"));

    // Print: the system's dialog (answered), then every page.
    QFile::remove(pdf);
    // Two copies of the one-page document give two page objects in the PDF.
    commands.Printer().setCopyCount(2);
    Run(cmd::actFilePrint);
    EXPECT_EQ(PdfPages(pdf), 2) << "two copies of one page";
}

TEST_F(MainPrintingTest, SaveAsHtmlWritesTheColouredDocumentAndAFailureSaysWhy)
{
    TMainDialog& window = ShowWindow();
    const QString file =
        CopyFixture(TestFolder(), QStringLiteral("sample.hpp"), QStringLiteral("a.cpp"));
    ASSERT_NE(window.OpenFile(file), nullptr);
    TPrintCommands& commands = window.PrintCommands();
    QString offeredFilter;
    QString target = TestFolder() + QStringLiteral("/a.htm");
    // The chooser stands in for the save dialog and records the filter and extension it is
    // offered. It reads "target" by reference, so reassigning that variable later redirects the
    // RTF export too.
    commands.SetSaveChooser([&](const QString& filter, const QString& extension) {
        offeredFilter = filter + u' ' + extension;
        return target;
    });
    Run(cmd::actFileExportHTML);
    EXPECT_EQ(offeredFilter, "HTML Document (*.htm,*.html)|*.htm;*.html htm");
    const QByteArray html = ReadFile(target);
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("<title>a.cpp</title>"));
    // The fixture's quote, <, & and > characters come out as HTML entities.
    EXPECT_TRUE(html.contains("&quot;&lt;&amp;&gt;&quot;"));
    // The C++ scheme's keywords are blue.
    EXPECT_TRUE(html.contains(".s5 { color: #0000ff; }"));
    EXPECT_TRUE(html.contains("<span class=\"s5\">int</span>"));

    TMessageBoxRecorder boxes;
    // The folder "missing" does not exist, so the RTF export reports one message box that names it
    // and writes no file.
    target = TestFolder() + QStringLiteral("/missing/a.rtf");
    Run(cmd::actFileExportRTF);
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(QStringLiteral("/missing"))) << boxes.Boxes[0].Text;
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(MainPrintingTest, CopyAsHtmlCopiesTheSelectionAsAFragmentAndTheWholeTextAsADocument)
{
    TMainDialog& window = ShowWindow();
    const QString file =
        CopyFixture(TestFolder(), QStringLiteral("sample.hpp"), QStringLiteral("a.cpp"));
    auto* page = dynamic_cast<TPageSource*>(window.OpenFile(file));
    ASSERT_NE(page, nullptr);
    window.UpdateActions();
    EXPECT_EQ(Command(cmd::actEditCopyAsHTML).text(), QStringLiteral("Copy as HTML"));
    EXPECT_TRUE(Command(cmd::actEditCopyAsHTML).isEnabled());
    QClipboard& clipboard = *QGuiApplication::clipboard();

    // The offset is a byte index into the UTF-8 text. The selection from it to at + 3 covers just
    // the three letters "int".
    const qint64 at = page->Buffer().Utf8Text().toByteArray().indexOf("int ");
    ASSERT_GE(at, 0);
    page->Buffer().SetSelection(at, at + 3);
    Run(cmd::actEditCopyAsHTML);
    const QMimeData* data = clipboard.mimeData();
    ASSERT_NE(data, nullptr);
    QString html = data->html();
    // With a selection the clipboard gets a styled <pre> fragment with inline colours and no
    // document head.
    EXPECT_TRUE(html.startsWith(QStringLiteral("<pre style="))) << html;
    EXPECT_TRUE(html.contains(QStringLiteral("<span style=\"color: #0000ff;\">int</span></pre>")))
        << html;
    EXPECT_FALSE(html.contains(QStringLiteral("<title>")));
    // The plain-text flavour is the same HTML with every line feed turned into CR LF.
    EXPECT_EQ(data->text(), QString(html).replace(u'\n', QStringLiteral("\r\n")));

    // An empty selection copies the whole text as a complete HTML document.
    page->Buffer().SetSelection(at, at);
    Run(cmd::actEditCopyAsHTML);
    html = clipboard.mimeData()->html();
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>"))) << html.left(200);
    EXPECT_TRUE(html.contains(QStringLiteral("<title>a.cpp</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&quot;&lt;&amp;&gt;&quot;")));
    EXPECT_TRUE(clipboard.text().endsWith(QStringLiteral("</html>\r\n")));

    // With highlighting switched off the command leaves the clipboard alone.
    clipboard.setText(QStringLiteral("kept"));
    // With highlighting off the command runs but changes nothing, so the text placed beforehand
    // stays on the clipboard.
    page->SetHighlighted(false);
    Run(cmd::actEditCopyAsHTML);
    EXPECT_EQ(clipboard.text(), QStringLiteral("kept"));
}

TEST_F(MainPrintingTest, AnRtfLetterOpensAsHtmlAndAsTextAndABadFileMakesNoPage)
{
    TMainDialog& window = ShowWindow();
    TPrintCommands& commands = window.PrintCommands();
    // "chosen" is captured by reference, so reassigning it later feeds the bad file to the same
    // chooser.
    QString chosen = FixturePath(QStringLiteral("printing/letter.rtf"));
    QString offered;
    commands.SetOpenChooser([&](const QString& filter) {
        offered = filter;
        return chosen;
    });
    Run(cmd::actFileImportRTF);
    EXPECT_EQ(offered, "RTF files (*.rtf)|*.rtf");
    TPageSource* page = window.Pages().ActiveTextPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsUntitled());
    // The HTML import gives the new untitled page highlighter index 2, and the text import below
    // gives index 0.
    EXPECT_EQ(page->HighlighterIndex(), 2);
    const QString html = QString::fromUtf8(EditorOf(page).Utf8Text());
    EXPECT_TRUE(html.contains(QStringLiteral("<title>letter.rtf</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Ms Smith")));

    Run(cmd::actFileImportRtfText);
    page = window.Pages().ActiveTextPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->HighlighterIndex(), 0);
    EXPECT_TRUE(QString::fromUtf8(EditorOf(page).Utf8Text())
                    .startsWith(QStringLiteral("12 March 2026\nDear Ms Smith,\n")));

    // The window count is taken first so the test can show the failed import added no page, only a
    // single message box.
    const int windows = OpenWindows();
    chosen = WriteFile(QStringLiteral("not.rtf"), "just text");
    TMessageBoxRecorder boxes;
    Run(cmd::actFileImportRTF);
    EXPECT_EQ(OpenWindows(), windows);
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(QStringLiteral("not an RTF document")))
        << boxes.Boxes[0].Text;
}
