#pragma once

// Puts the loaded language's texts on a window's actions, menus, panels and toolbars.

#include "base/uLanguage.h"

class QWidget;

// Runs the assignment list over root and everything below it (its child objects, and the actions
// and submenus its widgets show): every object whose name is in the list gets its caption and,
// where the list gives one, its hint as tooltip and status tip. Names not present are skipped, and
// so is an assignment whose entry lies beyond the loaded table. Does nothing while no table is
// loaded.
void ApplyLanguage(QWidget* root, const TLanguage& language = GetLanguage());
