#pragma once

// The three exporters of a highlighted text: a complete HTML, RTF or LaTeX document whose
// colours, bold and italic follow the text's styles, in the exporters' font (Courier New,
// 13 pixels, black) on the given background, with the special characters of each format escaped.

#include "printing/uStyledText.h"

#include <QByteArray>
#include <QString>

enum class TExportFormat { efHTML, efRTF, efTeX };

struct TExportFormatInfo {
    QString Filter;           // the save dialog's filter, in the "Name|*.a;*.b" form
    QString DefaultExtension; // without the dot
};
TExportFormatInfo ExportFormatInfo(TExportFormat format);

// The document of `text` in `format`; its title is text.Title. The font and background of the
// text are the exporter's (TStyledText::Font and Background): callers set them.
QByteArray ExportText(const TStyledText& text, TExportFormat format);

// An HTML fragment of `text` to paste into another document: one pre element whose font, colours,
// bold and italic are inline styles (nothing refers to a style sheet), without a title.
QByteArray ExportHtmlFragment(const TStyledText& text);
// The exporters' own font and the text background they use.
TFontSpec ExportFont();

// Writes the export to fileName through the crash-safe writer: a failure leaves no file (or
// the old one untouched) and sets error to the reason with the path.
bool WriteExport(const TStyledText& text, TExportFormat format, const QString& fileName,
                 QString* error);
