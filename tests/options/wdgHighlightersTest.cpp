/*
 * Checks the highlighter catalogue against the QScintilla lexers built from it. Sample text for
 * each scheme is styled in a real editor, and the style at marked pieces is mapped back to
 * catalogue attribute names. The tests also cover attribute lists against lexer styles, catalogue
 * colour changes reaching live and later lexers and the editor control, colours stored and
 * reloaded, web versions changing what the HTML, PHP and CSS lexers know, the table lexer styling
 * in pieces, and link finding in plain text. The fixture resets and installs the global catalogue
 * around each test. It keeps every shown editor in m_editors, so the pointers Show returns stay
 * valid until TearDown.
 */
#include "options/wdgHighlighters.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "options/uColorOptions.h"
#include "options/wdgLinkLexer.h"
#include "options/wdgTableLexer.h"
#include "options/wdgWebLexers.h"
#include "support/TestSupport.h"

#include <QSet>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>
#include <memory>
#include <vector>

namespace
{
// A marker is the first occurrence of a piece of the sample; the style at its first byte must be
// the attribute named.
struct TMark {
    // Found with indexOf, so only the first occurrence in the sample counts. A piece must
    // therefore first appear where the expected style is.
    const char* At;
    // The expected catalogue attribute name. A null value makes the check skip the mark.
    const char* Attribute;
};

struct TSample {
    // The scheme's catalogue name, looked up with IndexOfScheme.
    const char* Scheme;
    const char* Text;
    std::vector<TMark> Marks;
};

// One sample for every scheme of the catalogue, each with a comment, a string and a keyword where
// the language has them.
const std::vector<TSample>& Samples()
{
    // Built once on first call. Every built-in scheme must appear, because the coverage check at
    // the end of EverySchemeColoursItsLanguage fails for any scheme without a sample.
    static const std::vector<TSample> samples = {
        {"Text File",
         "see http://example.com/a and mail me@example.org.\n",
         {{"see", "Text"}, {"http", "Link"}, {"me@", "Link"}, {".\n", "Text"}}},
        {"MS-DOS Batch File",
         "rem a comment\n@echo off\nif exist a.txt goto end\n",
         {{"rem", "Comment"}, {"echo", "Keyword"}, {"if", "Keyword"}}},
        {"HTML Document",
         "<!-- note -->\n<p class=\"intro\">Hi</p>\n",
         {{"<!--", "HTML comment"},
          {"\"intro\"", "HTML double-quoted string"},
          {"p class", "Tag"},
          {"class", "Attribute"}}},
        {"ASP File",
         "<p>x</p>\n<% Dim s : s = \"text\" ' remark %>\n",
         {{"p>", "Tag"},
          {"Dim", "ASP VBScript keyword"},
          {"\"text\"", "ASP VBScript string"},
          {"' remark", "ASP VBScript comment"}}},
        {"Msg file",
         "{ comment }\nTokenTypes\n  Identifier\n'text'\n",
         {{"{ comment", "Comment"}, {"TokenTypes", "Keyword"}, {"'text'", "String"}}},
        {"Baan 4GL File",
         "| comment\nfunction main()\n{\n  s = \"text\"\n}\n",
         {{"| comment", "Comment"}, {"function", "Keyword"}, {"\"text\"", "String"}}},
        {"CA-Clipper File",
         "// comment\nfunction Main()\n  local s := \"text\"\nreturn nil\n",
         {{"// comment", "// comment"}, {"function", "Keyword"}, {"\"text\"", "String"}}},
        {"Cache File",
         "; comment\n set s=\"text\"\n write s,!\n",
         {{"; comment", "Comment"}, {"set", "Keyword"}, {"\"text\"", "String"}}},
        {"CPM report",
         "{ comment }\nif x then print \"text\" endif\n",
         {{"{ comment", "Comment"}, {"if", "Keyword"}, {"\"text\"", "String"}}},
        {"C++ File",
         "// note\n#include <x>\nint main() { return \"text\"[0]; }\n",
         {{"// note", "C++ comment"},
          {"#include", "Pre-processor block"},
          {"int", "Keyword"},
          {"\"text\"", "Double-quoted string"}}},
        {"Cascading Stylesheet",
         "/* note */\nbody { color: red; font-family: \"Arial\"; }\n",
         {{"/* note", "Comment"},
          {"body", "Tag"},
          {"color", "CSS1 property"},
          {"\"Arial\"", "Double-quoted string"}}},
        {"Fortran File",
         "C comment line\n      PROGRAM MAIN\n      PRINT *, 'text'\n      END\n",
         {{"C comment", "Comment"}, {"PROGRAM", "Keyword"}, {"'text'", "Single-quoted string"}}},
        {"Borland Form File",
         "object Form1: TForm1\n  { comment }\n  Caption = 'text'\nend\n",
         {{"object", "Keyword"}, {"{ comment", "Comment"}, {"'text'", "String"}}},
        {"Foxpro File",
         "* comment\nlocal s\ns = \"text\" && note\nif empty(s)\nendif\n",
         {{"* comment", "Comment"},
          {"local", "Keyword"},
          {"\"text\"", "String"},
          {"&& note", "Comment"},
          {"empty", "Function"}}},
        {"CORBA IDL file",
         "// note\ninterface Foo { string name(); };\nconst string s = \"text\";\n",
         {{"// note", "C++ comment"},
          {"interface", "Keyword"},
          {"\"text\"", "Double-quoted string"}}},
        {"INI File",
         "; comment\n[Section]\nkey=value\n",
         {{"; comment", "Comment"}, {"[Section]", "Section"}, {"key", "Key"}}},
        {"Java File",
         "// note\npublic class A { String s = \"text\"; }\n",
         {{"// note", "C++ comment"}, {"public", "Keyword"}, {"\"text\"", "Double-quoted string"}}},
        {"Javascript File",
         "// note\nvar s = \"text\";\n",
         {{"// note", "C++ comment"}, {"var", "Keyword"}, {"\"text\"", "Double-quoted string"}}},
        {"Pascal File",
         "{ note }\n{$R *.res}\nprogram P;\nbegin\n  s := 'text';\nend.\n",
         {{"{ note", "'{ ... }' style comment"},
          {"{$R", "'{$ ... }' style pre-processor block"},
          {"program", "Keyword"},
          {"'text'", "Single-quoted string"}}},
        {"Modula-3 File",
         "(* note *)\nMODULE Main;\nVAR s := \"text\";\nBEGIN END Main.\n",
         {{"(* note", "Comment"}, {"MODULE", "Keyword"}, {"\"text\"", "String"}}},
        {"Perl File",
         "# note\nmy $s = \"text\";\n",
         {{"# note", "Comment"},
          {"my", "Keyword"},
          {"$s", "Scalar"},
          {"\"text\"", "Double-quoted string"}}},
        {"PHP File",
         "<?php\n// note\n$s = \"text\";\necho $s;\n?>\n",
         {{"// note", "PHP line comment"},
          {"$s", "PHP variable"},
          {"\"text\"", "PHP double-quoted string"},
          {"echo", "PHP keyword"}}},
        {"Python File",
         "# note\ndef f():\n    return \"text\"\n",
         {{"# note", "Comment"}, {"def", "Keyword"}, {"\"text\"", "Double-quoted string"}}},
        {"SQL File",
         "-- note\nSELECT name FROM t WHERE x = 'text';\n",
         {{"-- note", "Comment line"}, {"SELECT", "Keyword"}, {"'text'", "Single-quoted string"}}},
        {"Visual Basic File",
         "' note\nDim s As String\ns = \"text\"\nMsgBox s\n",
         {{"' note", "Comment"},
          {"Dim", "Keyword"},
          {"\"text\"", "String"},
          {"MsgBox", "Function"}}},
        {"VBScript File",
         "' note\nDim s\ns = \"text\"\n",
         {{"' note", "Comment"}, {"Dim", "Keyword"}, {"\"text\"", "String"}}},
        {"x86 Assembly File",
         "; note\nsection .data\nmsg db \"text\", 0\nmov eax, 4\n",
         {{"; note", "Comment"},
          {"section", "Directive"},
          {"\"text\"", "String"},
          {"mov", "CPU instruction"},
          {"eax", "Register"}}},
        {"XML Document",
         "<!-- note -->\n<a href=\"text\">x</a>\n",
         {{"<!--", "HTML comment"}, {"a href", "Tag"}, {"\"text\"", "HTML double-quoted string"}}},
        {"UNIX Shell Scripts",
         "# note\nif [ -n \"$x\" ]; then echo 'text'; fi\n",
         {{"# note", "Comment"}, {"if", "Keyword"}, {"'text'", "Single-quoted string"}}},
        {"Progress Files",
         "/* note */\nDEFINE VARIABLE s AS CHARACTER NO-UNDO.\ns = \"text\".\n",
         {{"/* note", "Comment"}, {"DEFINE", "Keyword"}, {"\"text\"", "String"}}},
        {"Standard ML Files",
         "(* note *)\nfun f x = \"text\"\n",
         {{"(* note", "Comment"}, {"fun", "Keyword"}, {"\"text\"", "String"}}},
        {"Modelica Files",
         "// note\nmodel M\n  parameter Real x = 1 \"text\";\nend M;\n",
         {{"// note", "Comment"},
          {"model", "Keyword"},
          {"Real", "Built-in"},
          {"\"text\"", "String"}}},
        {"Gembase Files",
         "-- note\nBEGIN_BLOCK\n  LET s = \"text\"\nEND_BLOCK\n",
         {{"-- note", "Comment"}, {"BEGIN_BLOCK", "Keyword"}, {"\"text\"", "String"}}},
        {"Semanta DD Files",
         "{ note }\ndatabase Shop\nobject Customer 'text'\nend\n",
         {{"{ note", "Comment"}, {"database", "Keyword"}, {"'text'", "String"}}},
        {"Tcl/Tk Files",
         "# note\nproc f {} { puts \"text\" }\n",
         {{"# note", "Comment line"}, {"proc", "TCL keyword"}, {"\"text\"", "Quoted string"}}},
        {"DSP Files",
         "! note\n.MODULE main;\n  ar = ax0 + ay0;\n  jump start;\n  { block }\n\"text\"\n",
         {{"! note", "Comment"},
          {".MODULE", "Preprocessor"},
          {"ax0", "Register"},
          {"jump", "Keyword"},
          {"{ block", "Comment"},
          {"\"text\"", "String"}}},
        {"Kix Scripts",
         "; note\n$s = \"text\"\nIF $s = \"x\" ENDIF\n",
         {{"; note", "Comment"}, {"$s", "Variable"}, {"\"text\"", "String"}, {"IF", "Keyword"}}},
        {"GW-TEL Script Files",
         "// note\nint x = 1;\nstring s = \"text\";\n",
         {{"// note", "Comment"}, {"int", "Keyword"}, {"\"text\"", "String"}}},
        {"C# File",
         "// note\nclass A { string s = \"text\"; }\n",
         {{"// note", "C++ comment"}, {"class", "Keyword"}, {"\"text\"", "Double-quoted string"}}},
        {"TeX File",
         "% note\n\\section{Intro}\n",
         {{"% note", "Comment"}, {"\\section", "Command"}}},
        {"Ruby File",
         "# note\ndef f\n  \"text\"\nend\n",
         {{"# note", "Comment"}, {"def", "Keyword"}, {"\"text\"", "Double-quoted string"}}},
        {"AWK File",
         "# note\nBEGIN { print \"text\"; n = length($0) }\n",
         {{"# note", "Comment"},
          {"BEGIN", "Keyword"},
          {"\"text\"", "String"},
          {"length", "Built-in"}}},
        {"Cobol File",
         "      * note\n       IDENTIFICATION DIVISION.\n           DISPLAY \"text\".\n",
         {{"* note", "Comment"}, {"IDENTIFICATION", "Keyword"}, {"\"text\"", "String"}}},
        {"Haskell C++",
         "-- note\nmodule Main where\nmain = putStrLn \"text\"\n",
         {{"-- note", "Line comment"}, {"module", "Keyword"}, {"\"text\"", "String"}}},
        {"68HC11 Assembler",
         "* note\n        ldaa #$10 ; load\n        fcc \"text\"\n",
         {{"* note", "Comment"},
          {"ldaa", "Keyword"},
          {"$10", "Number"},
          {"; load", "Comment"},
          {"fcc", "Directive"},
          {"\"text\"", "String"}}},
        {"HP48",
         "* note\n:: DUP SWAP \"text\" ; @ tail\n",
         {{"* note", "Comment"},
          {"DUP", "Keyword"},
          {"\"text\"", "String"},
          {"@ tail", "Comment"}}},
        {"Vrml97/X3D World",
         "# note\nDEF Box1 Transform { }\nWorldInfo { title \"text\" }\n",
         {{"# note", "Comment"},
          {"DEF", "Keyword"},
          {"Transform", "Node"},
          {"\"text\"", "String"}}},
        {"DOT Graph Drawing Description",
         "// note\ndigraph G { a -> b [label=\"text\"]; }\n",
         {{"// note", "Comment"},
          {"digraph", "Keyword"},
          {"label", "Attribute"},
          {"\"text\"", "String"}}},
        {"Eiffel",
         "-- note\nclass MAIN feature\n  s: STRING = \"text\"\nend\n",
         {{"-- note", "Comment"}, {"class", "Keyword"}, {"\"text\"", "String"}}},
        {"Scilab Files",
         "// note\nfunction y = f(x)\n  y = \"text\"\nendfunction\n",
         {{"// note", "Comment"}, {"function", "Keyword"}, {"\"text\"", "String"}}},
        {"NSIS Script",
         "; note\nName \"text\"\nSection \"Main\"\nSectionEnd\n",
         {{"; note", "Comment"},
          {"Name", "Instruction"},
          {"\"text\"", "String"},
          {"Section", "Section"}}},
        {"Inno Setup Scripts",
         "; note\n[Setup]\nAppName=\"text\"\n",
         {{"; note", "Comment"},
          {"[Setup]", "Section"},
          {"AppName", "Keyword"},
          {"\"text\"", "String"}}},
        {"Galaxy File",
         "; note\n#galaxy Game Race\nb Drive 1 \"text\"\n",
         {{"; note", "Comment"},
          {"#galaxy", "Preprocessor"},
          {"Drive", "Keyword"},
          {"\"text\"", "String"}}},
        {"Resource File",
         "// note\n#include \"res.h\"\nIDD_MAIN DIALOG 0, 0, 100, 50\nCAPTION \"text\"\n",
         {{"// note", "Comment"},
          {"#include", "Preprocessor"},
          {"DIALOG", "Keyword"},
          {"\"text\"", "String"}}},
        {"LEGO LDraw File",
         "0 // note\n0 Name: brick.ldr\n0 STEP\n1 16 0 0 0 1 0 0 0 1 0 0 0 1 3001.dat\n",
         {{"0 // note", "Comment"}, {"Name:", "Keyword"}, {"STEP", "Keyword"}, {"16", "Number"}}},
        {"R files",
         "# note\nf <- function(x) { if (x) \"text\" else 1 }\n",
         {{"# note", "Comment"}, {"function", "Keyword"}, {"\"text\"", "String"}}},
        {"ActionScript File",
         "// note\npackage { public class A { var s:String = \"text\"; } }\n",
         {{"// note", "C++ comment"},
          {"package", "Keyword"},
          {"String", "Secondary keywords and identifiers"},
          {"\"text\"", "Double-quoted string"}}},
        {"RSL File",
         "// note\nmacro Main()\n  var s = \"text\";\nend;\n",
         {{"// note", "Comment"}, {"macro", "Keyword"}, {"\"text\"", "String"}}},
        {"8051 Assembler",
         "; note\n        mov a, #20h\n        db \"text\"\n",
         {{"; note", "Comment"},
          {"mov", "Keyword"},
          {"a,", "Register"},
          {"#20h", "Number"},
          {"\"text\"", "String"}}},
        {"InstallShield Script",
         "// note\nfunction OnBegin()\nbegin\n  MessageBox(\"text\", INFORMATION);\nend;\n",
         {{"// note", "Comment"},
          {"function", "Keyword"},
          {"MessageBox", "Function"},
          {"\"text\"", "String"}}},
        {"Lua Script",
         "-- note\nlocal s = \"text\"\n",
         {{"-- note", "Line comment"}, {"local", "Keyword"}, {"\"text\"", "String"}}},
        {"Prolog",
         "% note\nsum(N) :- N is 1 + 2, write('text'), nl.\n",
         {{"% note", "Comment"},
          {"is", "Keyword"},
          {"write", "Built-in predicate"},
          {"'text'", "String"}}},
        {"VHDL", "-- note\nentity E is\nend E;\n", {{"-- note", "Comment"}, {"entity", "Keyword"}}},
        {"WML Document",
         "<!-- note -->\n<wml><card id=\"text\"></card></wml>\n",
         {{"<!--", "HTML comment"}, {"wml>", "Tag"}, {"\"text\"", "HTML double-quoted string"}}},
        {"Concorde Xal",
         "// note\nprocedure Main\n  s = \"text\";\nendprocedure\n",
         {{"// note", "Comment"}, {"procedure", "Keyword"}, {"\"text\"", "String"}}},
    };
    // Returned by reference, so callers must not outlive the static table. Being static, it never
    // goes away during the run.
    return samples;
}

class EditorHighlightersTest : public TIsolatedTest
{
protected:
    // Resetting before installing starts every test from the built-in colours and scheme list,
    // whatever an earlier test changed.
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        ResetHighlighters();
        InstallHighlighters(GetHighlighters());
    }
    // The editors, and the lexers parented to them, are destroyed before the catalogue is reset.
    void TearDown() override
    {
        m_editors.clear();
        ResetHighlighters();
        TIsolatedTest::TearDown();
    }

    // An editor showing text with the lexer of a catalogue position, fully styled.
    QsciScintilla* Show(int position, const QByteArray& text)
    {
        // The editor is made first so the lexer can be created with it as parent.
        auto editor = std::make_unique<QsciScintilla>();
        QsciLexer* lexer = CreateLexer(position, editor.get());
        // CreateLexer returns null for a position outside 0..Count()-1. The new editor is then
        // dropped, and callers get null.
        if (!lexer)
            return nullptr;
        editor->setLexer(lexer);
        // SCI_SETTEXT takes the bytes as they are, so marker offsets found in the QByteArray match
        // document positions. Colourising 0 to -1 styles the whole document before any style is
        // read.
        editor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.constData());
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        // Ownership moves to m_editors, so the returned raw pointer stays valid until TearDown
        // clears the list.
        m_editors.push_back(std::move(editor));
        return m_editors.back().get();
    }

    // The catalogue attribute painting the byte at offset, or "<style n>" for a style that none
    // of the position's attributes paints.
    static QString AttributeAt(int position, QsciScintilla* editor, int offset)
    {
        // The mask keeps the low byte, the style number, of the value SCI_GETSTYLEAT returns.
        const int style =
            int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, offset)) & 0xFF;
        // The first attribute with that style id wins.
        // AttributesAreTheHighlighterStylesUnderUniqueNames checks that ids are unique within a
        // scheme.
        for (const THighlighterAttribute& attribute : GetHighlighters().Entry(position).Attributes)
            if (attribute.StyleId == style)
                return attribute.Name;
        // For example, "<style 5>", so a failing mark shows which raw style it got.
        return QStringLiteral("<style %1>").arg(style);
    }

    // Points into the catalogue entry, or is null when no attribute has that name. Callers
    // dereference it directly, so the name must exist.
    static const THighlighterAttribute* Attribute(int position, const QString& name)
    {
        for (const THighlighterAttribute& attribute : GetHighlighters().Entry(position).Attributes)
            if (attribute.Name == name)
                return &attribute;
        return nullptr;
    }

    // Editors shown during one test; cleared first in TearDown.
    std::vector<std::unique_ptr<QsciScintilla>> m_editors;
};

// Each sample is shown with its scheme's lexer, and every mark is checked. Afterwards every
// built-in scheme must have had a sample.
TEST_F(EditorHighlightersTest, EverySchemeColoursItsLanguage)
{
    QSet<QString> sampled;
    for (const TSample& sample : Samples()) {
        SCOPED_TRACE(sample.Scheme);
        sampled.insert(QString::fromLatin1(sample.Scheme));
        // Position lookup is by name, because positions depend on which schemes the catalogue
        // holds.
        const int position = GetHighlighters().IndexOfScheme(QString::fromLatin1(sample.Scheme));
        ASSERT_GE(position, 0);
        const QByteArray text(sample.Text);
        QsciScintilla* editor = Show(position, text);
        ASSERT_NE(editor, nullptr);
        for (const TMark& mark : sample.Marks) {
            if (!mark.Attribute)
                continue;
            // For example, in the HTML sample "<!-- note -->\n" is 14 bytes, so "p class" is at 15
            // and "class" at 17. A marker missing from its text stops the test.
            const qsizetype offset = text.indexOf(mark.At);
            ASSERT_GE(offset, 0) << mark.At;
            EXPECT_EQ(AttributeAt(position, editor, int(offset)),
                      QString::fromLatin1(mark.Attribute))
                << "at \"" << mark.At << '"';
        }
    }
    // Coverage is compared by name against the built-in list, not against the current catalogue.
    for (const TSchemeEntry& entry : TdmHighlighters::BuiltInSchemes())
        EXPECT_TRUE(sampled.contains(entry.Name)) << "no sample for " << entry.Name;
}

// Every entry has attributes. Their names are non-empty, hold no backslash and are unique, their
// style ids are unique, and each id is a style the scheme's lexer describes.
TEST_F(EditorHighlightersTest, AttributesAreTheHighlighterStylesUnderUniqueNames)
{
    for (int position = 0; position < GetHighlighters().Count(); ++position) {
        const TSchemeEntry& entry = GetHighlighters().Entry(position);
        SCOPED_TRACE(entry.Name.toStdString());
        ASSERT_FALSE(entry.Attributes.isEmpty());
        // The lexer is made from the scheme name with no parent, so the unique_ptr owns it.
        std::unique_ptr<QsciLexer> lexer(CreateLexerForScheme(entry.Name, nullptr));
        ASSERT_NE(lexer, nullptr);
        QSet<QString> names;
        QSet<int> styles;
        for (const THighlighterAttribute& attribute : entry.Attributes) {
            EXPECT_FALSE(attribute.Name.isEmpty());
            EXPECT_FALSE(attribute.Name.contains(QLatin1Char('\\'))) << attribute.Name;
            EXPECT_FALSE(names.contains(attribute.Name)) << attribute.Name;
            EXPECT_FALSE(styles.contains(attribute.StyleId)) << attribute.Name;
            // An empty description means the lexer has no such style, so the attribute would paint
            // nothing.
            EXPECT_FALSE(lexer->description(attribute.StyleId).isEmpty()) << attribute.Name;
            names.insert(attribute.Name);
            styles.insert(attribute.StyleId);
        }
    }
    // An unknown scheme has no attributes. CreateLexer accepts only 0..Count()-1, so -1 and
    // Count() both give null.
    EXPECT_TRUE(BuiltInAttributes(QStringLiteral("No Such Scheme")).isEmpty());
    EXPECT_EQ(CreateLexer(-1, nullptr), nullptr);
    EXPECT_EQ(CreateLexer(GetHighlighters().Count(), nullptr), nullptr);
}

TEST_F(EditorHighlightersTest, BuiltInColoursOfCppAndPascal)
{
    struct TCase {
        const char* Scheme;
        int Style;
        TColor Foreground;
        bool Bold;
    };
    // Built-in colour and boldness for selected styles of the C++ and Pascal schemes, looked up by
    // style id.
    const TCase cases[] = {
        {"C++ File", QsciLexerCPP::Comment, clGreen, false},
        {"C++ File", QsciLexerCPP::CommentLine, clGreen, false},
        {"C++ File", QsciLexerCPP::PreProcessor, clRed, false},
        {"C++ File", QsciLexerCPP::Keyword, clBlue, false},
        {"C++ File", QsciLexerCPP::Number, RGBColor(0, 128, 128), true},
        {"C++ File", QsciLexerCPP::DoubleQuotedString, clMaroon, false},
        {"Pascal File", QsciLexerPascal::Comment, clNavy, false},
        {"Pascal File", QsciLexerPascal::PreProcessor, clRed, false},
        {"Pascal File", QsciLexerPascal::SingleQuotedString, clNavy, false},
        {"Pascal File", QsciLexerPascal::Asm, clLime, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Scheme) + " style " + std::to_string(c.Style));
        const int position = GetHighlighters().IndexOfScheme(QString::fromLatin1(c.Scheme));
        const THighlighterAttribute* attribute = nullptr;
        // Finds the attribute whose id matches. No break is needed, since ids are unique within a
        // scheme.
        for (const THighlighterAttribute& a : GetHighlighters().Entry(position).Attributes)
            if (a.StyleId == c.Style)
                attribute = &a;
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->Foreground, c.Foreground);
        // Boldness is the fsBold bit of the style flags.
        EXPECT_EQ(bool(attribute->Style & fsBold), c.Bold);
        // The lexer paints what the catalogue says.
        std::unique_ptr<QsciLexer> lexer(CreateLexer(position, nullptr));
        // QColor is built from the TColor channels, so both colour forms are compared as RGB.
        EXPECT_EQ(lexer->color(c.Style),
                  QColor(RedOf(c.Foreground), GreenOf(c.Foreground), BlueOf(c.Foreground)));
        EXPECT_EQ(lexer->font(c.Style).bold(), c.Bold);
    }
}

// Two C++ editors and one Java editor. The Java keyword colour is read with the same style id
// before the change, to prove later that it stays unaffected.
TEST_F(EditorHighlightersTest, CatalogueColoursReachEveryLexerOfTheScheme)
{
    const int cpp = GetHighlighters().IndexOfScheme(QStringLiteral("C++ File"));
    const int java = GetHighlighters().IndexOfScheme(QStringLiteral("Java File"));
    QsciScintilla* first = Show(cpp, "int x;\n");
    QsciScintilla* second = Show(cpp, "int y;\n");
    QsciScintilla* other = Show(java, "int z;\n");
    const QColor javaKeyword = other->lexer()->color(QsciLexerCPP::Keyword);

    // A copy is edited. Nothing changes until SetAttribute writes it back to the catalogue.
    THighlighterAttribute keyword = *Attribute(cpp, QStringLiteral("Keyword"));
    keyword.Foreground = RGBColor(10, 20, 30);
    keyword.Background = RGBColor(200, 210, 220);
    keyword.Style = fsItalic | fsUnderline;
    ASSERT_TRUE(GetHighlighters().SetAttribute(cpp, keyword));

    // Every live lexer of the C++ scheme follows the change, not only one of them.
    for (QsciScintilla* editor : {first, second}) {
        QsciLexer* lexer = editor->lexer();
        EXPECT_EQ(lexer->color(QsciLexerCPP::Keyword), QColor(10, 20, 30));
        EXPECT_EQ(lexer->paper(QsciLexerCPP::Keyword), QColor(200, 210, 220));
        EXPECT_TRUE(lexer->font(QsciLexerCPP::Keyword).italic());
        EXPECT_TRUE(lexer->font(QsciLexerCPP::Keyword).underline());
        // Only italic and underline were set, so bold must be cleared.
        EXPECT_FALSE(lexer->font(QsciLexerCPP::Keyword).bold());
        // The editor control's own style follows (Scintilla keeps colours as 0xBBGGRR).
        EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, QsciLexerCPP::Keyword),
                  RGBColor(10, 20, 30));
        EXPECT_EQ(
            editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, QsciLexerCPP::Keyword), 1);
    }
    // The change is limited to the scheme it was made for.
    EXPECT_EQ(other->lexer()->color(QsciLexerCPP::Keyword), javaKeyword);

    // No colour means the highlighter's own foreground and the default background.
    keyword.Foreground = clNone;
    keyword.Background = clNone;
    ASSERT_TRUE(GetHighlighters().SetAttribute(cpp, keyword));
    EXPECT_EQ(first->lexer()->color(QsciLexerCPP::Keyword),
              first->lexer()->defaultColor(QsciLexerCPP::Keyword));
    EXPECT_EQ(first->lexer()->paper(QsciLexerCPP::Keyword), first->lexer()->defaultPaper());

    // A lexer made after the change starts with the catalogue's values.
    std::unique_ptr<QsciLexer> later(CreateLexer(cpp, nullptr));
    EXPECT_TRUE(later->font(QsciLexerCPP::Keyword).italic());
}

// The edited Pascal comment is saved through the colour options under its attribute name, then
// loaded in a simulated new run.
TEST_F(EditorHighlightersTest, StoredColoursRoundTripUnderTheHighlighterNames)
{
    const int pascal = GetHighlighters().IndexOfScheme(QStringLiteral("Pascal File"));
    const QString name = QStringLiteral("'{ ... }' style comment");
    THighlighterAttribute comment = *Attribute(pascal, name);
    comment.Foreground = RGBColor(1, 2, 3);
    comment.Style = fsBold;
    ASSERT_TRUE(GetHighlighters().SetAttribute(pascal, comment));
    TColorOptions& colors = GetApplicationOptions().Color();
    colors.SaveScheme(pascal);

    // A new run: built-in colours until the scheme is loaded.
    ResetHighlighters();
    InstallHighlighters(GetHighlighters());
    EXPECT_EQ(Attribute(pascal, name)->Foreground, clNavy);
    // The lexer is created before LoadScheme on purpose. This checks that loading reaches lexers
    // that already exist.
    std::unique_ptr<QsciLexer> lexer(CreateLexer(pascal, nullptr));
    colors.LoadScheme(pascal);
    EXPECT_EQ(Attribute(pascal, name)->Foreground, RGBColor(1, 2, 3));
    EXPECT_EQ(Attribute(pascal, name)->Style, fsBold);
    EXPECT_EQ(lexer->color(QsciLexerPascal::Comment), QColor(1, 2, 3));
    EXPECT_TRUE(lexer->font(QsciLexerPascal::Comment).bold());
    // Registering again, as a catalogue made anew would, keeps the loaded colours.
    RegisterHighlighterAttributes(GetHighlighters());
    EXPECT_EQ(Attribute(pascal, name)->Foreground, RGBColor(1, 2, 3));
}

TEST_F(EditorHighlightersTest, LexersFollowTheCatalogueOfThisRun)
{
    // "MS-DOS Batch File" switched off: position 1 is now the HTML document.
    GetHighlighters().ApplyNotUsed(QStringLiteral("0-"));
    QsciScintilla* editor = Show(1, "<!-- x -->\n");
    EXPECT_EQ(SchemeOfLexer(editor->lexer()), QStringLiteral("HTML Document"));
    EXPECT_EQ(AttributeAt(1, editor, 0), QStringLiteral("HTML comment"));
}

// The style the web lexer gives the tag or attribute name starting at marker.
QString WebStyleAt(QsciScintilla* editor, const QByteArray& text, const char* marker)
{
    // Styling again first makes a web version change take effect on an editor that was already
    // styled.
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    // The mask keeps the style number, as in AttributeAt. The marker's first occurrence is used,
    // so "P>" finds the uppercase tag, because the earlier tags are lowercase.
    const int style =
        int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, int(text.indexOf(marker)))) &
        0xFF;
    // Returns the lexer's own description, which can be a style with no catalogue attribute, such
    // as "Unknown tag".
    return editor->lexer()->description(style);
}

// SetVersion takes effect on existing web lexers once they are styled again, and on lexers made
// afterwards. Each version index is named in the comment beside it.
TEST_F(EditorHighlightersTest, WebVersionsChangeWhatTheWebLexersKnow)
{
    TWebVersionHolder& versions = GetHighlighters().WebVersions();
    const int html = GetHighlighters().IndexOfScheme(QStringLiteral("HTML Document"));
    const int php = GetHighlighters().IndexOfScheme(QStringLiteral("PHP File"));
    const int css = GetHighlighters().IndexOfScheme(QStringLiteral("Cascading Stylesheet"));

    // The page mixes a presentational tag, a frame tag and an uppercase tag, so each version can
    // be told apart.
    const QByteArray page("<center>x</center><frameset></frameset><P>y</P>\n");
    QsciScintilla* htmlEditor = Show(html, page);
    // The default is HTML 5: no presentational or frame elements, and letter case is free.
    EXPECT_EQ(WebStyleAt(htmlEditor, page, "center>"), QStringLiteral("Unknown tag"));
    EXPECT_EQ(WebStyleAt(htmlEditor, page, "frameset>"), QStringLiteral("Unknown tag"));
    EXPECT_EQ(WebStyleAt(htmlEditor, page, "P>"), QStringLiteral("Tag"));

    versions.SetVersion(TGeneralOptions::wvHTML, 2); // HTML 4.01 Frameset
    EXPECT_EQ(WebStyleAt(htmlEditor, page, "center>"), QStringLiteral("Tag"));
    EXPECT_EQ(WebStyleAt(htmlEditor, page, "frameset>"), QStringLiteral("Tag"));

    versions.SetVersion(TGeneralOptions::wvHTML, 1); // HTML 4.01 Transitional
    EXPECT_EQ(WebStyleAt(htmlEditor, page, "center>"), QStringLiteral("Tag"));
    EXPECT_EQ(WebStyleAt(htmlEditor, page, "frameset>"), QStringLiteral("Unknown tag"));

    versions.SetVersion(TGeneralOptions::wvHTML, 0); // HTML 4.01 Strict
    EXPECT_EQ(WebStyleAt(htmlEditor, page, "center>"), QStringLiteral("Unknown tag"));
    EXPECT_EQ(WebStyleAt(htmlEditor, page, "P>"), QStringLiteral("Tag"));

    // XHTML is case-sensitive, so the uppercase P is no longer a known tag.
    versions.SetVersion(TGeneralOptions::wvHTML, 3); // XHTML 1.0 Strict: case counts
    EXPECT_EQ(WebStyleAt(htmlEditor, page, "P>"), QStringLiteral("Unknown tag"));
    // A lexer made now starts with the current version.
    QsciScintilla* later = Show(html, page);
    EXPECT_EQ(WebStyleAt(later, page, "P>"), QStringLiteral("Unknown tag"));

    const QByteArray script("<?php try { $x = 1; } ?>\n");
    QsciScintilla* phpEditor = Show(php, script);
    EXPECT_EQ(WebStyleAt(phpEditor, script, "try"), QStringLiteral("PHP keyword"));
    // With version 0, "try" is no longer a keyword and falls back to the default PHP style.
    versions.SetVersion(TGeneralOptions::wvPHP, 0); // PHP 4 has no exceptions
    EXPECT_EQ(WebStyleAt(phpEditor, script, "try"), QStringLiteral("PHP default"));

    const QByteArray sheet("p { color: red; max-width: 10px; }\n");
    QsciScintilla* cssEditor = Show(css, sheet);
    EXPECT_EQ(WebStyleAt(cssEditor, sheet, "max-width"), QStringLiteral("CSS2 property"));
    // Under CSS 1, max-width is unknown while color stays a CSS1 property.
    versions.SetVersion(TGeneralOptions::wvCSS, 0); // CSS 1
    EXPECT_EQ(WebStyleAt(cssEditor, sheet, "max-width"), QStringLiteral("Unknown property"));
    EXPECT_EQ(WebStyleAt(cssEditor, sheet, "color"), QStringLiteral("CSS1 property"));
}

TEST_F(EditorHighlightersTest, BlockCommentsResumeFromTheLineBefore)
{
    // This scheme's lexer is a TTableLexer, which the static_cast below relies on.
    const int position = GetHighlighters().IndexOfScheme(QStringLiteral("Concorde Xal"));
    const QByteArray text("x = 1; /* opens\nstill inside \"no string\"\nends */ while\nwhile\n");
    auto editor = std::make_unique<QsciScintilla>();
    QsciLexer* lexer = CreateLexer(position, editor.get());
    editor->setLexer(lexer);
    editor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.constData());
    auto* table = static_cast<TTableLexer*>(lexer);
    const int line1 = int(editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1));
    const int line2 = int(editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 2));
    const int line3 = int(editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 3));
    // Styled in three requests, as an editor scrolling down would ask.
    table->styleText(0, line1);
    table->styleText(line1, line2);
    table->styleText(line2, int(text.size()));
    EXPECT_EQ(AttributeAt(position, editor.get(), int(text.indexOf("still"))),
              QStringLiteral("Comment"));
    EXPECT_EQ(AttributeAt(position, editor.get(), int(text.indexOf("\"no"))),
              QStringLiteral("Comment"));
    EXPECT_EQ(AttributeAt(position, editor.get(), int(text.indexOf("ends"))),
              QStringLiteral("Comment"));
    EXPECT_EQ(AttributeAt(position, editor.get(), int(text.indexOf(" while")) + 1),
              QStringLiteral("Keyword"));
    EXPECT_EQ(AttributeAt(position, editor.get(), line3), QStringLiteral("Keyword"));

    // Closing the comment early restyles the lines after it.
    editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, text.indexOf("opens") + 5, " */");
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    // The text is read again because the insertion shifted every later offset by 3.
    const QByteArray edited = editor->text().toLatin1();
    EXPECT_EQ(AttributeAt(position, editor.get(), int(edited.indexOf("\"no"))),
              QStringLiteral("String"));
}

TEST_F(EditorHighlightersTest, TableLexerStylesOnlyTheRangeAsked)
{
    // A document of about 5 MiB, made by repeating a 54-byte, two-line piece.
    const int position = GetHighlighters().IndexOfScheme(QStringLiteral("AWK File"));
    QByteArray text;
    const QByteArray line("# comment line\nBEGIN { print \"text\"; n = length($0) }\n");
    while (text.size() < 5 * 1024 * 1024)
        text += line;
    auto editor = std::make_unique<QsciScintilla>();
    // The lexer is set while the document is empty, so setting it styles nothing.
    QsciLexer* lexer = CreateLexer(position, editor.get());
    editor->setLexer(lexer);
    editor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.constData());
    // Setting the text after the lexer styles nothing, so the styled end is still 0.
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), 0);

    // Styling 0..1000 reaches the end of the line holding byte 1000 and no further, so the styled
    // end lies between 1000 and 1054.
    static_cast<TTableLexer*>(lexer)->styleText(0, 1000);
    const long styled = editor->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    EXPECT_GE(styled, 1000);
    EXPECT_LE(styled, 1000 + line.size()); // rounded up to the end of the line only
    EXPECT_EQ(AttributeAt(position, editor.get(), 0), QStringLiteral("Comment"));
    EXPECT_EQ(AttributeAt(position, editor.get(), int(line.indexOf("BEGIN"))),
              QStringLiteral("Keyword"));
    // Far beyond the styled range nothing has been styled.
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                    static_cast<unsigned long>(text.size() / 2 + 1)),
              0);
}

TEST_F(EditorHighlightersTest, LinksInPlainText)
{
    struct TCase {
        const char* Line;
        std::vector<std::pair<int, int>> Links;
    };
    const TCase cases[] = {
        {"go to www.example.com.", {{6, 15}}},
        {"(see https://a.org/x?y=1)", {{5, 19}}},
        {"ftp://host/file, news:comp.lang and mailto:me@x.org", {{0, 15}, {17, 14}, {36, 15}}},
        {"write to first.last@mail.example.com!", {{9, 27}}},
        {"not a link: a@b, wwwexample, http:", {}},
        {"", {}},
    };
    for (const TCase& c : cases) {
        // The length is passed explicitly, so the empty string is scanned with length 0.
        const QList<std::pair<int, int>> links =
            TLinkLexer::FindLinks(c.Line, int(qstrlen(c.Line)));
        // Copied into a vector so EXPECT_EQ can compare it with the expected list and print both
        // on failure.
        const std::vector<std::pair<int, int>> found(links.begin(), links.end());
        EXPECT_EQ(found, c.Links) << c.Line;
    }
}
} // namespace
