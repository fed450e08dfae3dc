/*
 * Keeps settings as a tree of keys with typed values, saved as a text file that several copies may
 * share. ProduceStoreText writes the file format and ParseStoreText reads it back. Keys sit in a
 * map under their lower-case path, so a key and all its subkeys are neighbours. TSettingsStore
 * holds the tree behind a mutex and records each change in a journal. It reloads the file when its
 * signature changes, replays the journal on top, and Flush rewrites the file under a lock file.
 * TRegistry opens one key at a time over a store and flushes when a key it wrote to is closed.
 */
#include "platform/uSettingsStore.h"

#include "base/uConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Values and paths

TRegValue TRegValue::FromString(const QString& text)
{
    TRegValue value;
    value.Type = TRegDataType::rdString;
    value.Text = text;
    return value;
}

TRegValue TRegValue::FromInteger(qint32 number)
{
    TRegValue value;
    value.Type = TRegDataType::rdInteger;
    value.Int = number;
    return value;
}

TRegValue TRegValue::FromBinary(const QByteArray& bytes)
{
    TRegValue value;
    value.Type = TRegDataType::rdBinary;
    value.Bytes = bytes;
    return value;
}

// Values of different types are never equal. Only the field that belongs to the type is compared,
// so whatever the other fields hold does not matter.
bool TRegValue::operator==(const TRegValue& other) const
{
    if (Type != other.Type)
        return false;
    switch (Type) {
    case TRegDataType::rdString:
        return Text == other.Text;
    case TRegDataType::rdInteger:
        return Int == other.Int;
    case TRegDataType::rdBinary:
        return Bytes == other.Bytes;
    }
    return false;
}

QString NormalizeKeyPath(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

namespace
{

QString Lower(const QString& text)
{
    return text.toLower();
}

constexpr char cHexDigits[] = "0123456789abcdef";

// Control characters and brackets are refused because a key path is written between [ and ] on a
// single line of the file.
bool IsValidKeyPath(const QString& path)
{
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c == QLatin1Char('[') || c == QLatin1Char(']'))
            return false;
    return true;
}

// Maps each lower-case value name to its position; when two names differ only in case, the later
// position wins.
void RebuildIndex(TStoreKey& key)
{
    key.Index.clear();
    key.Index.reserve(key.Values.size());
    for (qsizetype i = 0; i < key.Values.size(); ++i)
        key.Index.insert(Lower(key.Values[i].first), i);
}

// Index of the value named name in key, or -1.
qsizetype FindValue(const TStoreKey& key, const QString& name)
{
    const QString lower = Lower(name);
    // An index of the same size as Values is taken as current; otherwise the lookup searches the
    // values one by one, ignoring case.
    if (key.Index.size() == key.Values.size())
        return key.Index.value(lower, -1);
    for (qsizetype i = 0; i < key.Values.size(); ++i)
        if (Lower(key.Values[i].first) == lower)
            return i;
    return -1;
}

// Replaces the value of that name (which takes the new name's letter case) or appends it.
void SetValue(TStoreKey& key, const QString& name, const TRegValue& value)
{
    // The index is rebuilt first so that an existing name is found at its position.
    if (key.Index.size() != key.Values.size())
        RebuildIndex(key);
    const QString lower = Lower(name);
    const auto it = key.Index.constFind(lower);
    if (it != key.Index.cend()) {
        key.Values[*it] = {name, value};
        return;
    }
    // The new position is the current size, taken before the append.
    key.Index.insert(lower, key.Values.size());
    key.Values.append({name, value});
}

void RemoveValue(TStoreKey& key, qsizetype index)
{
    key.Values.removeAt(index);
    // The positions after index move down by one, so the whole index is rebuilt.
    RebuildIndex(key);
}

// What the keys below the lower-case path begin with: the path and "\" (nothing for the root).
// They follow one another in the map, from the lowerBound of the prefix on.
QString SubkeyPrefix(const QString& lower)
{
    return lower.isEmpty() ? QString() : lower + QLatin1Char('\\');
}

// Creates the root and every missing ancestor of path, each under its lower-case path. A key keeps
// the letter case it was first created with; for example, A\b\C makes a, a\b and a\b\c.
void EnsureKey(TStoreTree& tree, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString current;
    if (!tree.Keys.contains(QString()))
        tree.Keys.insert(QString(), TStoreKey{});
    for (const QString& part : parts) {
        current = current.isEmpty() ? part : current + QLatin1Char('\\') + part;
        const QString lower = Lower(current);
        if (!tree.Keys.contains(lower))
            tree.Keys.insert(lower, TStoreKey{current, {}, {}});
    }
}

// Appends text in double quotes, with quotes, backslashes and control characters escaped.
void AppendQuoted(QString& out, const QString& text)
{
    out += QLatin1Char('"');
    qsizetype plain = 0; // the start of the run not appended yet
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Plain characters are not copied one at a time; the run up to each escape is appended at
        // once.
        if (c >= 0x20 && c != u'\\' && c != u'"')
            continue;
        out += QStringView(text).sliced(plain, i - plain);
        plain = i + 1;
        switch (c) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        // The remaining control characters below 0x20 become \x and two hex digits. Since c <
        // 0x20, c >> 4 is 0 or 1; for example, 0x1b gives \x1b.
        default:
            out += QLatin1String("\\x");
            out += QLatin1Char(cHexDigits[c >> 4]);
            out += QLatin1Char(cHexDigits[c & 15]);
        }
    }
    out += QStringView(text).sliced(plain);
    out += QLatin1Char('"');
}

// Reads a quoted, escaped string starting at text[pos] == '"'; pos ends behind the closing quote.
bool Unescape(QStringView text, qsizetype& pos, QString& out)
{
    // Fails on a missing opening quote, an unknown escape, fewer than two digits after \x, or text
    // that ends before the closing quote.
    if (pos >= text.size() || text[pos] != QLatin1Char('"'))
        return false;
    ++pos;
    out.clear();
    while (pos < text.size()) {
        // The plain run up to the next quote or escape is taken whole.
        qsizetype end = pos;
        while (end < text.size() && text[end] != QLatin1Char('"') && text[end] != QLatin1Char('\\'))
            ++end;
        out += text.sliced(pos, end - pos);
        pos = end;
        if (pos >= text.size())
            break;
        const QChar c = text[pos++];
        if (c == QLatin1Char('"'))
            return true;
        if (pos >= text.size())
            return false;
        const QChar e = text[pos++];
        switch (e.unicode()) {
        case '\\':
        case '"':
            out += e;
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'x': {
            bool ok = false;
            const QStringView digits = text.mid(pos, 2);
            const int code = digits.toInt(&ok, 16);
            // Exactly two digits are required, because text.mid can return a single digit at the
            // end of the line.
            if (!ok || digits.size() != 2)
                return false;
            // Codes 0..255 come back as the same character, so the \x escapes written by
            // AppendQuoted read back unchanged.
            out += QChar(code);
            pos += 2;
            break;
        }
        default:
            return false;
        }
    }
    // Reached when the text ends inside the quotes.
    return false;
}

// Strings are quoted; integers are dword: with 8 lower-case hex digits; binary values are hex:
// with comma-separated byte pairs. For example, -1 gives dword:ffffffff, and the bytes 0x0a 0xff
// give hex:0a,ff.
void AppendValueText(QString& out, const TRegValue& value)
{
    switch (value.Type) {
    case TRegDataType::rdString:
        AppendQuoted(out, value.Text);
        return;
    case TRegDataType::rdInteger: {
        out += QLatin1String("dword:");
        // Cast to unsigned so that a negative number prints as its two's-complement bits.
        const quint32 number = quint32(value.Int);
        for (int shift = 28; shift >= 0; shift -= 4)
            out += QLatin1Char(cHexDigits[(number >> shift) & 15]);
        return;
    }
    case TRegDataType::rdBinary:
        out += QLatin1String("hex:");
        for (qsizetype i = 0; i < value.Bytes.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            const uchar b = uchar(value.Bytes[i]);
            out += QLatin1Char(cHexDigits[b >> 4]);
            out += QLatin1Char(cHexDigits[b & 15]);
        }
        return;
    }
}

// Reads the forms AppendValueText writes. The whole text must be used; for example, a string with
// anything after its closing quote is refused.
bool ParseValue(QStringView text, TRegValue& value)
{
    if (text.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        QString out;
        if (!Unescape(text, pos, out) || pos != text.size())
            return false;
        value = TRegValue::FromString(out);
        return true;
    }
    if (text.startsWith(QLatin1String("dword:"))) {
        const QStringView digits = text.mid(6);
        bool ok = false;
        const quint32 number = digits.toUInt(&ok, 16);
        // Exactly 8 digits are required. The unsigned bits are cast back, so dword:ffffffff reads
        // as -1.
        if (!ok || digits.size() != 8)
            return false;
        value = TRegValue::FromInteger(qint32(number));
        return true;
    }
    if (text.startsWith(QLatin1String("hex:"))) {
        QByteArray bytes;
        const QStringView list = text.mid(4);
        // A bare hex: is accepted as an empty binary value.
        if (!list.isEmpty()) {
            for (const QStringView part : list.tokenize(QLatin1Char(','))) {
                bool ok = false;
                const uint b = part.toUInt(&ok, 16);
                // Each byte must be exactly two hex digits; for example, hex:a,ff is refused.
                if (!ok || part.size() != 2)
                    return false;
                bytes.append(char(b));
            }
        }
        value = TRegValue::FromBinary(bytes);
        return true;
    }
    return false;
}

// The text of a key: its header line, a line for each value, an empty line. afterValue is called
// after each value line (a writer can hand on what it has so far).
template<typename TAfterValue>
void AppendKeyText(QString& out, const TStoreKey& key, TAfterValue afterValue)
{
    out += QLatin1String("[\\");
    out += key.Path;
    out += QLatin1String("]\n");
    for (const auto& [name, value] : key.Values) {
        // An empty name, the key's default value, is written as @.
        if (name.isEmpty())
            out += QLatin1Char('@');
        else
            AppendQuoted(out, name);
        out += QLatin1Char('=');
        AppendValueText(out, value);
        out += QLatin1Char('\n');
        afterValue();
    }
    out += QLatin1Char('\n');
}

void AppendKeyText(QString& out, const TStoreKey& key)
{
    AppendKeyText(out, key, [] {});
}

// The first line of every file; ParseStoreText skips it as a ; comment.
constexpr char cStoreHeader[] = "; Tessary settings";
// The block size Flush writes in, counted in characters before UTF-8 encoding.
constexpr qsizetype cWriteBlock = qsizetype(1) << 20; // characters

} // namespace

namespace
{
// Hands the store's text to sink in pieces of at least blockSize characters (the last one may be
// shorter), each ending with a whole line.
template<typename TSink>
void ProduceStoreText(const TStoreTree& tree, qsizetype blockSize, TSink sink)
{
    QString text = QLatin1String(cStoreHeader) + QLatin1String("\n\n");
    // The map runs in order of lower-case path, so each key comes before its subkeys.
    for (const TStoreKey& key : tree.Keys) {
        AppendKeyText(text, key, [&] {
            // Checked only after a whole value line, so each piece ends with a complete line and
            // may run over blockSize by up to one line.
            if (text.size() >= blockSize) {
                sink(text);
                text.clear();
            }
        });
    }
    // The rest always goes out, even when it is empty.
    sink(text);
}
} // namespace

QString StoreFileText(const TStoreTree& tree)
{
    QString out;
    // With a block size no text can reach, the sink runs once, with the whole text.
    ProduceStoreText(tree, std::numeric_limits<qsizetype>::max(),
                     [&out](QString& text) { out = std::move(text); });
    return out;
}

// Exports the key itself and then each key whose lower-case path starts with its path and a
// backslash. The root exports the whole file, and a missing key yields only the header and any
// subkeys.
QString StoreSubtreeText(const TStoreTree& tree, const QString& path)
{
    const QString lower = Lower(NormalizeKeyPath(path));
    if (lower.isEmpty())
        return StoreFileText(tree);
    QString out = QLatin1String(cStoreHeader) + QLatin1String("\n\n");
    if (const auto it = tree.Keys.constFind(lower); it != tree.Keys.cend())
        AppendKeyText(out, *it);
    const QString prefix = SubkeyPrefix(lower);
    // Keys with the prefix lie next to each other from lowerBound on. For example, for a\b the
    // prefix is a\b\, and a\bc does not start with it, so it is not exported.
    for (auto it = tree.Keys.lowerBound(prefix);
         it != tree.Keys.cend() && it.key().startsWith(prefix); ++it)
        AppendKeyText(out, *it);
    return out;
}

// Replaces tree with what text holds. On failure, error names the line and the reason, and tree
// holds what was read up to that line. Lines may end in CR LF, blank lines and ; lines are
// skipped, and a value before the first header is refused.
bool ParseStoreText(const QString& text, TStoreTree& tree, QString* error)
{
    tree.Keys.clear();
    tree.Keys.insert(QString(), TStoreKey{});
    TStoreKey* current = nullptr;
    qsizetype n = 0;
    QString name;
    for (QStringView line : QStringView(text).tokenize(QLatin1Char('\n'))) {
        ++n;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const auto fail = [&](const char* what) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(n).arg(QLatin1String(what));
            return false;
        };
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                return fail("unterminated key header");
            // The brackets are cut off, and NormalizeKeyPath drops the leading backslash.
            const QString path = NormalizeKeyPath(line.mid(1, line.size() - 2).toString());
            if (!IsValidKeyPath(path))
                return fail("invalid key name");
            EnsureKey(tree, path);
            // Later value lines go into this key until the next header.
            current = &tree.Keys[Lower(path)];
            continue;
        }
        if (!current)
            return fail("value outside a key");
        qsizetype pos = 0;
        if (line.startsWith(QLatin1Char('@'))) {
            name.clear();
            pos = 1;
        } else if (!Unescape(line, pos, name)) {
            return fail("malformed value name");
        }
        if (pos >= line.size() || line[pos] != QLatin1Char('='))
            return fail("missing '='");
        TRegValue value;
        if (!ParseValue(line.mid(pos + 1), value))
            return fail("malformed value");
        // A name repeated in one key replaces the earlier value.
        SetValue(*current, name, value);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// TSettingsStore

namespace
{

// An exclusive advisory lock on a file beside the store, held while the store file is read or
// replaced. The kernel drops it when the process dies, so a crashed copy never blocks the others.
class TStoreLock
{
public:
    // Waits until the lock is granted. If opening or locking fails, the object holds no descriptor
    // and the caller goes on without the lock.
    explicit TStoreLock(const QString& storePath)
    {
        const QString lockPath = storePath + QStringLiteral(".lock");
        m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~TStoreLock()
    {
        // Closing the descriptor releases the flock lock.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TStoreLock(const TStoreLock&) = delete;
    TStoreLock& operator=(const TStoreLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace

TSettingsStore& TSettingsStore::Instance()
{
    // One store per process, at SettingsFilePath(), created on the first call.
    static TSettingsStore store(SettingsFilePath());
    return store;
}

TSettingsStore::TSettingsStore(const QString& filePath)
    : m_filePath(filePath)
{
    // The tree always holds the root key.
    m_tree.Keys.insert(QString(), TStoreKey{});
}

TSettingsStore::~TSettingsStore()
{
    // Changes not yet written are flushed when the store is destroyed.
    Flush();
}

QString TSettingsStore::FilePath() const
{
    QMutexLocker lock(&m_mutex);
    return m_filePath;
}

// Throws away the tree and the unwritten journal, so the next access reads the new file.
void TSettingsStore::SetFilePath(const QString& filePath)
{
    QMutexLocker lock(&m_mutex);
    m_filePath = filePath;
    m_tree = TStoreTree{};
    m_tree.Keys.insert(QString(), TStoreKey{});
    m_journal.clear();
    m_diskSignature.clear();
    m_loaded = false;
    m_lastError.clear();
    m_startupWarning.clear();
}

// Built from the inode, the size and the modification time in nanoseconds, so a replaced file (new
// inode) or an edited one gives a new signature. A missing file gives "none", so its creation is
// noticed too.
QString TSettingsStore::FileSignature() const
{
    struct stat info;
    if (::stat(QFile::encodeName(m_filePath).constData(), &info) != 0)
        return QStringLiteral("none");
    return QStringLiteral("%1:%2:%3.%4")
        .arg(info.st_ino)
        .arg(info.st_size)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec);
}

// Reads the file into m_tree and replays the pending journal on top. A file that cannot be parsed
// is moved aside to a dated copy (never overwritten) and the store starts empty.
bool TSettingsStore::LoadFromDiskLocked(bool exclusiveHeld)
{
    std::unique_ptr<TStoreLock> lock;
    // The lock is taken only when the caller does not already hold it and the folder exists, since
    // the lock file lives in that folder.
    if (!exclusiveHeld && QFileInfo::exists(QFileInfo(m_filePath).absolutePath()))
        lock = std::make_unique<TStoreLock>(m_filePath);
    TStoreTree tree;
    tree.Keys.insert(QString(), TStoreKey{});
    QFile file(m_filePath);
    if (QFileInfo::exists(m_filePath) && !file.open(QIODevice::ReadOnly)) {
        // A file we cannot read is not an empty one: keep what we have and never write over it.
        m_lastError = QStringLiteral("cannot read %1: %2").arg(m_filePath, file.errorString());
        return false;
    }
    // With no file at all the tree stays empty, as on a first start.
    if (file.isOpen()) {
        const QByteArray bytes = file.readAll();
        const bool readAll = file.error() == QFileDevice::NoError;
        file.close();
        if (!readAll) {
            m_lastError = QStringLiteral("cannot read %1: %2").arg(m_filePath, file.errorString());
            return false;
        }
        QString error;
        if (!ParseStoreText(QString::fromUtf8(bytes), tree, &error)) {
            // The file is moved to a name that adds .broken- and the current time, to the second.
            const QString aside =
                m_filePath + QStringLiteral(".broken-") +
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            QFile::rename(m_filePath, aside);
            // Only the first warning is kept, until TakeStartupWarning takes it.
            if (m_startupWarning.isEmpty())
                m_startupWarning =
                    QStringLiteral("The settings file %1 could not be read (%2). It was moved to "
                                   "%3 and Tessary started with default settings.")
                        .arg(m_filePath, error, aside);
            tree = TStoreTree{};
            tree.Keys.insert(QString(), TStoreKey{});
        }
    }
    // Changes not yet flushed are replayed over the file just read, so writes by another copy
    // survive alongside ours, and ours win where both set the same value.
    for (const TJournalEntry& entry : m_journal)
        Apply(tree, entry);
    m_tree = tree;
    // The signature is taken after the read, so RefreshLocked does not reload until the file
    // changes again.
    m_diskSignature = FileSignature();
    m_loaded = true;
    return true;
}

void TSettingsStore::RefreshLocked()
{
    // Reloads only when nothing has been loaded yet or the file has changed since it was last read
    // or written.
    if (!m_loaded || FileSignature() != m_diskSignature)
        LoadFromDiskLocked(false);
}

// An entry is applied to m_tree at once and again, on each reload, to a freshly read tree, so it
// must make sense whatever that tree holds: deleting a missing key or value does nothing.
void TSettingsStore::Apply(TStoreTree& tree, const TJournalEntry& entry)
{
    switch (entry.Kind) {
    case TJournalEntry::jeCreateKey:
        EnsureKey(tree, entry.Path);
        break;
    case TJournalEntry::jeDeleteKey: {
        const QString lower = Lower(entry.Path);
        // The root is never deleted.
        if (lower.isEmpty())
            break;
        tree.Keys.remove(lower);
        const QString prefix = SubkeyPrefix(lower);
        for (auto it = tree.Keys.lowerBound(prefix);
             it != tree.Keys.end() && it.key().startsWith(prefix);)
            it = tree.Keys.erase(it);
        break;
    }
    case TJournalEntry::jeWriteValue: {
        EnsureKey(tree, entry.Path);
        // EnsureKey has created the key under its lower-case path, so this lookup finds it.
        SetValue(tree.Keys[Lower(entry.Path)], entry.Name, entry.Value);
        break;
    }
    case TJournalEntry::jeDeleteValue: {
        auto it = tree.Keys.find(Lower(entry.Path));
        if (it == tree.Keys.end())
            break;
        const qsizetype index = FindValue(*it, entry.Name);
        if (index >= 0)
            RemoveValue(*it, index);
        break;
    }
    }
}

bool TSettingsStore::KeyExists(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    RefreshLocked();
    return m_tree.Keys.contains(Lower(NormalizeKeyPath(path)));
}

void TSettingsStore::CreateKey(const QString& path)
{
    const QString normal = NormalizeKeyPath(path);
    // Checked before the mutex is taken; an invalid path throws and records nothing.
    if (!IsValidKeyPath(normal))
        throw ERegistryError("invalid key name: " + normal.toStdString());
    QMutexLocker lock(&m_mutex);
    RefreshLocked();
    // An existing key adds no journal entry, so it does not cause a rewrite.
    if (m_tree.Keys.contains(Lower(normal)))
        return;
    TJournalEntry entry{TJournalEntry::jeCreateKey, normal, {}, {}};
    Apply(m_tree, entry);
    m_journal.append(entry);
}

bool TSettingsStore::DeleteKey(const QString& path)
{
    const QString normal = NormalizeKeyPath(path);
    QMutexLocker lock(&m_mutex);
    RefreshLocked();
    // The root cannot be deleted, and a missing key reports false.
    if (normal.isEmpty() || !m_tree.Keys.contains(Lower(normal)))
        return false;
    TJournalEntry entry{TJournalEntry::jeDeleteKey, normal, {}, {}};
    Apply(m_tree, entry);
    m_journal.append(entry);
    return true;
}

// Lists direct children only: keys under the prefix whose remaining path has no backslash. The
// names keep their stored letter case.
QStringList TSettingsStore::KeyNames(const QString& path)
{
    const QString prefix = SubkeyPrefix(Lower(NormalizeKeyPath(path)));
    QMutexLocker lock(&m_mutex);
    RefreshLocked();
    QStringList names;
    for (auto it = m_tree.Keys.lowerBound(prefix);
         it != m_tree.Keys.cend() && it.key().startsWith(prefix); ++it) {
        // For the root the prefix is empty, so the scan starts at the root key itself, which is
        // skipped.
        if (it.key().isEmpty())
            continue;
        const QString rest = it.value().Path.mid(prefix.size());
        if (!rest.contains(QLatin1Char('\\')))
            names << rest;
    }
    return names;
}

QStringList TSettingsStore::ValueNames(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    RefreshLocked();
    QStringList names;
    const auto it = m_tree.Keys.constFind(Lower(NormalizeKeyPath(path)));
    if (it != m_tree.Keys.cend())
        for (const auto& value : it->Values)
            names << value.first;
    return names;
}

bool TSettingsStore::ReadValue(const QString& path, const QString& name, TRegValue& value)
{
    QMutexLocker lock(&m_mutex);
    RefreshLocked();
    const auto it = m_tree.Keys.constFind(Lower(NormalizeKeyPath(path)));
    if (it == m_tree.Keys.cend())
        return false;
    const qsizetype index = FindValue(*it, name);
    if (index < 0)
        return false;
    value = it->Values[index].second;
    return true;
}

void TSettingsStore::WriteValue(const QString& path, const QString& name, const TRegValue& value)
{
    const QString normal = NormalizeKeyPath(path);
    if (!IsValidKeyPath(normal))
        throw ERegistryError("invalid key name: " + normal.toStdString());
    QMutexLocker lock(&m_mutex);
    RefreshLocked();
    // Writing back what is stored already changes nothing: no journal entry, so a group that
    // saves all its values does not make the next flush rewrite the file.
    if (const auto it = m_tree.Keys.constFind(Lower(normal)); it != m_tree.Keys.cend()) {
        const qsizetype index = FindValue(*it, name);
        // The name must match in letter case too; a name that differs only in case is written, and
        // the stored name takes the new case.
        if (index >= 0 && it->Values[index].first == name && it->Values[index].second == value)
            return;
    }
    TJournalEntry entry{TJournalEntry::jeWriteValue, normal, name, value};
    Apply(m_tree, entry);
    m_journal.append(entry);
}

bool TSettingsStore::DeleteValue(const QString& path, const QString& name)
{
    const QString normal = NormalizeKeyPath(path);
    QMutexLocker lock(&m_mutex);
    RefreshLocked();
    const auto it = m_tree.Keys.constFind(Lower(normal));
    if (it == m_tree.Keys.cend() || FindValue(*it, name) < 0)
        return false;
    TJournalEntry entry{TJournalEntry::jeDeleteValue, normal, name, {}};
    Apply(m_tree, entry);
    m_journal.append(entry);
    return true;
}

QString TSettingsStore::ExportKey(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    RefreshLocked();
    return StoreSubtreeText(m_tree, path);
}

bool TSettingsStore::Flush()
{
    QMutexLocker lock(&m_mutex);
    if (m_journal.isEmpty())
        return true;
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_lastError = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    TStoreLock fileLock(m_filePath);
    // Another copy may have written since we last read: start from what is on disk now. When the
    // file is as we last read or wrote it, the tree holds it with the journal applied already.
    if ((!m_loaded || FileSignature() != m_diskSignature) && !LoadFromDiskLocked(true))
        return false;
    QSaveFile file(m_filePath);
    // Without the direct-write fallback, the file is only ever replaced by a rename, never left
    // half written.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = file.errorString();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Written a block at a time: a large store never needs its whole text in memory.
    bool written = true;
    ProduceStoreText(m_tree, cWriteBlock, [&](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        // Once a write fails, the later blocks are no longer written.
        written = written && file.write(bytes) == bytes.size();
    });
    if (!written || !file.commit()) {
        m_lastError = file.errorString();
        file.cancelWriting();
        return false;
    }
    m_journal.clear();
    m_diskSignature = FileSignature();
    m_lastError.clear();
    return true;
}

QString TSettingsStore::LastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

QString TSettingsStore::TakeStartupWarning()
{
    QMutexLocker lock(&m_mutex);
    RefreshLocked();
    QString warning = m_startupWarning;
    m_startupWarning.clear();
    return warning;
}

// ---------------------------------------------------------------------------------------------
// TRegistry

TRegistry::TRegistry(TSettingsStore& store)
    : m_store(store)
{
}

TRegistry::~TRegistry()
{
    CloseKey();
}

void TRegistry::SetRootKey(TRootKey root)
{
    // Changing the root closes the open key, which flushes it if it was written to.
    CloseKey();
    m_root = root;
}

// A path with a leading backslash, or any path while no key is open, counts from the root;
// otherwise it counts from the open key. For example, with Software open, Sub resolves to
// Software\Sub and \Other to Other.
QString TRegistry::Resolve(const QString& path) const
{
    if (path.startsWith(QLatin1Char('\\')) || !m_open)
        return NormalizeKeyPath(path);
    return NormalizeKeyPath(m_current + QLatin1Char('\\') + path);
}

// The classes tree answers nothing on this system: every key there is missing.
bool TRegistry::OpenKey(const QString& path, bool canCreate)
{
    if (m_root == rkClassesRoot)
        return false;
    const QString resolved = Resolve(path);
    if (!m_store.KeyExists(resolved)) {
        if (!canCreate)
            return false;
        // CreateKey throws on an invalid name; here that only makes the open fail.
        try {
            m_store.CreateKey(resolved);
        } catch (const ERegistryError&) {
            return false;
        }
        // A created key counts as a write, so CloseKey flushes it.
        m_wrote = true;
    }
    m_current = resolved;
    m_open = true;
    m_readOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& path)
{
    if (m_root == rkClassesRoot)
        return false;
    const QString resolved = Resolve(path);
    if (!m_store.KeyExists(resolved))
        return false;
    m_current = resolved;
    m_open = true;
    m_readOnly = true;
    return true;
}

bool TRegistry::KeyExists(const QString& path)
{
    // Only the current-user root sees the store; every other root reports no key.
    return m_root == rkCurrentUser && m_store.KeyExists(Resolve(path));
}

bool TRegistry::DeleteKey(const QString& path)
{
    if (m_root == rkClassesRoot)
        return false;
    const bool deleted = m_store.DeleteKey(Resolve(path));
    m_wrote = m_wrote || deleted;
    return deleted;
}

void TRegistry::CloseKey()
{
    // Flushes only when this object has changed something since the last close.
    if (m_wrote)
        m_store.Flush();
    m_wrote = false;
    m_open = false;
    m_readOnly = false;
    m_current.clear();
}

bool TRegistry::ReadRaw(const QString& name, TRegValue& value)
{
    // Reads from m_current, which is the root when no key is open.
    return m_root == rkCurrentUser && m_store.ReadValue(m_current, name, value);
}

void TRegistry::WriteRaw(const QString& name, const TRegValue& value)
{
    // Writing with the classes root, or to a key opened read-only, throws instead of returning
    // false.
    if (m_root == rkClassesRoot || (m_open && m_readOnly))
        throw ERegistryError("the key is not open for writing: " + name.toStdString());
    m_store.WriteValue(m_current, name, value);
    m_wrote = true;
}

bool TRegistry::ValueExists(const QString& name)
{
    TRegValue value;
    return ReadRaw(name, value);
}

TRegDataType TRegistry::GetDataType(const QString& name)
{
    TRegValue value;
    if (!ReadRaw(name, value))
        throw ERegistryError("no value " + name.toStdString());
    return value.Type;
}

QString TRegistry::ReadString(const QString& name)
{
    TRegValue value;
    // A missing string reads as empty, while a missing integer, binary or float value throws.
    if (!ReadRaw(name, value))
        return {};
    if (value.Type != TRegDataType::rdString)
        throw ERegistryError("value is not a string: " + name.toStdString());
    return value.Text;
}

qint32 TRegistry::ReadInteger(const QString& name)
{
    TRegValue value;
    if (!ReadRaw(name, value))
        throw ERegistryError("no value " + name.toStdString());
    if (value.Type != TRegDataType::rdInteger)
        throw ERegistryError("value is not an integer: " + name.toStdString());
    return value.Int;
}

bool TRegistry::ReadBool(const QString& name)
{
    // Any nonzero integer reads as true.
    return ReadInteger(name) != 0;
}

double TRegistry::ReadFloat(const QString& name)
{
    const QByteArray bytes = ReadBinaryData(name);
    // A float is stored as the 8 little-endian bytes of a double in a binary value; any other
    // length throws.
    if (bytes.size() != 8)
        throw ERegistryError("value is not an 8-byte float: " + name.toStdString());
    return qFromLittleEndian<double>(bytes.constData());
}

QByteArray TRegistry::ReadBinaryData(const QString& name)
{
    TRegValue value;
    if (!ReadRaw(name, value))
        throw ERegistryError("no value " + name.toStdString());
    if (value.Type != TRegDataType::rdBinary)
        throw ERegistryError("value is not binary: " + name.toStdString());
    return value.Bytes;
}

void TRegistry::WriteString(const QString& name, const QString& value)
{
    WriteRaw(name, TRegValue::FromString(value));
}

void TRegistry::WriteInteger(const QString& name, qint32 value)
{
    WriteRaw(name, TRegValue::FromInteger(value));
}

void TRegistry::WriteBool(const QString& name, bool value)
{
    // Stored as the integer 1 or 0.
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteFloat(const QString& name, double value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian<double>(value, bytes.data());
    WriteBinaryData(name, bytes);
}

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& value)
{
    WriteRaw(name, TRegValue::FromBinary(value));
}

bool TRegistry::DeleteValue(const QString& name)
{
    // Refused by returning false, where the write methods throw.
    if (m_root == rkClassesRoot || (m_open && m_readOnly))
        return false;
    const bool deleted = m_store.DeleteValue(m_current, name);
    m_wrote = m_wrote || deleted;
    return deleted;
}

QStringList TRegistry::GetKeyNames()
{
    // Other roots have no keys and no values.
    return m_root == rkCurrentUser ? m_store.KeyNames(m_current) : QStringList();
}

QStringList TRegistry::GetValueNames()
{
    return m_root == rkCurrentUser ? m_store.ValueNames(m_current) : QStringList();
}
