/*
 * Finds scripts in two folders, the user's and the shipped one, and checks names, creates files
 * and reads them there. Both folders are kept with a trailing slash, so paths are built by plain
 * concatenation; an empty folder stays empty and is skipped. User scripts come first: they are
 * listed first and looked up first, and the user folder is the only one written to. The file also
 * maps the shortcut chooser's choices to slots and their labels.
 */
#include "scripting/uScriptCatalogue.h"

#include "base/uConfig.h"
#include "base/uProgramText.h"
#include "options/uApplicationOptions.h"
#include "options/uGeneralOptions.h"
#include "options/uScriptsOptions.h"
#include "platform/uFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
// "a/b" becomes "a/b/", and "a/b/" is returned unchanged.
QString WithSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

// Lists every entry, hidden and system ones and sub-folders included, unsorted, so the order is
// the file system's. A folder that does not exist gives an empty list.
QStringList Entries(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}
} // namespace

TScriptCatalogue::TScriptCatalogue(const QString& userFolder, const QString& shippedFolder)
    : m_userFolder(WithSlash(userFolder))
    , m_shippedFolder(WithSlash(shippedFolder))
{
}

TScriptCatalogue TScriptCatalogue::Default()
{
    const QString program = GetApplicationOptions().General().ProgramFolder();
    // Without a program folder the shipped folder stays empty, and only user scripts are found.
    return TScriptCatalogue(UserDataFolder() + QStringLiteral("scripts/"),
                            program.isEmpty() ? QString()
                                              : WithSlash(program) + QStringLiteral("scripts/"));
}

QList<TScriptEntry> TScriptCatalogue::Scripts() const
{
    QList<TScriptEntry> scripts;
    const QStringList own = Entries(m_userFolder);
    for (const QString& name : own)
        scripts.append({name, m_userFolder + name, false});
    // When both folders resolve to the same place, listing the shipped folder again would repeat
    // every entry. canonicalFilePath is empty for paths that do not exist, so two missing folders
    // also compare equal and end the listing here.
    if (QFileInfo(m_shippedFolder).canonicalFilePath() ==
        QFileInfo(m_userFolder).canonicalFilePath())
        return scripts;
    for (const QString& name : Entries(m_shippedFolder))
        if (!own.contains(name))
            scripts.append({name, m_shippedFolder + name, true});
    return scripts;
}

bool TScriptCatalogue::IsValidName(const QString& name)
{
    // Keeps a name to one entry inside the folder: "a/b.js", "." and ".." are refused.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(QChar(0));
}

QString TScriptCatalogue::PathOf(const QString& name) const
{
    if (!IsValidName(name))
        return {};
    // The user folder is checked before the shipped one, so a user copy wins.
    for (const QString& folder : {m_userFolder, m_shippedFolder})
        if (!folder.isEmpty() && QFileInfo::exists(folder + name))
            return folder + name;
    return {};
}

bool TScriptCatalogue::UserScriptExists(const QString& name) const
{
    return IsValidName(name) && QFileInfo::exists(m_userFolder + name);
}

QString TScriptCatalogue::UserPathOf(const QString& name) const
{
    return IsValidName(name) ? m_userFolder + name : QString();
}

QString TScriptCatalogue::NewScriptName(const QString& typed)
{
    const QString name = typed.trimmed();
    // "Tidy" becomes "Tidy.js", while "Tidy.vbs" is kept as it is. An empty result is returned
    // unchanged and later refused by IsValidName.
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QStringLiteral(".js");
}

QString TScriptCatalogue::NewScriptText()
{
    return QStringLiteral("Editor.InsertText(\"\\nHello World!\\n\");");
}

bool TScriptCatalogue::CreateScript(const QString& name, QString& error) const
{
    if (!IsValidName(name)) {
        error = QStringLiteral("\"%1\" is no valid script name.").arg(name);
        return false;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_userFolder)) {
        error = QStringLiteral("Cannot create the folder \"%1\".").arg(m_userFolder);
        return false;
    }
    TFileWriter writer(m_userFolder + name);
    if (!writer.Open() || !writer.Write(NewScriptText().toUtf8()) || !writer.Commit()) {
        error = writer.ErrorString();
        return false;
    }
    return true;
}

bool TScriptCatalogue::ReadScript(const QString& path, QString& text, QString& error)
{
    QFile file(path);
    // A folder is refused before opening, with its own error text.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        error = QFileInfo(path).isDir() ? QStringLiteral("Is a directory") : file.errorString();
        return false;
    }
    text = DecodeProgramText(file.readAll());
    return true;
}

// choice is the chooser index: 0 unbinds, and k binds slot k - 1. Every slot already holding the
// name, compared case-insensitively, is cleared first, so a script ends up with at most one slot.
// The chosen slot's earlier script is overwritten.
void AssignScriptSlot(TScriptsOptions& scriptSlots, const QString& name, int choice)
{
    for (int i = 0; i < TScriptsOptions::cSlotCount; ++i)
        if (scriptSlots.Slot(i).compare(name, Qt::CaseInsensitive) == 0)
            scriptSlots.SetSlot(i, QString());
    if (choice > 0)
        scriptSlots.SetSlot(choice - 1, name);
}

QString SlotShortcutText(int slot)
{
    // Slot 0 reads "Ctrl+F1", and anything outside 0 to cSlotCount - 1 reads "None".
    if (slot < 0 || slot >= TScriptsOptions::cSlotCount)
        return QStringLiteral("None");
    return QStringLiteral("Ctrl+F%1").arg(slot + 1);
}
