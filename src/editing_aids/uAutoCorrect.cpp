/*
 * Decides whether a stored original stands as a whole word, either just before the caret or
 * anywhere in a text. It then gives the correction in the case form of the typed word. CaseFormOf
 * classifies a word and CorrectionInCaseOf applies that form. CorrectionBefore and CorrectAllText
 * both find their matches through IsWholeWord and Sensitivity.
 */
#include "editing_aids/uAutoCorrect.h"

namespace
{
enum TCaseForm { cfOther, cfUpper, cfLower, cfCapitalized };

// Only letters are counted, so digits and punctuation do not change the form. A word with no
// letter is cfOther.
TCaseForm CaseFormOf(const QString& text)
{
    int letters = 0;
    int upper = 0;
    int lower = 0;
    bool firstUpper = false;
    for (const QChar c : text) {
        if (!c.isLetter())
            continue;
        if (letters == 0)
            firstUpper = c.isUpper();
        ++letters;
        upper += c.isUpper();
        lower += c.isLower();
    }
    if (letters == 0)
        return cfOther;
    // This is checked before cfUpper, so a single capital such as "I" is cfCapitalized. "Teh" is
    // capitalized, "TEH" is upper and "tEh" is other.
    if (firstUpper && upper == 1 && lower == letters - 1)
        return cfCapitalized;
    if (upper == letters)
        return cfUpper;
    if (lower == letters)
        return cfLower;
    return cfOther;
}

// Whether the original may stand at [start, start + length) of text as a whole word.
bool IsWholeWord(const QString& text, qsizetype start, qsizetype length)
{
    if (length <= 0)
        return false;
    // A match is refused at its start only when it splits a word, so an original that begins with
    // punctuation may follow a letter. In "xteh", "teh" at index 1 is refused.
    if (start > 0 && IsAutoCorrectWordChar(text[start]) && IsAutoCorrectWordChar(text[start - 1]))
        return false;
    const qsizetype end = start + length;
    // CorrectionBefore passes the text cut at end, so there only the start is tested.
    return end >= text.size() || !IsAutoCorrectWordChar(text[end - 1]) ||
           !IsAutoCorrectWordChar(text[end]);
}

Qt::CaseSensitivity Sensitivity(int flags)
{
    return flags & acIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
}
} // namespace

bool IsAutoCorrectWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate() || c == u'_';
}

QString CorrectionInCaseOf(const QString& typed, const QString& correction, int flags)
{
    if (!(flags & acMaintainCase))
        return correction;
    switch (CaseFormOf(typed)) {
    case cfUpper:
        return correction.toUpper();
    case cfLower:
        return correction.toLower();
    case cfCapitalized: {
        QString text = correction.toLower();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isLetter()) {
                // Only the first letter is raised: "Teh" with the correction "the" gives "The".
                text.replace(i, 1, text.mid(i, 1).toUpper());
                break;
            }
        }
        return text;
    }
    default:
        return correction;
    }
}

std::optional<TAutoCorrection> CorrectionBefore(const QString& text, qsizetype end,
                                                const QList<TAutoCorrectItem>& items, int flags)
{
    end = std::clamp<qsizetype>(end, 0, text.size());
    for (const TAutoCorrectItem& item : items) {
        const qsizetype length = item.Original.size();
        const qsizetype start = end - length;
        // Items are tried in order and the first one that matches wins. Lengths and indexes are in
        // UTF-16 units.
        if (length == 0 || start < 0 ||
            QStringView(text).mid(start, length).compare(item.Original, Sensitivity(flags)) != 0)
            continue;
        if (!IsWholeWord(text.left(end), start, length))
            continue;
        // The case form is taken from the text as typed, not from the item's original.
        const QString typed = text.mid(start, length);
        return TAutoCorrection{start, length, CorrectionInCaseOf(typed, item.Correction, flags)};
    }
    return std::nullopt;
}

QString CorrectAllText(const QString& text, const QList<TAutoCorrectItem>& items, int flags)
{
    QString result = text;
    for (const TAutoCorrectItem& item : items) {
        const qsizetype length = item.Original.size();
        // An empty original would be found at every index and the loop would never advance.
        if (length == 0)
            continue;
        qsizetype from = 0;
        while ((from = result.indexOf(item.Original, from, Sensitivity(flags))) >= 0) {
            if (!IsWholeWord(result, from, length)) {
                // In "teh tehx", the second "teh" runs into "x", so the search moves on by one
                // unit.
                ++from;
                continue;
            }
            const QString replacement =
                CorrectionInCaseOf(result.mid(from, length), item.Correction, flags);
            result.replace(from, length, replacement);
            // Scanning resumes after the replacement, so a correction that contains its own
            // original is not replaced again. Later items do see the replacements made by earlier
            // items.
            from += replacement.size();
        }
    }
    return result;
}
