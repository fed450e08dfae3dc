/*
 * Asks the product web site whether a newer version exists and reads its short line-based answer.
 * Start builds the request address, refuses anything but https (plain http only after
 * AllowPlainHttpForTests) and sends one GET, whose announced and received sizes are checked
 * against cUpdateAnswerLimit while it arrives. ReplyFinished turns the outcome into log lines or
 * Failed and hands a good body to Evaluate, which parses it, stores the answer's address and
 * message in the settings and keeps the download address only on the product site's host. Only one
 * reply runs at a time, held in m_reply; Finished follows a refused address or an ended reply, not
 * Abort.
 */
#include "update/uUpdateCheck.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "platform/uSettingsStore.h"
#include "update/uVersion.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <atomic>
#include <exception>

namespace
{
// Shared by all instances and read in Start.
std::atomic<bool> s_allowPlainHttp{false};

// The text's lines as a list of lines would hold them: a final line break adds no empty line.
QStringList AnswerLines(const QByteArray& body)
{
    // A final break is dropped before splitting, so "a\nb\n" gives two lines and a body holding
    // only a break gives none.
    QString text = QString::fromUtf8(body);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

QString ErrorPrefix()
{
    return LanguageText(150) + QStringLiteral(" : ");
}
} // namespace

TUpdateAnswer ParseUpdateAnswer(const QByteArray& body)
{
    TUpdateAnswer answer;
    const QStringList lines = AnswerLines(body);
    // A body of whitespace lines alone is treated like no answer.
    bool blank = true;
    for (const QString& line : lines)
        blank = blank && line.trimmed().isEmpty();
    if (blank)
        return answer;
    // Only the line count decides the kind: five lines are a new version (version, note, size,
    // address, message), two are no new version (address, message), and any other count leaves the
    // default-constructed answer. The message line is kept untrimmed.
    if (lines.size() == 5) {
        answer.Kind = TUpdateAnswer::akNewVersion;
        answer.Version = lines[0].trimmed();
        answer.Note = lines[1].trimmed();
        answer.Size = lines[2].trimmed();
        answer.Url = lines[3].trimmed();
        answer.Message = lines[4];
    } else if (lines.size() == 2) {
        answer.Kind = TUpdateAnswer::akNoNewVersion;
        answer.Url = lines[0].trimmed();
        answer.Message = lines[1];
    }
    return answer;
}

QUrl UpdateRequestUrl(const QString& site, int versionNumber)
{
    QString base = site;
    // Trailing slashes are dropped so the path is joined with exactly one slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/check_ver.php?product=tessary&ver=") +
                QString::number(versionNumber));
}

bool IsProductDownloadUrl(const QUrl& url, const QString& site)
{
    const QUrl product(site);
    const QString scheme = url.scheme().toLower();
    // The address must use http or https, carry no user information and have the product site's
    // host, compared ignoring case.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           url.userInfo().isEmpty() && !url.host().isEmpty() &&
           url.host().compare(product.host(), Qt::CaseInsensitive) == 0;
}

TUpdateCheck::TUpdateCheck(QObject* parent)
    : QObject(parent)
    , m_site(ProductWebSite())
    , m_network(new QNetworkAccessManager(this))
{
    // Redirects from https to http are not followed.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

TUpdateCheck::~TUpdateCheck()
{
    // Abort disconnects the reply before cancelling it, so no reply signal reaches this object
    // while it is destroyed.
    Abort();
}

void TUpdateCheck::AllowPlainHttpForTests(bool allow)
{
    s_allowPlainHttp = allow;
}

void TUpdateCheck::Start(int versionNumber)
{
    // A second Start while a reply runs is ignored and emits nothing.
    if (m_reply)
        return;
    // The state of a previous check is cleared so a failed check never shows an older answer or
    // download address.
    m_answer = {};
    m_downloadUrl.clear();
    m_tooLarge = false;
    emit LogLine(LanguageText(270));
    const QUrl url = UpdateRequestUrl(m_site, versionNumber);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") &&
         !(s_allowPlainHttp && scheme == QLatin1String("http")))) {
        emit Failed(QStringLiteral("The version check asks only https addresses, not %1.")
                        .arg(url.toDisplayString()));
        emit Finished();
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Brennsholt"));
    request.setRawHeader("Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    // At most five redirects are followed and HTTP/2 is off; when the transfer timeout passes, the
    // reply ends with OperationCanceledError.
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(m_timeoutMs);
    m_reply = m_network->get(request);
    // The reply is captured by value so the size check acts on this reply even after m_reply has
    // been cleared.
    QNetworkReply* reply = m_reply;
    // The answer is refused as soon as it is known to pass the limit, before it is all read.
    const auto checkSize = [this, reply](qint64 received) {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        // m_tooLarge makes the abort happen once; a missing Content-Length reads as 0 and so never
        // passes the limit by itself.
        if (!m_tooLarge && (received > cUpdateAnswerLimit || announced > cUpdateAnswerLimit)) {
            m_tooLarge = true;
            reply->abort();
        }
    };
    // metaDataChanged lets the announced length be checked before any body data arrives.
    connect(reply, &QNetworkReply::metaDataChanged, this, [checkSize] { checkSize(0); });
    connect(reply, &QNetworkReply::downloadProgress, this,
            [checkSize](qint64 received, qint64) { checkSize(received); });
    connect(reply, &QNetworkReply::finished, this, &TUpdateCheck::ReplyFinished);
}

void TUpdateCheck::Abort()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    // m_reply is cleared and the reply disconnected before abort, so the finished signal that
    // abort emits does not reach ReplyFinished.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void TUpdateCheck::ReplyFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    // deleteLater rather than delete: this runs inside the reply's own finished signal, and the
    // reply is still read below.
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The size test comes first because the size abort also leaves OperationCanceledError, which
    // would otherwise be reported as a timeout.
    if (m_tooLarge) {
        emit LogLine(
            ErrorPrefix() +
            QStringLiteral("the answer is larger than %1 KB").arg(cUpdateAnswerLimit / 1024));
    } else if (status.isValid() && status.toInt() >= 400) {
        emit LogLine(ErrorPrefix() + QString::number(status.toInt()) + QLatin1Char(' ') +
                     reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Only the transfer timeout cancels here: Abort disconnects before it cancels.
        emit Failed(QStringLiteral("The server did not answer within %1 seconds.")
                        .arg(m_timeoutMs / 1000.0));
    } else if (reply->error() != QNetworkReply::NoError) {
        emit Failed(reply->errorString());
    } else {
        const QByteArray body = reply->readAll();
        // The read body is measured again, so the limit holds even when no progress report caught
        // it.
        if (body.size() > cUpdateAnswerLimit) {
            emit LogLine(
                ErrorPrefix() +
                QStringLiteral("the answer is larger than %1 KB").arg(cUpdateAnswerLimit / 1024));
        } else {
            emit LogLine(FormatLanguageText(LanguageText(271), {QString::number(body.size())}));
            Evaluate(body);
        }
    }
    emit Finished();
}

void TUpdateCheck::Evaluate(const QByteArray& body)
{
    m_answer = ParseUpdateAnswer(body);
    switch (m_answer.Kind) {
    case TUpdateAnswer::akNewVersion:
        emit LogLine(LanguageText(272) + QLatin1Char(' ') + DottedVersion(m_answer.Version) +
                     QStringLiteral(" (") + m_answer.Note + QLatin1Char(')'));
        emit LogLine(m_answer.Url);
        StoreLastAnswer(m_answer.Url, m_answer.Message);
        // StrictMode makes an address with invalid characters invalid, so IsProductDownloadUrl
        // refuses it.
        if (const QUrl url(m_answer.Url, QUrl::StrictMode); IsProductDownloadUrl(url, m_site))
            m_downloadUrl = url;
        else
            emit LogLine(QStringLiteral("The download address is not on %1: refused.")
                             .arg(QUrl(m_site).host()));
        break;
    case TUpdateAnswer::akNoNewVersion:
        StoreLastAnswer(m_answer.Url, m_answer.Message);
        emit LogLine(LanguageText(273));
        break;
    // An empty or unrecognised answer stores nothing, so the last stored address and message stay.
    case TUpdateAnswer::akNothing:
        emit LogLine(LanguageText(273));
        break;
    }
}

// Bookkeeping: a store that cannot be written does not spoil the answer shown.
void TUpdateCheck::StoreLastAnswer(const QString& url, const QString& message)
{
    try {
        TRegistry registry;
        // Nothing is written when the key cannot be opened, and any std::exception from the
        // settings store is swallowed so the check still finishes.
        if (registry.OpenKey(SettingsRoot(), true)) {
            registry.WriteString(QStringLiteral("Url"), url);
            registry.WriteString(QStringLiteral("msg"), message);
            registry.CloseKey();
        }
    } catch (const std::exception&) {
    }
}
