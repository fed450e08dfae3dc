#pragma once

// The spelling checker: the words of the registered word-list dictionaries ("tessary.dic" and
// the user's own), the language dictionaries read by Hunspell, and the words ignored in this run.
//
// A dictionary file is either a word list (one word a line, UTF-8 or the working code page) or,
// when an ".aff" file of the same name sits beside it, a Hunspell dictionary. The language
// dictionaries (the system's, from /usr/share/hunspell, for English and the locale's language)
// are read on a worker thread: until they are there, only the word lists count, and Ready()
// announces them.

#include "options/uSpellOptions.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

class Hunspell;
class TLanguageDictionary;

class TSpellChecker : public QObject
{
    Q_OBJECT
public:
    explicit TSpellChecker(TSpellOptions& options, QObject* parent = nullptr);
    ~TSpellChecker() override;

    TSpellOptions& Options() const { return m_options; }

    // The program's start: the stored dictionaries, then the shipped "tessary.dic" of the
    // install folder (a trailing "/"). Nothing when the checker is not to be used in this run.
    void Start(const QString& installFolder);
    // The system's language dictionaries, read in the background the first time spelling is
    // wanted, so that they never delay the program's start.
    void EnsureLanguageDictionaries();

    // Registers a dictionary: false when one of the same file name is registered already or its
    // words cannot be read; a path whose file does not exist is registered without words.
    bool AddDictionary(const QString& name, const QString& path);

    // The language dictionaries of the given folders (Hunspell ".aff" and ".dic" pairs by language
    // name, such as "en_US"), read on a worker thread. Ready() follows.
    void LoadLanguageDictionaries(const QStringList& languages, const QString& folder);
    // Waits for the worker (tests, and the end of the program).
    void WaitForLanguageDictionaries();
    int LanguageDictionaryCount() const { return int(m_languages.size()); }
    // The folder the system's Hunspell dictionaries are read from, and the languages tried.
    static QString SystemDictionaryFolder();
    static QStringList DefaultLanguages();

    // Found in a dictionary or ignored, or not to be checked at all: one character, a digit in it.
    bool IsWordAccepted(const QString& word) const;
    // Up to the engine's own count of suggestions within the tolerances (edit distance and
    // length difference, letter case ignored), the likeliest first.
    QStringList GetSuggestions(const QString& word, int maxDistance, int maxLengthDifference) const;
    // The tolerances for a word of a length.
    static void SuggestionTolerances(int length, int& maxDistance, int& maxLengthDifference);

    const QStringList& IgnoredWords() const { return m_ignoredList; }
    void IgnoreWord(const QString& word);

signals:
    // The language dictionaries were read: words may be accepted that were not before.
    void Ready();
    // The ignored words or the dictionaries changed.
    void WordsChanged();

private:
    bool LoadWordList(const QString& path);
    bool LoadHunspell(const QString& dicPath);

    TSpellOptions& m_options;
    QSet<QString> m_words;      // exactly as listed
    QSet<QString> m_lowerWords; // lower case, for words written with a capital
    QSet<QString> m_ignored;    // as the user chose them
    QStringList m_ignoredList;  // in the order they were ignored
    std::vector<std::unique_ptr<TLanguageDictionary>> m_languages;
    class TLoader;
    std::unique_ptr<TLoader> m_loader;
    bool m_languagesRequested = false;
};

// Damerau-Levenshtein distance of two words (an exchange of neighbours counts once).
int EditDistance(const QString& a, const QString& b);

// The words of a line of text to check: runs of letters, marks and inner apostrophes, with their
// UTF-16 start and length.
struct TWordSpan {
    qsizetype Start = 0;
    qsizetype Length = 0;
};
QList<TWordSpan> SplitWords(QStringView text);
