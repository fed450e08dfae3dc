#include "printing/wdgPrintSource.h"

#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "options/uPrintOptions.h"
#include "platform/wdgSourceEditor.h"

TStyledText StyledTextOf(TFormSource& form)
{
    TSourceEditor& editor = form.Editor();
    const QByteArray styles = editor.StyleBytes();
    TStyledText text = TStyledText::FromUtf8(editor.Utf8Text(), styles);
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
    if (!options.Colors())
        text.Font.Color = clBlack;
    engine.SetLayout(TPrintLayout::FromOptions(options));
    engine.SetDocument(std::move(text));
    ApplyHeaderFooter(options, engine);
    engine.SetMacros({form.Page().Caption(), QDateTime::currentDateTime()});
}

TStyledText ExportTextOf(TFormSource& form)
{
    TStyledText text = StyledTextOf(form);
    const QString fileName = form.Page().GetFileName();
    if (!fileName.isEmpty())
        text.Title = ExtractFileName(fileName);
    text.Font = ExportFont();
    text.Background = clWindow;
    return text;
}
