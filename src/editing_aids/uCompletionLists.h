#pragma once

// The code completion lists of a highlighter scheme: "resources/<scheme name>/insert" (the texts
// inserted, one a line) and, optionally, "list" beside it (the texts shown, in the same order).
// The user's own folder below the user data folder is read before the install folder's.

#include <QHash>
#include <QString>
#include <QStringList>

class TCompletionLists
{
public:
    // Empties both lists, then reads the scheme's files; an unreadable file, or a "list" of
    // another length than "insert", leaves both empty. False when there is nothing to complete.
    bool Load(const QString& installFolder, const QString& schemeName);
    const QString& SchemeName() const { return m_scheme; }
    const QStringList& InsertList() const { return m_insert; }
    const QStringList& ShownList() const { return m_shown; }
    bool IsEmpty() const { return m_insert.isEmpty(); }

    // The shown entries that begin with prefix (letter case ignored); all for an empty prefix.
    QStringList Matching(const QString& prefix) const;
    // The text inserted for a shown entry; the entry itself when it is not one of the list.
    QString InsertTextOf(const QString& shown) const;

    // The folder of a scheme's lists below a base folder (with a trailing "/").
    static QString FolderOf(const QString& baseFolder, const QString& schemeName);

private:
    QString m_scheme;
    QStringList m_insert;
    QStringList m_shown;
    QHash<QString, QString> m_insertOf; // shown -> inserted
};

// The characters a completion prefix consists of, left of the caret: letters, digits, "_" and
// "$" (PHP variables), and "-" inside names where a language has them (style sheets).
QString CompletionPrefixBefore(const QString& lineText, qsizetype caretIndex, bool dashInNames);
