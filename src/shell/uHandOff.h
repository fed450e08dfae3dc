#pragma once

// The hand-off by which a second copy passes its command line to the running copy of the same
// user, and the running copy's receiver.
//
// A second copy sends two records: kind 1547, its working directory (the bytes of the path, no
// terminator), then kind 1546, the argument block: a little-endian signed 32-bit count (the number
// of arguments + 1), then the program path and each argument, each followed by one zero byte.
// Text in the records is UTF-8.

#include "documents/uMainWindowOperations.h"
#include "platform/uInstanceEndpoint.h"
#include "shell/uCommandLine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

QByteArray BuildFolderRecord(const QString& folder);
QByteArray BuildArgumentRecord(const QString& programPath, const QStringList& arguments);

// The parsers read nothing outside data[0, size) and accept only a record whose declared sizes
// and terminators account for exactly its bytes; anything else is malformed and gives false.
// A folder record must be a non-empty path without zero bytes.
bool ParseFolderRecord(const char* data, qsizetype size, QString& folder);
// strings receives the program path followed by the arguments.
bool ParseArgumentRecord(const char* data, qsizetype size, QStringList& strings);

// The running copy's side. Records of both kinds come in through ReceiveRecord; an argument block
// is handled in three steps:
//   collect: its arguments are parsed and appended to the pending list, their file names made
//            absolute against the folder record that came just before it; then the sender gets
//            its reply, so it can exit while this copy goes on working;
//   drain:   records other copies have already sent are delivered (re-entrantly, see SetDrain)
//            and only collected, because the nesting depth is then above 1;
//   act:     at nesting depth 1 only, each pending request is opened in order (a missing file
//            created empty first; a hand-off that names no file opens a new untitled page).
// Hand-offs collected while the act step runs (a message box of an open lets the event loop
// deliver them) are acted on in turn before the outermost call returns. When the act step is
// interrupted by an error, the pending list is emptied as the depth returns to 0.
class THandOffReceiver
{
public:
    explicit THandOffReceiver(TMainWindowOperations& window);

    // Called during the drain step; it should deliver, through ReceiveRecord, the records other
    // copies have already sent, without waiting for more.
    void SetDrain(std::function<void()> drain);

    // Malformed records and records of other kinds are ignored. reply is called once, right after
    // an argument block has been collected.
    void ReceiveRecord(quint32 kind, const QByteArray& data,
                       const std::function<void()>& reply = {});

    int NestingDepth() const { return m_depth; }
    // Position 0 is always an empty placeholder; requests are appended from position 1 on.
    const QList<TOpenRequest>& PendingList() const { return m_pending; }

private:
    void Collect(const QStringList& arguments);
    void Act();

    TMainWindowOperations& m_window;
    std::function<void()> m_drain;
    QList<TOpenRequest> m_pending;
    QStringList m_scripts; // "--run-script" files, run after the pending files are open
    int m_depth = 0;
    // The folder record of the hand-off whose argument block comes next; used up by that block.
    QString m_folder;
};

// Whether this copy is to run: true when "OnlyOne" is off, or when it became the user's running
// copy (then the endpoint holds the lock and listens). Otherwise the command line has been handed
// to the running copy, or nobody answered within waitMs, and the result is false.
bool OnlyOneCheck(TInstanceEndpoint& endpoint, const QString& programPath,
                  const QStringList& arguments, int waitMs = 3000);
