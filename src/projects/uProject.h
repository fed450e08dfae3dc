#pragma once

// The project: a named list of files kept together, stored in a ".bhtproj" file (an INI file).
// There is one project per running program (GetProject).
//
// The project file, written in this order:
//
//   [Main]
//   Name=<name>
//   Desc0=<first description line>   (one key per line, numbered from 0)
//   CodePage=<integer>
//   LineBreak=<integer>
//   [Files]
//   0=<full path>                     (one key per file, in list order)
//
// Reading stops at the first missing number of a numbered series. Files are kept exactly as
// written: a path that does not exist here (a file deleted meanwhile, a project brought from
// Windows with "C:\..." paths) stays in the list and is written back unchanged. Paths compare
// exactly, letter case included. The file is UTF-8; one that is not valid UTF-8 is read in the
// working code page.
//
// The list changes only through Add, Remove, Clear and Read; each change emits FilesChanged.
// Opening the files the list names is the main window's business.

#include <QObject>
#include <QString>
#include <QStringList>

// What a project file holds.
struct TProjectData {
    QString Name;
    QStringList Description; // the lines, none empty
    int CodePage = 0;
    int LineBreak = 0;
    QStringList Files;

    bool operator==(const TProjectData& other) const = default;
};

// The project file's text for data, LF line ends, UTF-8.
QByteArray FormatProjectFile(const TProjectData& data);
// Reads a project file's bytes. False, with error set, for bytes that are no project file (a
// binary file, or text with neither a [Main] nor a [Files] section).
bool ParseProjectFile(const QByteArray& bytes, TProjectData& data, QString* error = nullptr);

// The file a project opens first: the shortest path whose lower-case form contains "index" (the
// first of equal length), else the first; empty for no files.
QString ProjectStartFile(const QStringList& files);

class TProject : public QObject
{
    Q_OBJECT
public:
    // Larger project files are refused rather than read: no list of files is that long.
    static constexpr qint64 cMaxFileSize = 256 * 1024 * 1024;

    explicit TProject(QObject* parent = nullptr);

    // The project file last read or written; empty for a project never saved. Clear keeps it.
    QString FileName() const { return m_fileName; }
    QString Name() const { return m_data.Name; }
    void SetName(const QString& name);
    // The description's lines joined by "\n".
    QString Description() const;
    void SetDescription(const QString& text);
    int CodePage() const { return m_data.CodePage; }
    int LineBreak() const { return m_data.LineBreak; }
    const QStringList& Files() const { return m_data.Files; }
    bool HasFiles() const { return !m_data.Files.isEmpty(); }
    bool Contains(const QString& path) const { return m_data.Files.contains(path); }
    const TProjectData& Data() const { return m_data; }
    // Whether the list, the name or the description changed since the project was last read,
    // written, cleared or reset.
    bool IsModified() const { return m_modified; }

    // Whether a path can stand in a project file: not empty and without line breaks.
    static bool CanList(const QString& path);
    // Appends a path that is not listed yet; false when it is listed already or cannot be listed.
    bool Add(const QString& path);
    // Removes a listed path; false when it is not listed.
    bool Remove(const QString& path);
    // Empties the list, the name, the description, the code page and the line break; the file
    // name stays, so a later Save writes to the project file opened before.
    void Clear();
    // Clear, and forgets the file name too: a new project that was never saved.
    void Reset();

    // Replaces the project with the file's content and takes its name. On failure (a missing or
    // unreadable file, or one that is no project file) the project is left exactly as it was and
    // error says why.
    bool Read(const QString& fileName, QString* error = nullptr);
    // Writes the project to the file through the crash-safe writer and takes its name; the old
    // content stays whole when the write fails, and error says why (with the system's reason).
    // An empty project name then becomes the file's base name, for the next save to write.
    bool SaveAs(const QString& fileName, QString* error = nullptr);
    // SaveAs(FileName()); false without a file name.
    bool Save(QString* error = nullptr);

signals:
    void FilesChanged();

private:
    TProjectData m_data;
    QString m_fileName;
    bool m_modified = false;
};

// The project of the program, created on first use.
TProject& GetProject();
