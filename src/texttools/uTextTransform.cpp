/*
 * Implements the text-rewriting commands in two layers: plain functions that turn text into new
 * text, and page commands that read the page's editor buffer, call those functions and write the
 * result back. Byte-wise changes (tabs, spaces, blank lines) run on the buffer's UTF-8 bytes and
 * replace the whole text through ReplacePageText, which restores the caret and top line
 * afterwards. Character-wise changes (case, sorting, indenting) decode the selection exactly and
 * swap only that range through ReplaceRange. Buffer selections count characters, so byte positions
 * are converted with CharacterOffsetOf and ByteOffsetOf before a range is replaced. Read-only
 * buffers and text that is not valid UTF-8 are left unchanged.
 */
#include "texttools/uTextTransform.h"

#include "base/uLanguage.h"
#include "base/uUtils.h"
#include "documents/uPageSource.h"
#include "platform/uDesktop.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace
{

constexpr int cStrError = 150; // "Error"

// Falls back to a fixed caption when the language table gives an empty entry, so the box never has
// an empty title.
void SayTooLarge()
{
    const QString caption = GetLanguage().Entry(cStrError);
    ShowMessageBox(caption.isEmpty() ? QStringLiteral("Error") : caption,
                   QStringLiteral("The text is too large for the editor; it was left unchanged."),
                   MB_OK | MB_ICONERROR);
}

// Text that is not valid UTF-8 (a binary file shown as text) would lose its odd bytes through a
// QString: the commands that need characters leave such text alone.
bool DecodeExactly(QByteArrayView utf8, QString& text)
{
    // Stateless: the decoder keeps nothing between calls, so an incomplete sequence at the end of
    // the view is not held back for a later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder(utf8);
    // The decoded text is stored even on error, but every caller here drops it when this answers
    // false.
    return !decoder.hasError();
}

void SayNotUtf8()
{
    MessageBox(QStringLiteral("The text holds bytes that are not characters; it was left "
                              "unchanged."),
               MB_OK | MB_ICONWARNING);
}

QString ToggleCase(const QString& text)
{
    // Works on code points so that a letter outside the basic plane, two UTF-16 units in a
    // QString, is tested and changed whole; characters that are neither upper nor lower case, such
    // as digits or title-case letters, stay as they are.
    QList<uint> codes = text.toUcs4();
    for (uint& code : codes) {
        if (QChar::isUpper(code))
            code = QChar::toLower(code);
        else if (QChar::isLower(code))
            code = QChar::toUpper(code);
    }
    // QList<uint> and char32_t elements have the same size, so the code points are read back in
    // place.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()), codes.size());
}

bool IsBlankByte(char c)
{
    // Space and every control byte below it count as blank; every byte of a multibyte UTF-8
    // character is 0x80 or above, so a line holding any non-ASCII character is never blank.
    return uchar(c) <= ' ';
}

// The character offset of a byte offset of UTF-8 text.
qint64 CharacterOffsetOf(QByteArrayView text, qsizetype bytes)
{
    // Clamped so that a byte offset past the end counts the whole text.
    return TUtf8Counts::Of(text.first(std::min(bytes, text.size()))).Characters;
}

// The byte offset of a character offset of UTF-8 text (clamped to its end).
qsizetype ByteOffsetOf(QByteArrayView text, qint64 characters)
{
    qsizetype at = 0;
    for (qint64 count = 0; at < text.size(); ++at) {
        // Counts only lead bytes, since continuation bytes have the form 10xxxxxx. For "aé b"
        // (bytes 61 C3 A9 20 62), character 2 starts at byte 3.
        if ((uchar(text[at]) & 0xC0) != 0x80) {
            if (count == characters)
                return at;
            ++count;
        }
    }
    // A character offset at or past the number of characters lands at the end of the text.
    return text.size();
}

// Replaces the characters [start, end) of the page by utf8 as one undo step and selects what
// went in, or puts the caret at caret when it is not negative.
void ReplaceRange(TPageSource& page, qint64 start, qint64 end, const QString& text, bool select)
{
    TEditorBuffer& buffer = page.Buffer();
    // The range is selected first so that the inserted text lands over exactly [start, end).
    buffer.SetSelection(start, end);
    const QByteArray utf8 = text.toUtf8();
    page.InsertText(text);
    if (select)
        buffer.SetSelection(start, start + TUtf8Counts::Of(utf8).Characters);
}

} // namespace

QString ChangeCase(const QString& text, TCaseChange change)
{
    switch (change) {
    case TCaseChange::ccUpper:
        // Locale case mapping may change the length, for example "ß" upper-cased may give "SS", so
        // the result need not match the input length.
        return QLocale().toUpper(text);
    case TCaseChange::ccLower:
        return QLocale().toLower(text);
    case TCaseChange::ccToggle:
        return ToggleCase(text);
    case TCaseChange::ccTitle: {
        if (text.isEmpty())
            return text;
        // A first character outside the basic plane is two UTF-16 units, so both are upper-cased
        // together; "hELLO" becomes "Hello".
        const qsizetype first = text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1;
        return QLocale().toUpper(text.first(first)) + QLocale().toLower(text.sliced(first));
    }
    }
    // Reached only for a value outside the enumeration; the text comes back unchanged.
    return text;
}

QByteArray TabsToSpaces(QByteArrayView text, int width)
{
    QByteArray result(text.data(), text.size());
    // The width is clamped at zero, so a width of zero or less deletes the tabs; with width 4,
    // "\tx" becomes four spaces followed by x.
    return result.replace('\t', QByteArray(std::max(width, 0), ' '));
}

QByteArray SpacesToTabs(QByteArrayView text, int width)
{
    QByteArray result(text.data(), text.size());
    // A width below 1 would give an empty pattern, so the text is returned as it is.
    if (width < 1)
        return result;
    // The replacement scans from left to right without overlap: with width 4, six spaces become
    // one tab followed by two spaces.
    return result.replace(QByteArray(width, ' '), QByteArrayLiteral("\t"));
}

QString SortLines(const QString& text, const TSortSettings& settings, const QString& lineBreak)
{
    QStringList lines = SplitTextLines(text);

    // Duplicates are compared by their case-folded form even when the sort itself is case
    // sensitive, and the first line of each group is kept in its own case: "Apple" then "apple"
    // leaves "Apple".
    if (settings.RemoveDuplicates) {
        QSet<QString> seen;
        seen.reserve(lines.size());
        QStringList kept;
        for (QString& line : lines) {
            QString folded = line.toCaseFolded();
            if (!seen.contains(folded)) {
                seen.insert(std::move(folded));
                kept.append(std::move(line));
            }
        }
        lines = std::move(kept);
    }

    // Indexes are sorted rather than lines, so the keys stay in a parallel vector. std::sort is
    // not stable, so lines with equal keys may come out in any order.
    std::vector<qsizetype> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    const auto sortBy = [&](const auto& keys, const auto& compare) {
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const int compared = compare(keys[a], keys[b]);
            // Descending only inverts the test; equal keys answer false both ways, which keeps the
            // ordering strict as std::sort requires.
            return settings.Ascending ? compared < 0 : compared > 0;
        });
    };
    if (QLocale().language() == QLocale::C) {
        // The C locale has no collation: characters in code order, ignoring case by their
        // folded forms.
        std::vector<QString> keys;
        keys.reserve(lines.size());
        for (const QString& line : lines)
            keys.push_back(settings.CaseSensitive ? line : line.toCaseFolded());
        sortBy(keys, [](const QString& a, const QString& b) { return a.compare(b); });
    } else {
        // Sort keys once per line: comparing two keys compares bytes, where comparing the lines
        // themselves would collate both again on every step of the sort.
        QCollator collator{QLocale()};
        // Case-insensitive collation also makes lines that differ only in case compare equal.
        collator.setCaseSensitivity(settings.CaseSensitive ? Qt::CaseSensitive
                                                           : Qt::CaseInsensitive);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(lines.size());
        for (const QString& line : lines)
            keys.push_back(collator.sortKey(line));
        sortBy(keys,
               [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b); });
    }

    QString result;
    qsizetype size = 0;
    // Every line, the last one included, is followed by lineBreak, so the sorted text always ends
    // with a break; the total is counted first so the result is allocated once.
    for (const QString& line : lines)
        size += line.size() + lineBreak.size();
    result.reserve(size);
    for (const qsizetype index : order) {
        result += lines[index];
        result += lineBreak;
    }
    return result;
}

QByteArray DeleteBlankLines(QByteArrayView text)
{
    // Pointers and memchr: this walks documents of hundreds of megabytes.
    QByteArray result;
    result.reserve(text.size());
    const char* at = text.data();
    const char* const end = at + text.size();
    // The next line feed, looked for once per stretch: a text of carriage returns alone has none.
    const char* newline = nullptr;
    while (at < end) {
        // The line feed is searched again only after the walk has passed it, so a run of
        // carriage-return lines before one line feed scans forward only once.
        if (!newline || newline < at) {
            const void* found = std::memchr(at, '\n', size_t(end - at));
            newline = found ? static_cast<const char*>(found) : end;
        }
        // The line ends at the first carriage return before the next line feed, or at that line
        // feed; a lone carriage return thus ends a line too.
        const void* carriage = std::memchr(at, '\r', size_t(newline - at));
        const char* const lineEnd = carriage ? static_cast<const char*>(carriage) : newline;
        const bool blank = std::all_of(at, lineEnd, IsBlankByte);
        const char* next = lineEnd;
        if (next < end)
            next += *next == '\r' && next + 1 < end && next[1] == '\n' ? 2 : 1;
        // Kept lines are copied with their own break bytes: "a\r\n \r\nb" keeps "a\r\n" and "b",
        // dropping the line that holds one space.
        if (!blank)
            result.append(at, next - at);
        at = next;
    }
    return result;
}

QString PageLineBreak(const TPageSource& page)
{
    // Any style other than DOS and Mac, Unix included, gives a line feed.
    switch (page.LineBreakStyle()) {
    case lbDos:
        return QStringLiteral("\r\n");
    case lbMac:
        return QStringLiteral("\r");
    case lbUnix:
        break;
    }
    return QStringLiteral("\n");
}

bool ReplacePageText(TPageSource& page, QByteArrayView utf8)
{
    TEditorBuffer& buffer = page.Buffer();
    if (buffer.IsReadOnly())
        return false;
    // Caret line, column and top line are saved before the text is replaced so that they can be
    // restored afterwards; SetCaretPosition takes the column first.
    const int line = buffer.CaretLine();
    const int column = buffer.CaretColumn();
    const int top = buffer.TopLine();
    try {
        // A text too large for the editor throws length_error or bad_alloc; either is reported and
        // the call answers false before caret, top line or modified state are touched.
        buffer.SetUtf8Text(utf8);
    } catch (const std::length_error&) {
        SayTooLarge();
        return false;
    } catch (const std::bad_alloc&) {
        SayTooLarge();
        return false;
    }
    page.SetCaretPosition(column, line);
    page.SetTopLine(top);
    // The page is marked modified even when the new text did not set the flag, and only then is
    // UpdateCaption called.
    if (!buffer.IsModified())
        buffer.SetModified(true);
    page.UpdateCaption();
    return true;
}

void ChangeCaseInPage(TPageSource& page, TCaseChange change)
{
    TEditorBuffer& buffer = page.Buffer();
    if (buffer.IsReadOnly())
        return;
    const bool onWord = change == TCaseChange::ccTitle || !buffer.HasSelection();
    // SelectionEnd is taken as the caret and SelectionStart as the anchor; the selection restored
    // afterwards runs from start to end.
    const qint64 caret = buffer.SelectionEnd();
    const qint64 anchor = buffer.SelectionStart();
    if (onWord) {
        // The selection is collapsed to the caret so SelectWordAtCaret picks the word there; when
        // it finds none, the old selection comes back and nothing changes.
        buffer.SetSelection(caret, caret);
        page.SelectWordAtCaret();
        if (!buffer.HasSelection()) {
            buffer.SetSelection(anchor, caret);
            return;
        }
    }
    QString text;
    if (!DecodeExactly(buffer.SelectedUtf8(), text)) {
        SayNotUtf8();
        buffer.SetSelection(anchor, caret);
        return;
    }
    const QString changed = ChangeCase(text, change);
    // Unchanged text is not written, so no undo step is added. On a word, select is false and the
    // old selection is restored below instead of leaving the word selected.
    if (changed != text)
        ReplaceRange(page, buffer.SelectionStart(), buffer.SelectionEnd(), changed, !onWord);
    if (onWord)
        buffer.SetSelection(anchor, caret);
}

void TabsToSpacesInPage(TPageSource& page, int width)
{
    const QByteArrayView text = page.Buffer().Utf8Text();
    // The page is rewritten only when a tab exists, so a text without tabs gets no undo step and
    // stays unmodified.
    if (text.contains('\t'))
        ReplacePageText(page, TabsToSpaces(text, width));
}

void SpacesToTabsInPage(TPageSource& page, int width)
{
    const QByteArrayView text = page.Buffer().Utf8Text();
    const QByteArray converted = SpacesToTabs(text, width);
    // With a width of 2 or more, each replaced run shortens the text, so an unchanged size means
    // no run was found and nothing is written.
    if (converted.size() != text.size())
        ReplacePageText(page, converted);
}

void SortSelectionInPage(TPageSource& page, const TSortSettings& settings)
{
    TEditorBuffer& buffer = page.Buffer();
    if (!buffer.HasSelection() || buffer.IsReadOnly())
        return;
    QString text;
    if (!DecodeExactly(buffer.SelectedUtf8(), text)) {
        SayNotUtf8();
        return;
    }
    // The sorted text replaces exactly the selected characters and stays selected; its lines end
    // with the page's break style.
    ReplaceRange(page, buffer.SelectionStart(), buffer.SelectionEnd(),
                 SortLines(text, settings, PageLineBreak(page)), true);
}

void DeleteBlankLinesInPage(TPageSource& page)
{
    const QByteArrayView text = page.Buffer().Utf8Text();
    const QByteArray kept = DeleteBlankLines(text);
    // Removing lines can only shorten the text, so an equal size means there was no blank line.
    if (kept.size() != text.size())
        ReplacePageText(page, kept);
}

namespace
{

// The lines the selection touches, as byte offsets of the text: the start of the first line and
// the end of the last one (before its break). A selection that ends at the start of a line does
// not take that line.
std::pair<qsizetype, qsizetype> SelectedLines(const TEditorBuffer& buffer)
{
    const QByteArrayView text = buffer.Utf8Text();
    qsizetype from = ByteOffsetOf(text, buffer.SelectionStart());
    qsizetype to = ByteOffsetOf(text, buffer.SelectionEnd());
    const auto isBreak = [&](qsizetype at) { return text[at] == '\r' || text[at] == '\n'; };
    // A selection ending just after a break (CR LF counted as one) is pulled back before it.
    // Example: in "ab\r\ncd", selecting characters 0 to 4 gives to = 4, which moves back to 2, and
    // the result is [0, 2).
    if (to > from && (isBreak(to - 1)))
        to -= text[to - 1] == '\n' && to - 2 >= from && text[to - 2] == '\r' ? 2 : 1;
    // Both ends then widen to whole lines: from goes back to just after the previous break, to
    // goes forward to the next break or the end.
    while (from > 0 && !isBreak(from - 1))
        --from;
    while (to < text.size() && !isBreak(to))
        ++to;
    return {from, to};
}

template<typename TChange>
void ChangeLines(TPageSource& page, TChange change)
{
    TEditorBuffer& buffer = page.Buffer();
    if (buffer.IsReadOnly())
        return;
    const QByteArrayView text = buffer.Utf8Text();
    const auto [from, to] = SelectedLines(buffer);
    QByteArray block = text.sliced(from, to - from).toByteArray();
    QByteArray changed;
    changed.reserve(block.size() + 64);
    qsizetype start = 0;
    // Each line of the block, the last one included, is passed to change, and its break is copied
    // unchanged; an empty block still gives change one empty line, so indenting on an empty line
    // adds the unit.
    while (true) {
        qsizetype end = start;
        while (end < block.size() && block[end] != '\r' && block[end] != '\n')
            ++end;
        change(changed, QByteArrayView(block).sliced(start, end - start));
        if (end >= block.size())
            break;
        const qsizetype breakLength =
            block[end] == '\r' && end + 1 < block.size() && block[end + 1] == '\n' ? 2 : 1;
        changed.append(block.sliced(end, breakLength));
        start = end + breakLength;
    }
    // No change means no undo step, and the selection stays as it was.
    if (changed == block)
        return;
    QString changedText;
    // A block that already held invalid bytes fails here, so such text is refused rather than
    // turned into replacement characters.
    if (!DecodeExactly(changed, changedText)) {
        SayNotUtf8();
        return;
    }
    // The buffer counts characters, so the byte range [from, to) of the block is converted into a
    // character range before it is replaced.
    const qint64 first = CharacterOffsetOf(text, from);
    ReplaceRange(page, first, first + TUtf8Counts::Of(block).Characters, changedText, true);
}

} // namespace

void IndentLinesInPage(TPageSource& page, const QString& unit)
{
    const QByteArray prefix = unit.toUtf8();
    ChangeLines(page, [&](QByteArray& out, QByteArrayView line) {
        // Every line gets the unit's UTF-8 bytes in front, empty lines included.
        out.append(prefix);
        out.append(line);
    });
}

void UnindentLinesInPage(TPageSource& page)
{
    ChangeLines(page, [](QByteArray& out, QByteArrayView line) {
        // Only one byte comes off per call: a line starting with four spaces keeps three of them.
        out.append(!line.isEmpty() && (line[0] == '\t' || line[0] == ' ') ? line.sliced(1) : line);
    });
}
