#include "shell/uStatusPanels.h"

#include "documents/uCharset.h"
#include "documents/uPageSource.h"
#include "options/dmHL.h"
#include "shell/uConfig.h"

#include <QLocale>

namespace
{
// Counted without decoding: every caret move asks, and the text may be large. A byte that is not
// well-formed UTF-8 counts as the one replacement character it becomes.
qint64 UTF16Units(QByteArrayView utf8)
{
    qint64 units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 && byte <= 0xF4 ? 2 : 1;
    }
    return units;
}
} // namespace

QString CaretPanelText(int line, int column)
{
    return QStringLiteral("%1 : %2").arg(line).arg(column);
}

QString InsertModePanelText(bool overwrite)
{
    return overwrite ? QStringLiteral("Overwrite") : QStringLiteral("Insert");
}

QString SizePanelText(qint64 bytes)
{
    return QStringLiteral("  ") + QLocale().toString(bytes) + QStringLiteral(" bytes");
}

qint64 PageSizeBytes(const TPageSource& page)
{
    const QByteArrayView text = page.Buffer().Utf8Text();
    switch (page.Encoding()) {
    case teUTF16LE:
    case teUTF16BE:
        return UTF16Units(text) * 2;
    default:
        return text.size();
    }
}

QString PageCharsetCaption(const TPageSource& page)
{
    switch (page.Encoding()) {
    case teUTF8:
        return CharsetCaption(cCharsetUTF8);
    case teUTF16LE:
    case teUTF16BE:
        return CharsetCaption(cCharsetUTF16);
    default:
        return CharsetCaption(page.Charset());
    }
}

TStatusPanels StatusPanelsOf(const TPageSource* page, bool overwrite)
{
    if (!page)
        return {};
    TStatusPanels panels;
    panels.Caret = CaretPanelText(page->CaretLine(), page->CaretColumn());
    panels.InsertMode = InsertModePanelText(overwrite);
    panels.Scheme = GetHighlighters().Entry(page->HighlighterIndex()).Name;
    panels.Charset = PageCharsetCaption(*page);
    panels.LineBreak = LineBreakStyleCaption(page->LineBreakStyle());
    panels.Size = SizePanelText(PageSizeBytes(*page));
    return panels;
}

QString MainWindowTitle(const QString& activeCaption)
{
    const QString product = QString::fromLatin1(cProductName);
    if (activeCaption.isEmpty())
        return product;
    return activeCaption + QStringLiteral(" - ") + product;
}
