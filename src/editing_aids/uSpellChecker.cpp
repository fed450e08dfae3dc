/*
 * Decides whether words are spelled right by checking three sources: word lists held as an exact
 * set and a lower-case set, Hunspell dictionaries wrapped in TLanguageDictionary, and the words
 * ignored in this run. AddDictionary reads a path as a word list or as a Hunspell dictionary,
 * depending on whether an ".aff" file sits beside it. Language dictionaries are built on a worker
 * thread into a TLoader. WaitForLanguageDictionaries moves them into m_languages on the owning
 * thread, either when the thread's finished signal arrives or when a new load or the destructor
 * waits. IsWordAccepted and GetSuggestions read only m_languages, so dictionaries still loading
 * neither accept nor suggest words.
 */
#include "editing_aids/uSpellChecker.h"

#include "base/uConfig.h"
#include "base/uProgramText.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>
#include <hunspell.hxx>
#include <mutex>

// One Hunspell dictionary and the encoding of its words.
class TLanguageDictionary
{
public:
    // m_hunspell is the first member, so it is open before the body asks for its declared
    // encoding. A UTF-8 dictionary takes words as they are. Any other encoding gets a codec made
    // from its name, and an unknown name leaves the codec invalid, so Encode yields nothing.
    TLanguageDictionary(const QString& affPath, const QString& dicPath)
        : m_hunspell(QFile::encodeName(affPath).constData(), QFile::encodeName(dicPath).constData())
    {
        const QString encoding = QString::fromStdString(m_hunspell.get_dict_encoding());
        m_utf8 = encoding.compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0;
        if (!m_utf8) {
            m_encoder = QStringEncoder(encoding.toLatin1().constData());
            m_decoder = QStringDecoder(encoding.toLatin1().constData());
        }
    }

    // A word that cannot be encoded yields no bytes and counts as misspelled without Hunspell
    // being asked.
    bool Spell(const QString& word)
    {
        const std::string bytes = Encode(word);
        return !bytes.empty() && m_hunspell.spell(bytes);
    }
    QStringList Suggest(const QString& word)
    {
        QStringList result;
        const std::string bytes = Encode(word);
        if (bytes.empty())
            return result;
        // Hunspell returns suggestions in the dictionary's own encoding, so each one is decoded
        // back to a QString.
        for (const std::string& s : m_hunspell.suggest(bytes))
            result.append(Decode(s));
        return result;
    }

private:
    // Empty when the word cannot be written in the dictionary's encoding.
    std::string Encode(const QString& word)
    {
        if (m_utf8)
            return word.toStdString();
        if (!m_encoder.isValid())
            return {};
        const QByteArray bytes = m_encoder.encode(word);
        return m_encoder.hasError() ? std::string() : bytes.toStdString();
    }
    QString Decode(const std::string& bytes)
    {
        // When no valid decoder exists, the bytes are read as UTF-8.
        if (m_utf8 || !m_decoder.isValid())
            return QString::fromStdString(bytes);
        return m_decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    }

    Hunspell m_hunspell;
    // Stays true unless the constructor finds another encoding; the codecs remain
    // default-constructed in that case.
    bool m_utf8 = true;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};

// The worker appends to Loaded while it runs; the owner reads it only after Thread->wait() has
// returned.
class TSpellChecker::TLoader
{
public:
    QThread* Thread = nullptr;
    std::vector<std::unique_ptr<TLanguageDictionary>> Loaded; // written by the thread until done
};

namespace
{
bool IsWordChar(QChar c)
{
    // Surrogates count as word characters so that characters outside the BMP do not split a word.
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c.isSurrogate();
}

bool IsApostrophe(QChar c)
{
    // The straight apostrophe and U+2019, the right single quotation mark.
    return c == u'\'' || c == QChar(0x2019);
}

// "/d/en_US.dic" gives "/d/en_US.aff" when that file exists and an empty string otherwise;
// completeBaseName keeps inner dots, so "x.y.dic" pairs with "x.y.aff".
QString HunspellPair(const QString& dicPath)
{
    const QFileInfo info(dicPath);
    const QString aff = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".aff");
    return QFileInfo::exists(aff) ? aff : QString();
}
} // namespace

TSpellChecker::TSpellChecker(TSpellOptions& options, QObject* parent)
    : QObject(parent)
    , m_options(options)
{
}

TSpellChecker::~TSpellChecker()
{
    WaitForLanguageDictionaries();
}

QString TSpellChecker::SystemDictionaryFolder()
{
    return QStringLiteral("/usr/share/hunspell/");
}

QStringList TSpellChecker::DefaultLanguages()
{
    // With a system locale of de_DE this gives {en_US, de_DE}; the "C" locale or en_US itself
    // leaves only en_US.
    QStringList languages{QStringLiteral("en_US")};
    const QString locale = QLocale::system().name();
    if (locale != QLatin1String("C") && !languages.contains(locale))
        languages.append(locale);
    return languages;
}

void TSpellChecker::Start(const QString& installFolder)
{
    if (m_options.NotUse())
        return;
    // Stored dictionaries whose file has gone are skipped here, but the shipped file is passed on
    // even when missing, and AddDictionary then registers it without words.
    for (const QString& path : m_options.StoredDictionaries()) {
        if (QFileInfo(path).isFile())
            AddDictionary(QFileInfo(path).fileName(), path);
    }
    AddDictionary(QLatin1String(cDictionaryFile), installFolder + QLatin1String(cDictionaryFile));
}

void TSpellChecker::EnsureLanguageDictionaries()
{
    if (m_languagesRequested || m_options.NotUse())
        return;
    // The flag is set before loading, so a first request that finds no dictionary pair is never
    // retried.
    m_languagesRequested = true;
    LoadLanguageDictionaries(DefaultLanguages(), SystemDictionaryFolder());
}

bool TSpellChecker::AddDictionary(const QString& name, const QString& path)
{
    Q_UNUSED(name);
    // The check for duplicates goes by path, through the options.
    if (m_options.IsDictionaryLoaded(path))
        return false;
    // A path that is not a file skips loading but is still registered and still emits
    // WordsChanged.
    if (QFileInfo(path).isFile()) {
        const bool loaded = HunspellPair(path).isEmpty() ? LoadWordList(path) : LoadHunspell(path);
        if (!loaded)
            return false;
    }
    m_options.RegisterDictionary(path);
    emit WordsChanged();
    return true;
}

bool TSpellChecker::LoadWordList(const QString& path)
{
    bool ok = false;
    const QStringList lines = ReadProgramTextLines(path, &ok);
    if (!ok)
        return false;
    // Lines are trimmed and blank ones skipped; each word goes into both sets, so "Paris" also
    // accepts "paris" and "PARIS" through the lower-case lookup.
    for (const QString& line : lines) {
        const QString word = line.trimmed();
        if (word.isEmpty())
            continue;
        m_words.insert(word);
        m_lowerWords.insert(word.toLower());
    }
    return true;
}

bool TSpellChecker::LoadHunspell(const QString& dicPath)
{
    QFile probe(dicPath);
    // The probe turns an unreadable .dic into false; the Hunspell object is then built on the
    // calling thread, unlike the language dictionaries.
    if (!probe.open(QIODevice::ReadOnly))
        return false;
    m_languages.push_back(std::make_unique<TLanguageDictionary>(HunspellPair(dicPath), dicPath));
    return true;
}

void TSpellChecker::LoadLanguageDictionaries(const QStringList& languages, const QString& folder)
{
    // Waiting first keeps at most one loader and puts the previous results into m_languages before
    // a new thread starts.
    WaitForLanguageDictionaries();
    QStringList pairs;
    for (const QString& language : languages) {
        // folder is joined without a separator, so it needs a trailing "/": "/usr/share/hunspell/"
        // + "en_US" + ".dic".
        const QString dic = folder + language + QStringLiteral(".dic");
        if (QFileInfo::exists(dic) && !HunspellPair(dic).isEmpty())
            pairs.append(dic);
    }
    if (pairs.isEmpty())
        return;
    m_loader = std::make_unique<TLoader>();
    TLoader* loader = m_loader.get();
    // The worker captures the raw loader and a copy of pairs; the loader outlives the thread
    // because WaitForLanguageDictionaries waits before deleting either.
    loader->Thread = QThread::create([loader, pairs] {
        for (const QString& dic : pairs)
            loader->Loaded.push_back(std::make_unique<TLanguageDictionary>(HunspellPair(dic), dic));
    });
    connect(loader->Thread, &QThread::finished, this, [this] {
        // The finished signal reaches this object's thread later. An explicit wait may already
        // have collected the loader, or a newer loader may be running, so collection happens only
        // when a loader exists and its thread has ended.
        if (m_loader && m_loader->Thread && m_loader->Thread->isFinished())
            WaitForLanguageDictionaries();
    });
    loader->Thread->start(QThread::LowPriority);
}

void TSpellChecker::WaitForLanguageDictionaries()
{
    if (!m_loader)
        return;
    // Blocks until the worker ends; the new dictionaries are appended after those already held,
    // and Ready and WordsChanged are emitted once for each loader collected.
    m_loader->Thread->wait();
    for (auto& dictionary : m_loader->Loaded)
        m_languages.push_back(std::move(dictionary));
    delete m_loader->Thread;
    m_loader.reset();
    emit Ready();
    emit WordsChanged();
}

bool TSpellChecker::IsWordAccepted(const QString& word) const
{
    QString w = word.trimmed();
    // Leading and trailing apostrophes are stripped: "'tis'" becomes "tis".
    while (!w.isEmpty() && IsApostrophe(w.front()))
        w.remove(0, 1);
    while (!w.isEmpty() && IsApostrophe(w.back()))
        w.chop(1);
    if (w.size() <= 1)
        return true;
    // Any digit or underscore exempts the word from checking, as a single character does.
    if (std::any_of(w.begin(), w.end(), [](QChar c) { return c.isDigit() || c == u'_'; }))
        return true;
    if (m_ignored.contains(w) || m_words.contains(w) || m_lowerWords.contains(w.toLower()))
        return true;
    for (const auto& dictionary : m_languages) {
        if (dictionary->Spell(w))
            return true;
    }
    return false;
}

void TSpellChecker::SuggestionTolerances(int length, int& maxDistance, int& maxLengthDifference)
{
    // Lengths 3-4 allow one edit and no length change, 5 allows one and one, 6 allows two and one;
    // every other length, including 0-2, allows two and two.
    if (length == 3 || length == 4) {
        maxDistance = 1;
        maxLengthDifference = 0;
    } else if (length == 5) {
        maxDistance = 1;
        maxLengthDifference = 1;
    } else if (length == 6) {
        maxDistance = 2;
        maxLengthDifference = 1;
    } else {
        maxDistance = 2;
        maxLengthDifference = 2;
    }
}

QStringList TSpellChecker::GetSuggestions(const QString& word, int maxDistance,
                                          int maxLengthDifference) const
{
    const QString lower = word.toLower();
    // Both tests ignore case: "Teh" against "the" has length difference 0 and distance 1, because
    // the swapped pair counts as one edit.
    const auto fits = [&](const QString& candidate) {
        return std::abs(candidate.size() - word.size()) <= maxLengthDifference &&
               EditDistance(candidate.toLower(), lower) <= maxDistance;
    };
    QStringList result;
    // Hunspell suggestions come first, in dictionary order and then in each engine's own order;
    // duplicates are dropped.
    for (const auto& dictionary : m_languages) {
        for (const QString& s : dictionary->Suggest(word)) {
            if (!result.contains(s) && fits(s))
                result.append(s);
        }
    }
    // The word lists, nearest first.
    QList<QPair<int, QString>> near;
    for (const QString& candidate : m_words) {
        if (!result.contains(candidate) && fits(candidate))
            near.append({EditDistance(candidate.toLower(), lower), candidate});
    }
    // Sorting the pairs orders by distance and then by text, which also fixes the otherwise
    // arbitrary order of the set.
    std::sort(near.begin(), near.end());
    for (const auto& [distance, candidate] : near)
        result.append(candidate);
    return result;
}

void TSpellChecker::IgnoreWord(const QString& word)
{
    if (word.isEmpty() || m_ignored.contains(word))
        return;
    // The set serves lookups, while the list keeps the order in which words were ignored, for
    // IgnoredWords.
    m_ignored.insert(word);
    m_ignoredList.append(word);
    emit WordsChanged();
}

int EditDistance(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // An (n+1) x (m+1) table of edit costs between prefixes; memory grows with the product of the
    // lengths.
    std::vector<std::vector<int>> d(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            // Compares UTF-16 units with case kept; GetSuggestions lower-cases both sides first.
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap of two neighbours costs one: "ab" against "ba" gives d = 1 rather than 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

QList<TWordSpan> SplitWords(QStringView text)
{
    QList<TWordSpan> words;
    qsizetype i = 0;
    while (i < text.size()) {
        // A word starts only at a word character, so a leading apostrophe is never part of it.
        if (!IsWordChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        // An apostrophe stays inside a word only when a word character follows: "it's dogs'" gives
        // {0,4} and {5,4}.
        while (i < text.size() &&
               (IsWordChar(text[i]) ||
                (IsApostrophe(text[i]) && i + 1 < text.size() && IsWordChar(text[i + 1]))))
            ++i;
        words.append({start, i - start});
    }
    return words;
}
