/*
 * Lists the search settings as a table of named values with their defaults under the Search key,
 * and Load and Save hand that table to LoadTable and SaveTable after the base class. The two
 * static helpers turn a stored history string into lines and back, capping the number of entries
 * kept.
 */
#include "options/uSearchOptions.h"

#include "base/uConfig.h"

#include <QRegularExpression>

namespace
{
QString SearchKey()
{
    return SettingsRoot() + QStringLiteral("Search\\");
}
} // namespace

TSearchOptions::TSearchOptions()
{
    // The defaults come from the same table that Load and Save use, so each default is written in
    // one place only.
    SetOptionDefaults(Table());
}

TOptionTable TSearchOptions::Table()
{
    // Read and written in this order; "WholeWords" follows the established values, after them.
    TOptionTable table;
    table.push_back(BoolOption(QStringLiteral("Backwards"), m_backwards, false));
    table.push_back(BoolOption(QStringLiteral("CaseSensitive"), m_caseSensitive, false));
    table.push_back(BoolOption(QStringLiteral("FromCaret"), m_fromCaret, false));
    table.push_back(BoolOption(QStringLiteral("SelectionOnly"), m_selectionOnly, false));
    table.push_back(BoolOption(QStringLiteral("TextAtCaret"), m_textAtCaret, false));
    table.push_back(BoolOption(QStringLiteral("Regular"), m_regular, false));
    table.push_back(StringOption(QStringLiteral("Text"), m_text, QString()));
    table.push_back(StringOption(QStringLiteral("TextHistory"), m_textHistory, QString()));
    table.push_back(StringOption(QStringLiteral("ReplaceText"), m_replaceText, QString()));
    table.push_back(
        StringOption(QStringLiteral("ReplaceTextHistory"), m_replaceTextHistory, QString()));
    table.push_back(BoolOption(QStringLiteral("InFolders"), m_inFolders, false));
    table.push_back(BoolOption(QStringLiteral("SkipBin"), m_skipBin, false));
    table.push_back(BoolOption(QStringLiteral("Recurse"), m_recurse, false));
    // The only value here that defaults to true.
    table.push_back(BoolOption(QStringLiteral("OpenedFiles"), m_openedFiles, true));
    table.push_back(BoolOption(QStringLiteral("SkipbakFiles"), m_skipbakFiles, false));
    table.push_back(BoolOption(QStringLiteral("WholeWords"), m_wholeWords, false));
    return table;
}

void TSearchOptions::Load()
{
    TCustomOptions::Load();
    LoadTable(SearchKey(), Table());
}

void TSearchOptions::Save()
{
    TCustomOptions::Save();
    SaveTable(SearchKey(), Table());
}

QStringList TSearchOptions::HistoryLines(const QString& history)
{
    // Built once on first use; \r\n comes first in the alternation, so a CR LF pair counts as one
    // break instead of leaving an empty piece between CR and LF.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return history.split(lineBreak, Qt::SkipEmptyParts);
}

QString TSearchOptions::JoinHistory(const QStringList& entries)
{
    // mid(0, cHistoryLimit) keeps at most the first ten entries: a list of twelve loses its last
    // two, and a shorter list is joined whole.
    return entries.mid(0, cHistoryLimit).join(QStringLiteral("\r\n"));
}
