#pragma once

// The colour group: the colours and file filter of every scheme of the highlighter catalogue,
// stored under "Color\" + scheme name + "\" with one subkey per attribute.
//
// The group keeps nothing itself: the values live in the process's catalogue (GetHighlighters()),
// which all pages of one scheme share, so a loaded or edited colour shows in every such page.

#include "options/dmHL.h"
#include "options/uCustomOptions.h"

class TColorOptions : public TCustomOptions
{
public:
    // Every position's colours. Filters are read separately (LoadFilters) at start-up.
    void Load() override;
    // Writes nothing: a scheme is saved on its own (SaveScheme).
    void Save() override;

    int SchemeCount() const;
    // The scheme standing for a position; nullptr outside 0..SchemeCount()-1.
    const TSchemeEntry* SchemeAt(int position) const;
    int IndexOfScheme(const QString& name) const; // exact name, -1 when none

    // Each attribute whose key exists takes the stored "Background", "Foreground" and "Style" that
    // exist and read as integers; then the sub-schemes of a multi-language scheme are loaded.
    void LoadScheme(int position);
    // Every attribute with its three values, then the scheme's "DefaultFilter"; one write of the
    // settings file.
    void SaveScheme(int position);
    // The attributes' three values of every scheme given, without their filters, in one write of
    // the settings file.
    void SaveColors(const QList<int>& positions);

    // "HKEY_CURRENT_USER" + settings root + "Color\" + name + "\"; empty without a scheme.
    QString SchemeKeyPath(int position) const;
    // The filter's pattern list (after the first "|"); empty when it has none.
    QString GetExtensions(int position) const;
    // Description before the first "(" without trailing blanks, then " (list)|list".
    void SetExtensions(int position, const QString& extensions);
    // Every scheme whose key exists takes its stored "DefaultFilter", an empty one too.
    void LoadFilters();

    // SaveScheme, then the scheme's key subtree in the settings text format to fileName. On a
    // failure errorText gets the message box text ("Exporting settings failed." and the reason).
    bool ExportScheme(int position, const QString& fileName, QString* errorText = nullptr);

private:
    void LoadScheme(int position, int depth);
};

// The store key of a scheme below the current user's tree.
QString SchemeStorePath(const QString& schemeName);
// Whether colours of any of the attributes are stored for the scheme (a key per attribute).
bool HasStoredColors(const QString& schemeName, const QList<THighlighterAttribute>& attributes);
// Deletes the stored colours of the attributes; the scheme's stored filter stays.
void ForgetColors(const QString& schemeName, const QList<THighlighterAttribute>& attributes);
