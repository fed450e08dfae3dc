/*
 * Keeps the highlighter catalogue's colours and file filters in step with the settings store. Each
 * scheme lives under SchemeStorePath(name): one subkey per attribute holds Background, Foreground
 * and Style, and the scheme key itself holds DefaultFilter. TColorOptions works on the catalogue
 * from GetHighlighters() by position. Loading copies an entry's attributes, overlays the stored
 * values, hands them back through ReplaceAttributes and then notifies. Saving goes through
 * WriteAttributes, which leaves each key open so that one CloseKey writes them all.
 */
#include "options/uColorOptions.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"

#include <QSaveFile>

namespace
{
inline constexpr char cDefaultFilter[] = "DefaultFilter";
inline constexpr char cBackground[] = "Background";
inline constexpr char cForeground[] = "Foreground";
inline constexpr char cStyle[] = "Style";
// Entry number of the failed-export message, used both in the current language and in the built-in
// English table.
inline constexpr int cExportFailedEntry = 149;
// Multi-language schemes name their sub-schemes; a list that leads back to itself stops here.
inline constexpr int cMaxSchemeNesting = 4;

// Gives the translated message, or the built-in English one when the current language has it
// empty, with the reason on its own line.
QString ExportFailedText(const QString& reason)
{
    QString text = GetLanguage().Entry(cExportFailedEntry);
    if (text.isEmpty())
        text = QString::fromUtf8(BuiltInEnglishTable()[cExportFailedEntry]);
    return text + QLatin1Char('\n') + reason;
}
} // namespace

QString SchemeStorePath(const QString& schemeName)
{
    // With schemeName "Pascal" this gives SettingsRoot() + "Color\Pascal\". Attribute names are
    // appended directly, so the trailing backslash is required.
    return SettingsRoot() + QStringLiteral("Color\\") + schemeName + QLatin1Char('\\');
}

void TColorOptions::Load()
{
    TCustomOptions::Load();
    // Positions are loaded in order. A sub-scheme is loaded once on its own and again from each
    // scheme that lists it.
    for (int position = 0; position < SchemeCount(); ++position)
        LoadScheme(position);
}

void TColorOptions::Save()
{
    TCustomOptions::Save();
}

int TColorOptions::SchemeCount() const
{
    return GetHighlighters().Count();
}

const TSchemeEntry* TColorOptions::SchemeAt(int position) const
{
    if (position < 0 || position >= SchemeCount())
        return nullptr;
    return &GetHighlighters().Entry(position);
}

int TColorOptions::IndexOfScheme(const QString& name) const
{
    return GetHighlighters().IndexOfScheme(name);
}

void TColorOptions::LoadScheme(int position)
{
    LoadScheme(position, 0);
}

void TColorOptions::LoadScheme(int position, int depth)
{
    const TSchemeEntry* scheme = SchemeAt(position);
    if (!scheme)
        return;
    const QString schemePath = SchemeStorePath(scheme->Name);
    // Works on copies: the catalogue entry changes only through ReplaceAttributes, and the
    // sub-scheme list stays fixed while the recursive loads change the catalogue.
    QList<THighlighterAttribute> attributes = scheme->Attributes;
    const QStringList subSchemes = scheme->SubSchemes;
    TRegistryEx registry;
    for (THighlighterAttribute& attribute : attributes) {
        // A missing attribute key keeps the value the catalogue already had.
        if (!registry.OpenKeyReadOnly(schemePath + attribute.Name))
            continue;
        attribute.Background =
            registry.ReadIntegerDef(QLatin1String(cBackground), attribute.Background);
        attribute.Foreground =
            registry.ReadIntegerDef(QLatin1String(cForeground), attribute.Foreground);
        // Stored style bits outside cFontStyleMask are dropped.
        attribute.Style =
            registry.ReadIntegerDef(QLatin1String(cStyle), attribute.Style) & cFontStyleMask;
        registry.CloseKey();
    }
    TdmHighlighters& highlighters = GetHighlighters();
    highlighters.ReplaceAttributes(position, attributes);
    // Nesting bound: if A lists B and B lists A, loading A goes A, B, A, B, A at depths 0 to 4 and
    // then stops. A name the catalogue lacks gives -1, so SchemeAt returns nullptr and that call
    // returns at once.
    if (depth < cMaxSchemeNesting)
        for (const QString& name : subSchemes)
            LoadScheme(highlighters.IndexOfScheme(name), depth + 1);
    // The notice for this scheme comes after every sub-scheme load, each of which has already sent
    // its own.
    highlighters.NotifyAttributesChanged(position);
}

namespace
{
// The three values of every attribute; the key stays open, so the settings file is written once
// when the caller closes it.
void WriteAttributes(TRegistryEx& registry, const TSchemeEntry& scheme)
{
    const QString schemePath = SchemeStorePath(scheme.Name);
    for (const THighlighterAttribute& attribute : scheme.Attributes) {
        // Creates the key when it is absent. A key that cannot be opened is skipped and the
        // remaining attributes are still written.
        if (!registry.OpenKey(schemePath + attribute.Name, true))
            continue;
        registry.WriteInteger(QLatin1String(cBackground), attribute.Background);
        registry.WriteInteger(QLatin1String(cForeground), attribute.Foreground);
        registry.WriteInteger(QLatin1String(cStyle), attribute.Style);
    }
}
} // namespace

void TColorOptions::SaveScheme(int position)
{
    const TSchemeEntry* scheme = SchemeAt(position);
    if (!scheme)
        return;
    TRegistryEx registry;
    WriteAttributes(registry, *scheme);
    // The filter goes to the scheme key itself, opened after the attribute keys. CloseKey runs
    // even when this open failed.
    if (registry.OpenKey(SchemeStorePath(scheme->Name), true))
        registry.WriteStringSafe(QLatin1String(cDefaultFilter), scheme->Filter);
    registry.CloseKey();
}

void TColorOptions::SaveColors(const QList<int>& positions)
{
    TRegistryEx registry;
    for (const int position : positions)
        if (const TSchemeEntry* scheme = SchemeAt(position))
            WriteAttributes(registry, *scheme);
    registry.CloseKey();
}

bool HasStoredColors(const QString& schemeName, const QList<THighlighterAttribute>& attributes)
{
    TRegistry registry;
    for (const THighlighterAttribute& attribute : attributes)
        if (registry.KeyExists(SchemeStorePath(schemeName) + attribute.Name))
            return true;
    return false;
}

void ForgetColors(const QString& schemeName, const QList<THighlighterAttribute>& attributes)
{
    TRegistry registry;
    for (const THighlighterAttribute& attribute : attributes)
        registry.DeleteKey(SchemeStorePath(schemeName) + attribute.Name);
    registry.CloseKey();
}

QString TColorOptions::SchemeKeyPath(int position) const
{
    const TSchemeEntry* scheme = SchemeAt(position);
    if (!scheme)
        return {};
    return QStringLiteral("HKEY_CURRENT_USER") + SchemeStorePath(scheme->Name);
}

QString TColorOptions::GetExtensions(int position) const
{
    const TSchemeEntry* scheme = SchemeAt(position);
    if (!scheme)
        return {};
    // With the filter "Text files (*.txt;*.log)|*.txt;*.log" this returns "*.txt;*.log". A "|" at
    // the very end also gives an empty result.
    const qsizetype bar = scheme->Filter.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : scheme->Filter.mid(bar + 1);
}

void TColorOptions::SetExtensions(int position, const QString& extensions)
{
    const TSchemeEntry* scheme = SchemeAt(position);
    if (!scheme)
        return;
    const qsizetype paren = scheme->Filter.indexOf(QLatin1Char('('));
    QString description = paren < 0 ? QString() : scheme->Filter.left(paren);
    while (description.endsWith(QLatin1Char(' ')))
        description.chop(1);
    // A "|" would end the pattern list early and split the Open dialog's filter list.
    QString list = extensions;
    list.replace(QLatin1Char('|'), QLatin1Char(';'));
    // Example: filter "Text files (*.txt)|*.txt" with extensions "*.txt|*.log" gives "Text files
    // (*.txt;*.log)|*.txt;*.log". With no "(" the result starts with " (".
    GetHighlighters().SetFilter(position, QStringLiteral("%1 (%2)|%2").arg(description, list));
}

void TColorOptions::LoadFilters()
{
    TdmHighlighters& highlighters = GetHighlighters();
    // Uses its own store object rather than the group's, with one key open at a time. Schemes
    // without a stored key keep their built-in filter.
    TRegistryEx registry;
    for (int position = 0; position < highlighters.Count(); ++position) {
        if (!registry.OpenKeyReadOnly(SchemeStorePath(highlighters.SchemeName(position))))
            continue;
        // An absent value reads as empty and still replaces; a value of another type is garbage
        // and leaves the built-in filter.
        try {
            highlighters.SetFilter(position, registry.ReadString(QLatin1String(cDefaultFilter)));
        } catch (const ERegistryError&) {
        }
        registry.CloseKey();
    }
}

bool TColorOptions::ExportScheme(int position, const QString& fileName, QString* errorText)
{
    // Fills errorText only when the caller passed one; every failure returns false through this
    // lambda.
    const auto fail = [errorText](const QString& reason) {
        if (errorText)
            *errorText = ExportFailedText(reason);
        return false;
    };
    const TSchemeEntry* scheme = SchemeAt(position);
    if (!scheme)
        return fail(QStringLiteral("No colour scheme is chosen."));
    // Stores the current colours and filter first, so the export shows the catalogue rather than
    // an older stored state.
    SaveScheme(position);
    const QByteArray bytes =
        TSettingsStore::Instance().ExportKey(SchemeStorePath(scheme->Name)).toUtf8();
    // QSaveFile writes to a temporary file and replaces fileName only on commit, so a failed
    // export leaves any existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        // The reason is read before cancelWriting, which discards the partly written temporary
        // file.
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    return true;
}
