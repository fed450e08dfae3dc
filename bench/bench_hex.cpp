// The hex document on a huge file: opens it with THexDocument::LoadFromFile and reads the first
// screen (16 x 60 bytes through the view window), then cuts the document down to its first 1 GB
// (a change of the piece list) and times one-byte edits at offset 10 and their undo, and a search
// for bytes that do not occur. Prints one line of key=value pairs; times in seconds or
// milliseconds as the key says, peak resident memory in bytes.
//
//   bench_hex FILE
//
// Run by bench/hex/run, which makes the file and sets the open time beside `cp` of the same file.

#include "hex/uHexDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace
{

// VmHWM: the peak resident set of this process so far.
qint64 PeakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return -1;
}

unsigned ReadFirstScreen(const THexDocument& doc)
{
    unsigned sum = 0;
    const qint64 shown = std::min<qint64>(doc.DataSize(), 16 * 60);
    for (qint64 i = 0; i < shown; ++i)
        sum += doc.ByteAt(i);
    return sum;
}

double Milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: bench_hex FILE\n");
        return 2;
    }
    const QString path = QFile::decodeName(argv[1]);
    THexDocument doc;
    QElapsedTimer timer;

    timer.start();
    QString error;
    if (!doc.LoadFromFile(path, &error) || doc.DataSize() == 0) {
        fprintf(stderr, "bench_hex: cannot open %s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    unsigned checksum = ReadFirstScreen(doc);
    const double openSeconds = Milliseconds(timer) / 1000;
    const qint64 openPeak = PeakResidentBytes();
    const qint64 fileSize = doc.DataSize();

    // The first 1 GB: the rest goes as one removal, and its undo record with it.
    const qint64 gigabyte = qint64(1) << 30;
    if (fileSize > gigabyte) {
        doc.SetSelStart(gigabyte);
        doc.SetSelEnd(fileSize - 1);
        doc.DeleteSelection();
        doc.ResetUndo();
    }
    const qint64 size = doc.DataSize();

    timer.restart();
    doc.InsertBuffer("x", 1, 10);
    checksum += ReadFirstScreen(doc);
    const double insertMs = Milliseconds(timer);
    timer.restart();
    doc.Undo();
    checksum += ReadFirstScreen(doc);
    const double undoInsertMs = Milliseconds(timer);

    doc.SetSelStart(10);
    timer.restart();
    doc.DeleteSelection();
    checksum += ReadFirstScreen(doc);
    const double deleteMs = Milliseconds(timer);
    timer.restart();
    doc.Undo();
    checksum += ReadFirstScreen(doc);
    const double undoDeleteMs = Milliseconds(timer);
    const qint64 editPeak = PeakResidentBytes();

    timer.restart();
    const qint64 found = doc.FindBytes(QByteArray("\x01\xFEnot here\xFF\x02"), false, size, 0);
    const double findSeconds = Milliseconds(timer) / 1000;
    timer.restart();
    const qint64 foundFolded = doc.FindBytes(QByteArray("\x01\xFEnot here\xFF\x02"), true, size, 0);
    const double findFoldedSeconds = Milliseconds(timer) / 1000;

    printf("file_bytes=%lld open_s=%.6f open_peak_bytes=%lld doc_bytes=%lld insert_ms=%.3f "
           "undo_insert_ms=%.3f delete_ms=%.3f undo_delete_ms=%.3f edit_peak_bytes=%lld "
           "find_s=%.3f find_found=%lld find_ignorecase_s=%.3f find_ignorecase_found=%lld "
           "checksum=%u\n",
           (long long)fileSize, openSeconds, (long long)openPeak, (long long)size, insertMs,
           undoInsertMs, deleteMs, undoDeleteMs, (long long)editPeak, findSeconds, (long long)found,
           findFoldedSeconds, (long long)foundFolded, checksum);
    return 0;
}
