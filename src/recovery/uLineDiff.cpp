/*
 * Builds a unified diff of two byte texts. The texts are split into lines that keep their "\n",
 * and each distinct line is numbered so the search compares ints. The common leading and trailing
 * lines are set aside, and ShortestEdits runs a bounded Myers search on the middle. The resulting
 * list of TEdit entries, in old and new order, is then grouped into hunks and printed with Range
 * and AppendLine.
 */
#include "recovery/uLineDiff.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <vector>

namespace
{

// Each line keeps its "\n", and a last line without one is kept too: "a\nb" gives "a\n" and "b",
// while empty text gives no lines.
QList<QByteArrayView> SplitLines(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf('\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        lines.append(text.sliced(start, next - start));
        start = next;
    }
    return lines;
}

// Same and Removed edits use Old and Same and Added edits use New; in the fallback and in the walk
// back, the index on the other side is the position in that text where the edit sits.
enum class TOp { Same, Removed, Added };
struct TEdit {
    TOp Op;
    int Old; // index into the old lines (Same, Removed)
    int New; // index into the new lines (Same, Added)
};

// Myers' greedy search for a shortest edit script between a[0..n) and b[0..m), keeping the
// furthest reach of every diagonal per step so that the path can be walked back. Nothing when
// more than maxEdits edits are needed.
std::optional<std::vector<TEdit>> ShortestEdits(const std::vector<int>& a,
                                                const std::vector<int>& b, int maxEdits)
{
    const int n = int(a.size());
    const int m = int(b.size());
    // Example: 300 middle lines against 400 with maxEdits 2000 gives limit 700, so v holds 1403
    // reaches with diagonal k at index k + 701, and k ± 1 stays in range for every k from -700 to
    // 700.
    const int limit = std::min(n + m, maxEdits);
    std::vector<std::vector<int>> trace;
    std::vector<int> v(size_t(2 * limit + 3), 0);
    const int offset = limit + 1;
    for (int d = 0; d <= limit; ++d) {
        for (int k = -d; k <= d; k += 2) {
            // Diagonal k is reached either from k + 1 by a step down (a line added, x unchanged)
            // or from k - 1 by a step right (a line removed, x + 1), taking whichever neighbour
            // reached further; at the edges k = -d and k = d only one neighbour exists.
            int x = (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                        ? v[size_t(offset + k + 1)]
                        : v[size_t(offset + k - 1)] + 1;
            int y = x - k;
            // Follows equal lines along the diagonal as far as they go.
            while (x < n && y < m && a[size_t(x)] == b[size_t(y)]) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                // The final reach is stored too, because the walk back reads trace[d - 1] at its
                // first step and the levels below it after that.
                trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
                // Walk back from (n, m) through the stored reaches.
                std::vector<TEdit> edits;
                int cx = n;
                int cy = m;
                for (int step = d; step > 0; --step) {
                    const std::vector<int>& prev = trace[size_t(step - 1)];
                    const int ck = cx - cy;
                    const auto reach = [&](int diagonal) {
                        // Level step - 1 was stored as diagonals -(step - 1) to step - 1, so
                        // diagonal k sits at index k + step - 1.
                        return prev[size_t(diagonal + step - 1)];
                    };
                    // Repeats the forward choice for this step, so the walk back takes the same
                    // predecessor diagonal that the search took.
                    const bool down = ck == -step || (ck != step && reach(ck - 1) < reach(ck + 1));
                    const int pk = down ? ck + 1 : ck - 1;
                    const int px = reach(pk);
                    const int py = px - pk;
                    // First undoes the run of equal lines that followed the edit, then the one
                    // edit that led onto this diagonal.
                    while (cx > px + (down ? 0 : 1) && cy > py + (down ? 1 : 0)) {
                        --cx;
                        --cy;
                        edits.push_back({TOp::Same, cx, cy});
                    }
                    if (down)
                        edits.push_back({TOp::Added, px, --cy});
                    else
                        edits.push_back({TOp::Removed, --cx, py});
                    cx = px;
                    cy = py;
                }
                // What remains is the run of equal lines from (0, 0) that the search followed at d
                // = 0.
                while (cx > 0 && cy > 0) {
                    --cx;
                    --cy;
                    edits.push_back({TOp::Same, cx, cy});
                }
                // The edits were collected from the end, so they are reversed into text order.
                std::reverse(edits.begin(), edits.end());
                return edits;
            }
        }
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    }
    return std::nullopt;
}

QByteArray Range(int start, int count)
{
    // As diff writes it: an empty range names the line before it.
    const int first = count == 0 ? start : start + 1;
    if (count == 1)
        return QByteArray::number(first);
    return QByteArray::number(first) + ',' + QByteArray::number(count);
}

void AppendLine(QByteArray& out, char mark, QByteArrayView line)
{
    out += mark;
    out += line;
    // Only the last line of a text can lack "\n", so the marker can follow at most the last line
    // of each text.
    if (!line.endsWith('\n'))
        out += "\n\\ No newline at end of file\n";
}

} // namespace

QByteArray UnifiedDiff(QByteArrayView oldText, QByteArrayView newText, const QString& oldName,
                       const QString& newName, int context, int maxEdits)
{
    if (oldText == newText)
        return {};
    const QList<QByteArrayView> oldLines = SplitLines(oldText);
    const QList<QByteArrayView> newLines = SplitLines(newText);

    // Equal lines get equal numbers, so that the search compares integers.
    QHash<QByteArrayView, int> numbers;
    // One table serves both texts, so a line that occurs in both gets the same number; numbers
    // count up from 0 in the order first seen.
    const auto numbered = [&numbers](const QList<QByteArrayView>& lines) {
        std::vector<int> out;
        out.reserve(size_t(lines.size()));
        for (const QByteArrayView line : lines) {
            auto found = numbers.constFind(line);
            if (found == numbers.cend())
                found = numbers.insert(line, int(numbers.size()));
            out.push_back(*found);
        }
        return out;
    };
    std::vector<int> a = numbered(oldLines);
    std::vector<int> b = numbered(newLines);
    // The common first and last lines are taken off before the search.
    int prefix = 0;
    while (prefix < int(a.size()) && prefix < int(b.size()) &&
           a[size_t(prefix)] == b[size_t(prefix)])
        ++prefix;
    int suffix = 0;
    // The suffix is limited to what the prefix left, so the two never overlap: old 10 lines and
    // new 12, with 3 equal at the start and 4 at the end, leave 3 against 5 lines to search.
    while (suffix < int(a.size()) - prefix && suffix < int(b.size()) - prefix &&
           a[a.size() - 1 - size_t(suffix)] == b[b.size() - 1 - size_t(suffix)])
        ++suffix;
    const std::vector<int> midA(a.begin() + prefix, a.end() - suffix);
    const std::vector<int> midB(b.begin() + prefix, b.end() - suffix);

    std::vector<TEdit> edits;
    for (int i = 0; i < prefix; ++i)
        edits.push_back({TOp::Same, i, i});
    if (std::optional<std::vector<TEdit>> middle = ShortestEdits(midA, midB, maxEdits)) {
        for (const TEdit& edit : *middle)
            edits.push_back({edit.Op, edit.Old + prefix, edit.New + prefix});
    } else {
        // When the search gives up, the whole middle is shown as removed and then added; the
        // removals sit at new position prefix and the additions after the old middle.
        for (int i = 0; i < int(midA.size()); ++i)
            edits.push_back({TOp::Removed, prefix + i, prefix});
        for (int i = 0; i < int(midB.size()); ++i)
            edits.push_back({TOp::Added, prefix + int(midA.size()), prefix + i});
    }
    for (int i = 0; i < suffix; ++i)
        edits.push_back({TOp::Same, int(a.size()) - suffix + i, int(b.size()) - suffix + i});

    QByteArray out = "--- " + oldName.toUtf8() + "\n+++ " + newName.toUtf8() + '\n';
    const int count = int(edits.size());
    int i = 0;
    while (i < count) {
        while (i < count && edits[size_t(i)].Op == TOp::Same)
            ++i;
        if (i >= count)
            break;
        // A hunk: from context lines before this change to context lines after the last change
        // that is no further than 2 * context equal lines from the one before it.
        const int start = std::max(0, i - context);
        int end = i;
        for (;;) {
            while (end < count && edits[size_t(end)].Op != TOp::Same)
                ++end;
            int same = end;
            while (same < count && edits[size_t(same)].Op == TOp::Same)
                ++same;
            // Example with context 3: two changes 6 equal lines apart share a hunk, while 7 equal
            // lines apart start a second one; the hunk ends with up to context equal lines after
            // its last change.
            if (same < count && same - end <= 2 * context) {
                end = same;
                continue;
            }
            end = std::min(count, end + context);
            break;
        }
        int oldStart = -1;
        int newStart = -1;
        int oldCount = 0;
        int newCount = 0;
        for (int j = start; j < end; ++j) {
            const TEdit& edit = edits[size_t(j)];
            // The old side counts Same and Removed lines, the new side Same and Added, and each
            // start is taken from the first edit touching that side.
            if (edit.Op != TOp::Added) {
                if (oldStart < 0)
                    oldStart = edit.Old;
                ++oldCount;
            }
            if (edit.Op != TOp::Removed) {
                if (newStart < 0)
                    newStart = edit.New;
                ++newCount;
            }
        }
        // A hunk with no line on one side (such as a pure insertion with context 0) takes that
        // side's position from its first edit, and Range prints it with count 0.
        if (oldStart < 0)
            oldStart = edits[size_t(start)].Old;
        if (newStart < 0)
            newStart = edits[size_t(start)].New;
        out += "@@ -" + Range(oldStart, oldCount) + " +" + Range(newStart, newCount) + " @@\n";
        for (int j = start; j < end; ++j) {
            const TEdit& edit = edits[size_t(j)];
            if (edit.Op == TOp::Same)
                AppendLine(out, ' ', oldLines[edit.Old]);
            else if (edit.Op == TOp::Removed)
                AppendLine(out, '-', oldLines[edit.Old]);
            else
                AppendLine(out, '+', newLines[edit.New]);
        }
        i = end;
    }
    return out;
}
