#pragma once

// The per-user hierarchical key/value store that holds every setting.
//
// The whole store lives in one text file (see StoreFileText/ParseStoreText for its format).
// Keys are paths of names separated by "\"; key and value names compare ignoring letter case and
// keep the case they were created with. Values have one of three stored types: string, 32-bit
// integer (booleans are integers) and binary (an 8-byte binary value holds a double).
//
// Several copies of the program may write at once: every change is kept in a journal as well as
// in the in-memory tree, and Flush() replays the journal onto the file's current content under an
// exclusive lock before it replaces the file atomically, so no copy loses another's values.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <stdexcept>

enum class TRegDataType { rdString, rdInteger, rdBinary };

struct TRegValue {
    TRegDataType Type = TRegDataType::rdString;
    QString Text;     // rdString
    qint32 Int = 0;   // rdInteger
    QByteArray Bytes; // rdBinary

    static TRegValue FromString(const QString& text);
    static TRegValue FromInteger(qint32 value);
    static TRegValue FromBinary(const QByteArray& bytes);
    bool operator==(const TRegValue& other) const;
};

// Raised by the store access object when a read or write fails (missing value, wrong type,
// no key open). The readers of TRegistryEx catch it and fall back to their default.
class ERegistryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The parsed content of a store file: key path (without leading or trailing "\") to its values.
struct TStoreKey {
    QString Path;                            // as created
    QList<QPair<QString, TRegValue>> Values; // in the order they were created
    // The lower-case value names with their positions in Values, so that a key of many values is
    // searched in constant time. Kept by the store's own functions; built afresh when its size
    // differs from that of Values.
    QHash<QString, qsizetype> Index;
};
struct TStoreTree {
    // Keyed by the lower-case path; the root key has the empty path and always exists. The keys
    // below one key follow it in the map (they all begin with its path and "\").
    QMap<QString, TStoreKey> Keys;
};

// Text form of a store: "[\Path\Of\Key]" headers, then "Name"=value lines with
// "string", dword:XXXXXXXX or hex:aa,bb,... values. Returns false with a reason on a syntax error.
QString StoreFileText(const TStoreTree& tree);
bool ParseStoreText(const QString& text, TStoreTree& tree, QString* error);
// Text of one key and its subkeys, in the same format (the export of a key subtree).
QString StoreSubtreeText(const TStoreTree& tree, const QString& path);

class TSettingsStore
{
public:
    // The store of this process: the file named by SettingsFilePath() unless SetFilePath was
    // called.
    static TSettingsStore& Instance();

    explicit TSettingsStore(const QString& filePath);
    ~TSettingsStore();
    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;

    QString FilePath() const;
    // Points the store at another file and forgets everything in memory (used by tests).
    void SetFilePath(const QString& filePath);

    bool KeyExists(const QString& path);
    void CreateKey(const QString& path);
    bool DeleteKey(const QString& path); // with its subkeys and values
    QStringList KeyNames(const QString& path);
    QStringList ValueNames(const QString& path);
    bool ReadValue(const QString& path, const QString& name, TRegValue& value);
    void WriteValue(const QString& path, const QString& name, const TRegValue& value);
    bool DeleteValue(const QString& path, const QString& name);
    QString ExportKey(const QString& path);

    // Writes the pending changes to the file. Returns false (with the reason in LastError) when the
    // file cannot be written; the changes then stay pending for the next flush.
    bool Flush();
    QString LastError() const;

    // Set once when the file could not be parsed and was moved aside; the program shows it once.
    QString TakeStartupWarning();

private:
    struct TJournalEntry {
        enum { jeCreateKey, jeDeleteKey, jeWriteValue, jeDeleteValue } Kind;
        QString Path;
        QString Name;
        TRegValue Value;
    };
    void RefreshLocked();
    // False, with the store unchanged, when the file exists but cannot be read.
    bool LoadFromDiskLocked(bool exclusiveHeld);
    static void Apply(TStoreTree& tree, const TJournalEntry& entry);
    QString FileSignature() const;

    mutable QMutex m_mutex;
    QString m_filePath;             // guarded by m_mutex
    TStoreTree m_tree;              // guarded by m_mutex
    QList<TJournalEntry> m_journal; // guarded by m_mutex; changes not yet on disk
    QString m_diskSignature;        // guarded by m_mutex; what the file looked like when last read
    bool m_loaded = false;          // guarded by m_mutex
    QString m_lastError;            // guarded by m_mutex
    QString m_startupWarning;       // guarded by m_mutex
};

// The store access object with the operations of a registry key handle: a root tree, a current
// key, and typed value reads and writes on it. Paths beginning with "\" are absolute within the
// root tree; others are relative to the current key.
class TRegistry
{
public:
    enum TRootKey { rkCurrentUser, rkClassesRoot };

    explicit TRegistry(TSettingsStore& store = TSettingsStore::Instance());
    virtual ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    TRootKey RootKey() const { return m_root; }
    void SetRootKey(TRootKey root);

    bool OpenKey(const QString& path, bool canCreate);
    bool OpenKeyReadOnly(const QString& path);
    bool KeyExists(const QString& path);
    bool DeleteKey(const QString& path);
    void CloseKey(); // flushes what was written
    bool HasCurrentKey() const { return m_open; }
    QString CurrentPath() const { return m_current; }

    bool ValueExists(const QString& name);
    TRegDataType GetDataType(const QString& name); // throws when the value is missing
    QString ReadString(const QString& name);       // empty when missing; throws on another type
    qint32 ReadInteger(const QString& name);       // throws when missing or another type
    bool ReadBool(const QString& name);            // an integer, non-zero is true
    double ReadFloat(const QString& name);         // an 8-byte binary value
    QByteArray ReadBinaryData(const QString& name);
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, qint32 value);
    void WriteBool(const QString& name, bool value);
    void WriteFloat(const QString& name, double value);
    void WriteBinaryData(const QString& name, const QByteArray& value);
    bool DeleteValue(const QString& name);
    QStringList GetKeyNames();
    QStringList GetValueNames();

    TSettingsStore& Store() { return m_store; }

private:
    QString Resolve(const QString& path) const;
    bool ReadRaw(const QString& name, TRegValue& value);
    void WriteRaw(const QString& name, const TRegValue& value);

    TSettingsStore& m_store;
    TRootKey m_root = rkCurrentUser;
    QString m_current; // normalised path of the current key, without leading or trailing "\"
    bool m_open = false;
    bool m_readOnly = false;
    bool m_wrote = false;
};

// Normalises a key path: "\" separated, no empty parts, no leading or trailing "\".
QString NormalizeKeyPath(const QString& path);
