/*
 * Associates one file extension with this program for the current user only, by writing files
 * under the user's data folder and running freedesktop tools. Associate asks the MIME database for
 * the extension's types. When there are none, it writes a user MIME package for an own type and
 * runs update-mime-database. It then rewrites the desktop entry with the types listed before plus
 * the new ones, and runs xdg-mime default for them. IsAssociated reads that same entry back, so it
 * depends on DesktopFilePath and DesktopExecValue giving the same values as when the entry was
 * written. Every external program goes through the runner given to the constructor.
 */
#include "shell/uAssociation.h"

#include "base/uConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace
{
// One minute for each external program; RunCommand kills a program still running then and puts the
// timeout text in Output.
constexpr int cCommandTimeoutMs = 60000;

// Files of these extensions are programs, scripts, installers or launchers: the desktop runs
// them, and an editor taking them over would keep them from running.
constexpr const char* cLaunchedExtensions[] = {"msi", "exe",     "com",      "cmd", "bat",
                                               "sh",  "desktop", "appimage", "run", "bin"};
// The same by MIME type, for the extensions the database gives to programs and launchers.
constexpr const char* cLaunchedMimeTypes[] = {
    "application/x-desktop",     "application/x-executable",        "application/x-sharedlib",
    "application/x-shellscript", "application/x-ms-dos-executable", "application/x-msdownload",
    "application/x-msi",         "application/vnd.appimage",
};

// Compares the type name exactly with each entry of cLaunchedMimeTypes; Associate gives up on an
// extension as soon as any one of its known types matches.
bool IsLaunchedType(const QString& type)
{
    for (const char* launched : cLaunchedMimeTypes)
        if (type == QLatin1String(launched))
            return true;
    return false;
}

// A glob character in the extension would make the pattern "*.ext" claim other files too.
bool FitsFilePattern(const QString& extension)
{
    // Control characters, whitespace, glob characters and path separators are all rejected, so
    // "tar gz" or "a/b" fail while "c++" passes.
    for (QChar c : extension)
        if (c.category() == QChar::Other_Control || c.isSpace() ||
            QStringView(u"*?[]\\/").contains(c))
            return false;
    return true;
}

// Built once on first use and then shared; a type needs exactly one slash between two runs of the
// listed characters, so "text/plain" passes while "text" or "text/plain x" is dropped.
const QRegularExpression& MimeTypePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+$"));
    return pattern;
}

// The types an existing entry of ours lists already, so that associating one extension keeps
// those associated before.
struct TDesktopEntry {
    QString Exec;
    QStringList MimeTypes;
};

// Only keys inside the [Desktop Entry] group count, so an Exec from another group is ignored. A
// file that cannot be opened gives an empty entry, and its empty Exec never equals a
// DesktopExecValue. Types that fail MimeTypePattern or repeat one already read are skipped.
TDesktopEntry ReadDesktopEntry(const QString& desktopFile)
{
    TDesktopEntry entry;
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each group header turns reading on or off, so a later group ends the keys of the
            // desktop entry.
            inEntry = line == QLatin1String("[Desktop Entry]");
        } else if (inEntry && line.startsWith(QLatin1String("Exec="))) {
            entry.Exec = line.mid(5);
        } else if (inEntry && line.startsWith(QLatin1String("MimeType="))) {
            for (const QString& type : line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (MimeTypePattern().match(type).hasMatch() && !entry.MimeTypes.contains(type))
                    entry.MimeTypes.append(type);
        }
    }
    return entry;
}

QStringList ListedMimeTypes(const QString& desktopFile)
{
    return ReadDesktopEntry(desktopFile).MimeTypes;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves the old file whole. The result is empty on success and otherwise a message naming the
// path; mkpath first creates any missing folders.
QString WriteAtomically(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
    return {};
}
} // namespace

TCommandResult RunCommand(const QString& program, const QStringList& arguments)
{
    TCommandResult result;
    // The program is looked up on PATH; when it is not found, Started stays false and Run reports
    // it as not installed.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return result;
    QProcess process;
    // Standard output and error share one channel, so Output holds both. Standard input is the
    // null device, so a program that reads input gets end of file instead of waiting for the
    // timeout.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(path, arguments);
    if (!process.waitForStarted())
        return result;
    result.Started = true;
    // On timeout the process is killed and awaited; Started stays true and ExitCode stays -1, so
    // Run reports a failure without an exit code, followed by the timeout text.
    if (!process.waitForFinished(cCommandTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.Output =
            QStringLiteral("No answer within %1 seconds.").arg(cCommandTimeoutMs / 1000);
        return result;
    }
    result.Output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // A crashed program gives -1 instead of its exit code.
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// An empty dataHome means the user's writable generic data location; DesktopFilePath and
// MimeFolder are both built under m_dataHome.
TAssociation::TAssociation(const QString& programPath, const QString& dataHome,
                           TCommandRunner runner)
    : m_programPath(programPath)
    , m_dataHome(dataHome.isEmpty()
                     ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                     : dataHome)
    , m_runner(std::move(runner))
{
}

QString TAssociation::AssociableExtension(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // Only the name without its folders is searched, from its last dot: "notes.tar.gz" gives "gz",
    // and "a.d/readme" gives empty because "readme" has no dot.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts a hidden name, not an extension.
    if (dot <= 0)
        return {};
    // A trailing dot gives an empty extension, which callers treat as nothing to associate. The
    // check against the launched list runs on the lower-cased text, so "SETUP.EXE" is refused.
    const QString extension = name.mid(dot + 1).toLower();
    for (const char* launched : cLaunchedExtensions)
        if (extension == QLatin1String(launched))
            return {};
    return extension;
}

QString TAssociation::DesktopFilePath() const
{
    return m_dataHome + QStringLiteral("/applications/") + QLatin1String(cDesktopFileName);
}

QString TAssociation::MimeFolder() const
{
    return m_dataHome + QStringLiteral("/mime");
}

QString TAssociation::MimePackagePath(const QString& extension) const
{
    // The package file name is a fixed prefix plus the token after OwnMimeType's prefix, so each
    // extension gets its own package file; "c#" gives the token "c_23".
    return MimeFolder() + QStringLiteral("/packages/tessary-") +
           OwnMimeType(extension).section(QLatin1String("x-tessary-"), 1) + QStringLiteral(".xml");
}

QString TAssociation::OwnMimeType(const QString& extension)
{
    QString token;
    // Each character outside a-z, 0-9, "+", "-" and "." becomes "_" plus the hex of its UTF-8
    // bytes: "c#" gives "c_23" and "ä" gives "_c3a4". Upper-case letters are encoded too, though
    // AssociableExtension has already lowered them.
    for (qsizetype i = 0; i < extension.size(); ++i) {
        const char16_t u = extension[i].unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '-' || u == '.') {
            token += extension[i];
            continue;
        }
        // A surrogate pair is one character: its UTF-8 bytes are written together.
        const qsizetype length = extension[i].isHighSurrogate() && i + 1 < extension.size() ? 2 : 1;
        token += QLatin1Char('_') + QString::fromLatin1(extension.mid(i, length).toUtf8().toHex());
        // Steps over the low surrogate that was just encoded together with its high one.
        i += length - 1;
    }
    return QStringLiteral("application/x-tessary-") + token;
}

QString TAssociation::DesktopExecValue(const QString& programPath)
{
    // Inside the quotes '"', '`', '$' and '\' take a backslash; the value as a whole is a string
    // whose backslashes are escaped again; "%" is a field code and is written "%%".
    QString quoted;
    // For the path /opt/a$b the loop gives /opt/a\$b, the second escaping gives /opt/a\\$b, and
    // the value is "/opt/a\\$b" %F. IsAssociated compares the Exec it reads back with this string,
    // so both must be built here.
    for (QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QStringLiteral("\" %F");
}

QStringList TAssociation::KnownMimeTypes(const QString& extension) const
{
    QStringList types;
    // The database is asked about a made-up file name "x." plus the extension, so only glob
    // matches on the extension count. Invalid types, the default type for unknown data and
    // duplicates are dropped; an empty list means the database does not know the extension.
    const QList<QMimeType> found =
        QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + extension);
    for (const QMimeType& type : found)
        if (type.isValid() && !type.isDefault() && !types.contains(type.name()))
            types.append(type.name());
    return types;
}

QString TAssociation::WriteMimePackage(const QString& extension, const QString& description) const
{
    // Without a description the comment reads like "*.md file". The comment and the pattern are
    // escaped because they go into XML text and an attribute.
    const QString comment = description.isEmpty()
                                ? QStringLiteral("*.") + extension + QStringLiteral(" file")
                                : description;
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info "
                       "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>%2</comment>\n"
                       "    <glob pattern=\"%3\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(OwnMimeType(extension), comment.toHtmlEscaped(),
                 (QStringLiteral("*.") + extension).toHtmlEscaped());
    return WriteAtomically(MimePackagePath(extension), xml.toUtf8());
}

QString TAssociation::WriteDesktopFile(const QStringList& mimeTypes) const
{
    // Starts from the types the existing entry lists, so each new association adds to the earlier
    // ones instead of replacing them; a missing entry starts empty.
    QStringList types = ListedMimeTypes(DesktopFilePath());
    for (const QString& type : mimeTypes)
        if (!types.contains(type))
            types.append(type);
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "GenericName=Text Editor\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "Categories=Utility;TextEditor;\n"
                                         "MimeType=%3;\n")
                              .arg(QLatin1String(cProductName), DesktopExecValue(m_programPath),
                                   types.join(QLatin1Char(';')));
    return WriteAtomically(DesktopFilePath(), entry.toUtf8());
}

QString TAssociation::Run(const QString& program, const QStringList& arguments) const
{
    const TCommandResult result = m_runner(program, arguments);
    // Not started means the program was not on PATH or could not be launched.
    if (!result.Started)
        return QStringLiteral("The program \"%1\" could not be run. Is it installed?").arg(program);
    if (result.ExitCode != 0) {
        QString message = QStringLiteral("\"%1\" failed").arg(program);
        // Only a positive code is shown; -1 stands for a crash or a timeout, and Output then tells
        // which.
        if (result.ExitCode > 0)
            message += QStringLiteral(" with exit code %1").arg(result.ExitCode);
        message += QLatin1Char('.');
        if (!result.Output.isEmpty())
            message += QLatin1Char('\n') + result.Output;
        return message;
    }
    return {};
}

TAssociationResult TAssociation::Associate(const QString& fileName,
                                           const QString& description) const
{
    TAssociationResult result;
    // An empty extension returns here with the default aoRefused and no message.
    const QString extension = AssociableExtension(fileName);
    if (extension.isEmpty())
        return result;
    // Marks the result as failed with the message and returns a copy, so each failure below
    // returns in one statement.
    const auto failed = [&result](const QString& message) {
        result.Outcome = TAssociationOutcome::aoFailed;
        result.Message = message;
        return result;
    };
    if (!FitsFilePattern(extension))
        return failed(QStringLiteral("Files of the extension \".%1\" cannot be associated: a file "
                                     "type pattern cannot hold its characters.")
                          .arg(extension));
    // A line break would end the Exec line early and split the desktop entry.
    if (m_programPath.contains(QLatin1Char('\n')) || m_programPath.contains(QLatin1Char('\r')))
        return failed(QStringLiteral("The program's path holds a line break: a desktop entry "
                                     "cannot name it."));

    QStringList types = KnownMimeTypes(extension);
    // One launched type among the known ones is enough to refuse with aoRefused, leaving the whole
    // extension to whatever runs it.
    for (const QString& type : std::as_const(types))
        if (IsLaunchedType(type))
            return result;
    // Only an extension the database does not know gets an own type: the package is written, then
    // update-mime-database rebuilds the user MIME folder so the database knows the new type.
    if (types.isEmpty()) {
        if (QString error = WriteMimePackage(extension, description); !error.isEmpty())
            return failed(error);
        if (QString error = Run(QStringLiteral("update-mime-database"), {MimeFolder()});
            !error.isEmpty())
            return failed(error);
        types.append(OwnMimeType(extension));
    }
    // The entry is written before xdg-mime runs, so it already lists every type it is made the
    // default for.
    if (QString error = WriteDesktopFile(types); !error.isEmpty())
        return failed(error);
    // The arguments are "default", the entry's file name, then every type of the extension.
    if (QString error =
            Run(QStringLiteral("xdg-mime"),
                QStringList{QStringLiteral("default"), QLatin1String(cDesktopFileName)} + types);
        !error.isEmpty())
        return failed(error);
    result.Outcome = TAssociationOutcome::aoDone;
    result.MimeTypes = types;
    return result;
}

bool TAssociation::IsAssociated(const QString& fileName) const
{
    const QString extension = AssociableExtension(fileName);
    if (extension.isEmpty())
        return false;
    const TDesktopEntry entry = ReadDesktopEntry(DesktopFilePath());
    // The entry must start this exact program path; an entry naming another path counts as not
    // associated.
    if (entry.Exec != DesktopExecValue(m_programPath))
        return false;
    const QString own = OwnMimeType(extension);
    // The own type counts only while its package file exists, since without the package the
    // database no longer maps the extension to that type.
    if (entry.MimeTypes.contains(own) && QFileInfo::exists(MimePackagePath(extension)))
        return true;
    const QStringList known = KnownMimeTypes(extension);
    // Otherwise any database type of the extension that the entry lists is enough.
    for (const QString& type : known)
        if (type != own && entry.MimeTypes.contains(type))
            return true;
    return false;
}

TAssociationResult TAssociation::EnsureAssociated(const QString& fileName,
                                                  const QString& description) const
{
    // Checking first means an existing association does not rewrite the entry or run any program
    // again.
    if (IsAssociated(fileName))
        return {TAssociationOutcome::aoDone, {}, {}};
    return Associate(fileName, description);
}
