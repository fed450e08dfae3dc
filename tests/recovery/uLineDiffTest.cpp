// The unified difference of the recovery list's Show Differences: as diff -u writes it, and
// always a patch that turns the old text into the new one.

#include "recovery/uLineDiff.h"
#include "support/TestSupport.h"

#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace
{

// Applies a unified difference to old, checking every context and removed line against it.
std::optional<QByteArray> ApplyPatch(const QByteArray& old, const QByteArray& patch)
{
    // Old is cut into lines that keep their '\n', so a last line without a break stays as it is:
    // "a\nb" gives "a\n" and "b".
    QList<QByteArray> oldLines;
    for (qsizetype start = 0; start < old.size();) {
        const qsizetype end = old.indexOf('\n', start);
        const qsizetype next = end < 0 ? old.size() : end + 1;
        oldLines.append(old.mid(start, next - start));
        start = next;
    }
    QList<QByteArray> lines = patch.split('\n');
    // A patch ends with a line break, so splitting leaves an empty piece after it.
    lines.removeLast(); // after the last line break
    // At least the two file header lines and one hunk line are needed.
    if (lines.size() < 3 || !lines[0].startsWith("--- ") || !lines[1].startsWith("+++ "))
        return std::nullopt;
    // Each entry: its mark and its line as it is in the text.
    QList<std::pair<char, QByteArray>> entries;
    QByteArray out;
    // used counts the old lines consumed so far, whether copied unchanged or matched by a context
    // or removed line.
    qsizetype used = 0;
    const QRegularExpression hunk(QStringLiteral("^@@ -(\\d+)(?:,(\\d+))? \\+\\d+(?:,\\d+)? @@$"));
    // flush checks each context and removed line against the next old line and fails on the first
    // mismatch. Context and added lines go to out.
    const auto flush = [&]() -> bool {
        for (const auto& [mark, line] : std::as_const(entries)) {
            if (mark != '+') {
                if (used >= oldLines.size() || oldLines[used] != line)
                    return false;
                ++used;
            }
            if (mark != '-')
                out += line;
        }
        entries.clear();
        return true;
    };
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const QRegularExpressionMatch match = hunk.match(QString::fromUtf8(line));
        if (match.hasMatch()) {
            if (!flush())
                return std::nullopt;
            const int oldStart = match.captured(1).toInt();
            const bool empty = match.captured(2) == QStringLiteral("0");
            const qsizetype upTo = empty ? oldStart : oldStart - 1;
            // Hunks must move forward and may not start beyond the old text.
            if (upTo < used || upTo > oldLines.size())
                return std::nullopt;
            while (used < upTo)
                out += oldLines[used++];
        } else if (line == "\\ No newline at end of file") {
            if (entries.isEmpty())
                return std::nullopt;
            entries.last().second.chop(1);
        } else if (!line.isEmpty() && (line[0] == ' ' || line[0] == '-' || line[0] == '+')) {
            // The mark is dropped and the '\n' that split removed is put back.
            entries.append({line[0], line.mid(1) + '\n'});
        } else {
            return std::nullopt;
        }
    }
    if (!flush())
        return std::nullopt;
    // Old lines after the last hunk are copied unchanged.
    while (used < oldLines.size())
        out += oldLines[used++];
    return out;
}

struct TDiffCase {
    const char* Name;
    QByteArray Old;
    QByteArray New;
    QByteArray Expected;
};

TEST(LineDiffTest, WritesHunksAsDiffDoes)
{
    const TDiffCase cases[] = {
        {"equal texts give nothing", "a\nb\n", "a\nb\n", ""},
        {"a line changed in the middle, three lines of context", "1\n2\n3\n4\n5\n6\n7\n8\n9\n",
         "1\n2\n3\n4\nX\n6\n7\n8\n9\n",
         "--- old\n+++ new\n@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+X\n 6\n 7\n 8\n"},
        {"an untitled page against nothing", "", "new\ntext\n",
         "--- old\n+++ new\n@@ -0,0 +1,2 @@\n+new\n+text\n"},
        {"a missing final line break is marked", "a\nb\n", "a\nb",
         "--- old\n+++ new\n@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n"},
        {"changes far apart make two hunks", "a\n1\n2\n3\n4\n5\n6\n7\n8\nz\n",
         "A\n1\n2\n3\n4\n5\n6\n7\n8\nZ\n",
         "--- old\n+++ new\n@@ -1,4 +1,4 @@\n-a\n+A\n 1\n 2\n 3\n@@ -7,4 +7,4 @@\n 6\n 7\n 8\n"
         "-z\n+Z\n"},
        {"CR LF lines keep their CR", "a\r\nb\r\n", "a\r\nc\r\n",
         "--- old\n+++ new\n@@ -1,2 +1,2 @@\n a\r\n-b\r\n+c\r\n"},
    };
    for (const TDiffCase& row : cases) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(UnifiedDiff(row.Old, row.New, QStringLiteral("old"), QStringLiteral("new")),
                  row.Expected);
    }
}

TEST(LineDiffTest, RandomEditsGiveAPatchThatMakesTheNewText)
{
    // A fixed seed makes a failing round repeatable.
    QRandomGenerator random(2026);
    for (int round = 0; round < 200; ++round) {
        QByteArray old;
        const int count = random.bounded(40);
        for (int i = 0; i < count; ++i)
            old += QByteArray(1, char('a' + random.bounded(4))) + '\n';
        QByteArray changed = old;
        for (int edit = random.bounded(6); edit > 0; --edit) {
            // Edits work at byte offsets: an insert can land mid-line and splitting a line, and a
            // two-byte removal can join lines. Chopping the final byte sometimes leaves no final
            // line break.
            const qsizetype at = changed.isEmpty() ? 0 : random.bounded(changed.size());
            if (random.bounded(2))
                changed.insert(at, QByteArray(1, char('a' + random.bounded(5))) + '\n');
            else
                changed.remove(at, 2);
        }
        if (random.bounded(4) == 0 && !changed.isEmpty())
            changed.chop(1);
        // A small edit limit sends some rounds through the whole-block fallback.
        const QByteArray patch = UnifiedDiff(old, changed, QStringLiteral("a"), QStringLiteral("b"),
                                             3, round % 3 == 0 ? 2 : 2000);
        // Random edits can cancel out, and equal texts must give an empty patch.
        if (old == changed) {
            EXPECT_TRUE(patch.isEmpty());
            continue;
        }
        const std::optional<QByteArray> applied = ApplyPatch(old, patch);
        ASSERT_TRUE(applied) << "round " << round << "\n" << patch.toStdString();
        EXPECT_EQ(*applied, changed) << "round " << round << "\n" << patch.toStdString();
    }
}

} // namespace
