/*
 * Tests the fold scanner and the per-scheme rule sets that FoldRulesOfScheme hands it. Each line
 * gets one level: cFoldLevelBase plus the nesting depth inside cFoldLevelNumberMask, with
 * cFoldLevelHeaderFlag set on a line that opens a fold. A full Scan must always report the whole
 * text as changed. Later edits go through Update, which takes the first edited line and the net
 * change in line count, and its result is compared with a fresh full scan. Update can also stop at
 * a line limit, leaving PendingLine for Resume to finish.
 */
#include "documents/uFoldScanner.h"

#include "support/TestSupport.h"

#include <QStringList>
#include <random>

namespace
{

// Levels as "depth" plus "h" for a header, one per line: "0h 1 0".
QString LevelText(const std::vector<int>& levels)
{
    // Masking with cFoldLevelNumberMask drops the flag bits, so only base plus depth is left; a
    // level equal to the base with the header flag set prints "0h".
    QStringList parts;
    for (int level : levels)
        parts << QString::number((level & cFoldLevelNumberMask) - cFoldLevelBase) +
                     (level & cFoldLevelHeaderFlag ? "h" : "");
    return parts.join(' ');
}

QString ScanText(const char* scheme, const QByteArray& text)
{
    // Rules can be null for a scheme without them; the scanner still takes them and then folds
    // nothing, as the Python case below shows.
    TFoldScanner scanner(FoldRulesOfScheme(QString::fromUtf8(scheme)));
    const TFoldLineRange range = scanner.Scan(text);
    EXPECT_EQ(range, (TFoldLineRange{0, scanner.LineCount()}));
    return LevelText(scanner.Levels());
}

TEST(FoldScannerTest, LevelsPerScheme)
{
    // In the expected strings a line shows the lowest depth it reaches and carries "h" when it
    // ends deeper than that. So "} else {" reads "0h" and a lone "}" takes the outer depth, and a
    // PHP "<? {" line opens two levels at once, so the next line reads 2.
    const struct {
        const char* name;
        const char* scheme;
        const char* text;
        const char* levels;
    } cases[] = {
        {"C++: braces in strings, character literals and comments do not count", "C++ File",
         "void f() {\n"
         "  s = \"}\\\"{\";\n"
         "  c = '\\''; d = '}';\n"
         "  // }\n"
         "  /* } */ x();\n"
         "}\n",
         "0h 1 1 1 1 0 0"},
        {"C++: a block comment over lines folds, case ... break folds, break in a loop does not",
         "C++ File",
         "/* first\n"
         "   { inside\n"
         "*/\n"
         "switch (x) {\n"
         "case 1:\n"
         "  for (;;) { break; }\n"
         "  break;\n"
         "}",
         "0h 1 0 0h 1h 2 1 0"},
        {"C++: a line closing one block and opening the next heads it at the outer level",
         "Java File", "if (a) {\n  x;\n} else {\n  y;\n}", "0h 1 0h 1 0"},
        {"C++: letter case counts", "C++ File", "CASE 1:\nx;\nBREAK;", "0 0 0"},
        {"C++: CR LF and lone CR end lines", "C++ File", "{\r\nx\r}\r\n", "0h 1 0 0"},
        {"C#: #region ... #endregion", "C# File", "#region A\nx\n#endregion\n#regionX", "0h 1 0 0"},
        {"Pascal: keywords ignore case, { } (* *) and quotes hide them", "Pascal File",
         "procedure X;\n"
         "BEGIN\n"
         "  { end } if a then\n"
         "  Case x of\n"
         "    1: ;\n"
         "  END;\n"
         "  s := 'end';\n"
         "  (* end\n"
         "     end *) // end\n"
         "End.",
         "0 0h 1 1h 2 1 1 1 1 0"},
        {"Pascal: repeat ... until, try ... end; endless is no end", "Pascal File",
         "repeat\n  try\n    endless;\n  end;\nUNTIL x", "0h 1h 2 1 0"},
        {"HTML: tags ignore case, quotes count only inside tags, script holds JavaScript",
         "HTML Document",
         "<HTML>\n"
         "<body onload=\"f('<p>')\">\n"
         "<p>Don't stop</p><param name=x><pre>\n"
         "</PRE><script type=\"text/javascript\">\n"
         "function f() {\n"
         "  if (a) { x = \"}\"; }\n"
         "}\n"
         "</SCRIPT>\n"
         "<!-- </body>\n"
         "-->\n"
         "</body></html>",
         "0h 1h 2h 2h 3h 4 3 2 2 2 0"},
        {"HTML: after a comment an apostrophe is text again", "HTML Document",
         "<!-- x --> Don't <p>\n</p>", "0h 0"},
        {"HTML: a close ends the tags left open inside it", "HTML Document",
         "<div>\n<p>text\n<td>\n</div>\nx", "0h 1h 2h 0 0"},
        {"PHP: <? ?> holds braces and its own strings and comments", "PHP File",
         "<div>\n"
         "<?php\n"
         "if ($a) {\n"
         "  echo \"?> }\"; # }\n"
         "  /* } */ $b = '{';\n"
         "}\n"
         "?>\n"
         "</div>",
         "0h 1h 2h 3 3 2 1 0"},
        {"PHP: an unclosed brace ends with its ?>", "PHP File", "<? {\nx\n?>\n<p>\n</p>",
         "0h 2 0 0h 0"},
        {"JavaScript and style sheet: braces", "Cascading Stylesheet", "a {\n  color: red; // }\n}",
         "0h 1 0"},
        {"Visual Basic: words ignore case; Exit Sub, ' and REM open nothing", "Visual Basic File",
         "Private Sub Foo()\n"
         "  If x Then\n"
         "    Exit Sub\n"
         "  End If\n"
         "  REM if for\n"
         "  ' sub\n"
         "  s = \"sub\": remain = 1\n"
         "End Sub",
         "0h 1h 2 1 1 1 1 0"},
        {"Visual Basic: a single-line If is closed by its End Sub", "Visual Basic File",
         "Sub A\nIf x Then y\nEnd Sub\nz", "0h 1h 0 0"},
        {"TeX: \\begin ... \\end as whole words", "TeX File",
         "\\begin{document}\n"
         "\\begin{itemize}\n"
         "\\item \\beginning \\endgame\n"
         "\\end{itemize}\n"
         "\\end{document}",
         "0h 1h 2 1 0"},
        {"Perl: quotes span lines, # comments", "Perl File", "$s = \"{\n}\"; # {\n{\n}",
         "0 0 0h 0"},
        {"AWK: BEGIN ... END in capitals only", "AWK File", "BEGIN {\n}\nbegin\nEND", "0h 1 1 0"},
        {"Assembler: code segment ... code end", "x86 Assembly File",
         "Code Segment\n; code end\nmov ax, 1\ncode end", "0h 1 1 0"},
        {"Foxpro: words and & comments", "Foxpro File",
         "IF x\n  DO CASE && endcase\n  ENDCASE\nendif", "0h 1h 1 0"},
        {"NSIS: Function ... FunctionEnd", "NSIS Script",
         "Function .onInit ; sectionend\n  Section \"x\"\n  SectionEnd\nFunctionEnd", "0h 1h 1 0"},
        {"Text: all three brackets", "Text File", "(\n[\n{\n}\n]\n)", "0h 1h 2h 2 1 0"},
        {"unbalanced closes stay at the base level", "C++ File", "}\n}\n{\nx", "0 0 0h 1"},
        {"a scheme without rules folds nothing", "Python File", "def f():\n  {\n", "0 0 0"},
        {"an empty text is one line", "C++ File", "", "0"},
    };
    for (const auto& c : cases) {
        // Tags any failure with the case name, so the failing row can be told apart from the
        // others in the table.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScanText(c.scheme, c.text), QString::fromUtf8(c.levels));
    }
}

TEST(FoldScannerTest, RulesPerSchemeName)
{
    // Every listed scheme name must map to a rule set.
    for (const char* name : {"Pascal File",
                             "C++ File",
                             "Haskell C++",
                             "ActionScript File",
                             "DOT Graph Drawing Description",
                             "Java File",
                             "C# File",
                             "HTML Document",
                             "PHP File",
                             "Web",
                             "Javascript File",
                             "Cascading Stylesheet",
                             "Vrml97/X3D World",
                             "AWK File",
                             "Modula-3 File",
                             "TeX File",
                             "Perl File",
                             "x86 Assembly File",
                             "68HC11 Assembler",
                             "Foxpro File",
                             "Text File",
                             "Visual Basic File",
                             "NSIS Script"})
        EXPECT_NE(FoldRulesOfScheme(QString::fromUtf8(name)), nullptr) << name;
    // Names are matched exactly, letter case included, so "c++ file" gets no rules, and neither
    // does the empty name.
    for (const char* name : {"Python File", "SQL File", "XML Document", "c++ file", ""})
        EXPECT_EQ(FoldRulesOfScheme(QString::fromUtf8(name)), nullptr) << name;

    const auto pascal = FoldRulesOfScheme("Pascal File");
    // Pascal keywords match in any letter case, while Perl's rules are case-sensitive.
    EXPECT_FALSE(pascal->CaseSensitive);
    EXPECT_TRUE(FoldRulesOfScheme("Perl File")->CaseSensitive);
    const auto html = FoldRulesOfScheme("HTML Document");
    int withSubRules = 0;
    // Counts the HTML regions that carry nested rules; exactly two are expected.
    for (const TFoldRegion& region : html->Regions)
        if (region.SubRules)
            ++withSubRules;
    EXPECT_EQ(withSubRules, 2) << "<script and <style hold the JavaScript rules";
}

TEST(FoldScannerTest, DeepNestingSaturatesAtTheLevelMask)
{
    // 5000 opening brackets on one line push the depth far past what the mask can hold.
    TFoldScanner scanner(FoldRulesOfScheme("Text File"));
    scanner.Scan(QByteArray(5000, '(') + "\nx");
    EXPECT_EQ(scanner.Level(1), cFoldLevelNumberMask);
    EXPECT_EQ(scanner.Level(0), cFoldLevelBase | cFoldLevelHeaderFlag);
    EXPECT_EQ(scanner.Level(7), cFoldLevelBase) << "beyond the last line";
}

TEST(FoldScannerTest, GarbageGivesOneLevelPerLine)
{
    // sizeof minus one leaves out only the literal's terminating NUL, so the explicit \0 before it
    // is still one of the characters drawn.
    static const char cBytes[] = "{}()[]<?>/*\\'\"#;\r\nabegindcsp \x80\xff\0";
    std::mt19937 random(7);
    for (const char* scheme :
         {"C++ File", "Pascal File", "PHP File", "Visual Basic File", "Perl File", "Text File"}) {
        TFoldScanner scanner(FoldRulesOfScheme(QString::fromUtf8(scheme)));
        for (int round = 0; round < 20; ++round) {
            // Lengths run from 0 to 1999, so an empty text is among the inputs.
            QByteArray text(qsizetype(random() % 2000), Qt::Uninitialized);
            for (char& c : text)
                c = cBytes[random() % (sizeof(cBytes) - 1)];
            scanner.Scan(text);
            // Lines end at CR LF, a lone CR or LF.
            const int lines = int(text.count('\n') + text.count('\r') - text.count("\r\n") + 1);
            // Example: "a\r\nb\rc" has one LF and two CRs, and one of the CRs is part of a CR LF
            // pair, giving 1 + 2 - 1 + 1 = 3 lines.
            ASSERT_EQ(scanner.LineCount(), lines) << scheme;
            for (int level : scanner.Levels())
                ASSERT_GE(level & cFoldLevelNumberMask, cFoldLevelBase);
        }
    }
}

// Random edits of a document: Update after each must give what a full scan gives, and every line
// whose level changed must lie in the range it reports.
void CheckIncremental(const char* scheme, const QByteArray& start,
                      const std::vector<QByteArray>& pieces, unsigned seed)
{
    SCOPED_TRACE(scheme);
    const auto rules = FoldRulesOfScheme(QString::fromUtf8(scheme));
    TFoldScanner incremental(rules);
    QByteArray text = start;
    incremental.Scan(text);
    std::mt19937 random(seed);
    for (int edit = 0; edit < 300; ++edit) {
        // pos can equal the size, so text can be appended at the very end; a third of the edits
        // also remove up to 11 bytes, clipped to the end of the text.
        const qsizetype pos = qsizetype(random() % (text.size() + 1));
        const qsizetype removed =
            random() % 3 == 0 ? std::min<qsizetype>(random() % 12, text.size() - pos) : 0;
        const QByteArray inserted = pieces[random() % pieces.size()];
        // Only LF is counted, because the start texts and the pieces end lines with LF alone.
        const int line = int(text.left(pos).count('\n'));
        // This goes negative when the removed span held more line breaks than the inserted piece.
        const int linesAdded = int(inserted.count('\n') - text.mid(pos, removed).count('\n'));
        // Snapshot of the levels before the edit, used after Update to check that the lines
        // outside the reported range are unchanged.
        std::vector<int> before = incremental.Levels();
        text.replace(pos, removed, inserted);

        // Update gets the new text, the first edited line and the net line change, and returns the
        // lines whose levels may have changed.
        const TFoldLineRange range = incremental.Update(text, line, linesAdded);
        TFoldScanner full(rules);
        full.Scan(text);
        ASSERT_EQ(LevelText(incremental.Levels()), LevelText(full.Levels()))
            << "edit " << edit << " at line " << line << "\n"
            << text.toStdString();
        // Outside the reported range the levels are the old ones, moved by the edit.
        if (linesAdded > 0)
            before.insert(before.begin() + line + 1, size_t(linesAdded), -1);
        else
            before.erase(before.begin() + line + 1, before.begin() + line + 1 - linesAdded);
        // After the shift, the old levels must line up one for one with the lines of the new text.
        ASSERT_EQ(before.size(), full.Levels().size());
        for (int l = 0; l < int(before.size()); ++l) {
            if (l < range.First || l >= range.End) {
                ASSERT_EQ(before[size_t(l)], full.Levels()[size_t(l)]) << "line " << l;
            }
        }
    }
}

TEST(FoldScannerTest, UpdateAfterEditsMatchesAFullScan)
{
    // The pieces open and close blocks, strings, character literals and comments, so single edits
    // flip states that reach across many lines.
    CheckIncremental("C++ File", "int main() {\n  return 0;\n}\n",
                     {"{", "}", "\n", "{\n", "}\n", "\"", "/*", "*/", "//", "x", "case ", "break;",
                      "\\", "'", " "},
                     1);
    CheckIncremental("Pascal File", "begin\n  x;\nend.\n",
                     {"begin ", "end;", "\n", "{", "}", "(*", "*)", "'", "case ", "repeat\n",
                      "until ", "x", " "},
                     2);
    CheckIncremental("PHP File", "<html>\n<body>\n</body>\n</html>\n",
                     {"<?", "?>", "{", "}", "\n", "<div>", "</div>", "<script>", "</script>", "\"",
                      "'", "<!--", "-->", "#", "<p ", ">", " "},
                     3);
}

TEST(FoldScannerTest, UpdateStopsWhereTheOldStatesResume)
{
    QByteArray text;
    for (int i = 0; i < 1000; ++i)
        text += "{ x; }\n";
    TFoldScanner scanner(FoldRulesOfScheme("C++ File"));
    scanner.Scan(text);
    const qsizetype line10 = 10 * 7;

    text.insert(line10, "y");
    EXPECT_EQ(scanner.Update(text, 10, 0, line10), (TFoldLineRange{10, 11}));

    text.insert(line10, "{\n");
    // 1000 lines that end in LF give 1001 lines, and the new line makes 1002; the last, empty line
    // is now one level deeper.
    EXPECT_EQ(scanner.Update(text, 10, 1), (TFoldLineRange{10, 1002}))
        << "an unclosed brace changes every later line";
    EXPECT_EQ(scanner.Level(1001), cFoldLevelBase + 1);

    // Removes the "{\n" just inserted, bringing the text back to 1001 lines; every line from 10
    // onward changes back.
    text.remove(line10, 2);
    EXPECT_EQ(scanner.Update(text, 10, -1), (TFoldLineRange{10, 1001}));
    EXPECT_EQ(scanner.Level(1000), cFoldLevelBase);

    // A line the scanner never saw means a full scan.
    EXPECT_EQ(scanner.Update(text, 5000, 0), (TFoldLineRange{0, 1001}));
}

// Edits scanned only up to a line near the edit, some of them resumed part of the way before
// the next edit: the lines before the stop are always exact, and finishing the scan gives the
// levels of a full scan.
TEST(FoldScannerTest, StoppedScansResumeToTheLevelsOfAFullScan)
{
    const auto rules = FoldRulesOfScheme(QStringLiteral("C++ File"));
    QByteArray text;
    for (int i = 0; i < 40; ++i)
        text += "void f() {\n  if (x) {\n    y(\"}\");\n  }\n}\n";
    const std::vector<QByteArray> pieces = {"{", "}", "\n", "{\n", "}\n", "/*", "*/", "\"", "x"};
    TFoldScanner scanner(rules);
    scanner.Scan(text);
    // Gives the scanner the text from the start of a line on, or an empty view when the text has
    // fewer lines; Update and Resume take this instead of the whole text.
    const auto textFrom = [&text](int line) {
        qsizetype start = 0;
        // The loop stops early once start becomes -1, which means the text ran out of line breaks.
        for (int l = 0; l < line && start >= 0; ++l)
            start = text.indexOf('\n', start) < 0 ? -1 : text.indexOf('\n', start) + 1;
        return start < 0 ? QByteArrayView() : QByteArrayView(text).sliced(start);
    };
    std::mt19937 random(7);
    bool stopped = false;
    for (int edit = 0; edit < 300; ++edit) {
        const qsizetype pos = qsizetype(random() % (text.size() + 1));
        const qsizetype removed =
            random() % 3 == 0 ? std::min<qsizetype>(random() % 12, text.size() - pos) : 0;
        const QByteArray inserted = pieces[random() % pieces.size()];
        const int line = int(text.left(pos).count('\n'));
        const int linesAdded = int(inserted.count('\n') - text.mid(pos, removed).count('\n'));
        text.replace(pos, removed, inserted);
        // The line limit lies 1 to 20 lines past the edit, so a change that spreads further leaves
        // a pending line for later.
        scanner.Update(textFrom, line, linesAdded, line + int(random() % 20) + 1);
        if (random() % 4 == 0)
            scanner.Resume(textFrom, scanner.PendingLine() + int(random() % 30) + 1);

        TFoldScanner full(rules);
        full.Scan(text);
        const int pending = scanner.PendingLine();
        stopped = stopped || pending >= 0;
        // Only the lines before the pending line must be exact; with nothing pending, every line
        // must be.
        const int exact = pending < 0 ? full.LineCount() : pending;
        // The line count must be right even when the scan stopped early.
        ASSERT_EQ(scanner.LineCount(), full.LineCount()) << "edit " << edit;
        ASSERT_EQ(LevelText({scanner.Levels().begin(), scanner.Levels().begin() + exact}),
                  LevelText({full.Levels().begin(), full.Levels().begin() + exact}))
            << "edit " << edit << " at line " << line;
        if (random() % 10 == 0 || edit == 299) {
            // Resuming 7 lines at a time until nothing is pending must reach exactly the levels of
            // a full scan.
            while (scanner.PendingLine() >= 0)
                scanner.Resume(textFrom, scanner.PendingLine() + 7);
            ASSERT_EQ(LevelText(scanner.Levels()), LevelText(full.Levels())) << "edit " << edit;
        }
    }
    // Guards the test itself: at least one edit must have left lines pending, or the stopping path
    // was never tested.
    EXPECT_TRUE(stopped) << "no edit left lines for later";
}

} // namespace
