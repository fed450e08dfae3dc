// The snapshot file: what is written reads back the same, and a file cut short or changed in any
// byte is refused as a whole with a reason, never read in part.

#include "recovery/uRecoverySnapshot.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>

namespace
{

// Sample sets every state field to a value other than its default, so a round trip that dropped or
// swapped a field shows in the comparison. An untitled number is given only when there is no file
// name.
TTextSnapshot Sample(const QString& fileName, TCharsetWriting writing, TLineBreakStyle breaks,
                     QByteArray text)
{
    TTextSnapshot snapshot;
    snapshot.State.FileName = fileName;
    snapshot.State.Writing = writing;
    snapshot.State.LineBreaks = breaks;
    snapshot.State.CaretLine = 3;
    snapshot.State.CaretColumn = 7;
    snapshot.State.TopLine = 2;
    snapshot.State.Highlighter = QStringLiteral("C++");
    // Both stamp numbers are too large for 32 bits, and the second is too large to hold exactly in
    // a double.
    snapshot.State.FileStamp = {true, 123456789012LL, 1765650000123456789LL};
    snapshot.UntitledNumber = fileName.isEmpty() ? 4 : 0;
    snapshot.EditedMs = 1765650001234LL;
    snapshot.Text = std::move(text);
    return snapshot;
}

struct TRoundTripCase {
    const char* Name;
    TTextSnapshot Snapshot;
};

TEST(RecoverySnapshotTest, EverySnapshotReadsBackAsItWasWritten)
{
    // The 300 bytes run through every byte value and wrap round, NUL and line breaks included, so
    // the round trip shows that no byte of the text ends or changes it.
    QByteArray binaryish(300, '\0');
    for (int i = 0; i < binaryish.size(); ++i)
        binaryish[i] = char(i);
    const TRoundTripCase cases[] = {
        {"an untitled UTF-8 page", Sample({}, {teUTF8, 9, false}, lbUnix, "line one\nline two\n")},
        {"a UTF-16 BE file with a byte order mark and CR LF breaks",
         Sample(QStringLiteral("/tmp/ü ß/a b.txt"), {teUTF16BE, 10, true}, lbDos, "x\r\ny\r\n")},
        {"an 8-bit file in a More charset with CR breaks",
         Sample(QStringLiteral("/tmp/x.pas"), {teAnsi, 11, false}, lbMac, "\xC3\xA4\r")},
        {"an empty page", Sample({}, {teUTF8, 9, false}, lbUnix, {})},
        {"text with every byte value and a file name with a line break",
         Sample(QStringLiteral("/tmp/a\nb.txt"), {teUTF8, 9, true}, lbUnix, binaryish)},
    };
    for (const TRoundTripCase& row : cases) {
        SCOPED_TRACE(row.Name);
        QString error;
        const std::optional<TTextSnapshot> read =
            DecodeSnapshot(EncodeSnapshot(row.Snapshot), &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(*read, row.Snapshot);
    }
}

TEST(RecoverySnapshotTest, ASnapshotCutShortAnywhereIsRefusedWhole)
{
    const QByteArray bytes = EncodeSnapshot(
        Sample(QStringLiteral("/tmp/a.txt"), {teUTF8, 9, false}, lbUnix, QByteArray(5000, 'q')));
    // Every cut in the format line and the header, and a spread of cuts through the text and
    // the check line.
    for (qsizetype length = 0; length < bytes.size(); length += length < 400 ? 1 : 97) {
        QString error;
        EXPECT_FALSE(DecodeSnapshot(bytes.first(length), &error)) << "cut at " << length;
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    // Losing only the last byte is reported with the cut-short reason, and extra bytes after a
    // whole snapshot are refused too.
    EXPECT_FALSE(DecodeSnapshot(bytes.first(bytes.size() - 1), &error));
    EXPECT_EQ(error, QStringLiteral("the snapshot is cut short"));
    EXPECT_FALSE(DecodeSnapshot(bytes + "tail", &error));
}

TEST(RecoverySnapshotTest, AnyChangedByteIsFoundAndNamed)
{
    const QByteArray bytes = EncodeSnapshot(
        Sample({}, {teUTF8, 9, false}, lbUnix, QByteArray("some unsaved text\n").repeated(50)));
    QRandomGenerator random(23);
    for (int round = 0; round < 300; ++round) {
        QByteArray garbled = bytes;
        const qsizetype at = random.bounded(garbled.size());
        // XOR with a value from 1 to 255 always changes the chosen byte.
        garbled[at] = char(garbled[at] ^ char(1 + random.bounded(255)));
        QString error;
        EXPECT_FALSE(DecodeSnapshot(garbled, &error)) << "byte " << at;
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(RecoverySnapshotTest, AHeaderWithAValueOutOfRangeIsRefused)
{
    TTextSnapshot snapshot = Sample({}, {teUTF8, 9, false}, lbUnix, "t");
    // The tail is computed again over the edited head and the text, so the check line matches and
    // only the out-of-range value can cause the refusal.
    const auto withHeader = [&](const QByteArray& from, const QByteArray& to) {
        QByteArray head = SnapshotHead(snapshot);
        head.replace(from, to);
        return head + snapshot.Text + SnapshotTail(head, snapshot.Text);
    };
    QString error;
    // The edits are three: a line-break value of 7, an encoding given as a string, and a negative
    // text size, which the header stores as a quoted number.
    EXPECT_FALSE(DecodeSnapshot(withHeader("\"LineBreaks\":1", "\"LineBreaks\":7"), &error));
    EXPECT_EQ(error, QStringLiteral("the snapshot's header is damaged"));
    EXPECT_FALSE(DecodeSnapshot(withHeader("\"Encoding\":0", "\"Encoding\":\"0\""), &error));
    EXPECT_FALSE(DecodeSnapshot(withHeader("\"TextSize\":\"1\"", "\"TextSize\":\"-1\""), &error));
    // Bytes without the snapshot's format line get their own reason, apart from damage to a
    // header.
    EXPECT_FALSE(DecodeSnapshot(QByteArray("plain text\n"), &error));
    EXPECT_EQ(error, QStringLiteral("the file is no snapshot of this program"));
}

} // namespace
