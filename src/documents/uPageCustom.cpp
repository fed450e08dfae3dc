/*
 * Decides from a file's first bytes whether it opens as text or as hex, and gives each page its
 * window link, its caption and the destroy and caption callbacks the collection installs.
 */
#include "documents/uPageCustom.h"

#include "documents/uCharset.h"
#include "platform/uFileReader.h"

#include <QFile>

#include <algorithm>
#include <unistd.h>

TFileKind FileKindOf(const QString& fileName)
{
    // A folder, a pipe or a device is no document (and a pipe would block the open).
    const int fd = OpenFileForReading(fileName);
    QFile file;
    // With AutoCloseHandle the QFile closes fd itself; when the open fails, a valid fd is closed
    // here.
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return TFileKind::fkText; // the text page's load reports the error
    }
    // Only the head is read; the size lets the UTF-16 test weigh the file length.
    return FileKindOf(file.read(cUTF16TestBytes), file.size());
}

TFileKind FileKindOf(QByteArrayView head, qint64 fileSize)
{
    // UTF-16 text and a UTF-8 BOM decide for text before the binary test runs; each test sees at
    // most its own byte count.
    if (IsUTF16Text(head.first(std::min(head.size(), cUTF16TestBytes)), fileSize) ||
        StartsWithUTF8BOM(head))
        return TFileKind::fkText;
    return IsBinary(head.first(std::min(head.size(), cBinaryTestBytes))) ? TFileKind::fkHex
                                                                         : TFileKind::fkText;
}

TPageCustom::TPageCustom(TPageWindow* window)
    : m_window(window)
{
}

TPageCustom::~TPageCustom()
{
    // Runs in the base destructor, when the derived parts are already gone; the collection only
    // compares the pointer.
    if (m_onDestroyWindow)
        m_onDestroyWindow(this);
}

void TPageCustom::SetCaption(const QString& caption)
{
    // An unchanged caption returns early, so neither the window nor the handler hears of it.
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (m_window)
        m_window->SetWindowCaption(caption);
    if (m_onCaptionChanged)
        m_onCaptionChanged(this);
}

void TPageCustom::Show()
{
    if (m_window)
        m_window->ShowWindow();
}
