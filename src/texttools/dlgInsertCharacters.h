#pragma once

// Insert Characters: a map of the characters of a font, 256 at a time; a double click collects the
// character under the cursor in the result box.

#include "platform/dlgSimple.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

class TDialogInsertCharacters : public TDialogSimple
{
    Q_OBJECT
public:
    TDialogInsertCharacters(const QFont& font, QWidget* parent = nullptr);

    // What OK inserts: the collected characters, else the one under the map's cursor.
    QString Result() const;
    // The map's current character; empty for none.
    QString CurrentCharacter() const;
    // Moves the map's cursor to a character (its block is shown).
    void SetCurrentCharacter(char32_t character);
    void AppendCurrent();

private:
    void ShowBlock(int block);

    QComboBox* cbBlock = nullptr;
    QTableWidget* CharMap = nullptr;
    QLineEdit* eResult = nullptr;
};
