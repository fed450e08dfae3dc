/*
 * Implements the file-bound half of an editor page: absolute names, the caption, the extension,
 * the checks that ask the user before a save, and the close sequence. Save and Reload call the
 * subclass's SaveToFile and LoadFromFile with the stored name. UpdateChecksum and
 * AdoptRecoveredFile set the file stamp that MayReplaceChangedFile compares against: the first
 * clears the recovered flag and the second sets it. CloseQuery runs before the window goes, then
 * Closing.
 */
#include "documents/uPageEditor.h"

#include "base/uLanguage.h"
#include "documents/uChecksum.h"
#include "documents/uHistory.h"
#include "platform/uDesktop.h"
#include "platform/uFileWriter.h"

#include <QDir>
#include <QFileInfo>

namespace
{
constexpr int cStrUntitled = 192;
constexpr int cStrSaveChanges = 193;
} // namespace

QString ExtractFileName(const QString& fileName)
{
    // With no slash, lastIndexOf gives -1, so mid(0) returns the whole name; "a/b.txt" gives
    // "b.txt". Only '/' counts as a separator.
    return fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
}

TPageEditor::TPageEditor(TPageWindow* window)
    : TPageCustom(window)
{
}

QString TPageEditor::AbsoluteName(const QString& fileName)
{
    // The current folder is read at call time, and loads change it: from "/home/u/src", "../x"
    // becomes "/home/u/x".
    return QDir::isAbsolutePath(fileName)
               ? fileName
               : QDir::cleanPath(QDir::current().absoluteFilePath(fileName));
}

bool TPageEditor::MayOverwrite(const QString& fileName, QString& reason)
{
    // A writable file passes without a question; a Yes passes too. Otherwise reason gets the full
    // path.
    if (!IsReadOnlyFile(fileName) ||
        ShowMessageBox(QStringLiteral("Warning"),
                       ExtractFileName(fileName) +
                           QStringLiteral(" is a read-only file.\nDo you wish to overwrite it?"),
                       MB_ICONQUESTION | MB_YESNO) == IDYES)
        return true;
    reason = QStringLiteral("%1 is a read-only file.").arg(fileName);
    return false;
}

bool TPageEditor::Save()
{
    return !IsUntitled() && SaveToFile(m_fileName);
}

bool TPageEditor::Reload()
{
    return !IsUntitled() && LoadFromFile(m_fileName, true);
}

void TPageEditor::UpdateCaption()
{
    const QString prefix = GetModified() ? QStringLiteral("*") : QString();
    if (!IsUntitled())
        SetCaption(prefix + ExtractFileName(m_fileName));
    else
        SetCaption(prefix + GetLanguage().Entry(cStrUntitled) + QLatin1Char('-') +
                   QString::number(m_untitledNumber));
}

QString TPageEditor::GetExtension() const
{
    const QString name = ExtractFileName(m_fileName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 means a leading dot is no separator: ".bashrc" has no extension, "a.tar.gz" gives
    // "gz", and "name." gives an empty string.
    return dot > 0 ? name.mid(dot + 1) : QString();
}

void TPageEditor::ShowMaximized()
{
    if (Window())
        Window()->ShowWindowMaximized();
}

void TPageEditor::SetUntitledNumber(int number)
{
    m_untitledNumber = number;
    UpdateCaption();
}

void TPageEditor::UpdateChecksum()
{
    m_checksum = FileChecksumText(m_fileName);
    m_fileStamp = FileStampOf(m_fileName);
    // The page now matches its file, so a later save no longer asks about a changed file.
    m_recovered = false;
}

void TPageEditor::AdoptRecoveredFile(const QString& fileName, const TFileStamp& stamp)
{
    m_fileName = fileName;
    // The watcher compares the file with this: it must not offer to reload the file over the
    // recovered text.
    m_checksum = FileChecksumText(fileName);
    m_fileStamp = stamp;
    m_recovered = true;
}

bool TPageEditor::MayReplaceChangedFile(const QString& fileName, QString& reason) const
{
    // Passes when the stamp is from this run, when saving under another name, or when the file's
    // stamp is unchanged. No is the default button.
    if (!m_recovered || fileName != m_fileName || FileStampOf(fileName) == m_fileStamp)
        return true;
    if (ShowMessageBox(QStringLiteral("Warning"),
                       QStringLiteral("%1 changed on disk after the recovered text was last "
                                      "edited.\nDo you wish to overwrite it?")
                           .arg(ExtractFileName(fileName)),
                       MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) == IDYES)
        return true;
    reason = QStringLiteral("%1 changed on disk since the text was recovered.").arg(fileName);
    return false;
}

bool TPageEditor::CloseQuery(const TSaveAsHandler& saveAs)
{
    if (!GetModified())
        return true;
    const QString name = IsUntitled() ? GetLanguage().Entry(cStrUntitled) + QLatin1Char('-') +
                                            QString::number(m_untitledNumber)
                                      : ExtractFileName(m_fileName);
    switch (MessageBox(GetLanguage().Format(cStrSaveChanges, {name}),
                       MB_ICONQUESTION | MB_YESNOCANCEL)) {
    case IDNO:
        return true;
    case IDYES:
        if (IsUntitled())
            return saveAs && saveAs(*this);
        return Save();
    // Cancel, or any other answer, keeps the window.
    default:
        return false;
    }
}

void TPageEditor::Closing(TRecentFiles* recentFiles)
{
    if (recentFiles && !IsUntitled() && QFileInfo(m_fileName).isFile())
        recentFiles->Add(m_fileName);
    StorePosition();
}
