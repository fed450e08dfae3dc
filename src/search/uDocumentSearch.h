#pragma once

// Find and replace in the text of one editor buffer. The search runs over the buffer's UTF-8
// bytes (plain text or a regular expression through TRegex) and reports to the buffer in
// character offsets, as the buffer counts them.
//
// A run never wraps around: it goes from its start to the end of its range (or back to the
// range's beginning) and stops there.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class TEditorBuffer;
class TPageSource;
class TSearchOptions;

struct TDocumentSearchRequest {
    QString Text;
    QString ReplaceText;
    // Replace every occurrence of the range, asking before each; else select the first one.
    bool Replace = false;
    bool Backwards = false;
    bool CaseSensitive = false;
    bool WholeWords = false;
    // Start at the range's beginning (its end when backwards); else at the selection or caret.
    bool EntireScope = false;
    // The range is the selection when there is one; else the whole text.
    bool SelectedOnly = false;
    // Text is a regular expression; ReplaceText may refer to its groups ("$1", "\1", "${1}").
    bool Regular = false;
};

enum class TReplaceAnswer { raCancel, raSkip, raReplace, raReplaceAll };

// One occurrence about to be replaced; it is the buffer's selection while the question runs.
struct TReplaceQuestion {
    QString SearchText;
    QString ReplaceText;
    qint64 Start = 0; // character offsets of the occurrence
    qint64 End = 0;
};
using TReplaceAsker = std::function<TReplaceAnswer(const TReplaceQuestion& question)>;

struct TDocumentSearchResult {
    int Found = 0;    // occurrences handled: selected, replaced or skipped
    int Replaced = 0; // of them replaced
    QString Error;    // a pattern that does not compile or a match that hit its limits
};

// Runs the request on the buffer. A replace run on a read-only buffer only selects the first
// occurrence. All replacements of one run are one undo step.
TDocumentSearchResult SearchDocument(TEditorBuffer& buffer, const TDocumentSearchRequest& request,
                                     const TReplaceAsker& ask);

// What an occurrence is answered with before anyone is asked: an identical replacement is
// skipped, and after "Replace All" was chosen in the dialog every occurrence is replaced.
TReplaceAnswer AnswerReplace(const QString& searchText, const QString& replaceText,
                             bool replaceAllChosen, const std::function<TReplaceAnswer()>& ask);

// The text page's find and replace with the search group's settings (Text, ReplaceText, case,
// whole words, from caret, selection only, regular expression). Shows "Search string "%s" not
// found." (and collapses the selection) when nothing is found, and the pattern's error when it
// has one. Does nothing for an empty Text.
void SearchTextPage(TPageSource& page, bool replace, bool backwards, TSearchOptions& options,
                    const TReplaceAsker& ask);

// The text of every match of pattern in text, in order. Empty with error set for a pattern that
// does not compile or a match that hits its limits; empty for an empty pattern.
QStringList CollectMatches(QByteArrayView text, const QString& pattern, QString& error);
