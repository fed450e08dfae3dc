// Cost of the settings file on start-up paths: parsing a store of a realistic size (every option
// group and 65 colour schemes, about 2,000 values) and reading it back through the store API.

#include "platform/uSettingsStore.h"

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

} // namespace
