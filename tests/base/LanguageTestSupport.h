#pragma once

// Language files made up for the tests, and the built-in table to compare with.

#include "base/uLanguage.h"

#include <QByteArray>
#include <QStringList>

// count lines, each prefix + its number, ended by eol.
inline QByteArray LanguageFileLines(int count, const QByteArray& prefix = "line ",
                                    const QByteArray& eol = "\n")
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += prefix + QByteArray::number(i) + eol;
    return bytes;
}

inline QStringList BuiltInEntries()
{
    TLanguage language;
    language.LoadBuiltIn();
    return language.Entries();
}
