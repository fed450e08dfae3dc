#pragma once

// The spelling group ("Spell\"): whether spelling is on, whether the checker is used at all in
// this run, the underline's colour and style, and the registered dictionaries (full paths, in
// order). The dictionaries' words live with the checker, which registers paths here.

#include "options/uCustomOptions.h"

#include <QStringList>

class TSpellOptions : public TCustomOptions
{
public:
    // The underline styles: two forms of the wavy line.
    enum TStyle { ssCorelWordPerfect = 0, ssMicrosoftWord = 1 };
    static constexpr int cMaxDictionaries = 10;

    TSpellOptions();

    void Load() override;
    void Save() override;

    bool NotUse() const { return m_notUse; }
    void SetNotUse(bool on) { m_notUse = on; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    TColor Color() const { return m_color; }
    void SetColor(TColor color) { m_color = color; }
    int Style() const { return m_style; }
    void SetStyle(int style) { m_style = style == ssCorelWordPerfect ? 0 : 1; }

    // The paths as stored; Load replaces them.
    const QStringList& StoredDictionaries() const { return m_stored; }
    const QStringList& Dictionaries() const { return m_dictionaries; }
    int DictionaryCount() const { return int(m_dictionaries.size()); }
    QString DictionaryPath(int index) const { return m_dictionaries.value(index); }
    // True when a registered path has the same file name part (letter case significant).
    bool IsDictionaryLoaded(const QString& path) const;
    void RegisterDictionary(const QString& path) { m_dictionaries.append(path); }
    // Removes the first registered path equal to path.
    void RemoveDictionary(const QString& path);

private:
    TOptionTable Table();

    bool m_notUse = false;
    bool m_enabled = false;
    TColor m_color = 0x0000FF;
    qint32 m_style = ssMicrosoftWord;
    QString m_dictionaryText; // "Dictionary": paths joined by CR LF
    QStringList m_stored;
    QStringList m_dictionaries;
};
