/*
 * Encodes a TTextSnapshot into the snapshot file format, and decodes and checks it back. The head
 * is the format line plus one compact JSON line. The tail is "\nEND " and the CRC-32 of head and
 * text as eight uppercase hex digits. Decoding checks the format line, the end of the header line,
 * the JSON, the declared TextSize against the exact remaining length and the checksum. It then
 * checks every field's type and range, and only builds the snapshot once all of these pass, so any
 * failure gives nothing with a reason.
 */
#include "recovery/uRecoverySnapshot.h"

#include "documents/uCharsetIndex.h"
#include "documents/uChecksum.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{
constexpr char cFormatLine[] = "TESSARY-SNAPSHOT 1\n";
constexpr char cTailStart[] = "\nEND ";
// "\nEND " and eight hexadecimal digits and "\n".
constexpr qsizetype cTailSize = 5 + 8 + 1;

bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// 64-bit numbers travel as decimal strings: a JSON number is a double and would round them.
QString Number(qint64 value)
{
    return QString::number(value);
}

std::optional<qint64> NumberOf(const QJsonValue& value)
{
    // Accepts only a JSON string that holds a decimal integer. A JSON number or a missing key
    // makes toString() return an empty string, which fails to convert, so the result is nothing.
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<int> IntegerIn(const QJsonObject& header, const char* key, int min, int max)
{
    const QJsonValue value = header.value(QLatin1String(key));
    // Small fields are stored as JSON numbers. A value that is not a number, lies outside [min,
    // max] or has a fractional part is refused; 2.5 fails because double(int(2.5)) is 2.0.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range test runs before the cast, so int(number) only ever sees values that fit in an
    // int.
    if (number < min || number > max || number != double(int(number)))
        return std::nullopt;
    return int(number);
}

} // namespace

QByteArray SnapshotHead(const TTextSnapshot& snapshot)
{
    const TTextPageState& state = snapshot.State;
    QJsonObject header;
    header.insert(QStringLiteral("File"), state.FileName);
    header.insert(QStringLiteral("Untitled"), snapshot.UntitledNumber);
    header.insert(QStringLiteral("Encoding"), int(state.Writing.Encoding));
    header.insert(QStringLiteral("Charset"), state.Writing.Charset);
    header.insert(QStringLiteral("Bom"), state.Writing.Bom);
    header.insert(QStringLiteral("LineBreaks"), int(state.LineBreaks));
    header.insert(QStringLiteral("CaretLine"), state.CaretLine);
    header.insert(QStringLiteral("CaretColumn"), state.CaretColumn);
    header.insert(QStringLiteral("TopLine"), state.TopLine);
    header.insert(QStringLiteral("Highlighter"), state.Highlighter);
    header.insert(QStringLiteral("FileExists"), state.FileStamp.Exists);
    // Size, modification time, edit time and text size are 64-bit and go through Number as
    // strings. The small fields are plain JSON numbers, matching how DecodeSnapshot reads them
    // with NumberOf and IntegerIn.
    header.insert(QStringLiteral("FileSize"), Number(state.FileStamp.Size));
    header.insert(QStringLiteral("FileModified"), Number(state.FileStamp.ModifiedNs));
    header.insert(QStringLiteral("Edited"), Number(snapshot.EditedMs));
    header.insert(QStringLiteral("TextSize"), Number(snapshot.Text.size()));
    // Compact JSON escapes newlines inside strings, so the header holds no raw '\n'. Its end is
    // therefore the first newline after the format line, which is where DecodeSnapshot looks for
    // it.
    return QByteArray(cFormatLine) + QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray SnapshotTail(QByteArrayView head, QByteArrayView text)
{
    // The text's CRC continues from the head's CRC, so the sum covers head then text. A CRC of
    // 0x1a2b becomes "1a2b", is padded to "00001a2b" and is upper-cased to "00001A2B".
    const quint32 crc = Crc32(text, Crc32(head));
    return QByteArray(cTailStart) + QByteArray::number(crc, 16).rightJustified(8, '0').toUpper() +
           '\n';
}

QByteArray EncodeSnapshot(const TTextSnapshot& snapshot)
{
    const QByteArray head = SnapshotHead(snapshot);
    return head + snapshot.Text + SnapshotTail(head, snapshot.Text);
}

std::optional<TTextSnapshot> DecodeSnapshot(QByteArrayView bytes, QString* error)
{
    const auto fail = [error](const QString& why) -> std::optional<TTextSnapshot> {
        Fail(error, why);
        return std::nullopt;
    };
    const QByteArrayView format(cFormatLine);
    if (!bytes.startsWith(format))
        return fail(bytes.size() < format.size() && format.startsWith(bytes)
                        ? QStringLiteral("the snapshot is cut short")
                        : QStringLiteral("the file is no snapshot of this program"));
    // The search starts after the format line, so that line's own newline is skipped.
    const qsizetype headerEnd = bytes.indexOf('\n', format.size());
    if (headerEnd < 0)
        return fail(QStringLiteral("the snapshot is cut short"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(
        bytes.sliced(format.size(), headerEnd - format.size()).toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return fail(QStringLiteral("the snapshot's header is damaged"));
    const QJsonObject header = document.object();
    // TextSize is read before the other fields because it fixes where the text ends and the tail
    // begins.
    const std::optional<qint64> textSize = NumberOf(header.value(QStringLiteral("TextSize")));
    if (!textSize || *textSize < 0)
        return fail(QStringLiteral("the snapshot's header is damaged"));
    const qsizetype textStart = headerEnd + 1;
    // The bytes after the header must be exactly TextSize plus the tail. With TextSize 10 that is
    // 24 bytes: 23 is cut short and 25 is too long.
    if (bytes.size() - textStart < *textSize + cTailSize)
        return fail(QStringLiteral("the snapshot is cut short"));
    if (bytes.size() - textStart > *textSize + cTailSize)
        return fail(QStringLiteral("the snapshot is longer than its header says"));
    const QByteArrayView head = bytes.first(textStart);
    const QByteArrayView text = bytes.sliced(textStart, *textSize);
    // The tail is computed again from the bytes just read and compared as a whole. A changed byte
    // in the head, the text or the stored digits all fail here.
    if (bytes.sliced(textStart + *textSize) != SnapshotTail(head, text))
        return fail(QStringLiteral("the snapshot is damaged (its check sum differs)"));

    TTextSnapshot snapshot;
    TTextPageState& state = snapshot.State;
    // Fields are checked only after the checksum passes. Encoding and line-break ranges run
    // between the enums' named ends, the charset must lie within the charset table, and lines and
    // columns start at 1.
    const std::optional<int> untitled = IntegerIn(header, "Untitled", 0, 1 << 30);
    const std::optional<int> encoding = IntegerIn(header, "Encoding", teUTF8, teAnsi);
    const std::optional<int> charset = IntegerIn(header, "Charset", 0, CharsetIndexEnd() - 1);
    const std::optional<int> lineBreaks = IntegerIn(header, "LineBreaks", lbDos, lbMac);
    const std::optional<int> caretLine = IntegerIn(header, "CaretLine", 1, 1 << 30);
    const std::optional<int> caretColumn = IntegerIn(header, "CaretColumn", 1, 1 << 30);
    const std::optional<int> topLine = IntegerIn(header, "TopLine", 1, 1 << 30);
    const std::optional<qint64> fileSize = NumberOf(header.value(QStringLiteral("FileSize")));
    const std::optional<qint64> modified = NumberOf(header.value(QStringLiteral("FileModified")));
    const std::optional<qint64> edited = NumberOf(header.value(QStringLiteral("Edited")));
    if (!untitled || !encoding || !charset || !lineBreaks || !caretLine || !caretColumn ||
        !topLine || !fileSize || !modified || !edited ||
        !header.value(QStringLiteral("File")).isString() ||
        !header.value(QStringLiteral("Bom")).isBool())
        return fail(QStringLiteral("the snapshot's header is damaged"));
    state.FileName = header.value(QStringLiteral("File")).toString();
    snapshot.UntitledNumber = *untitled;
    state.Writing.Encoding = TTextEncoding(*encoding);
    state.Writing.Charset = *charset;
    state.Writing.Bom = header.value(QStringLiteral("Bom")).toBool();
    state.LineBreaks = TLineBreakStyle(*lineBreaks);
    state.CaretLine = *caretLine;
    state.CaretColumn = *caretColumn;
    state.TopLine = *topLine;
    // Highlighter and FileExists are not checked: toString and toBool give an empty string and
    // false when a key is missing or of another type.
    state.Highlighter = header.value(QStringLiteral("Highlighter")).toString();
    state.FileStamp.Exists = header.value(QStringLiteral("FileExists")).toBool();
    state.FileStamp.Size = *fileSize;
    state.FileStamp.ModifiedNs = *modified;
    snapshot.EditedMs = *edited;
    // The text is copied out of the view, which points into the caller's bytes.
    snapshot.Text = text.toByteArray();
    return snapshot;
}

std::optional<TTextSnapshot> ReadSnapshotFile(const QString& fileName, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(error, file.errorString());
        return std::nullopt;
    }
    return DecodeSnapshot(file.readAll(), error);
}
