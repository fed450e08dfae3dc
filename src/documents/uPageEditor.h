#pragma once

// A page that edits a file: the text page (TPageSource) and the hex page. It holds the file name,
// the untitled number and the checksum, and declares the operations every command uses, in their
// fixed order.

#include "documents/uPageCustom.h"
#include "platform/uFileIdentity.h"

#include <QString>
#include <functional>

class TRecentFiles;

class TPageEditor : public TPageCustom
{
public:
    // The main window's Save As for a page: true when the page was saved under a new name.
    using TSaveAsHandler = std::function<bool(TPageEditor& page)>;

    explicit TPageEditor(TPageWindow* window = nullptr);

    // The operations in slot order.
    virtual void Focus() = 0;
    virtual bool GetGutterVisible() const = 0;
    virtual void SetGutterVisible(bool visible) = 0;
    virtual bool SearchReplace(bool replace, bool backwards) = 0;
    // False for an untitled page, else SaveToFile(FileName).
    virtual bool Save();
    virtual bool SaveToFile(const QString& fileName) = 0;
    virtual bool LoadFromFile(const QString& fileName, bool reloading) = 0;
    virtual bool IsUntitled() const { return m_fileName.isEmpty(); }
    virtual bool GetModified() const = 0;
    virtual bool GetReadOnly() const = 0;
    virtual bool SelAvail() const = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void Undo() = 0;
    virtual bool CanUndo() const = 0;
    virtual QString GetSelText() const = 0;
    virtual QString GetText() const = 0;
    virtual void Redo() = 0;
    virtual bool CanRedo() const = 0;
    virtual void CutToClipboard() = 0;
    virtual bool CanCut() const { return SelAvail() && !GetReadOnly(); }
    virtual void PasteFromClipboard() = 0;
    virtual bool CanPaste() const = 0;
    virtual void CopyToClipboard() = 0;
    virtual void ClearSelection() = 0;
    virtual void SelectAll() = 0;
    virtual QString GetWordAtCaret() const = 0;

    QString GetFileName() const { return m_fileName; }
    // False for an untitled page, else LoadFromFile(FileName, true).
    bool Reload();
    QString GetChecksum() const { return m_checksum; }
    // What the page's file looked like when the page last read or wrote it.
    TFileStamp FileStamp() const { return m_fileStamp; }
    void SetChecksum(const QString& checksum) { m_checksum = checksum; }
    // "*" when modified, then the file name without folder, or "Untitled-N" for an untitled page.
    void UpdateCaption();
    // The file name's extension without the dot; empty when it has none.
    QString GetExtension() const;
    void ShowMaximized();
    int GetUntitledNumber() const { return m_untitledNumber; }
    void SetUntitledNumber(int number);

    // Asked before the window closes: true when it may close. A modified page asks whether to
    // save; Yes saves (an untitled page through saveAs) and allows closing only when that worked.
    bool CloseQuery(const TSaveAsHandler& saveAs);
    // The bookkeeping of a closing window: the file goes on the recent-files list (when it exists
    // and a list is given) and the page's position into the history. Errors are ignored.
    void Closing(TRecentFiles* recentFiles);
    // Stores where the user is in the page in the history; nothing for an untitled page.
    virtual void StorePosition() {}

protected:
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    // A name as the page's file operations take it: relative names join the current folder.
    static QString AbsoluteName(const QString& fileName);
    // Before a save to fileName: a file we may not write is replaced only when the user says
    // so (a rename would replace it without asking). False, with reason set, when not.
    static bool MayOverwrite(const QString& fileName, QString& reason);
    // The checksum text and the stamp of the page's file; the checksum is empty when the file
    // cannot be read. Ends the question of MayReplaceChangedFile: the page and the file agree.
    void UpdateChecksum();
    // A page whose text was brought back from a snapshot of an earlier run takes the file's stamp
    // of that run: the file may have changed since, and a save over it asks first.
    void AdoptRecoveredFile(const QString& fileName, const TFileStamp& stamp);
    // Before a save to fileName: a recovered page whose file changed on disk since the stamp it
    // took is saved over it only when the user says so. False, with reason set, when not.
    bool MayReplaceChangedFile(const QString& fileName, QString& reason) const;

private:
    int m_untitledNumber = 0;
    QString m_fileName;
    QString m_checksum;
    TFileStamp m_fileStamp;
    bool m_recovered = false; // the stamp is from a snapshot, not from this run's read or write
};

// The file name without its folder.
QString ExtractFileName(const QString& fileName);
