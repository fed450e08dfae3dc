/*
 * Reads and writes the auto-correction group in a key under the settings root. The table's four
 * values are handled first. Next come the three flag bits, each stored as its own boolean. Last
 * come the items, kept as a "Count" plus numbered "OriginalN" and "CorrectionN" values. The file
 * also converts items to and from the engine's single tab-joined string and parses a text file's
 * lines into items.
 */
#include "options/uAutoCorrectOptions.h"

#include "base/uConfig.h"

namespace
{
QString AutoCorrectKey()
{
    return SettingsRoot() + QStringLiteral("AutoCorrect\\");
}

// Each flag bit is paired with the name of the boolean value that stores it. Load and Save walk
// the same rows.
constexpr struct {
    const char* Name;
    TAutoCorrectFlag Flag;
} cFlagValues[] = {
    {"CorrectOnMouseDown", acCorrectOnMouseDown},
    {"IgnoreCase", acIgnoreCase},
    {"MaintainCase", acMaintainCase},
};
} // namespace

TAutoCorrectItem SplitAutoCorrectItem(const QString& text)
{
    // The last tab wins: "a\tb\tc" splits into original "a\tb" and correction "c".
    const qsizetype tab = text.lastIndexOf(u'\t');
    if (tab < 0)
        return {text, {}};
    return {text.left(tab), text.mid(tab + 1)};
}

QString JoinAutoCorrectItem(const TAutoCorrectItem& item)
{
    return item.Original + u'\t' + item.Correction;
}

TAutoCorrectorOptions::TAutoCorrectorOptions() = default;

TOptionTable TAutoCorrectorOptions::Table()
{
    return {
        BoolOption(QStringLiteral("IsPlaySound"), m_playSound, false),
        BoolOption(QStringLiteral("IsBeep"), m_beep, false),
        StringOption(QStringLiteral("FilePlaySound"), m_soundFile, QString()),
        BoolOption(QStringLiteral("Enabled"), m_enabled, true),
    };
}

QString TAutoCorrectorOptions::SoundFilePath() const
{
    QString path = m_soundFile;
    // Only one quote is taken from each end: "\"x.wav\"" becomes "x.wav". Inner quotes are kept.
    if (path.startsWith(u'"'))
        path.remove(0, 1);
    if (path.endsWith(u'"'))
        path.chop(1);
    return path;
}

void TAutoCorrectorOptions::Load()
{
    TCustomOptions::Load();
    TRegistryEx& registry = Registry();
    // The list is cleared before the key is opened, so a missing key leaves no items and
    // ItemsStored false.
    m_items.clear();
    m_itemsStored = false;
    if (!registry.OpenKeyReadOnly(AutoCorrectKey()))
        return;
    ReadOptionTable(registry, Table());
    // Flags restart at 0, so a missing value means off. This differs from the member default,
    // IgnoreCase|MaintainCase, which only survives when the key is missing.
    m_flags = 0;
    for (const auto& value : cFlagValues) {
        if (registry.ReadBoolDef(QLatin1String(value.Name), false))
            m_flags |= value.Flag;
    }
    bool ok = false;
    // An unparsable Count sets ok false and no items are read, while ItemsStored can still become
    // true because the value exists.
    const int count = registry.ReadStringDef(QStringLiteral("Count"), QString()).toInt(&ok);
    m_itemsStored = registry.ValueExists(QStringLiteral("Count"));
    for (int i = 0; ok && i < count; ++i) {
        const QString number = QString::number(i);
        TAutoCorrectItem item{
            registry.ReadStringDef(QStringLiteral("Original") + number, QString()),
            registry.ReadStringDef(QStringLiteral("Correction") + number, QString())};
        // A pair with both sides empty is dropped, so the loaded list can be shorter than Count
        // and later items move down.
        if (!item.Original.isEmpty() || !item.Correction.isEmpty())
            m_items.append(item);
    }
    registry.CloseKey();
}

void TAutoCorrectorOptions::Save()
{
    TCustomOptions::Save();
    TRegistryEx& registry = Registry();
    if (!registry.OpenKey(AutoCorrectKey(), true))
        return;
    WriteOptionTable(registry, Table());
    for (const auto& value : cFlagValues)
        registry.WriteBool(QLatin1String(value.Name), HasFlag(value.Flag));
    // Items beyond the new count would come back if the count were ever raised by hand: they go.
    bool ok = false;
    // This runs before Count is overwritten. With 5 stored and 3 kept, it deletes Original3,
    // Original4, Correction3 and Correction4.
    const int stored = registry.ReadStringDef(QStringLiteral("Count"), QString()).toInt(&ok);
    for (int i = int(m_items.size()); ok && i < stored; ++i) {
        registry.DeleteValue(QStringLiteral("Original") + QString::number(i));
        registry.DeleteValue(QStringLiteral("Correction") + QString::number(i));
    }
    registry.WriteStringSafe(QStringLiteral("Count"), QString::number(m_items.size()));
    for (int i = 0; i < m_items.size(); ++i) {
        registry.WriteStringSafe(QStringLiteral("Original") + QString::number(i),
                                 m_items[i].Original);
        registry.WriteStringSafe(QStringLiteral("Correction") + QString::number(i),
                                 m_items[i].Correction);
    }
    registry.CloseKey();
}

void TAutoCorrectorOptions::ReplaceItem(int index, const TAutoCorrectItem& item)
{
    // An index out of range leaves the list unchanged, with no error.
    if (index >= 0 && index < m_items.size())
        m_items[index] = item;
}

void TAutoCorrectorOptions::DeleteItem(int index)
{
    // Out-of-range indexes are ignored here too.
    if (index >= 0 && index < m_items.size())
        m_items.removeAt(index);
}

QList<TAutoCorrectItem> ParseAutoCorrectList(const QStringList& lines)
{
    QList<TAutoCorrectItem> items;
    for (const QString& line : lines) {
        // Lines without a tab are skipped before splitting. Among lines with a tab, one that
        // starts with a tab, such as "\tfoo", is dropped because its original is empty.
        if (!line.contains(u'\t'))
            continue;
        const TAutoCorrectItem item = SplitAutoCorrectItem(line);
        if (!item.Original.isEmpty())
            items.append(item);
    }
    return items;
}
