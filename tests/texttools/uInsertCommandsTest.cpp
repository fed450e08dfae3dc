/*
 * Tests the insert command helpers: date and time text, GUID and HTML colour text, the goto-line
 * parser, and turning raw bytes or a file into text to insert.
 */
#include "texttools/uInsertCommands.h"

#include "support/TestSupport.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

TEST(InsertCommandsTest, DateAndTime)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // In a German locale, an exact midnight gives the date alone. Any other time follows the date,
    // and startsWith allows for more text after it.
    EXPECT_EQ(DateTimeText(QDateTime(QDate(2026, 12, 13), QTime(0, 0))), QStringLiteral("13.12.26"))
        << "midnight: the date only";
    const QString withTime = DateTimeText(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)));
    EXPECT_TRUE(withTime.startsWith(QStringLiteral("13.12.26 14:05:09"))) << withTime.toStdString();
    QLocale::setDefault(saved);
}

TEST(InsertCommandsTest, GuidsAndColours)
{
    const QString guid = GuidText(QUuid::createUuid());
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
            .match(guid)
            .hasMatch())
        << guid.toStdString();
    // A null QUuid gives empty text, not a string of zeros.
    EXPECT_EQ(GuidText(QUuid()), QString());

    EXPECT_EQ(HtmlColorText(255, 0, 0), QStringLiteral("#FF0000"));
    EXPECT_EQ(HtmlColorText(1, 2, 3), QStringLiteral("#010203"));
    EXPECT_EQ(HtmlColorText(0, 0, 255), QStringLiteral("#0000FF"));
}

// The second argument is the fallback and the third the largest line number. Out-of-range numbers
// are clamped to 1 or 1000, and spaces are trimmed. Text that is not a number, or that overflows,
// gives the fallback 40.
TEST(InsertCommandsTest, GotoLineNumbers)
{
    const struct {
        const char* Text;
        int Expected;
    } cases[] = {
        {"500", 500},   {" 12 ", 12}, {"0", 1}, {"-3", 1},
        {"9999", 1000}, {"abc", 40},  {"", 40}, {"99999999999999999999", 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GotoLineNumber(QString::fromLatin1(c.Text), 40, 1000), c.Expected) << c.Text;
}

class TInsertFileTest : public TIsolatedTest
{
};

TEST_F(TInsertFileTest, BytesComeInWholeWhateverTheirEncoding)
{
    // Valid UTF-8 is decoded and a leading byte order mark is dropped. A byte that is not valid
    // UTF-8 still gives one character, so nothing is lost.
    EXPECT_EQ(BytesAsText("caf\xC3\xA9\r\nx"), QStringLiteral("caf\u00E9\r\nx"));
    EXPECT_EQ(BytesAsText("\xEF\xBB\xBF"
                          "a"),
              QStringLiteral("a"))
        << "the byte order mark goes";
    const QString eightBit = BytesAsText("caf\xE9");
    EXPECT_EQ(eightBit.size(), 4) << "one character for each byte";
    EXPECT_EQ(eightBit.left(3), QStringLiteral("caf"));

    const QString path = WriteFile(QStringLiteral("part.txt"), "one\ntwo\n");
    EXPECT_EQ(FileTextToInsert(path), QStringLiteral("one\ntwo\n"));
    QString error;
    // A missing file gives a false result and fills the optional error text.
    EXPECT_FALSE(FileTextToInsert(path + QStringLiteral(".gone"), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
