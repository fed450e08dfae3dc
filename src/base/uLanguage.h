#pragma once

// The user-interface string table. Code refers to a text by its entry number, which is its line
// number in the language file minus one (entry 0 is the file's comment line). The table is empty
// until a language file or the built-in English table is loaded.

#include <QString>
#include <QStringList>
#include <span>

inline constexpr int cBuiltInEntryCount = 415;
// A language file needs more lines than this to be accepted.
inline constexpr int cMinLanguageFileLines = 400;
inline constexpr int cMaxEntryLength = 120;

// The built-in English texts, entries 0 to 414 (defined in uLanguageTable.cpp).
std::span<const char* const> BuiltInEnglishTable();

class TLanguage
{
public:
    // Fails when the file is missing, cannot be read or has cMinLanguageFileLines lines or fewer.
    // A missing file leaves the table as it was; for an existing file the table is emptied before
    // reading, so a failed read leaves it empty (and no file loaded).
    bool LoadLanguageFile(const QString& path);
    // Replaces the table with the built-in English texts and forgets the loaded file.
    bool LoadBuiltIn();

    // The text of entry index; empty beyond the table.
    QString Entry(int index) const;
    // Entry(index) + "...", the caption of a command that opens a dialog.
    QString EntryDots(int index) const;
    // Entry(index) with "%s"/"%d" replaced by args in order (see FormatLanguageText).
    QString Format(int index, const QStringList& args) const;

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool IsLoaded() const { return !m_entries.isEmpty(); }
    const QStringList& Entries() const { return m_entries; }
    // The file the table came from; empty for the built-in table or when nothing is loaded.
    QString FileName() const { return m_fileName; }

private:
    QStringList m_entries;
    QString m_fileName;
};

// The language table of the program.
TLanguage& GetLanguage();

// Replaces "%s" and "%d" in text with args in order ("%%" gives "%"); any other "%" stays as it
// is, and a placeholder without an argument becomes empty. Language files are outside input, so
// their texts are never handed to a printf-style formatter.
QString FormatLanguageText(const QString& text, const QStringList& args);
// The text of entry from the loaded table; from the built-in English table while none is loaded.
QString LanguageText(int entry, const TLanguage& language = GetLanguage());

// A line of a language file as an entry: blanks (and control characters) trimmed at both ends,
// then cut to cMaxEntryLength characters.
QString LanguageEntryFromLine(const QString& line);

// The file name (without ".lng") of the installer language with this Windows language
// identifier; "English" for any identifier without a file.
QString InstallerLanguageName(int languageId);

// One entry of the list that replaces design-time captions with language entries.
enum class TAssignmentKind {
    akCaption,       // an action, menu, panel, toolbar or control: its caption (and hint)
    akColumn,        // the header text of column Column of an item view
    akBookmarkItems, // every item of the named menu whose data is a bookmark number: the caption
                     // is the entry formatted with that number
};

struct TLanguageAssignment {
    const char* Name;  // object name
    int Caption;       // entry of the caption
    int Hint = -1;     // entry of the hint, -1 for none
    bool Dots = false; // "..." after the caption: the command opens a dialog
    TAssignmentKind Kind = TAssignmentKind::akCaption;
    int Column = 0; // akColumn only, 0-based
};

// The assignments applied to the main window once a language is loaded.
std::span<const TLanguageAssignment> LanguageAssignments();
