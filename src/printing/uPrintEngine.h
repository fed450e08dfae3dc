#pragma once

// The print engine: lays a highlighted text out on pages and draws them, with line numbers,
// wrapping, the margins of the print group (in its unit, mirrored on even pages when asked) and
// the header and footer lines with their macros. It draws on any paged device (a printer, the
// PDF writer, the preview) through QPainter, in the device's own units.

#include "platform/uColors.h"
#include "platform/uFontSpec.h"
#include "printing/uStyledText.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class TPrintOptions;

enum class THFAlignment { haLeft, haCenter, haRight };

// One piece of a header or footer line: its text (macros unexpanded), font, the line it is on
// (from 1) and where on that line it goes.
struct THeaderFooterLine {
    QString Text;
    TFontSpec Font;
    int LineNumber = 1;
    THFAlignment Alignment = THFAlignment::haLeft;

    bool operator==(const THeaderFooterLine& other) const = default;
};

// A header or a footer: its lines and how the band is drawn.
struct THeaderFooter {
    QList<THeaderFooterLine> Lines;
    bool FrameLine = true;
    bool Box = false;
    bool Shaded = false;
    bool MirrorPosition = false; // left and right change places on even pages
    TColor LineColor = clBlack;
    TColor ShadedColor = clSilver;
};

// The values of the macros, fixed once when printing or previewing starts.
struct TPrintMacros {
    QString Title;
    QDateTime Now;
};
// Expands $PAGENUM$, $PAGECOUNT$, $TITLE$, $DATE$, $TIME$, $DATETIME$ and $TIMEDATE$, matched
// ignoring letter case, in one pass: an expansion is not searched for macros again.
QString ExpandPrintMacros(const QString& text, int page, int pageCount, const TPrintMacros& macros);

// The page layout in millimetres, taken from the print group.
struct TPrintLayout {
    double Left = 25, Right = 15, Top = 25, Bottom = 25;
    double Header = 15, Footer = 15; // from the paper's edge to the header's or footer's line
    double LeftHFTextIndent = 2, RightHFTextIndent = 2, HFInternalMargin = 0.5;
    double Gutter = 0; // the binding gutter, added on the binding side
    bool MirrorMargins = false;
    bool LineNumbers = false;
    bool LineNumbersInMargin = false;
    bool Wrap = true;
    bool Highlight = true;
    bool Colors = false;

    static TPrintLayout FromOptions(const TPrintOptions& options);
};

class TPrintEngine;
// Rebuilds the engine's header and footer from the print group: every paragraph of the six
// stored texts (rich text) is one line, numbered from 1 within its part, in the font of its
// first run (Arial 10 points black for an empty one), left, centred or right as its part; and
// the bands' frame line, box, shading, colours and mirror position.
void ApplyHeaderFooter(const TPrintOptions& options, TPrintEngine& engine);
// The font of a header or footer line that says nothing else.
TFontSpec DefaultHeaderFooterFont();

class TPrintEngine
{
public:
    // The text to print; the engine replaces its tabs (by the text's TabWidth blanks) and drops
    // its colours or highlighting as the layout asks.
    void SetDocument(TStyledText text);
    const TStyledText& Document() const { return m_text; }
    void SetLayout(const TPrintLayout& layout) { m_layout = layout; }
    const TPrintLayout& Layout() const { return m_layout; }
    THeaderFooter& Header() { return m_header; }
    THeaderFooter& Footer() { return m_footer; }
    const THeaderFooter& Header() const { return m_header; }
    const THeaderFooter& Footer() const { return m_footer; }
    void SetMacros(const TPrintMacros& macros) { m_macros = macros; }
    const TPrintMacros& Macros() const { return m_macros; }

    // Lays the text out for paper of paperSize (device units, the whole sheet) on device; fonts
    // are measured there. Must be called before PageCount and PaintPage.
    void Paginate(QPaintDevice& device, const QSizeF& paperSize);
    int PageCount() const { return int(m_pages.size()); }
    // The page's text rows: a row is the part of a document line that fits on one printed line.
    struct TRow {
        int Line = 0;
        int Start = 0;
        int Length = 0;
    };
    std::vector<TRow> PageRows(int page) const; // page from 1
    // Where the text goes on a page (device units).
    QRectF TextRect(int page) const;

    // Draws page `page` (from 1) with painter, which paints on the device given to Paginate.
    void PaintPage(QPainter& painter, int page) const;
    // Prints pages from..to (1-based, clamped; 0 for all) on a paged device, a new page between
    // two. False when the device could not be painted on.
    bool Print(QPagedPaintDevice& device, int from = 0, int to = 0);

private:
    double Mm(double mm, bool horizontal) const;
    void PaintBand(QPainter& painter, const THeaderFooter& band, bool header, int page) const;
    double AdvanceOf(char16_t c);

    TStyledText m_text;
    TPrintLayout m_layout;
    THeaderFooter m_header;
    THeaderFooter m_footer;
    TPrintMacros m_macros;

    // Set by Paginate.
    QPaintDevice* m_device = nullptr;
    QSizeF m_paper;
    double m_dpiX = 72, m_dpiY = 72;
    double m_lineHeight = 1;
    double m_ascent = 1;
    double m_numberWidth = 0;
    std::vector<TRow> m_rows;
    std::vector<int> m_pages;      // the first row of every page
    std::vector<float> m_advances; // per BMP character, < 0: not measured yet
    int m_rowsPerPage = 1;
};
