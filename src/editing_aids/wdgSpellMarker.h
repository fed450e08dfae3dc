#pragma once

// The spelling underline of one editor. Lines are checked while the program is idle, the lines
// on screen first and the rest in short slices, so typing never waits for it; an edit rechecks
// only the lines it touched. Only the token kinds meant for prose are checked: comments,
// strings, documentation and plain text; never identifiers, keywords or numbers.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <vector>

class QTimer;
class TSourceEditor;
class TSpellChecker;

// Whether a lexer style, by its description, holds prose: comments, strings, documentation,
// text; never identifiers, keywords, numbers, operators, tags or preprocessor lines.
bool IsCheckedStyleDescription(const QString& description);

class TSpellMarker : public QObject
{
    Q_OBJECT
public:
    // Bytes of a line checked at most: a longer line (minified code) is checked up to there.
    static constexpr qint64 cLineLimit = 64 * 1024;

    TSpellMarker(TSourceEditor& editor, TSpellChecker& checker, QObject* parent = nullptr);
    ~TSpellMarker() override;

    TSourceEditor* Editor() const { return m_editor; }
    // On: every line is marked anew, the shown ones first. Off: every mark goes.
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    // Every line to be checked again (new words, another highlighter, another colour).
    void RecheckAll();
    // Whether lines are still waiting to be checked.
    bool Pending() const;
    // Checks every waiting line now (tests).
    void CheckAllNow();
    // Whether the style at a byte position is one spelling looks at.
    bool IsCheckedPosition(qint64 position) const;

private:
    void UpdateCheckedStyles();
    void Edited(int firstLine, int linesAdded, bool exact);
    void Schedule();
    void RunSlice();
    void CheckLine(int line);

    QPointer<TSourceEditor> m_editor;
    TSpellChecker& m_checker;
    QTimer* m_timer = nullptr; // a child
    bool m_active = false;
    std::vector<bool> m_checkedStyles; // by style number; empty: every style (plain text)
    std::vector<char> m_dirty;         // by 0-based line
    int m_nextDirty = 0;               // no dirty line before it
    QElapsedTimer m_sinceEdit;         // started by every edit
};
