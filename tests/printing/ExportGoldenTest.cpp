// The three exporters on three small samples, highlighted by the editor as it shows them: each
// output is compared with the reviewed file beside the sample (a mismatch writes the output
// next to it, ending ".actual", for review). Also: a failed export leaves no file.

#include "base/uLanguage.h"
#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "printing/wdgPrintSource.h"
#include "support/TestSupport.h"

#include <QFile>

namespace
{
class ExportGoldenTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        // Each test starts with the built-in language strings loaded.
        GetLanguage().LoadBuiltIn();
    }
};

struct TSample {
    const char* File;
    // When 0 or more, the value is passed to SetCharset after loading, overriding the detected
    // charset.
    int Charset; // -1: as detected
};
} // namespace

TEST_F(ExportGoldenTest, EachExporterOnEachSampleGivesTheReviewedDocument)
{
    const TSample samples[] = {{"sample.hpp", -1}, {"sample.html", -1}, {"cp1251.txt", 12}};
    const TExportFormat formats[] = {TExportFormat::efHTML, TExportFormat::efRTF,
                                     TExportFormat::efTeX};
    for (const TSample& sample : samples) {
        TFormSource form;
        const QString path =
            FixturePath(QStringLiteral("printing/") + QLatin1StringView(sample.File));
        ASSERT_TRUE(form.Page().LoadFromFile(path, false)) << sample.File;
        if (sample.Charset >= 0)
            form.Page().SetCharset(sample.Charset);
        // The styled text is taken once per sample and fed to all three exporters. Its title is
        // the sample's file name.
        const TStyledText text = ExportTextOf(form);
        EXPECT_EQ(text.Title, QLatin1StringView(sample.File));
        for (TExportFormat format : formats) {
            // The golden file is the sample path plus the format's default extension, for example
            // sample.hpp.html for HTML.
            const QString golden = path + u'.' + ExportFormatInfo(format).DefaultExtension;
            const QByteArray actual = ExportText(text, format);
            QFile expectedFile(golden);
            // A missing golden reads as empty. The comparison then fails and writes the .actual
            // file, which can be reviewed and kept as the new golden.
            const QByteArray expected =
                expectedFile.open(QIODevice::ReadOnly) ? expectedFile.readAll() : QByteArray();
            // The .actual file is written only on a mismatch.
            if (actual != expected) {
                QFile out(golden + QStringLiteral(".actual"));
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(actual);
            }
            EXPECT_EQ(actual, expected) << golden.toStdString();
        }
    }
}

TEST_F(ExportGoldenTest, AnExportThatCannotBeWrittenSaysWhyAndLeavesNoFile)
{
    const TStyledText text = TStyledText::FromPlainText(QStringLiteral("x"));
    const QString missing = TestFolder() + QStringLiteral("/no/such/folder/out.htm");
    QString error;
    // The folder does not exist, so the write fails. The error names the path, and no file is
    // created.
    EXPECT_FALSE(WriteExport(text, TExportFormat::efHTML, missing, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/no/such/folder"))) << error;
    EXPECT_FALSE(QFile::exists(missing));

    const QString good = TestFolder() + QStringLiteral("/out.rtf");
    ASSERT_TRUE(WriteExport(text, TExportFormat::efRTF, good, &error)) << error;
    // A successful write stores exactly the bytes ExportText returns.
    EXPECT_EQ(ReadFile(good), ExportText(text, TExportFormat::efRTF));
}
