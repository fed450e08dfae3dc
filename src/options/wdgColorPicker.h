#pragma once

// A drop-down list of colours for the settings pages: the standard colours, the desktop's system
// colours, "None" and a custom colour chosen in the colour dialog, each with a swatch and a
// readable name. It holds TColor values as the option groups store them, so a value it was
// given comes back unchanged unless the user picks another.

#include "platform/uColors.h"

#include <QComboBox>
#include <functional>
#include <optional>

class TColorPicker : public QComboBox
{
    Q_OBJECT
public:
    // Asks the user for a colour, starting from current; nothing when the user cancelled.
    using TCustomColorChooser =
        std::function<std::optional<TColor>(TColor current, QWidget* parent)>;

    explicit TColorPicker(QWidget* parent = nullptr);

    TColor Color() const;
    // A value that is not in the list takes the custom entry (there is one at most).
    void SetColor(TColor color);
    // Replaces the colour dialog, for tests.
    void SetCustomColorChooser(TCustomColorChooser chooser);

    // "Maroon", "Window Background", "None", "Custom (#FF9859)" and the like.
    static QString ColorName(TColor color);

signals:
    void ColorChanged(TColor color);

private:
    void Activated(int index);
    int IndexOfColor(TColor color) const;
    int CustomEntryIndex() const;
    int ChooseEntryIndex() const { return count() - 1; }
    void AddColorItem(int index, TColor color, const QString& name);

    TCustomColorChooser m_chooser;
    // The entry shown before the "Custom..." entry was picked, restored when the user cancels.
    int m_lastIndex = 0;
};
