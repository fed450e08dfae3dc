#include "search/uFindReplace.h"

#include "base/uUtils.h"
#include "platform/uFileReader.h"
#include "platform/uFileWriter.h"
#include "search/uFolders.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool HasBakExtension(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive);
}

// Whether anything, a dangling symbolic link included, has that name.
bool NameTaken(const QString& fileName)
{
    struct stat info {
    };
    return ::lstat(QFile::encodeName(fileName).constData(), &info) == 0;
}

} // namespace

QString FormatResultLine(const QString& fileName, qint64 line, qint64 column, const QString& text)
{
    return QStringLiteral("%1 [%2, %3] \"%4\"").arg(fileName).arg(line).arg(column).arg(text);
}

TFindReplaceRun::TFindReplaceRun(const TSearchJob& job)
    : m_job(job)
{
    const QByteArray replacement = m_job.ReplaceText.toUtf8();
    if (m_job.EscapeSeq) {
        // Each byte as one character, so that "\200" gives the byte 200 and the UTF-8 bytes of the
        // text come back unchanged.
        m_replacement = ExpandEscapes(QString::fromLatin1(replacement)).toLatin1();
    } else {
        m_replacement = replacement;
    }
    m_search.SetMatchCase(m_job.MatchCase);
    m_search.SetPattern(m_job.FindText.toUtf8());
    m_search.SetReplacement(m_replacement);
    m_search.SetRegExp(m_job.RegExp);
    m_search.SetWholeWords(m_job.WholeWords);
    m_search.SetReplace(m_job.DoReplace);
    m_search.OnMatch = [this](const TSearchMatch& match) {
        if (!m_job.MatchCount) {
            const QString text = m_job.DispLines
                                     ? QStringLiteral(": ") + QString::fromUtf8(match.LineText)
                                     : QString();
            if (m_linesPending)
                m_pendingMatches.append({match.Line, match.Column, text});
            else
                AddLine(
                    FormatResultLine(m_currentFile, m_lineOffset + match.Line, match.Column, text));
        }
        if (!m_fileMatched) {
            m_fileMatched = true;
            ++m_counters.FilesWithMatches;
        }
        ++m_counters.Matches;
    };
}

bool TFindReplaceRun::Execute()
{
    m_clock.start();
    m_counters = {};
    m_lines.clear();
    m_reportedLines = 0;
    m_processed.clear();
    m_error.clear();
    m_failures.clear();

    TMaskList masks;
    try {
        masks = TMaskList(m_job.FileFilter);
    } catch (const EMaskError& error) {
        m_error = QString::fromStdString(error.what());
        return false;
    }

    for (const QString& fileName : m_job.Files) {
        if (masks.Matches(fileName))
            ProcessFileStep(fileName);
        if (Terminated())
            break;
    }
    for (const QString& folder : m_job.Dirs) {
        if (Terminated())
            break;
        TSearchFolders scanner;
        scanner.SetDoRecursive(m_job.Recurse);
        scanner.SetFileMask(m_job.FileFilter);
        scanner.SetScanDir(IncludeTrailingSlash(folder));
        scanner.SetStopFlag(&m_stop);
        // Without UpdateList the scanner only counts; each file is handled as it is reported.
        scanner.SetUpdateList(true);
        scanner.SetRemoveStaleTemporaries(true);
        // The walk has just seen each file it reports: no second look before opening it.
        scanner.OnUpdateProc = [this](const QString& fileName) { ProcessFileStep(fileName, true); };
        scanner.OnFolderError = [this](const QString& path, int error) {
            m_failures.append(QStringLiteral("cannot search the folder %1: %2")
                                  .arg(path, SystemErrorText(error)));
        };
        scanner.Scan();
    }
    m_counters.ElapsedSeconds = m_clock.elapsed() / 1000;
    FlushLines();
    return !Terminated();
}

void TFindReplaceRun::ProcessFileStep(const QString& fileName, bool seen)
{
    if (Terminated())
        return;
    if (!m_job.ForceBakFiles && HasBakExtension(fileName))
        return;
    if (m_processed.contains(fileName))
        return;
    struct stat info {
    };
    if (!seen && ::stat(QFile::encodeName(fileName).constData(), &info) != 0) {
        m_failures.append(
            QStringLiteral("cannot read %1: %2").arg(fileName, SystemErrorText(errno)));
        AddLine(QStringLiteral("File \"%1\" not fount").arg(fileName));
        FlushLines();
        return;
    }
    ++m_counters.FilesSearched;
    if (!m_job.FindText.isEmpty()) {
        ProcessFile(fileName);
    } else if (!m_job.MatchCount) {
        AddLine(FormatResultLine(fileName, 1, 1, QString()));
    }
    m_processed.insert(fileName);
    FlushLines();
}

void TFindReplaceRun::Pause(int milliseconds)
{
    // In short steps, so that a stop request is seen during a long pause.
    QElapsedTimer timer;
    timer.start();
    while (!Terminated() && timer.elapsed() < milliseconds)
        QThread::msleep(qMin<qint64>(20, milliseconds - timer.elapsed()));
}

int TFindReplaceRun::OpenForReading(const QString& fileName, qint64& size)
{
    QString reason;
    int fd = OpenFileForReading(fileName, &reason);
    struct stat info {
    };
    if (fd >= 0 && ::fstat(fd, &info) != 0) {
        reason = SystemErrorText(errno);
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        ReadFailed(fileName, reason);
        return -1;
    }
    size = info.st_size;
    return fd;
}

void TFindReplaceRun::ReadFailed(const QString& fileName, const QString& reason)
{
    AddLine(QStringLiteral("Can't open file %1: %2").arg(fileName, reason));
    m_failures.append(QStringLiteral("cannot read %1: %2").arg(fileName, reason));
}

qsizetype TFindReplaceRun::ReadSome(const QString& fileName, int fd, char* into, qsizetype count)
{
    while (true) {
        const ssize_t got = ::read(fd, into, size_t(count));
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            ReadFailed(fileName, SystemErrorText(errno));
            return -1;
        }
    }
}

bool TFindReplaceRun::ReadContent(const QString& fileName, QByteArray& content)
{
    qint64 fileSize = 0;
    const int fd = OpenForReading(fileName, fileSize);
    if (fd < 0)
        return false;
    const auto closer = qScopeGuard([fd] { ::close(fd); });
    // Read straight into the content, sized from fstat; a file that grows meanwhile is read to
    // its end all the same, one step more at a time.
    content.truncate(0); // nothing of the last file is carried over when the buffer grows
    content.resize(qsizetype(fileSize) + 1);
    qsizetype size = 0;
    while (true) {
        if (size == content.size())
            content.resize(size + (1 << 16));
        const qsizetype got = ReadSome(fileName, fd, content.data() + size, content.size() - size);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        size += got;
    }
    content.truncate(size);
    return true;
}

void TFindReplaceRun::SearchInBlocks(const QString& fileName)
{
    qint64 fileSize = 0;
    const int fd = OpenForReading(fileName, fileSize);
    if (fd < 0)
        return;
    const auto closer = qScopeGuard([fd] { ::close(fd); });
    QByteArray& buffer = m_content;
    qsizetype held = 0;   // the start of a line whose end has not been read yet
    qint64 bufferAt = 0;  // the file offset of the buffer's first byte
    qint64 countedTo = 0; // m_lineOffset holds the lines of the file before this offset
    m_lineOffset = 0;
    bool atEnd = false;
    while (!atEnd) {
        if (buffer.size() < held + cReadBlock)
            buffer.resize(held + cReadBlock); // only a line longer than a block grows it
        const qsizetype got = ReadSome(fileName, fd, buffer.data() + held, cReadBlock);
        if (got < 0)
            return;
        atEnd = got == 0;
        char* fresh = buffer.data() + held;
        qsizetype filled = held + got;
        if (m_job.CheckBinary) {
            std::replace(fresh, fresh + got, '\0', '\a');
        } else if (const void* zero = ::memchr(fresh, 0, size_t(got))) {
            // The text ends at its first zero byte.
            filled = static_cast<const char*>(zero) - buffer.constData();
            atEnd = true;
        }
        // Only whole lines are searched; at the end the rest is the last line. A CR that ends
        // the bytes read may be the first half of a CR LF: it waits for the next block.
        qsizetype cut = filled;
        if (!atEnd) {
            qsizetype last = filled;
            if (last > 0 && buffer[last - 1] == '\r')
                --last;
            const qsizetype from = std::max<qsizetype>(0, held - 1);
            cut = 0;
            for (qsizetype i = last - 1; i >= from; --i) {
                if (buffer[i] == '\n' || buffer[i] == '\r') {
                    cut = i + 1;
                    break;
                }
            }
        }
        if (cut > 0) {
            // Line breaks are counted only where a match needs its line number: most files
            // have none. Matches after uncounted blocks wait until the file's bytes before them
            // are counted, read again from the file.
            const QByteArrayView lines(buffer.constData(), cut);
            m_linesPending = countedTo < bufferAt;
            m_pendingMatches.clear();
            m_search.SetText(QByteArray::fromRawData(lines.data(), lines.size()), false);
            const bool found = m_search.Execute();
            m_search.SetText(QByteArray());
            if (found) {
                if (m_linesPending) {
                    m_lineOffset += CountLinesBetween(fd, countedTo, bufferAt);
                    for (const TPendingMatch& match : std::as_const(m_pendingMatches))
                        AddLine(FormatResultLine(m_currentFile, m_lineOffset + match.Line,
                                                 match.Column, match.Text));
                    m_pendingMatches.clear();
                }
                m_lineOffset += LineBreakCount(lines);
                countedTo = bufferAt + cut;
            }
            m_linesPending = false;
            std::memmove(buffer.data(), buffer.constData() + cut, size_t(filled - cut));
            bufferAt += cut;
        }
        held = filled - cut;
    }
}

qint64 TFindReplaceRun::CountLinesBetween(int fd, qint64 from, qint64 to)
{
    // Both ends follow a whole line break, so the breaks in between are the lines.
    QByteArray& block = m_countBuffer;
    block.resize(cReadBlock);
    qint64 lines = 0;
    bool crBefore = false; // the previous block ended with a CR
    while (from < to) {
        const ssize_t got =
            ::pread(fd, block.data(), size_t(std::min<qint64>(cReadBlock, to - from)), from);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            break; // the file shrank or failed meanwhile: the count is as good as it gets
        }
        const QByteArrayView bytes(block.constData(), got);
        lines += LineBreakCount(bytes);
        if (crBefore && bytes.front() == '\n')
            --lines; // a CR LF split between two reads was counted twice
        crBefore = bytes.back() == '\r';
        from += got;
    }
    return lines;
}

void TFindReplaceRun::ProcessFile(const QString& fileName)
{
    Pause(m_job.Idle);
    m_currentFile = fileName;
    if (Terminated())
        return;
    if (OnFileStarted)
        OnFileStarted(fileName);

    m_fileMatched = false;
    if (!m_job.RegExp && !m_job.DoReplace && !m_job.SkipBinary) {
        // A plain search that neither replaces nor needs to know first whether the file holds a
        // zero byte reads the file in blocks and searches each block's lines while the bytes
        // are still in the processor's cache.
        SearchInBlocks(fileName);
        if (m_fileMatched && !m_job.MatchCount)
            AddLine(QString());
        return;
    }
    m_lineOffset = 0;
    QByteArray& content = m_content;
    // The search shares the buffer while it runs; giving it back afterwards keeps the buffer
    // unshared, so the next read reuses its memory instead of copying it.
    const auto release = qScopeGuard([this] { m_search.SetText(QByteArray()); });
    if (!ReadContent(fileName, content))
        return;
    // Without a binary option the search itself ends the text at its first zero byte.
    if (m_job.SkipBinary || m_job.DoReplace || m_job.CheckBinary) {
        const bool zero = content.contains('\0');
        // A replace run never rewrites a file with a zero byte, whatever the job's binary
        // options.
        if (zero && (m_job.SkipBinary || m_job.DoReplace))
            content.truncate(0);
        else if (zero)
            content.replace('\0', '\a');
    }
    if (content.isEmpty())
        return;

    m_search.SetText(content);
    // The counters describe what was done: in a replace run, a file that could not be written
    // back is neither counted among the files with matches nor are its matches counted.
    const TSearchCounters before = m_counters;
    bool written = false;
    try {
        m_search.Execute();
        if (!m_fileMatched)
            return;
        if (!m_job.MatchCount)
            AddLine(QString());
        if (!m_job.DoReplace)
            return;
        QString error;
        if (m_job.Backup && (m_job.ForceBakFiles || !HasBakExtension(fileName)))
            error = MakeBackup(fileName);
        if (error.isEmpty())
            error = WriteBack(fileName, m_search.Text());
        written = error.isEmpty();
        if (!written) {
            AddLine(error);
            m_failures.append(QStringLiteral("%1 was not changed: %2").arg(fileName, error));
        }
    } catch (const std::exception& error) {
        const QString text = QString::fromStdString(error.what());
        AddLine(text);
        m_failures.append(QStringLiteral("cannot search %1: %2").arg(fileName, text));
    }
    if (m_job.DoReplace && !written) {
        m_counters.Matches = before.Matches;
        m_counters.FilesWithMatches = before.FilesWithMatches;
    }
}

QString TFindReplaceRun::MakeBackup(const QString& fileName)
{
    QString backup = fileName + QLatin1String(".bak");
    if (m_job.ForceBakFiles) {
        for (qint64 k = 1; NameTaken(backup); ++k)
            backup = fileName + QLatin1String(".bak") + QString::number(k);
    } else if (NameTaken(backup)) {
        // Removed even when it is a symbolic link: the copy below must never be written through
        // a link to some other file.
        if (!QFile::remove(backup))
            return QStringLiteral("ERROR: Cannot replace backup file %1").arg(backup);
    }
    // A copy rather than a rename: the original stays in place until its new content is
    // complete on disk, and keeps its inode, links and ownership.
    QString error;
    if (!MakeBackupCopy(fileName, backup, &error))
        return error;
    m_processed.insert(backup);
    return {};
}

QString TFindReplaceRun::WriteBack(const QString& fileName, const QByteArray& text)
{
    TFileWriter writer(fileName);
    if (!writer.Open() || !writer.Write(text) || !writer.Commit())
        return writer.ErrorString();
    return {};
}

void TFindReplaceRun::AddLine(const QString& line)
{
    m_lines.append(line);
}

void TFindReplaceRun::FlushLines()
{
    if (m_reportedLines == m_lines.size())
        return;
    const QStringList added = m_lines.mid(m_reportedLines);
    m_reportedLines = m_lines.size();
    if (OnResultLines)
        OnResultLines(added);
}

TThreadFindReplace::TThreadFindReplace(const TSearchJob& job, QObject* parent)
    : QThread(parent)
    , m_run(job)
{
    qRegisterMetaType<TSearchCounters>();
}

TThreadFindReplace::~TThreadFindReplace()
{
    m_run.Terminate();
    wait();
}

void TThreadFindReplace::Terminate()
{
    m_run.Terminate();
}

QStringList TThreadFindReplace::ResultLines() const
{
    return m_run.ResultLines();
}

TSearchCounters TThreadFindReplace::Counters() const
{
    return m_run.Counters();
}

QString TThreadFindReplace::Error() const
{
    return m_run.Error();
}

void TThreadFindReplace::run()
{
    QElapsedTimer clock;
    clock.start();
    QStringList pending;
    qint64 lastBatch = -1000;
    qint64 lastFile = -1000;
    auto counters = [&] {
        TSearchCounters now = m_run.Counters();
        now.ElapsedSeconds = clock.elapsed() / 1000;
        return now;
    };
    m_run.OnResultLines = [&](const QStringList& lines) {
        pending += lines;
        if (clock.elapsed() - lastBatch >= 100) {
            emit ResultsReady(pending, counters());
            pending.clear();
            lastBatch = clock.elapsed();
        }
    };
    m_run.OnFileStarted = [&](const QString& fileName) {
        if (clock.elapsed() - lastFile >= 50) {
            emit FileStarted(fileName);
            lastFile = clock.elapsed();
        }
    };
    const bool completed = m_run.Execute();
    emit ResultsReady(pending, m_run.Counters());
    // A run that could not start (an invalid mask) still ends normally; only a stop request
    // suppresses Finished.
    if (completed || !m_run.Terminated())
        emit Finished(m_run.Counters());
}
