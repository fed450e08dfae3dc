#pragma once

// The buttons of the toolbars the user may rearrange, as command names: what the toolbar
// customizer edits and the settings store keeps. Names, never captions, so a stored toolbar
// survives a change of language; a name that no command answers to any more (a later version
// dropped it) is skipped when the toolbar is built.

#include "shell/uMenuLayout.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class TRegistry;

// A separator among the button names.
inline constexpr char cToolbarSeparator[] = "|";

// The toolbars the customizer offers, in the order it lists them: those made of commands alone.
// The commands toolbar shows the script slots that are bound, and the marker and validator bars
// hold widgets, so none of them is offered.
QStringList CustomizableToolbars();
// The layout of a toolbar by its object name; nullptr for none.
const TToolbarLayout* FindToolbarLayout(const QString& name);

// A toolbar's buttons before the user changed them: its layout's commands and separators.
QStringList DefaultToolbarButtons(const TToolbarLayout& layout);

// What a list of buttons shows: the names of commands that exist, in order, and separators only
// between two of them and never twice in a row (the rule the menus and toolbars follow).
QStringList ResolveToolbarButtons(const QStringList& buttons,
                                  const std::function<bool(const QString& command)>& exists);

// The stored form: the names joined with ","; the decoder drops what cannot be a name.
QString EncodeToolbarButtons(const QStringList& buttons);
QStringList DecodeToolbarButtons(const QString& text);

// The customized toolbars as stored ("ToolbarButtons\" under the settings root, a value per
// toolbar named after it): toolbar name -> buttons. A toolbar the user never changed has no value.
// Layout bookkeeping: a store that cannot be read gives none.
QMap<QString, QStringList> ReadCustomToolbars(TRegistry& registry);
// Stores the toolbars given; a toolbar whose buttons are its default ones loses its value, so it
// follows the default of a later version. False when the store could not be written.
bool WriteCustomToolbars(TRegistry& registry, const QMap<QString, QStringList>& toolbars);
// Forgets every customization (Reset Toolbars and the "Reset" value at start).
bool DeleteCustomToolbars(TRegistry& registry);
