/*
 * Loads a scheme's completion entries from an "insert" file and an optional "list" file of shown
 * names, paired line by line. It answers which shown entries start with a prefix and what text
 * each entry inserts. CompletionPrefixBefore picks that prefix out of the line before the caret.
 */
#include "editing_aids/uCompletionLists.h"

#include "base/uConfig.h"
#include "base/uProgramText.h"

#include <QDir>
#include <QFileInfo>

QString TCompletionLists::FolderOf(const QString& baseFolder, const QString& schemeName)
{
    // The base folder is joined without a separator, so it must end with one.
    return baseFolder + QStringLiteral("resources/") + schemeName + u'/';
}

bool TCompletionLists::Load(const QString& installFolder, const QString& schemeName)
{
    // The state is reset first, so a failed load leaves empty lists.
    m_scheme = schemeName;
    m_insert.clear();
    m_shown.clear();
    m_insertOf.clear();
    if (schemeName.isEmpty())
        return false;
    QString folder = FolderOf(UserDataFolder(), schemeName);
    // The user's folder is used when it holds an insert file; otherwise the installed folder is
    // used.
    if (!QFileInfo::exists(folder + QStringLiteral("insert")))
        folder = FolderOf(installFolder, schemeName);
    if (!QFileInfo(folder).isDir())
        return false;
    bool ok = false;
    m_insert = ReadProgramTextLines(folder + QStringLiteral("insert"), &ok);
    if (ok && QFileInfo::exists(folder + QStringLiteral("list")))
        m_shown = ReadProgramTextLines(folder + QStringLiteral("list"), &ok);
    else
        m_shown = m_insert;
    // Entries pair by index, so differing line counts or a failed read discard both lists.
    if (!ok || m_shown.size() != m_insert.size()) {
        m_insert.clear();
        m_shown.clear();
        return false;
    }
    for (qsizetype i = 0; i < m_shown.size(); ++i)
        m_insertOf.insert(m_shown[i], m_insert[i]);
    return !m_insert.isEmpty();
}

QStringList TCompletionLists::Matching(const QString& prefix) const
{
    if (prefix.isEmpty())
        return m_shown;
    QStringList result;
    for (const QString& entry : m_shown) {
        // The match ignores case and keeps the list's order.
        if (entry.startsWith(prefix, Qt::CaseInsensitive))
            result.append(entry);
    }
    return result;
}

QString TCompletionLists::InsertTextOf(const QString& shown) const
{
    // A name that is not in the list inserts itself.
    return m_insertOf.value(shown, shown);
}

QString CompletionPrefixBefore(const QString& lineText, qsizetype caretIndex, bool dashInNames)
{
    qsizetype start = std::clamp<qsizetype>(caretIndex, 0, lineText.size());
    const qsizetype end = start;
    // With dashInNames, "a = -foo" and the caret at the end, the walk stops at the space and the
    // leading "-" is then dropped, giving "foo". "x-y" stays whole.
    while (start > 0) {
        const QChar c = lineText[start - 1];
        if (c.isLetterOrNumber() || c == u'_' || c == u'$' || (dashInNames && c == u'-') ||
            c.isMark())
            --start;
        else
            break;
    }
    // A "-" that begins the prefix is an operator, not a part of a name.
    while (start < end && lineText[start] == u'-')
        ++start;
    return lineText.mid(start, end - start);
}
