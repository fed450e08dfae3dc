#pragma once

// The check for a newer version: one GET of the product web site's check_ver.php, its answer read
// as lines, and the log lines the dialog shows. The request goes over HTTPS only, its answer may
// not pass 64 KB, it ends after a timeout, and a download address is offered only when it is an
// http(s) address on the product web site's own host.

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

inline constexpr qint64 cUpdateAnswerLimit = 64 * 1024;
inline constexpr int cUpdateTimeoutMs = 30000;

struct TUpdateAnswer {
    enum TKind {
        akNothing,      // any other number of lines, or only blanks
        akNewVersion,   // 5 lines
        akNoNewVersion, // 2 lines
    } Kind = akNothing;
    QString Version; // digits, one a version part
    QString Note;    // shown in parentheses after the version
    QString Size;    // of the download, in kilobytes
    QString Url;     // the download address (5 lines) or the address of a 2-line answer
    QString Message;
};

// Reads an answer body as lines ("\r\n", "\n" or "\r"; a final line break ends the last line and
// adds none).
TUpdateAnswer ParseUpdateAnswer(const QByteArray& body);
// site + "/check_ver.php?product=tessary&ver=" + the version number.
QUrl UpdateRequestUrl(const QString& site, int versionNumber);
// An http or https address without user information whose host is the site's (letter case
// ignored).
bool IsProductDownloadUrl(const QUrl& url, const QString& site);

class TUpdateCheck : public QObject
{
    Q_OBJECT
public:
    explicit TUpdateCheck(QObject* parent = nullptr);
    ~TUpdateCheck() override;

    // The site asked; ProductWebSite() unless set.
    void SetSite(const QString& site) { m_site = site; }
    QString Site() const { return m_site; }
    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // Lets a test server answer over plain HTTP; never set by the program.
    static void AllowPlainHttpForTests(bool allow);

    // Sends the request and logs "Loading...". Nothing when one is running.
    void Start(int versionNumber);
    // Ends a running request without a message.
    void Abort();
    bool IsRunning() const { return m_reply != nullptr; }
    const TUpdateAnswer& Answer() const { return m_answer; }
    // The download address of a 5-line answer, when it may be offered; empty otherwise.
    QUrl DownloadUrl() const { return m_downloadUrl; }

signals:
    void LogLine(const QString& line);
    // A failure that is no HTTP status (no connection, name lookup, timeout, a site that is not
    // https): the program's general error message.
    void Failed(const QString& message);
    // The request has ended, whatever its outcome; not after Abort.
    void Finished();

private:
    void ReplyFinished();
    void Evaluate(const QByteArray& body);
    void StoreLastAnswer(const QString& url, const QString& message);

    QString m_site;
    int m_timeoutMs = cUpdateTimeoutMs;
    QNetworkAccessManager* m_network = nullptr; // a child
    QPointer<QNetworkReply> m_reply;
    bool m_tooLarge = false;
    TUpdateAnswer m_answer;
    QUrl m_downloadUrl;
};
