#pragma once

// Makes the program the desktop's default application for the files of one extension, the
// freedesktop.org way and for the user only: a "tessary.desktop" entry in the user's
// applications folder naming the file types it opens, a user MIME package for an extension the
// MIME database does not know, and "xdg-mime default" for the types.
//
// Every program is run with an argument list, never through a shell, so neither a file name nor
// an extension can become part of a command.

#include <QString>
#include <QStringList>
#include <functional>

struct TCommandResult {
    bool Started = false; // false: the program was not found or could not be run
    int ExitCode = -1;
    QString Output; // what it wrote on standard output and error
};

// Runs a program with its arguments and waits for it to end.
using TCommandRunner =
    std::function<TCommandResult(const QString& program, const QStringList& arguments)>;
// The runner of the program: the program found on PATH, run without a shell, given at most
// 60 seconds.
TCommandResult RunCommand(const QString& program, const QStringList& arguments);

enum class TAssociationOutcome {
    aoRefused, // nothing to do: no extension, or one that launches programs
    aoDone,
    aoFailed, // Message says why
};

struct TAssociationResult {
    TAssociationOutcome Outcome = TAssociationOutcome::aoRefused;
    QString Message;
    QStringList MimeTypes; // the types made to open in the program
};

class TAssociation
{
public:
    static constexpr const char* cDesktopFileName = "tessary.desktop";

    // dataHome: the user's data folder ($XDG_DATA_HOME, by default ~/.local/share) when empty.
    explicit TAssociation(const QString& programPath, const QString& dataHome = {},
                          TCommandRunner runner = RunCommand);

    // The lower-case extension of the file name without its dot, when files of that extension
    // may be associated; empty for a name without extension and for the extensions of programs,
    // scripts, installers and launchers (".exe", ".sh", ".desktop", ...): those stay with
    // whatever runs them.
    static QString AssociableExtension(const QString& fileName);

    // Associates the extension of fileName; description names its file type where the MIME
    // database has none.
    TAssociationResult Associate(const QString& fileName, const QString& description) const;
    // Whether our desktop entry opens files of the extension of fileName already: it starts this
    // program and lists a type of the extension (our own type only while its package is there).
    bool IsAssociated(const QString& fileName) const;
    // Associate, unless IsAssociated: what the program does for its project files at every start.
    // A user who has since chosen another program for them keeps that choice. An association in
    // place already is aoDone with no types.
    TAssociationResult EnsureAssociated(const QString& fileName, const QString& description) const;

    QString DesktopFilePath() const;
    QString MimeFolder() const;
    // The user MIME package written for an extension the database does not know.
    QString MimePackagePath(const QString& extension) const;
    // The type registered for such an extension: "application/x-tessary-" + the extension, with
    // every character outside a-z, 0-9, "+", "-" and "." written as "_" and its UTF-8 bytes in hex.
    static QString OwnMimeType(const QString& extension);
    // The Exec value of the desktop entry: the program quoted as the Desktop Entry rules ask,
    // then "%F".
    static QString DesktopExecValue(const QString& programPath);

private:
    QStringList KnownMimeTypes(const QString& extension) const;
    QString WriteMimePackage(const QString& extension, const QString& description) const;
    QString WriteDesktopFile(const QStringList& mimeTypes) const;
    QString Run(const QString& program, const QStringList& arguments) const;

    QString m_programPath;
    QString m_dataHome;
    TCommandRunner m_runner;
};
