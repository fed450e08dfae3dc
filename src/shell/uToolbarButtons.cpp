/*
 * Converts toolbar button lists between three forms: the layouts' defaults, the settings store's
 * comma-joined text, and what a toolbar shows. Defaults come from ToolbarLayouts, and
 * ReadCustomToolbars decodes the stored values of the customizable toolbars. ResolveToolbarButtons
 * filters a list against the commands that exist. WriteCustomToolbars stores only lists that
 * differ from their default. Each store access catches ERegistryError, so a failed read yields
 * fewer toolbars and a failed write returns false.
 */
#include "shell/uToolbarButtons.h"

#include "base/uConfig.h"
#include "platform/uSettingsStore.h"

#include <QRegularExpression>

namespace
{
constexpr char cButtonsKey[] = "ToolbarButtons\\";

// The order here is the order CustomizableToolbars returns and ReadCustomToolbars tries.
constexpr const char* cCustomizable[] = {"Toolbar", "ToolbarFormat", "ToolbarView", "ToolbarHTML",
                                         "ToolbarSVN"};

QString ButtonsKey()
{
    return SettingsRoot() + QLatin1String(cButtonsKey);
}

bool IsSeparator(const QString& button)
{
    return button == QLatin1String(cToolbarSeparator);
}

// A command's name as the registry spells them; anything else in the store is not one of ours.
bool IsCommandName(const QString& button)
{
    // A letter or underscore, then up to 99 letters, digits or underscores. "FileSave" matches;
    // "File Save" and "1x" do not. Static, so the pattern is built once.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,99}$"));
    return name.match(button).hasMatch();
}
} // namespace

QStringList CustomizableToolbars()
{
    QStringList names;
    for (const char* name : cCustomizable)
        names.append(QLatin1String(name));
    return names;
}

const TToolbarLayout* FindToolbarLayout(const QString& name)
{
    for (const TToolbarLayout& layout : ToolbarLayouts())
        if (name == QLatin1String(layout.Name))
            return &layout;
    return nullptr;
}

QStringList DefaultToolbarButtons(const TToolbarLayout& layout)
{
    QStringList buttons;
    // Only commands and separators become buttons; submenus, widgets and list items of a layout
    // are dropped.
    for (const TMenuItem& item : layout.Items) {
        if (item.Kind == TMenuItemKind::mkSeparator)
            buttons.append(QLatin1String(cToolbarSeparator));
        else if (item.Kind == TMenuItemKind::mkAction)
            buttons.append(QLatin1String(item.Name));
    }
    return buttons;
}

QStringList ResolveToolbarButtons(const QStringList& buttons,
                                  const std::function<bool(const QString& command)>& exists)
{
    QStringList shown;
    bool separatorPending = false;
    // ["|","A","|","|","B","|"] with A and B existing gives ["A","|","B"]. The leading separator
    // sets nothing because shown is still empty, and repeats only set the same flag. A trailing
    // one is never written, since only a following shown button writes it.
    for (const QString& button : buttons) {
        if (IsSeparator(button)) {
            separatorPending = !shown.isEmpty();
            continue;
        }
        // A missing command leaves a pending separator pending, so ["A","|","X","B"] with X
        // missing still gives ["A","|","B"].
        if (!exists(button))
            continue;
        if (separatorPending)
            shown.append(QLatin1String(cToolbarSeparator));
        separatorPending = false;
        shown.append(button);
    }
    return shown;
}

QString EncodeToolbarButtons(const QStringList& buttons)
{
    return buttons.join(QLatin1Char(','));
}

QStringList DecodeToolbarButtons(const QString& text)
{
    QStringList buttons;
    // Empty parts and blanks around names are dropped, so "A, ,|,B" decodes to A, |, B.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString button = part.trimmed();
        if (IsSeparator(button) || IsCommandName(button))
            buttons.append(button);
    }
    return buttons;
}

QMap<QString, QStringList> ReadCustomToolbars(TRegistry& registry)
{
    QMap<QString, QStringList> toolbars;
    try {
        // No key means no toolbar was customized, so the map stays empty.
        if (!registry.OpenKeyReadOnly(ButtonsKey()))
            return toolbars;
        for (const QString& name : CustomizableToolbars()) {
            if (!registry.ValueExists(name))
                continue;
            try {
                // A stored empty string decodes to an empty list: a toolbar the user emptied, not
                // a missing one.
                toolbars.insert(name, DecodeToolbarButtons(registry.ReadString(name)));
            } catch (const ERegistryError&) {
                // A value of another type is none of ours: that toolbar keeps its default.
            }
        }
        registry.CloseKey();
    } catch (const ERegistryError&) {
    }
    return toolbars;
}

bool WriteCustomToolbars(TRegistry& registry, const QMap<QString, QStringList>& toolbars)
{
    try {
        if (!registry.OpenKey(ButtonsKey(), true))
            return false;
        for (auto it = toolbars.cbegin(); it != toolbars.cend(); ++it) {
            // Names that match no layout are skipped, so nothing is stored for unknown toolbars.
            const TToolbarLayout* layout = FindToolbarLayout(it.key());
            if (!layout)
                continue;
            // Compared item by item, separators included. An equal list deletes the value instead
            // of storing a copy of the default.
            if (it.value() == DefaultToolbarButtons(*layout))
                registry.DeleteValue(it.key());
            else
                registry.WriteString(it.key(), EncodeToolbarButtons(it.value()));
        }
        registry.CloseKey();
        return registry.Store().Flush();
    } catch (const ERegistryError&) {
        return false;
    }
}

bool DeleteCustomToolbars(TRegistry& registry)
{
    try {
        // Removing the whole key makes the next ReadCustomToolbars return an empty map.
        registry.DeleteKey(ButtonsKey());
        return registry.Store().Flush();
    } catch (const ERegistryError&) {
        return false;
    }
}
