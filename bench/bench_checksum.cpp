// Throughput of the file checksum's CRC-32 (ISA-L), next to zlib's crc32 when the system has
// zlib (looked up at run time, so the benchmark needs no link to it). Reported in bytes per
// second; the checksum watcher needs at least 1 GB/s.

#include "documents/uChecksum.h"

#include <QByteArray>
#include <QTemporaryFile>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <random>

namespace
{

QByteArray Data(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    std::mt19937 random(1);
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

void BM_Crc32Isal(benchmark::State& state)
{
    const QByteArray bytes = Data(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Crc32Isal)->Arg(4 << 10)->Arg(4 << 20)->Arg(64 << 20);

// The whole file path of the checksum watcher: reading in blocks from the page cache, then CRC.
void BM_FileCrc32(benchmark::State& state)
{
    QTemporaryFile file;
    const QByteArray bytes = Data(state.range(0));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        state.SkipWithError("cannot write the temporary file");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(FileCrc32(file.fileName()));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_FileCrc32)->Arg(256 << 20)->Unit(benchmark::kMillisecond);

using TZlibCrc32 = unsigned long (*)(unsigned long, const unsigned char*, unsigned int);

TZlibCrc32 ZlibCrc32()
{
    static const TZlibCrc32 function = [] {
        void* library = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
        return library ? reinterpret_cast<TZlibCrc32>(dlsym(library, "crc32")) : nullptr;
    }();
    return function;
}

void BM_Crc32Zlib(benchmark::State& state)
{
    const TZlibCrc32 crc32 = ZlibCrc32();
    if (!crc32) {
        state.SkipWithError("zlib not found");
        return;
    }
    const QByteArray bytes = Data(state.range(0));
    if (crc32(0, reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size())) !=
        Crc32(bytes)) {
        state.SkipWithError("zlib and ISA-L disagree");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            crc32(0, reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size())));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Crc32Zlib)->Arg(4 << 10)->Arg(4 << 20)->Arg(64 << 20);

} // namespace
