#pragma once

// Where a dialog was when it last closed: its position and size, kept as the integers "Left",
// "Top", "Width" and "Height" under a key below the settings root ("DialogSearchText\" and the
// like). Dialogs that share a key share one placement.

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Moves and sizes the dialog as stored. Nothing happens when nothing valid is stored, or when the
// stored place lies on no screen now (a monitor that was unplugged): the dialog then opens where
// the window system puts it. The size never goes below the dialog's minimum size.
void RestoreDialogPlacement(QWidget& dialog, const QString& key);
// Stores the dialog's position (of its frame) and size. Errors of the store are ignored: a
// placement never keeps a dialog from closing.
void SaveDialogPlacement(const QWidget& dialog, const QString& key);
// Runs a dialog modally and answers its result; tests answer in place of the user.
using TDialogRunner = std::function<int(QDialog& dialog)>;
// The dialog's result through run, or through exec() when run is empty.
int RunDialog(QDialog& dialog, const TDialogRunner& run);
// Runs a dialog (as RunDialog does) between a restore and a save of its placement under key;
// answers the dialog's result.
int RunPlacedDialog(QDialog& dialog, const QString& key, const TDialogRunner& run = {});
