/*
 * Keeps the highlighter catalogue. m_all holds every built-in entry, m_positions maps this run's
 * positions to built-in indices, and m_registered marks the entries whose attributes were set
 * directly or fetched once from the attribute source. Accessors go through BuiltInIndex, whose -1
 * for a bad position makes them return empty values or false. ApplyNotUsed and ParseNotUsed read
 * the "notUsedHL" switch-off text at start-up and ConfirmSwitchOff writes it; list position n
 * there is built-in index n + 1. The file also routes web version changes to each web highlighter
 * and keeps one catalogue for the process, created on first use.
 */
#include "options/dmHL.h"

#include "base/uConfig.h"
#include "options/uRegistryEx.h"

#include <QFileInfo>
#include <algorithm>

namespace
{
// Value name under SettingsRoot().
inline constexpr char cNotUsedValue[] = "notUsedHL";

// The number of items of each version selector, in TGeneralOptions::TWebVersion order.
constexpr int cWebVersionItems[] = {3, 2, 7, 3}; // CSS, PHP, HTML, WML

// For example wvWML reaches only whWML and wvPHP all four; a value outside the enum reaches none.
bool Reaches(TGeneralOptions::TWebVersion which, TWebHighlighter highlighter)
{
    switch (which) {
    case TGeneralOptions::wvHTML:
    case TGeneralOptions::wvCSS:
        return highlighter != whWML;
    case TGeneralOptions::wvPHP:
        return true;
    case TGeneralOptions::wvWML:
        return highlighter == whWML;
    }
    return false;
}
} // namespace

// ---- web versions

const TWebVersions& TWebVersionHolder::Versions(TWebHighlighter highlighter) const
{
    return m_versions[highlighter];
}

void TWebVersionHolder::SetVersion(TGeneralOptions::TWebVersion which, int index)
{
    // Checks which first, so cWebVersionItems is never indexed outside its four items; with HTML's
    // 7 items, index 7 is ignored.
    if (which < 0 || which > TGeneralOptions::wvWML || index < 0 ||
        index >= cWebVersionItems[which])
        return;
    // The handler runs right after each reached highlighter's field is set, in the order whHTML,
    // whCSS, whPHP, whWML.
    for (TWebHighlighter highlighter : {whHTML, whCSS, whPHP, whWML}) {
        if (!Reaches(which, highlighter))
            continue;
        TWebVersions& versions = m_versions[highlighter];
        switch (which) {
        case TGeneralOptions::wvCSS:
            versions.Css = index;
            break;
        case TGeneralOptions::wvPHP:
            versions.Php = index;
            break;
        case TGeneralOptions::wvHTML:
            versions.Html = index;
            break;
        case TGeneralOptions::wvWML:
            versions.Wml = index;
            break;
        }
        if (m_changed)
            m_changed(highlighter);
    }
}

void TWebVersionHolder::SetChangedHandler(std::function<void(TWebHighlighter)> handler)
{
    m_changed = std::move(handler);
}

// ---- catalogue

namespace
{
// The new list with the colours and style of every attribute the entry already has by name.
void MergeAttributes(TSchemeEntry& entry, const QList<THighlighterAttribute>& attributes)
{
    // The result keeps the new list's order and style ids. Each attribute takes the colours and
    // style of the first current one with its name, and current attributes the new list lacks are
    // dropped.
    QList<THighlighterAttribute> merged = attributes;
    for (THighlighterAttribute& attribute : merged) {
        for (const THighlighterAttribute& current : entry.Attributes) {
            if (current.Name == attribute.Name) {
                attribute.Foreground = current.Foreground;
                attribute.Background = current.Background;
                attribute.Style = current.Style;
                break;
            }
        }
    }
    entry.Attributes = merged;
}
} // namespace

TdmHighlighters::TdmHighlighters()
    : m_all(BuiltInSchemes())
    , m_registered(m_all.size(), false)
{
    // Takes a private copy now, so later writes through the const path do not reallocate m_all and
    // invalidate references to its entries.
    m_all.detach();
    // At first, every built-in index is a position.
    for (int i = 0; i < m_all.size(); ++i)
        m_positions.append(i);
}

int TdmHighlighters::Count() const
{
    return int(m_positions.size());
}

int TdmHighlighters::BuiltInIndex(int position) const
{
    return position >= 0 && position < m_positions.size() ? m_positions[position] : -1;
}

const TSchemeEntry& TdmHighlighters::Entry(int position) const
{
    // Static, so the reference returned for a bad position stays valid.
    static const TSchemeEntry none;
    const int index = BuiltInIndex(position);
    if (index < 0)
        return none;
    EnsureAttributes(index);
    return m_all[index];
}

const QString& TdmHighlighters::SchemeName(int position) const
{
    static const QString none;
    const int index = BuiltInIndex(position);
    return index < 0 ? none : m_all[index].Name;
}

void TdmHighlighters::SetAttributeSource(TAttributeSource source)
{
    m_source = std::move(source);
}

void TdmHighlighters::EnsureAttributes(int index) const
{
    // The flag is set before the source is asked, so a source that reads the same entry does not
    // ask again. With no source, nothing is marked, and a source set later is still asked.
    if (m_registered[index] || !m_source)
        return;
    m_registered[index] = true;
    const QList<THighlighterAttribute> attributes = m_source(m_all[index].Name);
    MergeAttributes(m_all[index], attributes);
}

int TdmHighlighters::IndexOfScheme(const QString& name) const
{
    // Searches this run's positions only, so a switched-off scheme gives -1.
    for (int position = 0; position < m_positions.size(); ++position)
        if (m_all[m_positions[position]].Name == name)
            return position;
    return -1;
}

void TdmHighlighters::SetSchemeAttributes(const QString& schemeName,
                                          const QList<THighlighterAttribute>& attributes)
{
    // Looks at every built-in entry, switched-off ones included, and updates each one with the
    // name.
    for (int index = 0; index < m_all.size(); ++index) {
        if (m_all[index].Name != schemeName)
            continue;
        m_registered[index] = true;
        MergeAttributes(m_all[index], attributes);
    }
}

void TdmHighlighters::SetAttributesChangedHandler(std::function<void(int position)> handler)
{
    m_changed = std::move(handler);
}

void TdmHighlighters::NotifyAttributesChanged(int position)
{
    if (m_changed && BuiltInIndex(position) >= 0)
        m_changed(position);
}

bool TdmHighlighters::SetAttribute(int position, const THighlighterAttribute& attribute)
{
    const int index = BuiltInIndex(position);
    if (index < 0)
        return false;
    EnsureAttributes(index);
    for (THighlighterAttribute& current : m_all[index].Attributes) {
        if (current.Name == attribute.Name) {
            current.Foreground = attribute.Foreground;
            current.Background = attribute.Background;
            // Only the four style bits are kept: 0x13 is stored as 0x03.
            current.Style = attribute.Style & cFontStyleMask;
            NotifyAttributesChanged(position);
            return true;
        }
    }
    return false;
}

void TdmHighlighters::ReplaceAttributes(int position,
                                        const QList<THighlighterAttribute>& attributes)
{
    const int index = BuiltInIndex(position);
    if (index < 0)
        return;
    // Takes the list as it is, without merging, and marks it registered so the source never
    // replaces it later.
    m_registered[index] = true;
    m_all[index].Attributes = attributes;
}

void TdmHighlighters::SetFilter(int position, const QString& filter)
{
    const int index = BuiltInIndex(position);
    if (index >= 0)
        m_all[index].Filter = filter;
}

int TdmHighlighters::FindSchemeByExtension(const QString& pattern) const
{
    if (pattern.isEmpty())
        return -1;
    // The character after the pattern must be one of these, so "*.c" does not match "*.cpp;".
    const QString candidates[] = {pattern + QLatin1Char(')'), pattern + QLatin1Char(';'),
                                  pattern + QLatin1Char(',')};
    for (int position = 0; position < m_positions.size(); ++position) {
        const QString& filter = m_all[m_positions[position]].Filter;
        for (const QString& candidate : candidates)
            if (filter.contains(candidate, Qt::CaseSensitive))
                return position;
    }
    return -1;
}

std::optional<int> TdmHighlighters::SchemeForOpenedFile(
    const QString& fileName, const std::optional<QString>& historySchemeName, bool savePos) const
{
    // The history record decides only with savePos on; an unknown name gives no position at all.
    if (historySchemeName && savePos) {
        const int position = IndexOfScheme(*historySchemeName);
        if (position < 0)
            return std::nullopt;
        return position;
    }
    // Only the last path component counts: a dot in a folder name is no extension.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "README" and "notes." both get position 2.
    if (dot < 0 || dot == name.size() - 1)
        return 2;
    // "Main.PAS" is looked up as "*.pas".
    const int position = FindSchemeByExtension(QLatin1Char('*') + name.mid(dot).toLower());
    return position < 0 ? 0 : position;
}

QString TdmHighlighters::DialogFilters() const
{
    QString filters;
    // Two positions with filters A and B give "|A|B".
    for (int index : m_positions)
        filters += QLatin1Char('|') + m_all[index].Filter;
    return filters;
}

QList<TMatchingPair> TdmHighlighters::MatchingPairs(int position) const
{
    return MatchingPairsOfScheme(Entry(position).Name);
}

bool TdmHighlighters::IsWebFamily(int position) const
{
    return IsWebFamilyScheme(Entry(position).Name);
}

// ---- switching entries off

QString NotUsedText(const QList<int>& listPositions)
{
    // {3, 7} gives "3-7-"; an empty list gives an empty text.
    QString text;
    for (int position : listPositions)
        text += QString::number(position) + QLatin1Char('-');
    return text;
}

QList<int> ParseNotUsed(const QString& text, int catalogueCount)
{
    // A number repeated by hand names its entry once: removing it twice would take away the entry
    // that moved into its place.
    QList<int> positions;
    for (const QString& part : text.split(QLatin1Char('-'))) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        bool ok = false;
        const int number = trimmed.toInt(&ok);
        // A list position maps to built-in index number + 1, so a catalogue of 65 accepts 0 to 63.
        if (ok && number >= 0 && number + 1 < catalogueCount && !positions.contains(number))
            positions.append(number);
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

void TdmHighlighters::ApplyNotUsed(const QString& notUsedText)
{
    // Parsed against the full catalogue, and m_positions is rebuilt from scratch. Built-in index i
    // is dropped when list position i - 1 is off, so index 0 always stays.
    m_switchedOff = ParseNotUsed(notUsedText, int(m_all.size()));
    m_positions.clear();
    for (int i = 0; i < m_all.size(); ++i)
        if (!m_switchedOff.contains(i - 1))
            m_positions.append(i);
}

void TdmHighlighters::ApplyStoredNotUsed()
{
    TRegistryEx registry;
    QString text;
    // With no readable key the text stays empty, and nothing is switched off.
    if (registry.OpenKeyReadOnly(SettingsRoot())) {
        text = registry.ReadStringDef(QLatin1String(cNotUsedValue), QString());
        registry.CloseKey();
    }
    ApplyNotUsed(text);
}

QStringList TdmHighlighters::SwitchOffNames() const
{
    QStringList names;
    // From 1: built-in index 0 is never offered for switching off.
    for (int i = 1; i < m_all.size(); ++i)
        names.append(m_all[i].Name);
    return names;
}

QList<int> TdmHighlighters::SwitchedOffList() const
{
    return m_switchedOff;
}

void TdmHighlighters::ConfirmSwitchOff(const QList<int>& uncheckedListPositions)
{
    QList<int> positions;
    // Positions outside the list are dropped. m_switchedOff is sorted, while the stored text keeps
    // the order given, and m_positions is left as it is until the next ApplyNotUsed.
    for (int position : uncheckedListPositions)
        if (position >= 0 && position + 1 < m_all.size())
            positions.append(position);
    m_switchedOff = positions;
    std::sort(m_switchedOff.begin(), m_switchedOff.end());
    TRegistryEx registry;
    if (registry.OpenKey(SettingsRoot(), true)) {
        registry.WriteStringSafe(QLatin1String(cNotUsedValue), NotUsedText(positions));
        registry.CloseKey();
    }
}

// ---- the process's catalogue

namespace
{
std::unique_ptr<TdmHighlighters>& Holder()
{
    // Empty until the first GetHighlighters call.
    static std::unique_ptr<TdmHighlighters> highlighters;
    return highlighters;
}
} // namespace

TdmHighlighters& GetHighlighters()
{
    std::unique_ptr<TdmHighlighters>& holder = Holder();
    if (!holder)
        holder = std::make_unique<TdmHighlighters>();
    return *holder;
}

void ResetHighlighters()
{
    // References from earlier GetHighlighters calls must not be used after this.
    Holder().reset();
}

void ConnectWebVersions(TGeneralOptions& general)
{
    // The catalogue is looked up at each call: it may be made again after the options (tests).
    general.SetOnWebVersionChanged([](TGeneralOptions::TWebVersion which, int index) {
        GetHighlighters().WebVersions().SetVersion(which, index);
    });
}
