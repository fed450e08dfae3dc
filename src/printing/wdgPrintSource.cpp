/*
 * Gathers a source window's text and its per-character styles into a TStyledText for printing and
 * exporting, and copies it to the clipboard as HTML. StyledTextOf reads the bytes and style bytes
 * from the editor. ExportTextOf builds on it for the exporters, and PrepareFromEditor builds on it
 * for the print engine together with the print options.
 */
#include "printing/wdgPrintSource.h"

#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "options/uPrintOptions.h"
#include "platform/wdgSourceEditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

TStyledText StyledTextOf(TFormSource& form)
{
    return StyledTextOf(form, 0, form.Editor().Utf8Length());
}

TStyledText StyledTextOf(TFormSource& form, qint64 start, qint64 end)
{
    TSourceEditor& editor = form.Editor();
    const QByteArray styles = editor.StyleBytes(start, end);
    TStyledText text = TStyledText::FromUtf8(editor.Utf8Range(start, end), styles);
    // Without style bytes only look 0 is filled, from the editor's font colour; otherwise all 256
    // style looks are copied from the editor.
    if (styles.isEmpty()) {
        text.Looks[0] = TTextStyle{editor.Font().Color};
    } else {
        for (int style = 0; style < 256; ++style)
            text.Looks[size_t(style)] = editor.StyleLook(style);
    }
    text.Title = form.Page().Caption();
    text.Font = editor.Font();
    text.Background = editor.Color();
    text.TabWidth = editor.TabWidth();
    return text;
}

void PrepareFromEditor(TPrintEngine& engine, TFormSource& form, const TPrintOptions& options)
{
    TStyledText text = StyledTextOf(form);
    // With colours switched off, the base font prints black.
    if (!options.Colors())
        text.Font.Color = clBlack;
    engine.SetLayout(TPrintLayout::FromOptions(options));
    engine.SetDocument(std::move(text));
    ApplyHeaderFooter(options, engine);
    engine.SetMacros({form.Page().Caption(), QDateTime::currentDateTime()});
}

TStyledText ExportTextOf(TFormSource& form)
{
    return ExportTextOf(form, 0, form.Editor().Utf8Length());
}

TStyledText ExportTextOf(TFormSource& form, qint64 start, qint64 end)
{
    TStyledText text = StyledTextOf(form, start, end);
    const QString fileName = form.Page().GetFileName();
    if (!fileName.isEmpty())
        text.Title = ExtractFileName(fileName);
    text.Font = ExportFont();
    text.Background = clWindow;
    return text;
}

bool CopyAsHtml(TFormSource& form)
{
    TSourceEditor& editor = form.Editor();
    // A page without highlighting or with no text copies nothing and leaves the clipboard alone.
    if (!form.Page().IsHighlighted() || editor.Utf8Length() == 0)
        return false;
    const bool fragment = editor.HasSelection();
    TStyledText text = fragment ? ExportTextOf(form, editor.SelectionStart(), editor.SelectionEnd())
                                : ExportTextOf(form);
    if (text.Lines.isEmpty())
        return false;
    // An untitled page's document has no title.
    if (form.Page().GetFileName().isEmpty())
        text.Title.clear();
    const QByteArray html =
        fragment ? ExportHtmlFragment(text) : ExportText(text, TExportFormat::efHTML);
    // Line ends become CR LF only in the plain-text form; the HTML form keeps LF.
    const QString source = QString::fromUtf8(html).replace(u'\n', QStringLiteral("\r\n"));
    auto* data = new QMimeData;
    data->setHtml(QString::fromUtf8(html));
    data->setText(source);
    // The clipboard takes ownership of the QMimeData.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}
