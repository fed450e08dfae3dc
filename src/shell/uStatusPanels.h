#pragma once

// The texts of the main window's status bar panels and of its title, worked out from the active
// page so that the window only has to show them.

#include <QString>

class TPageHex;
class TPageSource;

struct TStatusPanels {
    QString Caret;      // "line : column"
    QString InsertMode; // "Insert" or "Overwrite"
    QString Scheme;     // the highlighter scheme's name
    QString Charset;    // the charset menu's caption
    QString LineBreak;  // "DOS", "Unix" or "Mac"
    QString Size;       // "  N bytes"
};

// The panels of a text page; overwrite: the editor types over the text. All empty for no page.
TStatusPanels StatusPanelsOf(const TPageSource* page, bool overwrite);

// The panels of a hex page: the caret as "0x1F (0)" (caret byte, selected bytes), "Overwrite"
// (typing overwrites there), "Binary" for the scheme, the charset item's caption, no line breaks
// and the document's size. All empty for no page.
TStatusPanels StatusPanelsOf(const TPageHex* page);

QString CaretPanelText(int line, int column);
QString InsertModePanelText(bool overwrite);
// Two leading blanks and the locale's thousands separators: "  12,345 bytes".
QString SizePanelText(qint64 bytes);
// The bytes a save of the page writes, byte order mark included. Every caret move asks: only a
// page in a multi-byte charset encodes its text for it, once for each change.
qint64 PageSizeBytes(const TPageSource& page);
// The charset caption: 9 "UTF-8" and 10 "UTF-16" for those encodings, else the page's charset.
QString PageCharsetCaption(const TPageSource& page);

// The main window's title: "caption - product", the product alone without an active page.
QString MainWindowTitle(const QString& activeCaption);
