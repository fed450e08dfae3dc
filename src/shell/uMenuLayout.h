#pragma once

// What stands in the main window's menus and toolbars, as data: the menu bar, the tab strip's
// context menu and the toolbars, each a list of items named by the command (or run-time menu) they
// show. The window layer builds its widgets from what ResolveMenu keeps of a list, so a command
// that does not exist yet leaves no trace: no item that does nothing, no stray separator, no empty
// submenu.
//
// Also the stored form of the window layout (the "Toolbars" value and the "Dock\" key).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <span>

class TLanguage;
class TRegistry;

enum class TMenuItemKind {
    mkAction,       // a command of the registry, by name
    mkSeparator,    // "|"
    mkSubmenu,      // a submenu: its own items, or a run-time menu found by object name
    mkWidget,       // a toolbar widget found by object name, with a label before it
    mkWindowList,   // the open child windows, listed when the menu opens
    mkRelatedFiles, // the active page's related files, listed when the menu opens
};

struct TMenuItem {
    TMenuItemKind Kind = TMenuItemKind::mkSeparator;
    // mkAction: the command; mkSubmenu: the menu's object name; mkWidget: the widget's.
    const char* Name = nullptr;
    // mkSubmenu: the command whose item shows the submenu (as a drop-down); nullptr for none.
    const char* Carrier = nullptr;
    // mkSubmenu: a run-time menu, found by Name among the main window's children; Items is empty.
    bool RunTime = false;
    // The caption when the language assignments have none for Name: a language entry (-1: none),
    // else Text. mkWidget: Text is the label.
    int Caption = -1;
    const char* Text = nullptr;
    std::span<const TMenuItem> Items;
};

// Whether the item named exists now: a command (mkAction), a run-time menu (mkSubmenu) or a
// widget (mkWidget).
using TItemExists = std::function<bool(TMenuItemKind kind, const QString& name)>;

// An item that exists, as the widgets are built from it.
struct TMenuEntry {
    TMenuItemKind Kind = TMenuItemKind::mkSeparator;
    QString Name;
    // mkSubmenu: the carrying command when it exists; empty otherwise.
    QString Carrier;
    const TMenuItem* Item = nullptr;
    QList<TMenuEntry> Items;
};

// The items of the list that exist, in order. A submenu whose own items all are missing is left
// out, or stands as its carrying command alone when that exists; a run-time menu that is missing
// likewise. Separators never lead, end or follow one another. Window and related-file lists are
// kept: what they hold is only known when the menu opens.
QList<TMenuEntry> ResolveMenu(std::span<const TMenuItem> items, const TItemExists& exists);

// The menu bar: one mkSubmenu per menu, in order.
std::span<const TMenuItem> MenuBarLayout();
// The tab strip's context menu.
std::span<const TMenuItem> TabStripMenuLayout();

enum class TToolbarPlace {
    tpTop,       // the first row at the top
    tpTopSecond, // a row below the first
    tpLeft,
    tpBottom,
};

struct TToolbarLayout {
    const char* Name;
    const char* Text; // the caption when the language assignments have none for Name
    TToolbarPlace Place;
    bool Shown; // before any layout was stored
    bool TopOrBottomOnly;
    std::span<const TMenuItem> Items;
};
std::span<const TToolbarLayout> ToolbarLayouts();

// The items of View > Toolbars, in order: the toggle's object name, and the toolbar it shows or
// hides (nullptr: the status bar).
struct TToolbarToggle {
    const char* Name;
    const char* Toolbar;
};
std::span<const TToolbarToggle> ToolbarToggles();

// The language entry the assignment list gives to the caption of the object named; -1 for none.
int AssignedCaption(QStringView objectName);
// The caption of a submenu or toolbar: the assignment of its name, else its own entry or text.
QString ItemCaption(const TMenuItem& item, const TLanguage& language);
QString ToolbarCaption(const TToolbarLayout& toolbar, const TLanguage& language);

// The window layout as stored: the main window's geometry and toolbar and panel state (both as
// the window framework saves them), whether the status bar shows, and a serial number that tells
// which of two stored layouts is the newer one.
struct TWindowLayout {
    qint32 Serial = 0;
    QByteArray Geometry;
    QByteArray State;
    bool StatusBarShown = true;
};
// Text, because the settings store keeps binary values of 8 bytes only.
QString EncodeWindowLayout(const TWindowLayout& layout);
// nullopt for anything EncodeWindowLayout did not write.
std::optional<TWindowLayout> DecodeWindowLayout(const QString& text);

// When the root value "Reset" exists: deletes the stored layouts of the old toolbars, the window
// layout ("Toolbars" and "Dock\"), the toolbars' customized buttons and the value itself. Returns
// true when a reset was done.
bool ResetOldToolbarLayout(TRegistry& registry);
