// The checksum watcher with a 1 GB file active and unchanged: the processor time the watcher
// thread takes per check (it only looks at the file's size, time stamps and identity) against the
// time one check takes that reads the file for its CRC-32 every time, and the share of a core the
// watcher uses at its interval of 3 seconds. Goal: under 1% of a core.
//
//   bench_checksum_watcher [FILE]   (default: a 1 GB file made in a temporary folder)

#include "documents/uChecksum.h"
#include "texttools/uCRC32Thread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace
{

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QString path = argc > 1 ? QFile::decodeName(argv[1]) : folder.filePath(QStringLiteral("big"));
    if (argc <= 1) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        const QByteArray block(1 << 20, 'x');
        for (int i = 0; i < 1024; ++i)
            if (file.write(block) != block.size())
                return 2;
    }
    // One full read first, so that both sides find the file in the page cache.
    double start = ProcessSeconds();
    const QString checksum = FileChecksumText(path);
    const double readSeconds = ProcessSeconds() - start;

    constexpr int cInterval = 20; // milliseconds: many checks in a short run
    constexpr int cRunMs = 4000;
    TCRC32Thread watcher(nullptr, cInterval);
    watcher.Watch(path, checksum);
    watcher.start();
    // The watcher's first look reads the file once.
    for (int waited = 0; watcher.ChecksumsComputed() == 0 && waited < 60000; waited += 10)
        QThread::msleep(10);
    const int before = watcher.ChecksumsComputed();
    start = ProcessSeconds();
    QThread::msleep(cRunMs);
    const double watcherSeconds = ProcessSeconds() - start;
    const int reads = watcher.ChecksumsComputed() - before;
    watcher.Stop();
    watcher.wait();

    const double checks = double(cRunMs) / cInterval;
    const double perCheck = watcherSeconds / checks;
    printf(
        "file_bytes=%lld checks=%.0f rereads=%d watcher_cpu_per_check_ms=%.4f "
        "crc_read_cpu_ms=%.1f ratio=%.6f core_share_at_3s=%.5f%% naive_core_share_at_3s=%.2f%%\n",
        static_cast<long long>(QFile(path).size()), checks, reads, perCheck * 1e3,
        readSeconds * 1e3, perCheck / readSeconds, 100 * perCheck / 3.0, 100 * readSeconds / 3.0);
    return 0;
}
