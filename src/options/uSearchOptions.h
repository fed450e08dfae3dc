#pragma once

// The search group ("Search\"): the find and replace settings of the active document's dialogs
// and those of the search-in-files dialogs. The histories are stored as one string each, newest
// first, lines joined by CR LF.

#include "options/uCustomOptions.h"

#include <QStringList>

class TSearchOptions : public TCustomOptions
{
public:
    // At most this many history lines are kept.
    static constexpr int cHistoryLimit = 10;

    TSearchOptions();

    void Load() override;
    void Save() override;

    bool Backwards() const { return m_backwards; }
    void SetBackwards(bool on) { m_backwards = on; }
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool on) { m_caseSensitive = on; }
    bool FromCaret() const { return m_fromCaret; }
    void SetFromCaret(bool on) { m_fromCaret = on; }
    bool SelectionOnly() const { return m_selectionOnly; }
    void SetSelectionOnly(bool on) { m_selectionOnly = on; }
    bool TextAtCaret() const { return m_textAtCaret; }
    void SetTextAtCaret(bool on) { m_textAtCaret = on; }
    bool WholeWords() const { return m_wholeWords; }
    void SetWholeWords(bool on) { m_wholeWords = on; }
    bool Regular() const { return m_regular; }
    void SetRegular(bool on) { m_regular = on; }
    QString Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    QString TextHistory() const { return m_textHistory; }
    void SetTextHistory(const QString& history) { m_textHistory = history; }
    QString ReplaceText() const { return m_replaceText; }
    void SetReplaceText(const QString& text) { m_replaceText = text; }
    QString ReplaceTextHistory() const { return m_replaceTextHistory; }
    void SetReplaceTextHistory(const QString& history) { m_replaceTextHistory = history; }
    bool InFolders() const { return m_inFolders; }
    void SetInFolders(bool on) { m_inFolders = on; }
    bool SkipBin() const { return m_skipBin; }
    void SetSkipBin(bool on) { m_skipBin = on; }
    bool Recurse() const { return m_recurse; }
    void SetRecurse(bool on) { m_recurse = on; }
    bool OpenedFiles() const { return m_openedFiles; }
    void SetOpenedFiles(bool on) { m_openedFiles = on; }
    bool SkipbakFiles() const { return m_skipbakFiles; }
    void SetSkipbakFiles(bool on) { m_skipbakFiles = on; }

    // A stored history as its lines (CR LF, LF or CR separated); empty lines are dropped.
    static QStringList HistoryLines(const QString& history);
    // The first cHistoryLimit entries joined by CR LF.
    static QString JoinHistory(const QStringList& entries);

private:
    TOptionTable Table();

    bool m_backwards = false;
    bool m_caseSensitive = false;
    bool m_fromCaret = false;
    bool m_selectionOnly = false;
    bool m_textAtCaret = false;
    bool m_wholeWords = false;
    bool m_regular = false;
    QString m_text;
    QString m_textHistory;
    QString m_replaceText;
    QString m_replaceTextHistory;
    bool m_inFolders = false;
    bool m_skipBin = false;
    bool m_recurse = false;
    bool m_openedFiles = true;
    bool m_skipbakFiles = false;
};
