/*
 * Lays out a styled text onto printed pages and paints them with header and footer bands.
 * TPrintLayout turns the stored print options into millimetres. SetDocument takes the text,
 * expands its tabs and clears rows and pages, which Paginate rebuilds on the target device by
 * measuring the font there, splitting lines into rows (wrapping at blanks if asked) and cutting
 * the rows into pages of equal row count. PaintPage draws one page's rows run by run with optional
 * line numbers, then the header and footer filled by ApplyHeaderFooter, with macros such as
 * $PAGENUM$ expanded; Print loops PaintPage over a page range on a paged device.
 */
#include "printing/uPrintEngine.h"

#include "options/uPrintOptions.h"
#include "printing/uRichText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace
{
// Millimetres in one unit of each stored unit system, indexed by UnitSystem after clamping to
// 0..3; a margin of 2 in system 2 becomes 50.8 mm.
constexpr double cMillimetresPerUnit[] = {1.0, 10.0, 25.4, 0.0254};

// An empty name falls back to "Monospace" and sizes below 1 point become 1; the TypeWriter hint
// lets a missing family resolve to a fixed-pitch one.
QFont MakeFont(const TFontSpec& spec, bool bold, bool italic, bool underline)
{
    QFont font(spec.Name.isEmpty() ? QStringLiteral("Monospace") : spec.Name);
    font.setPointSizeF(std::max(spec.Size, 1));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(spec.StrikeOut);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// The header/footer variant takes bold, italic and underline from the spec and drops the
// fixed-pitch hint.
QFont MakeFont(const TFontSpec& spec)
{
    QFont font = MakeFont(spec, spec.Bold, spec.Italic, spec.Underline);
    font.setStyleHint(QFont::AnyStyle);
    return font;
}

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// The time in the locale's long format without its time-zone name, as clocks show it.
QString LongTime(const QDateTime& now)
{
    // Qt's "t" marks the time zone in format strings; the pattern removes it with the blanks
    // before it, so "HH:mm:ss t" becomes "HH:mm:ss".
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    format.remove(zone);
    return QLocale::system().toString(now.time(), format.trimmed());
}
} // namespace

QString ExpandPrintMacros(const QString& text, int page, int pageCount, const TPrintMacros& macros)
{
    // Text without a dollar sign is returned as is, skipping the date and time formatting.
    if (!text.contains(u'$'))
        return text;
    const QString date = QLocale::system().toString(macros.Now.date(), QLocale::ShortFormat);
    const QString time = LongTime(macros.Now);
    // Date and time are formatted once per call. Matching ignores case, so "Page $pagenum$ of
    // $PageCount$" on page 3 of 10 gives "Page 3 of 10".
    const std::pair<QLatin1StringView, QString> table[] = {
        {QLatin1StringView("$PAGENUM$"), QString::number(page)},
        {QLatin1StringView("$PAGECOUNT$"), QString::number(pageCount)},
        {QLatin1StringView("$TITLE$"), macros.Title},
        {QLatin1StringView("$DATETIME$"), date + u' ' + time},
        {QLatin1StringView("$TIMEDATE$"), time + u' ' + date},
        {QLatin1StringView("$DATE$"), date},
        {QLatin1StringView("$TIME$"), time},
    };
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool matched = false;
        if (text[i] == u'$') {
            for (const auto& [macro, value] : table) {
                if (QStringView(text).sliced(i).startsWith(macro, Qt::CaseInsensitive)) {
                    result += value;
                    i += macro.size();
                    matched = true;
                    break;
                }
            }
        }
        // A dollar sign that starts no macro is copied as a plain character.
        if (!matched)
            result += text[i++];
    }
    return result;
}

TPrintLayout TPrintLayout::FromOptions(const TPrintOptions& options)
{
    // Unit systems outside 0..3 are clamped to the nearest end.
    const int unit = std::clamp(options.UnitSystem(), 0, 3);
    const double mm = cMillimetresPerUnit[unit];
    TPrintLayout layout;
    layout.Left = options.Left() * mm;
    layout.Right = options.Right() * mm;
    layout.Top = options.Top() * mm;
    layout.Bottom = options.Bottom() * mm;
    layout.Header = options.Header() * mm;
    layout.Footer = options.Footer() * mm;
    layout.LeftHFTextIndent = options.LeftHFTextIndent() * mm;
    layout.RightHFTextIndent = options.RightHFTextIndent() * mm;
    layout.HFInternalMargin = options.HFInternalMargin() * mm;
    layout.Gutter = options.Gutter() * mm;
    layout.MirrorMargins = options.MirrorMargins();
    layout.LineNumbers = options.LineNumbers();
    layout.LineNumbersInMargin = options.LineNumbersInMargin();
    layout.Wrap = options.Wrap();
    layout.Highlight = options.Highlight();
    layout.Colors = options.Colors();
    return layout;
}

void TPrintEngine::SetDocument(TStyledText text)
{
    // Tabs are expanded once here, so layout and painting only see plain characters; the old rows
    // and pages are dropped until Paginate runs again.
    m_text = std::move(text);
    m_text.ReplaceTabs(m_text.TabWidth);
    m_rows.clear();
    m_pages.clear();
}

double TPrintEngine::Mm(double mm, bool horizontal) const
{
    // Converts millimetres to device pixels on the given axis; negative values count as 0. E.g.
    // 25.4 mm at 600 dpi is 600 pixels.
    return std::max(mm, 0.0) / 25.4 * (horizontal ? m_dpiX : m_dpiY);
}

double TPrintEngine::AdvanceOf(char16_t c)
{
    // Advances are cached per UTF-16 unit, a negative value meaning not yet measured; a surrogate
    // half cannot be measured alone and gets the font's average width.
    float& advance = m_advances[c];
    if (advance < 0) {
        const QFontMetricsF metrics(MakeFont(m_text.Font, false, false, false), m_device);
        advance = float(QChar::isSurrogate(c) ? metrics.averageCharWidth()
                                              : metrics.horizontalAdvance(QChar(c)));
    }
    return advance;
}

QRectF TPrintEngine::TextRect(int page) const
{
    // Even pages swap the sides when mirroring: Left 20, Gutter 5 and Right 15 give 25 mm left and
    // 15 mm right on page 1, and 15 mm and 25 mm on page 2. The rectangle is at least 1 pixel wide
    // and high.
    const bool mirrored = m_layout.MirrorMargins && page % 2 == 0;
    const double inner = m_layout.Left + m_layout.Gutter;
    const double left = Mm(mirrored ? m_layout.Right : inner, true);
    const double right = Mm(mirrored ? inner : m_layout.Right, true);
    const double top = Mm(m_layout.Top, false);
    const double bottom = Mm(m_layout.Bottom, false);
    return QRectF(QPointF(left, top), QPointF(std::max(left + 1, m_paper.width() - right),
                                              std::max(top + 1, m_paper.height() - bottom)));
}

void TPrintEngine::Paginate(QPaintDevice& device, const QSizeF& paperSize)
{
    // The device is kept because AdvanceOf, PaintPage and PaintBand measure fonts on it later.
    m_device = &device;
    m_paper = paperSize;
    m_dpiX = device.logicalDpiX();
    m_dpiY = device.logicalDpiY();
    // The advance cache is reset for the new device, one slot per UTF-16 unit.
    m_advances.assign(0x10000, -1.0f);
    TStyledText& text = m_text;
    // Dropping highlighting or colours changes the stored copy of the text itself.
    if (!m_layout.Highlight)
        text.DropHighlighting();
    if (!m_layout.Colors)
        text.DropColors();

    const QFontMetricsF metrics(MakeFont(text.Font, false, false, false), &device);
    m_lineHeight = std::max(metrics.lineSpacing(), 1.0);
    m_ascent = metrics.ascent();
    m_numberWidth = 0;
    if (m_layout.LineNumbers) {
        // The number column is one 9 wider than the digits of the line count: 1234 lines measure
        // "99999".
        const QString widest(QString::number(std::max(text.LineCount(), 1)).size() + 1, u'9');
        m_numberWidth = metrics.horizontalAdvance(widest);
    }

    // Every page has the same width (mirroring only moves the text), so rows are laid out once.
    double width = TextRect(1).width();
    if (m_layout.LineNumbers && !m_layout.LineNumbersInMargin)
        width -= m_numberWidth;
    width = std::max(width, 1.0);

    m_rows.clear();
    m_rows.reserve(size_t(text.LineCount()));
    for (int n = 0; n < text.LineCount(); ++n) {
        const QString& line = text.Lines[n];
        const int length = int(line.size());
        // Without wrapping, and for empty lines, a line is one row however long it is; PaintPage
        // clips what overflows.
        if (!m_layout.Wrap || length == 0) {
            m_rows.push_back({n, 0, length});
            continue;
        }
        int start = 0;
        while (start < length) {
            double x = 0;
            int i = start;
            int lastBlank = -1;
            while (i < length) {
                const char16_t c = line[i].unicode();
                const double advance = AdvanceOf(c);
                // At least one character goes on every row, even one wider than the text area, so
                // the loop always advances.
                if (x + advance > width && i > start)
                    break;
                x += advance;
                if (c == u' ')
                    lastBlank = i;
                ++i;
                if (QChar::isHighSurrogate(c) && i < length)
                    ++i; // a pair is never split
            }
            int end = i;
            // Worked example: with ten 1-unit characters fitting and the line "hello world foo",
            // the scan stops at index 10 with the last blank at 5, so the row is "hello " and the
            // next starts at "world". A row with no blank breaks where the width ran out.
            if (end < length && lastBlank >= start && lastBlank + 1 < end)
                end = lastBlank + 1; // break after the last blank that fits
            m_rows.push_back({n, start, end - start});
            start = end;
        }
    }

    // Every page holds the same number of whole rows, at least one; m_pages keeps the index of
    // each page's first row.
    m_rowsPerPage = std::max(1, int(std::floor(TextRect(1).height() / m_lineHeight)));
    m_pages.clear();
    for (size_t row = 0; row < m_rows.size(); row += size_t(m_rowsPerPage))
        m_pages.push_back(int(row));
    // An empty text still gets one page, for which PageRows returns no rows.
    if (m_pages.empty())
        m_pages.push_back(0);
}

std::vector<TPrintEngine::TRow> TPrintEngine::PageRows(int page) const
{
    // Pages are numbered from 1; any other number yields no rows.
    if (page < 1 || page > PageCount())
        return {};
    const size_t first = size_t(m_pages[size_t(page - 1)]);
    // The last page may hold fewer rows.
    const size_t last = std::min(m_rows.size(), first + size_t(m_rowsPerPage));
    return std::vector<TRow>(m_rows.begin() + qsizetype(first), m_rows.begin() + qsizetype(last));
}

void TPrintEngine::PaintPage(QPainter& painter, int page) const
{
    if (page < 1 || page > PageCount())
        return;
    painter.save();
    const QRectF area = TextRect(page);
    const bool numbersInText = m_layout.LineNumbers && !m_layout.LineNumbersInMargin;
    const double textLeft = area.left() + (numbersInText ? m_numberWidth : 0);
    // One font per look, indexed by its bits: 1 bold, 2 italic, 4 underline, so bold italic is
    // fonts[3].
    QFont fonts[8];
    for (int k = 0; k < 8; ++k)
        fonts[k] = MakeFont(m_text.Font, k & 1, k & 2, k & 4);
    const QFontMetricsF metrics(fonts[0], m_device);
    const TColor paper = ColorToRGB(m_text.Background);

    // With line numbers in the margin, the clip extends left by their width so they stay visible;
    // header and footer are painted after clipping is turned off.
    QRectF clip = area;
    if (m_layout.LineNumbers)
        clip.setLeft(area.left() - (numbersInText ? 0 : m_numberWidth));
    painter.setClipRect(clip);
    double y = area.top();
    // These track what the painter currently holds, starting unset so the first run always sets
    // them.
    int shownVariant = -1;
    TColor shownColor = clNone;
    for (const TRow& row : PageRows(page)) {
        const double baseline = y + m_ascent;
        // A number is drawn only on the first row of a line, right-aligned one space left of the
        // text, so wrapped rows carry none.
        if (m_layout.LineNumbers && row.Start == 0) {
            painter.setFont(fonts[0]);
            painter.setPen(ToQColor(m_text.Font.Color));
            shownVariant = 0;
            shownColor = m_text.Font.Color;
            const QString number = QString::number(row.Line + 1);
            const double right = numbersInText ? textLeft : area.left();
            const double space = metrics.horizontalAdvance(u' ');
            painter.drawText(QPointF(right - space - metrics.horizontalAdvance(number), baseline),
                             number);
        }
        const QString& line = m_text.Lines[row.Line];
        double x = textLeft;
        for (const TStyleRun& run :
             StyleRuns(m_text.Styles[size_t(row.Line)], row.Start, row.Length)) {
            const TTextStyle& look = m_text.Look(run.Style);
            const QString part = line.mid(run.Start, run.Length);
            const int variant =
                (look.Bold ? 1 : 0) | (look.Italic ? 2 : 0) | (look.Underline ? 4 : 0);
            double width = 0;
            // Widths use the plain font's advances cached by Paginate and measure only characters
            // not cached there.
            for (const QChar c : part)
                width += m_advances[c.unicode()] >= 0 ? m_advances[c.unicode()]
                                                      : metrics.horizontalAdvance(c);
            // Backgrounds are filled only with colours on and when they differ from the paper
            // colour, over the run's width and the full line height.
            if (m_layout.Colors && look.Back != clNone && ColorToRGB(look.Back) != paper)
                painter.fillRect(QRectF(x, y, width, m_lineHeight), ToQColor(look.Back));
            // Switching the font or pen costs more than a run of text: only when they change.
            if (variant != shownVariant) {
                painter.setFont(fonts[variant]);
                shownVariant = variant;
            }
            if (look.Fore != shownColor) {
                painter.setPen(ToQColor(look.Fore));
                shownColor = look.Fore;
            }
            painter.drawText(QPointF(x, baseline), part);
            x += width;
            // Once a run passes the right edge the rest of the row is skipped; the clip hides the
            // overflow.
            if (x > area.right())
                break;
        }
        y += m_lineHeight;
    }
    painter.setClipping(false);
    PaintBand(painter, m_header, true, page);
    PaintBand(painter, m_footer, false, page);
    painter.restore();
}

void TPrintEngine::PaintBand(QPainter& painter, const THeaderFooter& band, bool header,
                             int page) const
{
    // An empty band draws nothing, not even its frame.
    if (band.Lines.isEmpty())
        return;
    QList<int> numbers;
    // Band lines are grouped by LineNumber in ascending order; each group's height and ascent are
    // the largest of its fonts, so parts in different fonts share one baseline.
    for (const THeaderFooterLine& line : band.Lines)
        if (!numbers.contains(line.LineNumber))
            numbers.append(line.LineNumber);
    std::sort(numbers.begin(), numbers.end());
    QList<double> heights;
    QList<double> ascents;
    double total = 0;
    for (int number : numbers) {
        double height = 0;
        double ascent = 0;
        for (const THeaderFooterLine& line : band.Lines) {
            if (line.LineNumber != number)
                continue;
            const QFontMetricsF metrics(MakeFont(line.Font), m_device);
            height = std::max(height, metrics.height());
            ascent = std::max(ascent, metrics.ascent());
        }
        heights.append(height);
        ascents.append(ascent);
        total += height;
    }

    const QRectF area = TextRect(page);
    const double internal = Mm(m_layout.HFInternalMargin, false);
    // The header rule sits Header below the paper top with the text stacked above it, ending the
    // internal margin over the rule; the footer rule sits Footer above the paper bottom with the
    // text below it. The box adds the internal margin around the text on both sides.
    const double lineY =
        header ? Mm(m_layout.Header, false) : m_paper.height() - Mm(m_layout.Footer, false);
    const double top = header ? lineY - internal - total : lineY + internal;
    const QRectF box(area.left(), top - internal, area.width(), total + 2 * internal);
    if (band.Shaded)
        painter.fillRect(box, ToQColor(band.ShadedColor));
    // A pen width of 0 is Qt's cosmetic one-pixel pen.
    painter.setPen(QPen(ToQColor(band.LineColor), 0));
    if (band.Box)
        painter.drawRect(box);
    if (band.FrameLine)
        painter.drawLine(QPointF(area.left(), lineY), QPointF(area.right(), lineY));

    // With MirrorPosition, even pages swap the left and right parts; centred ones stay.
    const bool swap = band.MirrorPosition && page % 2 == 0;
    const double left = area.left() + Mm(m_layout.LeftHFTextIndent, true);
    const double right = area.right() - Mm(m_layout.RightHFTextIndent, true);
    double y = top;
    for (qsizetype k = 0; k < numbers.size(); ++k) {
        for (const THeaderFooterLine& line : band.Lines) {
            if (line.LineNumber != numbers[k])
                continue;
            const QFont font = MakeFont(line.Font);
            const QFontMetricsF metrics(font, m_device);
            // Macros are expanded per page, so $PAGENUM$ changes on each page.
            const QString text = ExpandPrintMacros(line.Text, page, PageCount(), m_macros);
            const double width = metrics.horizontalAdvance(text);
            THFAlignment alignment = line.Alignment;
            if (swap && alignment != THFAlignment::haCenter)
                alignment = alignment == THFAlignment::haLeft ? THFAlignment::haRight
                                                              : THFAlignment::haLeft;
            double x = left;
            if (alignment == THFAlignment::haRight)
                x = right - width;
            else if (alignment == THFAlignment::haCenter)
                x = (left + right - width) / 2;
            painter.setFont(font);
            painter.setPen(ToQColor(line.Font.Color));
            painter.drawText(QPointF(x, y + ascents[k]), text);
        }
        y += heights[k];
    }
}

bool TPrintEngine::Print(QPagedPaintDevice& device, int from, int to)
{
    const int count = PageCount();
    // Both bounds 0 or less print all pages; otherwise from is clamped into the pages and a
    // non-positive to means the last page, so from 3 and to 0 on 10 pages prints 3 to 10, and a to
    // of 2 is raised to from.
    if (from <= 0 && to <= 0) {
        from = 1;
        to = count;
    }
    from = std::clamp(from, 1, count);
    to = std::clamp(to <= 0 ? count : to, from, count);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = from; page <= to; ++page) {
        // A new page is started only between pages, and a failure to start one stops printing with
        // false.
        if (page > from && !device.newPage())
            return false;
        PaintPage(painter, page);
    }
    // The result of ending the painter is the result of the whole print.
    return painter.end();
}

TFontSpec DefaultHeaderFooterFont()
{
    return TFontSpec{QStringLiteral("Arial"), 10, false, false, false, false, clBlack, 1};
}

void ApplyHeaderFooter(const TPrintOptions& options, TPrintEngine& engine)
{
    const TFontSpec defaultFont = DefaultHeaderFooterFont();
    const auto addPart = [&defaultFont](THeaderFooter& band, const QString& stored,
                                        THFAlignment alignment) {
        // Each stored part is split into paragraphs, and paragraph i goes to band line i + 1, so
        // the first paragraphs of the left, centre and right parts share one row. Each line takes
        // the font of its first run, or the default font for an empty paragraph.
        const QList<TRichParagraph> paragraphs = ParagraphsOfStoredText(stored, defaultFont);
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            const TRichParagraph& paragraph = paragraphs[i];
            const TFontSpec font =
                paragraph.Runs.isEmpty() ? defaultFont : paragraph.Runs.first().Font;
            band.Lines.append({paragraph.PlainText(), font, int(i) + 1, alignment});
        }
    };
    THeaderFooter& header = engine.Header();
    // The band is reset first, so lines and flags from earlier options do not remain.
    header = THeaderFooter{};
    addPart(header, options.HeaderLeft(), THFAlignment::haLeft);
    addPart(header, options.HeaderCenter(), THFAlignment::haCenter);
    addPart(header, options.HeaderRight(), THFAlignment::haRight);
    header.FrameLine = options.HeaderLine();
    header.Box = options.HeaderBox();
    header.Shaded = options.HeaderShaded();
    header.MirrorPosition = options.HeaderMirrorPosition();
    header.LineColor = options.HeaderLineColor();
    header.ShadedColor = options.HeaderShadedColor();

    THeaderFooter& footer = engine.Footer();
    footer = THeaderFooter{};
    addPart(footer, options.FooterLeft(), THFAlignment::haLeft);
    addPart(footer, options.FooterCenter(), THFAlignment::haCenter);
    addPart(footer, options.FooterRight(), THFAlignment::haRight);
    footer.FrameLine = options.FooterLine();
    footer.Box = options.FooterBox();
    footer.Shaded = options.FooterShaded();
    footer.MirrorPosition = options.FooterMirrorPosition();
    footer.LineColor = options.FooterLineColor();
    footer.ShadedColor = options.FooterShadedColor();
}
