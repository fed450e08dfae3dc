#pragma once

// The encoding and charset of a text page, and the snapshot behind the charset menu.
//
// The editor text is Unicode (UTF-8 bytes); a charset is a way to read the page's bytes. The
// first switch after a load or an edit takes a snapshot: the page's bytes as they are in the
// current charset. Every switch then reads those same bytes in the new charset, so trying
// charsets one after another always starts from the same bytes, and coming back to the first
// charset shows the text as it was, with the encoding and byte order mark it had, so an unedited
// page saves its bytes unchanged. Invariant: decoding CharsetSnapshot() in SnapshotCharset()
// gives the text the snapshot was taken from.
//
// Charset 10 ("UTF-16") reads and writes 8-bit bytes in the working code page, like charset 0:
// its snapshot bytes are the text in the working code page. When the text holds characters the
// current charset cannot, the snapshot holds the UTF-8 bytes and SnapshotCharset() is 9.

#include "documents/uCharset.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// How a page writes its text: encoding, charset and byte order mark.
struct TCharsetWriting {
    TTextEncoding Encoding = teAnsi;
    int Charset = cCharsetWindows;
    bool Bom = false;
    bool operator==(const TCharsetWriting&) const = default;
};

// The outcome of a charset switch.
struct TCharsetSwitch {
    // The text cannot be read in that charset without losing bytes, or the system cannot
    // convert it: nothing changed.
    bool Refused = false;
    // The page's new text; nothing when the text stays as it is.
    std::optional<QByteArray> Text;
};

class TCharsetState
{
public:
    // A new page: 8-bit text in charset 0.
    TCharsetState() = default;

    TTextEncoding Encoding() const { return m_encoding; }
    int Charset() const { return m_charset; }
    // Whether a save writes a byte order mark (teUTF8 and UTF-16 only).
    bool Bom() const { return m_bom; }
    const QByteArray& CharsetSnapshot() const { return m_snapshot; }
    int SnapshotCharset() const { return m_snapshotCharset; }

    // After a load: the file's encoding, charset and byte order mark; clears the snapshot.
    void SetLoaded(TTextEncoding encoding, int charset, bool bom);
    // The page is to be written as UTF-8 from now on (a new page, or the user chose to save a
    // text its charset cannot hold as UTF-8). utf8WithoutBom is the general option "UTF8BOM".
    void SetUTF8(bool utf8WithoutBom);

    TCharsetWriting Writing() const { return {m_encoding, m_charset, m_bom}; }
    // Puts back how the page was written at an earlier point (an undo does); clears the snapshot.
    void SetWriting(const TCharsetWriting& writing);

    // Switches to charset n (an index of uCharsetIndex.h): sets the encoding (0 and the More
    // charsets make the page 8-bit, 9 UTF-8, 10 UTF-16 little-endian; a page already in that
    // encoding keeps its byte order and byte order mark, and one newly made UTF-8 takes its mark
    // from utf8WithoutBom), then, when n differs from the current charset and the text is not
    // empty, gives the new text: the snapshot bytes read in charset n. A charset that cannot
    // read those bytes back unchanged, or that the system cannot convert, is refused and leaves
    // everything as it was.
    TCharsetSwitch SetCharset(int n, QByteArrayView currentText, bool utf8WithoutBom = false);

    // Every edit and every load clears the snapshot, so the next switch starts from the text.
    void ClearSnapshot();

private:
    TTextEncoding m_encoding = teAnsi;
    int m_charset = cCharsetWindows;
    bool m_bom = false;
    QByteArray m_snapshot;
    int m_snapshotCharset = cCharsetWindows;
    // The page's charset, encoding and byte order mark when the snapshot was taken.
    int m_snapshotFrom = cCharsetWindows;
    TTextEncoding m_snapshotEncoding = teAnsi;
    bool m_snapshotBom = false;
    bool m_hasSnapshot = false;
};
