/*
 * Turns the program's arguments into a TCommandLine and carries it out at start. ClassifyArgument
 * looks at one argument alone. ParseCommandLine walks the list: after "--" every later argument
 * becomes a file name, caret switches wait for the next file, only the first startup action and
 * the first error are kept, and the argument after --search-in-files or --run-script is taken as
 * its file. RunStartupCommandLine then resolves, creates and opens the named files, or reopens the
 * last open files, and opens an untitled page when nothing was opened.
 */
#include "shell/uCommandLine.h"
#include "documents/uMainWindowOperations.h"

#include "base/uConfig.h"
#include "platform/uDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringView>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// Only ASCII 0-9 count, and an empty view is not a number, so "+" alone or "--line=" is rejected.
bool IsDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// An optional sign and decimal digits. The number is -1 when it does not fit an int, as a
// conversion with a default would give.
bool ParseSignedNumber(QStringView text, int& number)
{
    // The sign is stripped only to check the digits; toInt then reads the whole text with its
    // sign. "-5" gives -5, "+7" gives 7, "99999999999" returns true with -1, and "-" or "1a"
    // returns false.
    QStringView digits = text;
    if (!digits.isEmpty() &&
        (digits.front() == QLatin1Char('-') || digits.front() == QLatin1Char('+')))
        digits = digits.mid(1);
    if (!IsDigits(digits))
        return false;
    bool ok = false;
    const int value = text.toInt(&ok);
    number = ok ? value : -1;
    return true;
}

// "/x:" or "/y:" in any letter case, followed by nothing or a number.
bool IsCaretSwitch(const QString& argument, QChar letter, int& number)
{
    // Letter case is folded on the second character only: "/X:12" and "/x:12" both give 12, "/x:"
    // alone gives -1, and "/x:ab" is not a caret switch.
    if (argument.size() < 3 || argument[0] != QLatin1Char('/') || argument[2] != QLatin1Char(':') ||
        argument[1].toLower() != letter)
        return false;
    const QStringView rest = QStringView(argument).mid(3);
    if (rest.isEmpty()) {
        number = -1;
        return true;
    }
    return ParseSignedNumber(rest, number);
}

bool IsLongNumberSwitch(const QString& argument, QLatin1String prefix, int& number)
{
    // A bad or empty number after the prefix returns false, so ClassifyArgument keeps "--line=x"
    // as a wrong switch.
    if (!argument.startsWith(prefix))
        return false;
    return ParseSignedNumber(QStringView(argument).mid(prefix.size()), number);
}

QString WrongSwitchMessage(const QString& argument)
{
    // Bare --column or --line, or either with a bad value, gets the hint with an example; any
    // other argument gets the hint about --.
    for (const char* name : {"--column", "--line"}) {
        const QLatin1String option(name);
        if (argument == option || argument.startsWith(option + QLatin1Char('=')))
            return QStringLiteral("%1 needs a number, as in %1=12 (got \"%2\")")
                .arg(option, argument);
    }
    return QStringLiteral("unknown option \"%1\"; put -- before a file name that begins with --")
        .arg(argument);
}

} // namespace

TArgument ClassifyArgument(const QString& argument)
{
    // An argument that matches no branch, such as "-x", "+" or "/x:ab", keeps TArgument's default
    // values.
    TArgument result;
    int number = -1;
    if (argument.isEmpty()) {
        result.Kind = TArgumentKind::akEmpty;
    } else if (argument == QLatin1String("--")) {
        result.Kind = TArgumentKind::akEndOfSwitches;
    } else if (argument.startsWith(QLatin1String("--"))) {
        // Any argument starting with "--" is a wrong switch unless an exact name or a number
        // prefix below matches, so "--HELP" or "--line=" is reported.
        result.Kind = TArgumentKind::akWrongSwitch;
        if (argument == QLatin1String("--help"))
            result.Kind = TArgumentKind::akHelp;
        else if (argument == QLatin1String("--version"))
            result.Kind = TArgumentKind::akVersion;
        else if (argument == QLatin1String("--search-in-files"))
            result.Kind = TArgumentKind::akSearchInFiles;
        else if (argument == QLatin1String("--run-script"))
            result.Kind = TArgumentKind::akRunScript;
        else if (argument == QLatin1String("--print"))
            result.Kind = TArgumentKind::akPrint;
        else if (argument == QLatin1String("--print-preview"))
            result.Kind = TArgumentKind::akPrintPreview;
        else if (IsLongNumberSwitch(argument, QLatin1String("--column="), number))
            result = {TArgumentKind::akColumn, number};
        else if (IsLongNumberSwitch(argument, QLatin1String("--line="), number))
            result = {TArgumentKind::akLine, number};
    } else if (argument.startsWith(QLatin1Char('+')) && IsDigits(QStringView(argument).mid(1))) {
        // Digits too large for an int give line -1, the same as ParseSignedNumber.
        bool ok = false;
        const int line = argument.mid(1).toInt(&ok);
        result = {TArgumentKind::akLine, ok ? line : -1};
    } else if (argument == QLatin1String("/p") || argument == QLatin1String("/P")) {
        result.Kind = TArgumentKind::akPrint;
    } else if (argument == QLatin1String("/pp") || argument == QLatin1String("/PP")) {
        result.Kind = TArgumentKind::akPrintPreview;
    } else if (argument == QLatin1String("/i") || argument == QLatin1String("/I")) {
        result.Kind = TArgumentKind::akThemes;
    } else if (argument == QLatin1String(cUninstallSwitch)) {
        result.Kind = TArgumentKind::akUninstall;
    } else if (IsCaretSwitch(argument, QLatin1Char('x'), number)) {
        result = {TArgumentKind::akColumn, number};
    } else if (IsCaretSwitch(argument, QLatin1Char('y'), number)) {
        result = {TArgumentKind::akLine, number};
    }
    return result;
}

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    TCommandLine result;
    // Switches are read until "--"; after it every non-empty argument, even "--help", is a file
    // name.
    bool switches = true;
    bool hasColumn = false;
    bool hasLine = false;
    int column = -1;
    int line = -1;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        TArgument item = ClassifyArgument(argument);
        // Empty arguments stay empty even after "--" and are ignored.
        if (!switches && item.Kind != TArgumentKind::akEmpty)
            item = {TArgumentKind::akFileName, -1};
        switch (item.Kind) {
        case TArgumentKind::akFileName:
            result.Files.append({argument, hasColumn ? column : -1, hasLine ? line : -1});
            hasColumn = hasLine = false;
            break;
        case TArgumentKind::akColumn:
            column = item.Number;
            hasColumn = true;
            break;
        case TArgumentKind::akLine:
            line = item.Number;
            hasLine = true;
            break;
        case TArgumentKind::akPrint:
        case TArgumentKind::akPrintPreview:
        case TArgumentKind::akThemes:
            // The first of print, preview and themes wins; later ones are ignored.
            if (result.Action == TStartupAction::saNone)
                result.Action = item.Kind == TArgumentKind::akPrint ? TStartupAction::saPrint
                                : item.Kind == TArgumentKind::akPrintPreview
                                    ? TStartupAction::saPrintPreview
                                    : TStartupAction::saThemes;
            break;
        case TArgumentKind::akHelp:
            result.Help = true;
            break;
        case TArgumentKind::akVersion:
            result.Version = true;
            break;
        case TArgumentKind::akSearchInFiles:
            // The job file is taken as it is, even when it begins with "--".
            if (index + 1 < arguments.size() && !arguments[index + 1].isEmpty()) {
                result.SearchInFiles = true;
                result.SearchJobFile = arguments[++index];
            } else if (result.Error.isEmpty()) {
                // Also reached when the next argument is empty; that argument is not consumed and
                // is read next as an empty one.
                result.Error = QStringLiteral("--search-in-files needs a job file");
            }
            break;
        case TArgumentKind::akRunScript:
            // The script file is taken as it is, even when it begins with "--".
            if (index + 1 < arguments.size() && !arguments[index + 1].isEmpty()) {
                result.ScriptFile = arguments[++index];
            } else if (result.Error.isEmpty()) {
                result.Error = QStringLiteral("--run-script needs a script file");
            }
            break;
        case TArgumentKind::akEndOfSwitches:
            switches = false;
            break;
        case TArgumentKind::akWrongSwitch:
            // Only the first error is kept, so the message names the earliest problem.
            if (result.Error.isEmpty())
                result.Error = WrongSwitchMessage(argument);
            break;
        case TArgumentKind::akEmpty:
        // The uninstall switch is handled by IsUninstallCommandLine, which accepts it only as the
        // sole argument.
        case TArgumentKind::akUninstall:
            break;
        }
    }
    // A file named together with --search-in-files is an error only if no earlier error was found;
    // the message names the first file.
    if (result.SearchInFiles && !result.Files.isEmpty() && result.Error.isEmpty())
        result.Error = QStringLiteral("--search-in-files runs a job file and opens no files "
                                      "(got \"%1\")")
                           .arg(result.Files.front().FileName);
    // Caret switches after the last file belong to that file.
    TOpenRequest* target = result.Files.isEmpty() ? nullptr : &result.Files.last();
    if (hasColumn)
        (target ? target->Column : result.Column) = column;
    if (hasLine)
        (target ? target->Line : result.Line) = line;
    return result;
}

bool IsUninstallCommandLine(const QStringList& arguments)
{
    // Only the uninstall switch on its own counts; among other arguments ParseCommandLine ignores
    // it.
    return arguments.size() == 1 && arguments.front() == QLatin1String(cUninstallSwitch);
}

QString CommandLineHelpText()
{
    // The theme switch is recognised but does nothing yet: it joins this text when its command
    // exists.
    return QStringLiteral(
        "Usage: tessary [options] [file...]\n"
        "Opens each file in the running Tessary of this user, or starts Tessary.\n"
        "A file that does not exist is created empty.\n"
        "\n"
        "  +N, --line=N, /y:N    put the caret on line N of the next file named\n"
        "  --column=N, /x:N      put the caret in column N of the next file named\n"
        "                        (after the last file: of the last file)\n"
        "  --print, /p           print the active page on the current printer and exit\n"
        "  --print-preview, /pp  show the active page's print preview\n"
        "  --search-in-files JOBFILE\n"
        "                        run the search-in-files job described in JOBFILE\n"
        "                        without a window, print its result lines and totals\n"
        "                        (exit code 1 when a folder or file could not be\n"
        "                        searched or written, 2 when the job cannot run)\n"
        "  --run-script FILE     run the script FILE once the files are open, in the\n"
        "                        running Tessary or a new one (JavaScript, \".js\")\n"
        "  --                    every later argument is a file name\n"
        "  --help                show this text and exit\n"
        "  --version             show the version and exit\n");
}

QString CommandLineVersionText()
{
    return QLatin1String(cProductName) + QLatin1Char(' ') + ProgramVersion() + QLatin1Char('\n');
}

QString ResolveFileName(const QString& name, const QString& folder)
{
    if (name.isEmpty())
        return {};
    // Relative names resolve against folder, or the current folder when it is empty, and cleanPath
    // removes "." and "..": "../b.txt" with folder "/home/u/x" gives "/home/u/b.txt". An empty
    // name gives empty, not the folder.
    const QDir base(folder.isEmpty() ? QDir::currentPath() : folder);
    return QDir::cleanPath(base.absoluteFilePath(name));
}

bool CreateEmptyFileIfMissing(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    // Returns true only when it made the file; an existing file or any error gives false. The
    // descriptor is closed at once, O_CLOEXEC keeps it from any child process, O_NOCTTY keeps a
    // terminal device from becoming the controlling terminal, and 0666 is reduced by the umask.
    const QByteArray path = QFile::encodeName(fileName);
    // O_EXCL: an existing file (or a symlink, even a dangling one) is left alone.
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void RunStartupCommandLine(const TCommandLine& commandLine, TMainWindowOperations& window,
                           bool openLastFile, const std::function<QStringList()>& readLastOpenFiles)
{
    // A std::exception thrown while opening is shown in a message box and counted as not opened,
    // so one bad file does not stop the others.
    auto open = [&window](const QString& name, int column, int line) {
        try {
            window.OpenFileAt(name, column, line);
            return true;
        } catch (const std::exception& error) {
            ShowMessageBox(QStringLiteral("Error"), QString::fromLocal8Bit(error.what()),
                           MB_OK | MB_ICONERROR);
            return false;
        }
    };
    int opened = 0;
    if (!commandLine.Files.isEmpty()) {
        // Names are resolved against the folder the program started in, and a missing file is
        // created empty before it is opened; a failed create is not reported here.
        const QString here = QDir::currentPath();
        for (const TOpenRequest& request : commandLine.Files) {
            const QString name = ResolveFileName(request.FileName, here);
            CreateEmptyFileIfMissing(name);
            opened += open(name, request.Column, request.Line) ? 1 : 0;
        }
    } else if (openLastFile) {
        // The reading function may be empty or may throw; either way nothing is reopened.
        QStringList files;
        try {
            if (readLastOpenFiles)
                files = readLastOpenFiles();
        } catch (const std::exception&) {
            files.clear(); // an unreadable list opens nothing
        }
        for (const QString& name : files) {
            // Empty names and files that no longer exist are skipped, and do not use up the caret
            // switches meant for the first existing file.
            if (name.isEmpty() || !QFileInfo::exists(name))
                continue;
            // The caret switches go to the first reopened file: its page, the least recently
            // activated, is the one to be active once all are open.
            const bool first = opened == 0;
            opened +=
                open(name, first ? commandLine.Column : -1, first ? commandLine.Line : -1) ? 1 : 0;
        }
    }
    // An empty page opens whenever nothing else did: no files named, every open failed, or no last
    // file left.
    if (opened == 0)
        window.NewUntitledPage();
}
