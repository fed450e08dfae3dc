#pragma once

// The scripts the user can run: the files of two scripts folders. The user's own folder (below
// the user data folder) comes first and is the only one written to; the shipped folder of the
// install folder (which may be read-only) comes after, and a user script hides a shipped one of
// the same name. A script's name is its file name with the extension; every entry of a folder
// counts, sub-folders included, so that what the folder holds is what the user sees.

#include <QList>
#include <QString>

class TScriptsOptions;

struct TScriptEntry {
    QString Name;
    QString Path;
    bool Shipped = false;
    bool operator==(const TScriptEntry&) const = default;
};

class TScriptCatalogue
{
public:
    TScriptCatalogue(const QString& userFolder, const QString& shippedFolder);
    // The folders of the running program: UserDataFolder() + "scripts/" and the install
    // folder's "scripts/".
    static TScriptCatalogue Default();

    QString UserFolder() const { return m_userFolder; }
    QString ShippedFolder() const { return m_shippedFolder; }

    // The user's entries in the order the file system gives them, then the shipped ones whose
    // names the user's folder does not hold.
    QList<TScriptEntry> Scripts() const;
    // The file a script name runs from; empty when neither folder holds it. A name that is no
    // plain file name (empty, ".", "..", holding "/") reaches no file.
    QString PathOf(const QString& name) const;
    // Whether the user's folder holds a file of that name.
    bool UserScriptExists(const QString& name) const;

    // The name Add makes of what the user typed: ".js" is added when it has no extension.
    static QString NewScriptName(const QString& typed);
    // Whether a name can be a script file of the user's folder (a plain file name).
    static bool IsValidName(const QString& name);
    // The text of a new script.
    static QString NewScriptText();
    // Writes a new script (replacing a file of the name) into the user's folder, creating the
    // folder; false with error set when it could not.
    bool CreateScript(const QString& name, QString& error) const;
    // The path a script is saved to when edited: always the user's folder.
    QString UserPathOf(const QString& name) const;

    // The text of a script file, read whole; nullopt-like false with error set when unreadable.
    static bool ReadScript(const QString& path, QString& text, QString& error);

private:
    QString m_userFolder;    // ends in "/"
    QString m_shippedFolder; // ends in "/"; may be empty
};

// Assign in the selector: every slot that holds name (ignoring letter case) is emptied; then,
// unless choice is 0 ("None"), slot choice - 1 takes the name.
void AssignScriptSlot(TScriptsOptions& scriptSlots, const QString& name, int choice);
// The chooser's text of a slot: "Ctrl+F1" .. "Ctrl+F12"; "None" for -1.
QString SlotShortcutText(int slot);
