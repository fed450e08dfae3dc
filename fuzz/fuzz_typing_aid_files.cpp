// Feeds arbitrary text to the readers of the typing aids' own files: the template file
// ("tessary.ctm") and the auto-correction list.
//
// - A template file that was read writes back to text that reads as the same templates with the
//   same preamble, so a save loses no template and splits none.
// - A template the edit dialog accepts (TemplateProblem is empty) survives a write and a read
//   alone and among the others.
// - Every auto-correction item read from the list joins to the one-string form that splits back
//   into the same item.

#include "options/uAutoCorrectOptions.h"
#include "options/uTemplateOptions.h"

#include <cstdint>
#include <cstdlib>

namespace
{

bool SameTemplates(const TTemplateList& a, const TTemplateList& b)
{
    return a.Preamble == b.Preamble && a.Templates == b.Templates;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const TTemplateList list = ParseTemplateText(text);
    const QString written = TemplateListText(list);
    const TTemplateList again = ParseTemplateText(written);
    if (!SameTemplates(list, again))
        abort();
    if (TemplateListText(again) != written)
        abort();

    // The input's first line as a name, the rest as a body, as the edit dialog would take them.
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const QString name = text.left(lineEnd < 0 ? text.size() : lineEnd).trimmed();
    QString body = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    if (TemplateProblem(name, body).isEmpty() && !name.isEmpty()) {
        TTemplateList one = list;
        one.Templates.append({name, QStringLiteral("0"), body});
        const TTemplateList back = ParseTemplateText(TemplateListText(one));
        if (back.Templates.size() != one.Templates.size() ||
            back.Templates.last() != one.Templates.last())
            abort();
    }

    const QList<TAutoCorrectItem> items = ParseAutoCorrectList(text.split(QLatin1Char('\n')));
    for (const TAutoCorrectItem& item : items)
        if (!(SplitAutoCorrectItem(JoinAutoCorrectItem(item)) == item))
            abort();
    return 0;
}
