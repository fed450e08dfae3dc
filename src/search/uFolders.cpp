/*
 * Compiles file masks into lists of one-character states and matches names against them. It also
 * splits comma-separated mask lists and walks folders with POSIX calls. Scan compiles the mask
 * list once and walks the tree depth first through Walk, then reports the totals through OnChanged
 * and drops the compiled masks. Walk keeps the device and inode of each folder on the current
 * path, so a link loop ends. An EMaskError from a bad mask leaves Scan before any folder is
 * opened.
 */
#include "search/uFolders.h"

#include "platform/uFileWriter.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace
{

// Positions are 1-based: callers pass i + 1 for the character at index i and n + 1 for a fault at
// the end of the mask.
[[noreturn]] void InvalidMask(const QString& mask, qsizetype position)
{
    throw EMaskError(
        QStringLiteral("'%1' is an invalid mask at (%2)").arg(mask).arg(position).toStdString());
}

} // namespace

// Literal and AnyChar answer directly. A set fits when c lies in any inclusive range, with the
// answer flipped by Negate, so "[!a-c]" rejects 'b' and fits 'd'.
bool TMask::TState::Fits(char32_t c) const
{
    switch (Kind) {
    case TKind::Literal:
        return c == Char;
    case TKind::AnyChar:
        return true;
    case TKind::Set:
        break;
    }
    const bool inSet = std::any_of(Ranges.begin(), Ranges.end(), [c](const auto& range) {
        return c >= range.first && c <= range.second;
    });
    return inSet != Negate;
}

TMask::TMask(const QString& mask)
{
    // Works on code points, so one state takes one whole character, even one outside the BMP.
    const QList<uint> text = mask.toUcs4();
    const qsizetype n = text.size();
    bool afterStar = false;
    int wildcards = 0;
    // The new state records whether a "*" came before it, and the flag is then cleared. Each state
    // after a "*" counts as a wildcard, so the 31st one throws.
    auto add = [&](TState state, qsizetype position) {
        state.AfterStar = afterStar;
        if (afterStar && ++wildcards > cMaxWildcards)
            InvalidMask(mask, position);
        m_states.push_back(std::move(state));
        afterStar = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = text[i];
        // A run of stars only sets the same flag, so "**" compiles like "*".
        if (c == U'*') {
            afterStar = true;
        } else if (c == U'?') {
            // "*?" means the same as "*".
            if (!afterStar)
                add(TState{false, TKind::AnyChar, 0, false, {}}, i + 1);
        } else if (c == U'[') {
            TState state{false, TKind::Set, 0, false, {}};
            const qsizetype start = i + 1;
            ++i;
            if (i < n && text[i] == U'!') {
                state.Negate = true;
                ++i;
            }
            bool closed = false;
            bool hasPrevious = false;
            char32_t previous = 0;
            for (; i < n; ++i) {
                const char32_t member = text[i];
                if (member == U']') {
                    closed = true;
                    break;
                }
                // A '-' needs a member before it and a character after it. The single range
                // already pushed for that member stays. Because hasPrevious is reset, "a-c-e"
                // throws at the second '-'.
                if (member == U'-') {
                    if (!hasPrevious || i + 1 >= n)
                        InvalidMask(mask, i + 1);
                    // The character after '-' is always the range end, even when it is ']'.
                    const char32_t last = text[++i];
                    // A reversed range such as "c-a" adds nothing beyond the 'c' already pushed.
                    if (last >= previous)
                        state.Ranges.push_back({previous, last});
                    hasPrevious = false;
                    continue;
                }
                state.Ranges.push_back({member, member});
                previous = member;
                hasPrevious = true;
            }
            if (!closed)
                InvalidMask(mask, n + 1);
            // "[]" closes at once with no member and is refused.
            if (state.Ranges.empty())
                InvalidMask(mask, i + 1);
            add(std::move(state), start);
        } else {
            add(TState{false, TKind::Literal, c, false, {}}, i + 1);
        }
    }
    // A terminating literal 0 fits only past the end of the name, so a mask must take the whole
    // name. After a trailing "*" this state counts as a wildcard too.
    add(TState{false, TKind::Literal, 0, false, {}}, n + 1);
}

bool TMask::Matches(const QString& name) const
{
    // The state list ends with the literal 0, which fits only the end of the name. Only the
    // newest "*" ever needs a retry: every state matches exactly one character, so a later "*"
    // can take up whatever an earlier one would have taken. That keeps a match linear in the
    // name's length times the mask's, whatever the mask.
    const QList<uint> text = name.toUcs4();
    const qsizetype n = text.size();
    // Past the end at() returns 0, which only the terminating state fits.
    auto at = [&](qsizetype i) -> char32_t { return i < n ? char32_t(text[i]) : 0; };
    size_t state = 0;
    qsizetype pos = 0;
    size_t retryState = SIZE_MAX;
    qsizetype retryPos = 0;
    while (state < m_states.size()) {
        const TState& s = m_states[state];
        // A state after a "*" first skips forward to where it fits. It then sets the retry point
        // one past that position, so a later failure restarts this state further on.
        if (s.AfterStar) {
            while (pos < n && !s.Fits(at(pos)))
                ++pos;
            if (pos < n) {
                retryState = state;
                retryPos = pos + 1;
            }
        }
        // AnyChar must not fit the end position. For the other kinds, only the terminator fits the
        // 0 returned there.
        const bool fits = s.Kind == TKind::AnyChar ? pos < n : s.Fits(at(pos));
        // For example, "*.txt" on "a.txt": '.' skips 'a' to position 1 with retry at 2, then 't',
        // 'x' and 't' fit, and the terminator fits at position 5.
        if (fits && (pos < n || (s.Kind == TKind::Literal && s.Char == 0))) {
            ++state;
            ++pos;
            continue;
        }
        // A failure with no star to fall back on ends the match.
        if (retryState == SIZE_MAX)
            return false;
        state = retryState;
        pos = retryPos;
        retryState = SIZE_MAX;
    }
    return true;
}

// Leading spaces are never added to a mask and trailing ones are chopped in flush, so "a, b,c"
// gives "a", "b" and "c". Each TMask may throw.
TMaskList::TMaskList(const QString& text)
{
    QString current;
    auto flush = [&] {
        while (!current.isEmpty() && current.back() == QLatin1Char(' '))
            current.chop(1);
        m_masks.emplace_back(current);
        current.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char(','))
            flush();
        else if (c != QLatin1Char(' ') || !current.isEmpty())
            current += c;
    }
    // The text after the last comma is always a mask, so "a," gives "a" plus an empty mask, and
    // empty text gives one empty mask.
    flush();
}

// A default-constructed list has no masks and matches nothing.
bool TMaskList::Matches(const QString& name) const
{
    return std::any_of(m_masks.begin(), m_masks.end(),
                       [&name](const TMask& mask) { return mask.Matches(name); });
}

QString IncludeTrailingSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void TSearchFolders::Clear()
{
    m_found.clear();
    m_countFiles = 0;
    m_sizeOfFiles = 0;
}

void TSearchFolders::Scan()
{
    Clear();
    // The masks are compiled before the walk so that a bad mask throws first. They are reset after
    // the walk, releasing the states.
    m_masks = TMaskList(m_fileMask);
    // The vector holds only the folders on the current path (pushed before listing, popped after).
    // So a folder reached along two separate branches is walked twice, and only a loop is cut.
    std::vector<TFolderId> ancestors;
    Walk(IncludeTrailingSlash(m_scanDir), ancestors);
    if (OnChanged)
        OnChanged(m_countFiles, m_sizeOfFiles);
    m_masks = TMaskList();
}

void TSearchFolders::Walk(const QString& folder, std::vector<TFolderId>& ancestors)
{
    if (OnProcess)
        OnProcess(folder, m_countFiles, m_sizeOfFiles);
    const QByteArray encoded = QFile::encodeName(folder);
    auto failed = [&](int error) {
        if (OnFolderError)
            OnFolderError(folder, error);
    };
    // O_DIRECTORY makes open fail for anything but a folder, and that failure reaches
    // OnFolderError.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    struct stat folderInfo {
    };
    // fstat on the opened descriptor identifies the folder actually opened, whatever links led to
    // it.
    if (::fstat(fd, &folderInfo) != 0) {
        const int error = errno;
        ::close(fd);
        return failed(error);
    }
    const TFolderId id{quint64(folderInfo.st_dev), quint64(folderInfo.st_ino)};
    // A folder already on the path is left silently, with no OnFolderError.
    if (std::find(ancestors.begin(), ancestors.end(), id) != ancestors.end()) {
        ::close(fd);
        return;
    }
    // On success the DIR owns fd and closedir closes it. On failure fd is still open, so it is
    // closed by hand.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), &::closedir);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        return failed(error);
    }
    ancestors.push_back(id);
    // The stop flag is checked before each entry is read.
    while (!Stopped()) {
        const dirent* entry = ::readdir(dir.get());
        if (!entry)
            break;
        const char* raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        struct stat info {
        };
        // Links are followed: a link to a folder is walked, a link to a file is a file.
        if (::fstatat(::dirfd(dir.get()), raw, &info, 0) != 0)
            continue;
        const QString name = QFile::decodeName(raw);
        if (S_ISDIR(info.st_mode)) {
            // The subfolder path ends in "/", as every folder passed to Walk does, so folder +
            // name forms full paths.
            if (m_doRecursive)
                Walk(folder + name + QLatin1Char('/'), ancestors);
            continue;
        }
        if (!S_ISREG(info.st_mode))
            continue;
        // Temporaries are recognised by their raw bytes before the mask is applied, so no mask can
        // report one.
        if (IsSaveTemporaryName(raw)) {
            if (m_removeStale)
                RemoveStaleSaveTemporary(folder + name);
            continue;
        }
        if (!m_masks.Matches(name))
            continue;
        ++m_countFiles;
        m_sizeOfFiles += info.st_size;
        if (m_updateList) {
            // In UTC: a local time would make the C library look up the time zone for every file.
            m_found.append({name, QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec, Qt::UTC),
                            qint64(info.st_size), folder});
            if (OnUpdateProc)
                OnUpdateProc(folder + name);
        }
    }
    ancestors.pop_back();
}
