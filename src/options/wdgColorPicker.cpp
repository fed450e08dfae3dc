/*
 * Fills a combo box with the standard colours, the named system colours, "None" and a trailing
 * "Custom..." entry, each entry carrying its TColor as qint32 item data. A colour that matches no
 * entry gets one extra custom entry, inserted just before "Custom..." and flagged with the custom
 * role. Picking "Custom..." first restores m_lastIndex, the last real entry, then asks the
 * chooser; SetColor places the result. Only user picks, through Activated, emit ColorChanged;
 * SetColor selects silently.
 */
#include "options/wdgColorPicker.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace
{
// Item roles: the colour of an entry, and the marker of the custom entry. The entry that opens
// the colour dialog is always the last.
constexpr int cColorRole = Qt::UserRole;
// Only the inserted entry for an unlisted colour carries this flag. SetColor removes the old
// flagged entry before adding a new one, so at most one exists.
constexpr int cCustomRole = Qt::UserRole + 1;
// Swatch size in pixels. The blank icon of "Custom..." uses the same size, so every entry's text
// starts at the same place.
constexpr int cSwatchWidth = 20;
constexpr int cSwatchHeight = 12;

// Pairs a value with its display name, both for filling the list and for ColorName.
struct TNamedColor {
    TColor Color;
    const char* Name;
};

// These become the first sixteen entries in this order, and ColorName searches this table before
// any other rule, so a value listed here always gets this name.
constexpr TNamedColor cStandardColors[] = {
    {clBlack, "Black"},   {clMaroon, "Maroon"},  {clGreen, "Green"}, {0x008080, "Olive"},
    {clNavy, "Navy"},     {0x800080, "Purple"},  {0x808000, "Teal"}, {clGray, "Gray"},
    {clSilver, "Silver"}, {clRed, "Red"},        {clLime, "Lime"},   {0x00FFFF, "Yellow"},
    {clBlue, "Blue"},     {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"}, {clWhite, "White"},
};

// By system colour number; number 25 has no meaning and is left out.
constexpr const char* cSystemColorNames[] = {
    "Scroll Bar",
    "Desktop",
    "Active Caption",
    "Inactive Caption",
    "Menu",
    "Window Background",
    "Window Frame",
    "Menu Text",
    "Window Text",
    "Caption Text",
    "Active Border",
    "Inactive Border",
    "Application Workspace",
    "Highlight",
    "Highlight Text",
    "Button Face",
    "Button Shadow",
    "Gray Text",
    "Button Text",
    "Inactive Caption Text",
    "Button Highlight",
    "3D Dark Shadow",
    "3D Light",
    "Info Text",
    "Info Background",
    nullptr,
    "Hot Light",
    "Gradient Active Caption",
    "Gradient Inactive Caption",
    "Menu Highlight",
    "Menu Bar",
};
// Counts the null slot as well, so it is the exclusive bound on system colour numbers that have a
// slot: 31 slots, numbers 0 to 30.
constexpr int cSystemColorCount = int(std::size(cSystemColorNames));

// Two zero-padded hex digits per component, upper-cased, e.g. red 255, green 152, blue 89 gives
// "#FF9859".
QString HtmlName(TColor color)
{
    return QStringLiteral("#%1%2%3")
        .arg(RedOf(color), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(color), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// These three values stand for no real colour: their swatch shows a diagonal line, and the dialog
// starts from white for them.
bool IsMarker(TColor color)
{
    return color == clNone || color == clDefault || color == clAutomatic;
}

QIcon Swatch(TColor color)
{
    QPixmap pixmap(cSwatchWidth, cSwatchHeight);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // One pixel short of the pixmap on the right and bottom, so the outline drawRect paints stays
    // inside the pixmap.
    const QRect box(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    if (IsMarker(color)) {
        painter.setPen(Qt::gray);
        painter.drawLine(box.bottomLeft(), box.topRight());
    } else {
        // ColorToRGB resolves a system colour to its current RGB value before painting.
        const TColor rgb = ColorToRGB(color);
        painter.fillRect(box, QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb)));
    }
    // The black frame is drawn last, over both the fill and the marker line.
    painter.setPen(Qt::black);
    painter.drawRect(box);
    return QIcon(pixmap);
}

// The default chooser. An invalid QColor means the dialog was cancelled. The result is always a
// plain RGB value, never a system colour or marker.
std::optional<TColor> ChooseWithDialog(TColor current, QWidget* parent)
{
    const TColor rgb = IsMarker(current) ? clWhite : ColorToRGB(current);
    const QColor chosen =
        QColorDialog::getColor(QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb)), parent);
    if (!chosen.isValid())
        return std::nullopt;
    return RGBColor(chosen.red(), chosen.green(), chosen.blue());
}
} // namespace

// Checked in this order: the standard table, then system colours by their low byte (number 25 and
// numbers past the table read "System Colour N"), then the three markers, then "Custom (#RRGGBB)".
// For example, clSystemColor | 5 gives "Window Background".
QString TColorPicker::ColorName(TColor color)
{
    for (const TNamedColor& named : cStandardColors)
        if (named.Color == color)
            return QLatin1String(named.Name);
    if (IsSystemColor(color)) {
        const int number = color & 0xFF;
        if (number < cSystemColorCount && cSystemColorNames[number])
            return QLatin1String(cSystemColorNames[number]);
        return QStringLiteral("System Colour %1").arg(number);
    }
    if (color == clNone)
        return QStringLiteral("None");
    if (color == clDefault)
        return QStringLiteral("Default");
    if (color == clAutomatic)
        return QStringLiteral("Automatic");
    return QStringLiteral("Custom (%1)").arg(HtmlName(color));
}

TColorPicker::TColorPicker(QWidget* parent)
    : QComboBox(parent)
    , m_chooser(ChooseWithDialog)
{
    setMaxVisibleItems(16);
    for (const TNamedColor& named : cStandardColors)
        AddColorItem(count(), named.Color, QLatin1String(named.Name));
    for (int number = 0; number < cSystemColorCount; ++number)
        if (cSystemColorNames[number])
            AddColorItem(count(), clSystemColor | number, QLatin1String(cSystemColorNames[number]));
    AddColorItem(count(), clNone, ColorName(clNone));
    // "Custom..." gets a blank icon and no colour data, so IndexOfColor never matches it and
    // Color() reads clNone while it is current.
    QPixmap blank(cSwatchWidth, cSwatchHeight);
    blank.fill(Qt::transparent);
    addItem(QIcon(blank), QStringLiteral("Custom..."));
    // Selected before the handler below is connected, which matches m_lastIndex's starting value
    // of 0.
    setCurrentIndex(0);
    // Records every real selection, including those made by SetColor. It ignores -1 and the
    // "Custom..." entry, whose index is evaluated at call time because a custom entry shifts it.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index != ChooseEntryIndex())
            m_lastIndex = index;
    });
    // activated fires only for user picks, not for setCurrentIndex, so programmatic changes never
    // emit ColorChanged.
    connect(this, &QComboBox::activated, this, &TColorPicker::Activated);
}

void TColorPicker::AddColorItem(int index, TColor color, const QString& name)
{
    // insertItem stores the data under Qt::UserRole, which is cColorRole.
    insertItem(index, Swatch(color), name, QVariant::fromValue<qint32>(color));
}

TColor TColorPicker::Color() const
{
    const QVariant value = currentData(cColorRole);
    // No colour data (the "Custom..." entry, or no current item) reads as clNone.
    return value.isValid() ? value.value<qint32>() : clNone;
}

int TColorPicker::IndexOfColor(TColor color) const
{
    // Linear search that returns the first matching entry, the custom entry included. It returns
    // -1 when none matches.
    for (int i = 0; i < count(); ++i) {
        const QVariant value = itemData(i, cColorRole);
        if (value.isValid() && value.value<qint32>() == color)
            return i;
    }
    return -1;
}

int TColorPicker::CustomEntryIndex() const
{
    for (int i = 0; i < count(); ++i)
        if (itemData(i, cCustomRole).toBool())
            return i;
    return -1;
}

// With 16 standard, 30 system, "None" and "Custom..." there are 48 entries and "Custom..." sits at
// 47. An unlisted colour is inserted at 47 and pushes "Custom..." to 48. The next unlisted colour
// first removes that entry, then inserts at 47 again.
void TColorPicker::SetColor(TColor color)
{
    int index = IndexOfColor(color);
    if (index < 0) {
        const int custom = CustomEntryIndex();
        if (custom >= 0)
            removeItem(custom);
        // Read after the removal, so the new entry lands directly before "Custom...", which stays
        // last.
        index = ChooseEntryIndex();
        AddColorItem(index, color, ColorName(color));
        setItemData(index, true, cCustomRole);
    }
    setCurrentIndex(index);
}

void TColorPicker::SetCustomColorChooser(TCustomColorChooser chooser)
{
    // An empty function restores the colour dialog.
    m_chooser = chooser ? std::move(chooser) : TCustomColorChooser(ChooseWithDialog);
}

// An ordinary pick just reports that entry's colour. For "Custom...", the list goes back to the
// former entry first. A cancel then returns without a signal. A choice goes through SetColor, so a
// standard value such as pure red selects the "Red" entry instead of adding a custom one.
void TColorPicker::Activated(int index)
{
    if (index == ChooseEntryIndex()) {
        // Back to the former entry first: the dialog starts from it, and a cancel keeps it.
        setCurrentIndex(m_lastIndex);
        const std::optional<TColor> chosen = m_chooser(Color(), this);
        if (!chosen)
            return;
        SetColor(*chosen);
    }
    emit ColorChanged(Color());
}
