/*
 * Works out the status bar panel texts and the main window title from the active page. A text page
 * fills every panel from its caret, encoding, highlighter index and saved size. A hex page fills
 * its panels from its THexDocument and leaves the line-break panel empty. A null page of either
 * kind gives all-empty panels. The small text helpers are shared by both paths.
 */
#include "shell/uStatusPanels.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "documents/uCharset.h"
#include "documents/uPageSource.h"
#include "hex/uHexDocument.h"
#include "hex/uPageHex.h"
#include "options/dmHL.h"

#include <QLocale>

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
    // QLocale() is the default locale, so the grouping follows it: 12345 gives "  12,345 bytes" in
    // an English locale.
    return QStringLiteral("  ") + QLocale().toString(bytes) + QStringLiteral(" bytes");
}

qint64 PageSizeBytes(const TPageSource& page)
{
    return page.SavedSize();
}

QString PageCharsetCaption(const TPageSource& page)
{
    // Both UTF-16 byte orders share one caption. Any other encoding falls back to the page's own
    // charset, so a single-byte page shows its charset's caption.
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

TStatusPanels StatusPanelsOf(const TPageHex* page)
{
    constexpr int cStrBinary = 366;
    if (!page)
        return {};
    const THexDocument& document = page->Document();
    TStatusPanels panels;
    panels.Caret = HexCaretPanelText(document.CaretPosition(), document.SelCount());
    // Typing on a hex page always overwrites, whatever the Insert key last said.
    panels.InsertMode = InsertModePanelText(true);
    panels.Scheme = LanguageText(cStrBinary);
    panels.Charset = HexCharsetCaption(document.Translation());
    // LineBreak stays empty here, since a hex page has no line-break style.
    panels.Size = SizePanelText(document.DataSize());
    return panels;
}

QString MainWindowTitle(const QString& activeCaption)
{
    const QString product = QString::fromLatin1(cProductName);
    // An empty caption gives the product name alone; "a.txt" gives "a.txt - " followed by the
    // product name.
    if (activeCaption.isEmpty())
        return product;
    return activeCaption + QStringLiteral(" - ") + product;
}
