/*
 * Reads and writes the project file as INI text and holds the program's one project.
 * FormatProjectFile builds the text key by key and quotes values through IniWritten.
 * ParseProjectFile decodes the bytes, splits them into case-insensitive sections with ParseIni,
 * and walks the numbered keys from 0 until the first gap. TProject keeps the data, the file name
 * and a modified flag. Read and SaveAs go through the platform's reader and writer and change the
 * object only after the file step has succeeded, and each change of the file list emits
 * FilesChanged.
 */
#include "projects/uProject.h"

#include "base/uLanguage.h"
#include "base/uProgramText.h"
#include "platform/uFileReader.h"
#include "platform/uFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <unistd.h>

namespace
{
constexpr int cStrCannotOpen = 195;

// The sections of an INI text: section and key names ignore letter case, as the INI routines
// of the platform the format comes from do; the first of two equal keys counts.
using TIniSection = QHash<QString, QString>;
using TIniSections = QHash<QString, TIniSection>;

// Trims the value and takes off one pair of enclosing quotes: a value of "a b" with blanks around
// it reads as a b, and "" reads as empty.
QString IniValue(QStringView raw)
{
    QStringView value = raw.trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.sliced(1, value.size() - 2);
    return value.toString();
}

// A value that would not read back as written (blanks around it, or enclosing quotes) is
// written in quotes, which reading takes off again.
QString IniWritten(const QString& value)
{
    // For example, a value with a leading blank is written in quotes. A value that is itself
    // quoted, "q", gets a second pair, ""q"", so reading takes one pair off and gives "q" again.
    const bool quoted =
        value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
    if (quoted || value != value.trimmed())
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

// Line breaks cannot stand in an INI value.
QString OneLine(QString text)
{
    // CRLF is replaced first so that the pair becomes one blank, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

TIniSections ParseIni(const QString& text)
{
    TIniSections sections;
    TIniSection* current = nullptr;
    // Callers turn every CR into LF first, so only LF splits lines; the empty lines this leaves
    // are skipped.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // A header without ']' takes the rest of the line as its name. Names are lower-cased, and
        // a repeated section reopens the same hash entry, so its keys merge with the earlier ones.
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            const QStringView name = end < 0 ? line.sliced(1) : line.sliced(1, end - 1);
            current = &sections[name.trimmed().toString().toLower()];
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Keys before any section header, and lines without '=', are ignored.
        if (!current || equals < 0)
            continue;
        const QString key = line.first(equals).trimmed().toString().toLower();
        // The first of two equal keys wins, across repeated sections too.
        if (!current->contains(key))
            current->insert(key, IniValue(line.sliced(equals + 1)));
    }
    return sections;
}

int IniInteger(const TIniSection& section, const QString& key)
{
    bool ok = false;
    const int value = section.value(key).toInt(&ok);
    // A missing or non-numeric value counts as 0.
    return ok ? value : 0;
}

QString CannotOpen(const QString& fileName, const QString& reason)
{
    return LanguageText(cStrCannotOpen) + QLatin1Char('\n') + fileName + QLatin1Char('\n') + reason;
}
} // namespace

QByteArray FormatProjectFile(const TProjectData& data)
{
    QString text;
    text += QLatin1String("[Main]\nName=") + IniWritten(OneLine(data.Name)) + QLatin1Char('\n');
    for (qsizetype i = 0; i < data.Description.size(); ++i)
        text += QLatin1String("Desc") + QString::number(i) + QLatin1Char('=') +
                IniWritten(OneLine(data.Description[i])) + QLatin1Char('\n');
    text += QLatin1String("CodePage=") + QString::number(data.CodePage) + QLatin1Char('\n');
    text += QLatin1String("LineBreak=") + QString::number(data.LineBreak) + QLatin1Char('\n');
    text += QLatin1String("[Files]\n");
    // Paths skip OneLine: Add accepts only paths that CanList allows, and a parsed value never
    // holds a line break.
    for (qsizetype i = 0; i < data.Files.size(); ++i)
        text +=
            QString::number(i) + QLatin1Char('=') + IniWritten(data.Files[i]) + QLatin1Char('\n');
    return text.toUtf8();
}

bool ParseProjectFile(const QByteArray& bytes, TProjectData& data, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (bytes.contains('\0'))
        return fail(QStringLiteral("This is not a project file: it holds binary data."));
    QString text = DecodeProgramText(bytes);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const TIniSections sections = ParseIni(text);
    // Empty or blank text passes and reads as an empty project; any other text needs at least one
    // of the two sections.
    if (!text.trimmed().isEmpty() && !sections.contains(QStringLiteral("main")) &&
        !sections.contains(QStringLiteral("files")))
        return fail(QStringLiteral(
            "This is not a project file: it has neither a [Main] nor a [Files] section."));

    TProjectData read;
    const TIniSection main = sections.value(QStringLiteral("main"));
    read.Name = main.value(QStringLiteral("name"));
    // An empty DescN value is dropped but does not end the series: Desc0, an empty Desc1 and Desc2
    // give two lines.
    for (int i = 0;; ++i) {
        const auto line = main.constFind(QLatin1String("desc") + QString::number(i));
        if (line == main.constEnd())
            break;
        if (!line->isEmpty())
            read.Description.append(*line);
    }
    read.CodePage = IniInteger(main, QStringLiteral("codepage"));
    read.LineBreak = IniInteger(main, QStringLiteral("linebreak"));
    const TIniSection files = sections.value(QStringLiteral("files"));
    // Unlike description lines, an empty path is kept. Keys 0, 1 and 3 give two files, because the
    // series ends at the missing 2.
    for (int i = 0;; ++i) {
        const auto file = files.constFind(QString::number(i));
        if (file == files.constEnd())
            break;
        read.Files.append(*file);
    }
    // data is touched only here, after every check has passed.
    data = std::move(read);
    return true;
}

QString ProjectStartFile(const QStringList& files)
{
    const QString* start = nullptr;
    // The strict < keeps the first of equal length. Of a/Index.html (12 characters) and
    // b/index.htm (11), the second wins.
    for (const QString& file : files)
        if (file.contains(QLatin1String("index"), Qt::CaseInsensitive) &&
            (!start || file.size() < start->size()))
            start = &file;
    if (start)
        return *start;
    return files.isEmpty() ? QString() : files.first();
}

TProject::TProject(QObject* parent)
    : QObject(parent)
{
}

QString TProject::Description() const
{
    return m_data.Description.join(QLatin1Char('\n'));
}

void TProject::SetName(const QString& name)
{
    if (name == m_data.Name)
        return;
    m_data.Name = name;
    m_modified = true;
}

void TProject::SetDescription(const QString& text)
{
    QStringList lines;
    // Empty lines are dropped, so blank lines between paragraphs are not stored.
    for (const QString& line :
         QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n')))
        if (!line.isEmpty())
            lines.append(line);
    // Setting the same lines again leaves the modified flag alone.
    if (lines == m_data.Description)
        return;
    m_data.Description = lines;
    m_modified = true;
}

bool TProject::CanList(const QString& path)
{
    return !path.isEmpty() && !path.contains(QLatin1Char('\n')) &&
           !path.contains(QLatin1Char('\r'));
}

bool TProject::Add(const QString& path)
{
    if (!CanList(path) || Contains(path))
        return false;
    m_data.Files.append(path);
    m_modified = true;
    emit FilesChanged();
    return true;
}

bool TProject::Remove(const QString& path)
{
    if (!m_data.Files.removeOne(path))
        return false;
    m_modified = true;
    emit FilesChanged();
    return true;
}

void TProject::Clear()
{
    // Emits even when the list was already empty.
    m_data = {};
    m_modified = false;
    emit FilesChanged();
}

void TProject::Reset()
{
    m_fileName.clear();
    Clear();
}

bool TProject::Read(const QString& fileName, QString* error)
{
    QString reason;
    const int fd = OpenFileForReading(fileName, &reason);
    if (fd < 0) {
        if (error)
            *error = CannotOpen(fileName, reason);
        return false;
    }
    QFile file;
    // The QFile takes over the descriptor and closes it; only when it cannot take it over is the
    // descriptor closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = CannotOpen(fileName, file.errorString());
        return false;
    }
    // The size is checked before readAll, so an oversized file is never loaded.
    if (file.size() > cMaxFileSize) {
        if (error)
            *error = CannotOpen(fileName, QStringLiteral("The file is too large for a project."));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = CannotOpen(fileName, file.errorString());
        return false;
    }
    TProjectData data;
    QString why;
    if (!ParseProjectFile(bytes, data, &why)) {
        if (error)
            *error = CannotOpen(fileName, why);
        return false;
    }
    m_data = std::move(data);
    // The absolute path is stored, so a later Save does not depend on the working folder.
    m_fileName = QFileInfo(fileName).absoluteFilePath();
    m_modified = false;
    emit FilesChanged();
    return true;
}

bool TProject::SaveAs(const QString& fileName, QString* error)
{
    if (!WriteFileSafely(fileName, FormatProjectFile(m_data), error))
        return false;
    m_fileName = QFileInfo(fileName).absoluteFilePath();
    // The name taken from the file's reaches the file with the next save; it is no change of
    // the user's to ask about.
    if (m_data.Name.isEmpty())
        m_data.Name = QFileInfo(fileName).completeBaseName();
    m_modified = false;
    return true;
}

bool TProject::Save(QString* error)
{
    // Without a file name this returns false and leaves error unset.
    return !m_fileName.isEmpty() && SaveAs(m_fileName, error);
}

TProject& GetProject()
{
    // A function-local static: built on the first call, and initialized only once even if threads
    // reach it together.
    static TProject project;
    return project;
}
