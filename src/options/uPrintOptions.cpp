/*
 * Keeps the print settings under the "Print\" sub-key of the settings root: flags, header and
 * footer texts and colours, and ten margin values in a chosen unit. One table drives the
 * constructor's defaults, Load and Save. The unit system is a property row: its setter rescales
 * all ten margin members from the old unit to the new one. That is why the order of rows matters:
 * once the unit has been read, the margins in memory are already in the stored unit when they
 * serve as the fallbacks for the stored margin values.
 */
#include "options/uPrintOptions.h"

#include "base/uConfig.h"

namespace
{
QString PrintKey()
{
    return SettingsRoot() + QStringLiteral("Print\\");
}

// Millimetres per unit, indexed by TPrintOptions::TUnitSystem.
constexpr double cMillimetresPerUnit[] = {1.0, 10.0, 25.4, 0.0254};
} // namespace

TPrintOptions::TPrintOptions()
{
    // The rows are applied in order, so any rescaling done by the UnitSystem row is then
    // overwritten by the margin defaults that follow, which are given for usMM.
    SetOptionDefaults(Table());
}

TOptionTable TPrintOptions::Table()
{
    // "UnitSystem" comes before the margins: reading it converts the in-memory margins, which
    // are then the defaults of the margin values stored in that unit.
    return {
        BoolOption(QStringLiteral("Colors"), m_colors, false),
        BoolOption(QStringLiteral("LineNumbers"), m_lineNumbers, false),
        BoolOption(QStringLiteral("LineNumbersInMargin"), m_lineNumbersInMargin, false),
        BoolOption(QStringLiteral("Highlight"), m_highlight, true),
        BoolOption(QStringLiteral("Wrap"), m_wrap, true),
        PropertyOption<qint32>(
            QStringLiteral("UnitSystem"), TOptionType::otInteger, usMM,
            [this] { return m_unitSystem; }, [this](const qint32& v) { SetUnitSystem(v); })
            .Range(usMM, usThousandthsOfInches),
        FloatOption(QStringLiteral("Left"), m_left, 25),
        FloatOption(QStringLiteral("Right"), m_right, 15),
        FloatOption(QStringLiteral("Top"), m_top, 25),
        FloatOption(QStringLiteral("Bottom"), m_bottom, 25),
        FloatOption(QStringLiteral("Header"), m_header, 15),
        FloatOption(QStringLiteral("Footer"), m_footer, 15),
        FloatOption(QStringLiteral("LeftHFTextIndent"), m_leftHFTextIndent, 2),
        FloatOption(QStringLiteral("RightHFTextIndent"), m_rightHFTextIndent, 2),
        FloatOption(QStringLiteral("HFInternalMargin"), m_hfInternalMargin, 0.5),
        FloatOption(QStringLiteral("Gutter"), m_gutter, 0),
        BoolOption(QStringLiteral("MirrorMargins"), m_mirrorMargins, false),
        BoolOption(QStringLiteral("HeaderLine"), m_headerLine, true),
        BoolOption(QStringLiteral("HeaderBox"), m_headerBox, false),
        BoolOption(QStringLiteral("HeaderShaded"), m_headerShaded, false),
        BoolOption(QStringLiteral("HeaderMirrorPosition"), m_headerMirrorPosition, false),
        ColorOption(QStringLiteral("HeaderLineColor"), m_headerLineColor, clBlack),
        ColorOption(QStringLiteral("HeaderShadedColor"), m_headerShadedColor, clSilver),
        StringOption(QStringLiteral("HeaderLeft"), m_headerLeft, QString()),
        StringOption(QStringLiteral("HeaderCenter"), m_headerCenter, QString()),
        StringOption(QStringLiteral("HeaderRight"), m_headerRight, QString()),
        BoolOption(QStringLiteral("FooterLine"), m_footerLine, true),
        BoolOption(QStringLiteral("FooterBox"), m_footerBox, false),
        BoolOption(QStringLiteral("FooterShaded"), m_footerShaded, false),
        BoolOption(QStringLiteral("FooterMirrorPosition"), m_footerMirrorPosition, false),
        ColorOption(QStringLiteral("FooterLineColor"), m_footerLineColor, clBlack),
        ColorOption(QStringLiteral("FooterShadedColor"), m_footerShadedColor, clSilver),
        StringOption(QStringLiteral("FooterLeft"), m_footerLeft, QString()),
        StringOption(QStringLiteral("FooterCenter"), m_footerCenter, QString()),
        StringOption(QStringLiteral("FooterRight"), m_footerRight, QString()),
    };
}

void TPrintOptions::Load()
{
    TCustomOptions::Load();
    // The stored UnitSystem is read first and converts the margins in memory. A margin value that
    // is missing or unreadable therefore keeps a converted value rather than one in the old unit.
    LoadTable(PrintKey(), Table());
}

void TPrintOptions::Save()
{
    TCustomOptions::Save();
    SaveTable(PrintKey(), Table());
}

void TPrintOptions::SetUnitSystem(int unit)
{
    // An out-of-range unit is ignored. The same unit returns early, so setting it twice never
    // rescales twice.
    if (unit < usMM || unit > usThousandthsOfInches || unit == m_unitSystem)
        return;
    // For example, moving from a unit of 1.0 mm to one of 0.0254 mm turns a left margin of 25 into
    // 25 × 1.0 / 0.0254 ≈ 984.25.
    const double from = cMillimetresPerUnit[m_unitSystem];
    const double to = cMillimetresPerUnit[unit];
    for (double* margin :
         {&m_left, &m_right, &m_top, &m_bottom, &m_header, &m_footer, &m_leftHFTextIndent,
          &m_rightHFTextIndent, &m_hfInternalMargin, &m_gutter})
        *margin = *margin * from / to;
    // The unit is assigned only after the conversion, because "from" must read the old unit's
    // factor.
    m_unitSystem = unit;
}
