/*
 * Holds the print settings as plain fields with inline getters and setters: what to print
 * (colours, line numbers, highlighting, wrapping), the page margins and their unit, and, for both
 * the header and the footer, a line, a box, shading, a mirror flag, two colours and three text
 * parts. Each inline setter only assigns its field, with no range check or conversion;
 * SetUnitSystem is the one setter defined out of line. Load and Save override TCustomOptions, and
 * the member initializers supply every starting value.
 */
#pragma once

// The print group ("Print\"): what to print, the page margins and the header and footer.
// Margins are kept and stored in the unit of UnitSystem; changing the unit converts them, so the
// page layout stays the same.

#include "options/uCustomOptions.h"

class TPrintOptions : public TCustomOptions
{
public:
    // The enumerators take 0 to 3 in this order, and m_unitSystem holds them as plain integers, so
    // reordering them changes what an existing integer means.
    enum TUnitSystem { usMM, usCM, usInch, usThousandthsOfInches };

    TPrintOptions();

    void Load() override;
    void Save() override;

    bool Colors() const { return m_colors; }
    void SetColors(bool value) { m_colors = value; }
    bool LineNumbers() const { return m_lineNumbers; }
    void SetLineNumbers(bool value) { m_lineNumbers = value; }
    bool LineNumbersInMargin() const { return m_lineNumbersInMargin; }
    void SetLineNumbersInMargin(bool value) { m_lineNumbersInMargin = value; }
    bool Highlight() const { return m_highlight; }
    void SetHighlight(bool value) { m_highlight = value; }
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool value) { m_wrap = value; }
    int UnitSystem() const { return m_unitSystem; }
    // UnitSystem returns the raw integer rather than TUnitSystem, so callers compare it against
    // the enumerators themselves.
    void SetUnitSystem(int unit); // a unit outside TUnitSystem is ignored

    // The margin setters store the number exactly as given: negative or oversized values are not
    // rejected here.
    double Left() const { return m_left; }
    void SetLeft(double value) { m_left = value; }
    double Right() const { return m_right; }
    void SetRight(double value) { m_right = value; }
    double Top() const { return m_top; }
    void SetTop(double value) { m_top = value; }
    double Bottom() const { return m_bottom; }
    void SetBottom(double value) { m_bottom = value; }
    double Header() const { return m_header; } // height reserved for the header
    void SetHeader(double value) { m_header = value; }
    double Footer() const { return m_footer; }
    void SetFooter(double value) { m_footer = value; }
    double LeftHFTextIndent() const { return m_leftHFTextIndent; }
    void SetLeftHFTextIndent(double value) { m_leftHFTextIndent = value; }
    double RightHFTextIndent() const { return m_rightHFTextIndent; }
    void SetRightHFTextIndent(double value) { m_rightHFTextIndent = value; }
    double HFInternalMargin() const { return m_hfInternalMargin; }
    void SetHFInternalMargin(double value) { m_hfInternalMargin = value; }
    double Gutter() const { return m_gutter; } // binding gutter
    void SetGutter(double value) { m_gutter = value; }
    // Kept apart from Gutter, so code reading the margins checks this flag on its own.
    bool MirrorMargins() const { return m_mirrorMargins; }
    void SetMirrorMargins(bool value) { m_mirrorMargins = value; }

    bool HeaderLine() const { return m_headerLine; }
    void SetHeaderLine(bool value) { m_headerLine = value; }
    bool HeaderBox() const { return m_headerBox; }
    void SetHeaderBox(bool value) { m_headerBox = value; }
    bool HeaderShaded() const { return m_headerShaded; }
    void SetHeaderShaded(bool value) { m_headerShaded = value; }
    // Paired with FooterMirrorPosition below; the header and the footer each keep their own copy
    // of every flag and colour.
    bool HeaderMirrorPosition() const { return m_headerMirrorPosition; }
    void SetHeaderMirrorPosition(bool value) { m_headerMirrorPosition = value; }
    TColor HeaderLineColor() const { return m_headerLineColor; }
    void SetHeaderLineColor(TColor value) { m_headerLineColor = value; }
    TColor HeaderShadedColor() const { return m_headerShadedColor; }
    void SetHeaderShadedColor(TColor value) { m_headerShadedColor = value; }
    // The six header and footer parts are rich-text documents.
    QString HeaderLeft() const { return m_headerLeft; }
    void SetHeaderLeft(const QString& value) { m_headerLeft = value; }
    QString HeaderCenter() const { return m_headerCenter; }
    void SetHeaderCenter(const QString& value) { m_headerCenter = value; }
    QString HeaderRight() const { return m_headerRight; }
    void SetHeaderRight(const QString& value) { m_headerRight = value; }

    bool FooterLine() const { return m_footerLine; }
    void SetFooterLine(bool value) { m_footerLine = value; }
    bool FooterBox() const { return m_footerBox; }
    void SetFooterBox(bool value) { m_footerBox = value; }
    bool FooterShaded() const { return m_footerShaded; }
    void SetFooterShaded(bool value) { m_footerShaded = value; }
    bool FooterMirrorPosition() const { return m_footerMirrorPosition; }
    void SetFooterMirrorPosition(bool value) { m_footerMirrorPosition = value; }
    TColor FooterLineColor() const { return m_footerLineColor; }
    void SetFooterLineColor(TColor value) { m_footerLineColor = value; }
    TColor FooterShadedColor() const { return m_footerShadedColor; }
    void SetFooterShadedColor(TColor value) { m_footerShadedColor = value; }
    QString FooterLeft() const { return m_footerLeft; }
    void SetFooterLeft(const QString& value) { m_footerLeft = value; }
    QString FooterCenter() const { return m_footerCenter; }
    void SetFooterCenter(const QString& value) { m_footerCenter = value; }
    QString FooterRight() const { return m_footerRight; }
    void SetFooterRight(const QString& value) { m_footerRight = value; }

private:
    // Private, so only the class's own members can build its option table.
    TOptionTable Table();

    // Starting state: plain black output without line numbers, but with highlighting and wrapping
    // switched on.
    bool m_colors = false;
    bool m_lineNumbers = false;
    bool m_lineNumbersInMargin = false;
    bool m_highlight = true;
    bool m_wrap = true;
    // Stored as qint32 rather than TUnitSystem, so it can hold any integer; it starts at usMM (0),
    // and the numeric defaults below are in that starting unit.
    qint32 m_unitSystem = usMM;
    // Left starts at 25 and Right at 15, so the page is not symmetric until the user changes it.
    double m_left = 25;
    double m_right = 15;
    double m_top = 25;
    double m_bottom = 25;
    double m_header = 15;
    double m_footer = 15;
    double m_leftHFTextIndent = 2;
    double m_rightHFTextIndent = 2;
    // The smallest default, half a unit, in contrast to the two-unit text indents above it.
    double m_hfInternalMargin = 0.5;
    // Zero means no binding gutter is added by default.
    double m_gutter = 0;
    bool m_mirrorMargins = false;
    bool m_headerLine = true;
    bool m_headerBox = false;
    bool m_headerShaded = false;
    bool m_headerMirrorPosition = false;
    // The line and shaded colours are stored even while HeaderLine or HeaderShaded is off, so
    // switching a flag back on restores the earlier colour.
    TColor m_headerLineColor = clBlack;
    TColor m_headerShadedColor = clSilver;
    // Default-constructed QStrings, so the header and footer start with no text in any part.
    QString m_headerLeft;
    QString m_headerCenter;
    QString m_headerRight;
    bool m_footerLine = true;
    bool m_footerBox = false;
    bool m_footerShaded = false;
    bool m_footerMirrorPosition = false;
    TColor m_footerLineColor = clBlack;
    TColor m_footerShadedColor = clSilver;
    QString m_footerLeft;
    QString m_footerCenter;
    QString m_footerRight;
};
