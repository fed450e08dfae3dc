// Cost of the settings file on start-up paths: parsing a store of a realistic size (every option
// group and 65 colour schemes, about 2,000 values) and reading it back through the store API.
//
// The large cases show how the store grows with its size: a store file of N values (about 100
// bytes a line, so 500,000 values make a 50 MB file), as 100 values a key or all in one key.
// BM_StoreStart is what a start costs (the first read loads and parses the file);
// BM_StoreSaveGroup what one option group's Save costs at exit, once the store is loaded (its 40
// values written back, one of them changed, then flushed to disk). Both should grow linearly with
// N: compare the time per value of the rows (the counter "per_value").

#include "platform/uSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

TStoreTree MakeTree()
{
    TStoreTree tree;
    QString text = QStringLiteral("[\\Software\\Brennsholt\\Tessary3]\n");
    for (int scheme = 0; scheme < 65; ++scheme) {
        text += QStringLiteral("[\\Software\\Brennsholt\\Tessary3\\Color\\Scheme%1]\n").arg(scheme);
        for (int value = 0; value < 30; ++value)
            text += QStringLiteral("\"Attr%1\"=dword:%2\n")
                        .arg(value)
                        .arg(value, 8, 16, QLatin1Char('0'));
    }
    ParseStoreText(text, tree, nullptr);
    return tree;
}

void BM_ParseStoreText(benchmark::State& state)
{
    const QString text = StoreFileText(MakeTree());
    for (auto _ : state) {
        TStoreTree tree;
        benchmark::DoNotOptimize(ParseStoreText(text, tree, nullptr));
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_ParseStoreText);

void BM_ReadGroupThroughRegistry(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/settings.reg");
    {
        TSettingsStore store(path);
        store.WriteValue(QStringLiteral("X"), QStringLiteral("Y"), TRegValue::FromInteger(1));
        store.Flush();
    }
    TSettingsStore store(path);
    for (int value = 0; value < 40; ++value)
        store.WriteValue(QStringLiteral("Software\\Brennsholt\\Tessary3\\Editor"),
                         QStringLiteral("V%1").arg(value), TRegValue::FromInteger(value));
    store.Flush();
    for (auto _ : state) {
        TRegistry reg(store);
        reg.OpenKeyReadOnly(QStringLiteral("\\Software\\Brennsholt\\Tessary3\\Editor"));
        qint32 sum = 0;
        for (int value = 0; value < 40; ++value)
            sum += reg.ReadInteger(QStringLiteral("V%1").arg(value));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadGroupThroughRegistry);

const QString cGroupKey = QStringLiteral("\\Software\\Brennsholt\\Tessary3\\Editor");

// A valid store file of `values` values, `perKey` to a key, most of them strings of about 80
// characters, every tenth an integer and every hundredth an 8-byte float; plus the 40 integer
// values of cGroupKey.
void WriteLargeStore(const QString& path, int values, int perKey)
{
    QByteArray text = "; Tessary settings\n\n";
    const QByteArray filler(64, 'x');
    for (int i = 0; i < values; ++i) {
        if (i % perKey == 0)
            text +=
                "[\\Software\\Brennsholt\\Tessary3\\Storage\\Key" + QByteArray::number(i) + "]\n";
        text += "\"Value" + QByteArray::number(i) + "\"=";
        if (i % 100 == 0)
            text += "hex:00,00,00,00,00,00,f0,3f\n";
        else if (i % 10 == 0)
            text += "dword:" + QByteArray::number(i, 16).rightJustified(8, '0') + "\n";
        else
            text += "\"" + filler + QByteArray::number(i) + "\"\n";
    }
    text += "[" + cGroupKey.toUtf8() + "]\n";
    for (int i = 0; i < 40; ++i)
        text +=
            "\"V" + QByteArray::number(i) + "\"=dword:0000000" + QByteArray::number(i % 8) + "\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::abort();
}

void PerValue(benchmark::State& state)
{
    state.counters["per_value"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// Values, values a key: 2,000 to 500,000 values, 100 to a key or all in one. One run each, three
// times: a large case takes seconds.
void LargeStores(benchmark::internal::Benchmark* benchmark)
{
    for (const int values : {2000, 50000, 500000})
        benchmark->Args({values, 100});
    for (const int values : {2000, 50000, 500000})
        benchmark->Args({values, values});
    benchmark->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

void BM_StoreStart(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/settings.reg");
    WriteLargeStore(path, int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        TSettingsStore store(path);
        TRegistry reg(store);
        benchmark::DoNotOptimize(reg.OpenKeyReadOnly(cGroupKey));
        benchmark::DoNotOptimize(reg.ReadInteger(QStringLiteral("V1")));
    }
    PerValue(state);
}
BENCHMARK(BM_StoreStart)->Apply(LargeStores);

void BM_StoreSaveGroup(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/settings.reg");
    WriteLargeStore(path, int(state.range(0)), int(state.range(1)));
    TSettingsStore store(path);
    store.KeyExists(cGroupKey); // the start, which BM_StoreStart times
    qint32 changed = 0;
    for (auto _ : state) {
        TRegistry reg(store);
        reg.OpenKey(cGroupKey, true);
        for (int i = 0; i < 40; ++i)
            reg.WriteInteger(QStringLiteral("V%1").arg(i), i == 0 ? ++changed : i % 8);
        reg.CloseKey();
    }
    PerValue(state);
}
BENCHMARK(BM_StoreSaveGroup)->Apply(LargeStores);

} // namespace
