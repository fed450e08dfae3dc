// Feeds arbitrary bytes to the reader of the update check's answer, and arbitrary addresses to
// the test that decides whether a download address may be opened.
//
// - An answer is read as 5 lines (a new version), 2 lines (none) or nothing, and the fields of
//   the first two kinds hold no line break.
// - A download address is only ever allowed on the product site's own host, over http or https,
//   without user information.

#include "update/uUpdateCheck.h"

#include <QUrl>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TUpdateAnswer answer = ParseUpdateAnswer(bytes);
    for (const QString* field :
         {&answer.Version, &answer.Note, &answer.Size, &answer.Url, &answer.Message}) {
        if (field->contains(QLatin1Char('\n')) || field->contains(QLatin1Char('\r')))
            abort();
        if (answer.Kind == TUpdateAnswer::akNothing && !field->isEmpty())
            abort();
    }
    if (answer.Kind == TUpdateAnswer::akNoNewVersion &&
        (!answer.Version.isEmpty() || !answer.Size.isEmpty()))
        abort();

    const QString site = QStringLiteral("https://tessary.example");
    const QUrl url(QString::fromUtf8(bytes), QUrl::StrictMode);
    if (IsProductDownloadUrl(url, site)) {
        const QString scheme = url.scheme().toLower();
        if (url.host().compare(QStringLiteral("tessary.example"), Qt::CaseInsensitive) != 0 ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
            !url.userInfo().isEmpty())
            abort();
    }
    return 0;
}
