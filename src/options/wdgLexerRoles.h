#pragma once

// What a style of one of our own lexer descriptions stands for, and the built-in colour and font
// style each kind starts with. Lexers whose style tables are ours (Scintilla lexers chosen by
// name, the table-driven lexer, the link lexer) take their defaults from here, so the same kind
// of token looks alike across languages until the user changes it.

#include <QColor>
#include <QFont>

enum TStyleRole {
    srDefault,
    srComment,
    srString,
    srKeyword,
    srKeyword2, // a second class of words: built-in functions, registers, directives
    srNumber,
    srPreprocessor,
    srOperator,
    srIdentifier,
    srVariable,
    srLabel, // labels, sections, tags, commands
    srError,
    srLink,
};

// One style of a lexer whose descriptions are ours.
struct TStyleDef {
    int Style;
    const char* Name; // the attribute name
    TStyleRole Role;
};

inline QColor RoleColor(TStyleRole role)
{
    switch (role) {
    case srComment:
        return QColor(0, 128, 0);
    case srString:
        return QColor(128, 0, 0);
    case srKeyword:
        return QColor(0, 0, 128);
    case srKeyword2:
        return QColor(128, 0, 128);
    case srNumber:
        return QColor(0, 128, 128);
    case srPreprocessor:
        return QColor(192, 0, 0);
    case srVariable:
        return QColor(128, 128, 0);
    case srLabel:
        return QColor(0, 0, 255);
    case srError:
        return QColor(255, 0, 0);
    case srLink:
        return QColor(0, 0, 255);
    case srDefault:
    case srOperator:
    case srIdentifier:
        break;
    }
    return QColor(0, 0, 0);
}

inline QFont RoleFont(TStyleRole role, QFont font)
{
    font.setBold(role == srKeyword);
    font.setItalic(role == srComment);
    font.setUnderline(role == srLink);
    return font;
}
