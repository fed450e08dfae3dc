/*
 * Saves a dialog's position and size under a settings key and puts them back the next time the
 * dialog is shown, provided the dialog's top strip still lies on a screen. RunPlacedDialog ties
 * the steps together: restore, run the dialog through the given runner or exec(), then save. Reads
 * and writes go through TRegistry at SettingsRoot() plus the key. A store error cancels a restore
 * and makes a save do nothing.
 */
#include "platform/wdgDialogPlacement.h"

#include "base/uConfig.h"
#include "platform/uSettingsStore.h"

#include <QDialog>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>
#include <optional>

namespace
{
// Both the reader and the writer index values by this order: x, y, width, height.
constexpr std::array<const char*, 4> cValueNames = {"Left", "Top", "Width", "Height"};

std::optional<QRect> ReadPlacement(const QString& key)
{
    try {
        TRegistry registry;
        if (!registry.OpenKeyReadOnly(SettingsRoot() + key))
            return std::nullopt;
        std::array<qint32, 4> values{};
        for (std::size_t i = 0; i < cValueNames.size(); ++i) {
            const QString name = QLatin1String(cValueNames[i]);
            // A missing value or a size that is not positive rejects the whole placement, so a
            // partial record never moves the dialog.
            if (!registry.ValueExists(name))
                return std::nullopt;
            values[i] = registry.ReadInteger(name);
        }
        if (values[2] <= 0 || values[3] <= 0)
            return std::nullopt;
        return QRect(values[0], values[1], values[2], values[3]);
    } catch (const ERegistryError&) {
        return std::nullopt;
    }
}

// A title bar's worth of the dialog must be on a screen, or the user could not reach it.
bool IsReachable(const QRect& placement)
{
    // The height is capped at 32: a 400x20 placement gives a 400x20 strip, and a 400x300 placement
    // gives 400x32.
    const QRect head(placement.topLeft(),
                     QSize(placement.width(), std::min(placement.height(), 32)));
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
        return screen->availableGeometry().intersects(head);
    });
}
} // namespace

void RestoreDialogPlacement(QWidget& dialog, const QString& key)
{
    const std::optional<QRect> placement = ReadPlacement(key);
    if (!placement || !IsReachable(*placement))
        return;
    // expandedTo keeps the dialog at least its minimum size: a saved 100x50 with a minimum of
    // 200x80 becomes 200x80.
    dialog.resize(placement->size().expandedTo(dialog.minimumSize()));
    dialog.move(placement->topLeft());
}

void SaveDialogPlacement(const QWidget& dialog, const QString& key)
{
    // The frame's top-left is what move() takes on restore, and width() and height() are what
    // resize() takes.
    const QPoint position = dialog.frameGeometry().topLeft();
    const std::array<qint32, 4> values = {position.x(), position.y(), dialog.width(),
                                          dialog.height()};
    try {
        TRegistry registry;
        if (!registry.OpenKey(SettingsRoot() + key, true))
            return;
        for (std::size_t i = 0; i < cValueNames.size(); ++i)
            registry.WriteInteger(QLatin1String(cValueNames[i]), values[i]);
        // CloseKey flushes the written values to the file.
        registry.CloseKey();
    } catch (const ERegistryError&) {
    }
}

int RunDialog(QDialog& dialog, const TDialogRunner& run)
{
    return run ? run(dialog) : dialog.exec();
}

int RunPlacedDialog(QDialog& dialog, const QString& key, const TDialogRunner& run)
{
    RestoreDialogPlacement(dialog, key);
    const int result = RunDialog(dialog, run);
    // The geometry is saved after the dialog returns, whatever its result.
    SaveDialogPlacement(dialog, key);
    return result;
}
