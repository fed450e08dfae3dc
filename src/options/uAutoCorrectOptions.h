#pragma once

// The auto-correction group ("AutoCorrect\"): the list of corrections (a misspelling and what it
// becomes), whether words are corrected while typing, the three matching flags and the sound
// made after a correction.

#include "options/uCustomOptions.h"

#include <QList>
#include <QString>

struct TAutoCorrectItem {
    QString Original;
    QString Correction;

    bool operator==(const TAutoCorrectItem& other) const = default;
};

// The engine's one-string form of an item: original, a tab, correction. Splitting takes the last
// tab; a string without one is all original.
TAutoCorrectItem SplitAutoCorrectItem(const QString& text);
QString JoinAutoCorrectItem(const TAutoCorrectItem& item);

enum TAutoCorrectFlag { acCorrectOnMouseDown = 1, acIgnoreCase = 2, acMaintainCase = 4 };

class TAutoCorrectorOptions : public TCustomOptions
{
public:
    TAutoCorrectorOptions();

    // With the key: the sound values and Enabled as stored (the current value when missing), the
    // three flags as stored (off when missing). Always: the items, none without the key.
    void Load() override;
    void Save() override;

    bool IsPlaySound() const { return m_playSound; }
    void SetPlaySound(bool on) { m_playSound = on; }
    bool IsBeep() const { return m_beep; }
    void SetBeep(bool on) { m_beep = on; }
    QString FilePlaySound() const { return m_soundFile; }
    void SetFilePlaySound(const QString& path) { m_soundFile = path; }
    // The sound file's path with one leading and one trailing double quote removed.
    QString SoundFilePath() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    int Flags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags & 7; }
    bool HasFlag(TAutoCorrectFlag flag) const { return (m_flags & flag) != 0; }

    const QList<TAutoCorrectItem>& Items() const { return m_items; }
    // Whether the last Load found a stored list ("Count"); a new user has none yet.
    bool ItemsStored() const { return m_itemsStored; }
    void SetItems(const QList<TAutoCorrectItem>& items) { m_items = items; }
    void AddItem(const TAutoCorrectItem& item) { m_items.append(item); }
    void ReplaceItem(int index, const TAutoCorrectItem& item);
    void DeleteItem(int index);

private:
    TOptionTable Table();

    bool m_playSound = false;
    bool m_beep = false;
    QString m_soundFile;
    bool m_enabled = true;
    int m_flags = acIgnoreCase | acMaintainCase;
    QList<TAutoCorrectItem> m_items;
    bool m_itemsStored = false;
};

// A list of items as a text file holds it: one item a line, original and correction separated by
// a tab; lines without a tab and empty lines are skipped.
QList<TAutoCorrectItem> ParseAutoCorrectList(const QStringList& lines);
