#pragma once

// The auto-correction engine's matching: a correction replaces a whole word (letters, digits,
// combining marks of any script, and "_", which joins the words of identifiers), with or without
// letter case, and with "maintain case" takes the case form of the typed word: all capitals, all
// small, or a first capital and the rest small; a word of any other form gets the correction as
// stored.

#include "options/uAutoCorrectOptions.h"

#include <QList>
#include <QString>
#include <optional>

bool IsAutoCorrectWordChar(QChar c);

// The correction in the case form of typed (flags: TAutoCorrectFlag).
QString CorrectionInCaseOf(const QString& typed, const QString& correction, int flags);

struct TAutoCorrection {
    qsizetype Start = 0;  // UTF-16 index in the text given
    qsizetype Length = 0; // UTF-16 units replaced
    QString Text;
};

// The correction of the word that ends at end (a UTF-16 index of text): the first item whose
// original ends there as a whole word. Nothing when none does.
std::optional<TAutoCorrection> CorrectionBefore(const QString& text, qsizetype end,
                                                const QList<TAutoCorrectItem>& items, int flags);

// Correct All: every item in order replaces every whole-word occurrence of its original.
QString CorrectAllText(const QString& text, const QList<TAutoCorrectItem>& items, int flags);
