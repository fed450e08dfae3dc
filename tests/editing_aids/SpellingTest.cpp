// Spelling: dictionaries (word lists and Hunspell), word splitting in any script, suggestions,
// the token kinds that are checked, the underline on a real text window and its popup.

#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "editing_aids/uSpellChecker.h"
#include "editing_aids/wdgEditingAids.h"
#include "editing_aids/wdgSpellMarker.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "platform/wdgSourceEditor.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>

namespace
{

// The trailing slash lets file and folder names be appended directly.
QString FixtureFolder()
{
    return FixturePath(QStringLiteral("editing_aids")) + u'/';
}

class SpellingTest : public TIsolatedTest
{
protected:
    // Each test gets its own checker on the isolated options, and TearDown destroys it before the
    // base class tears them down.
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        m_checker = std::make_unique<TSpellChecker>(GetApplicationOptions().Spell());
    }
    void TearDown() override
    {
        m_checker.reset();
        TIsolatedTest::TearDown();
    }
    // The wait is needed before counting, as the loading is awaited separately. An ASSERT in a
    // helper returns only from the helper, so the calling test goes on after a failure here.
    void LoadTestLanguage()
    {
        m_checker->LoadLanguageDictionaries({QStringLiteral("en_TEST")}, FixtureFolder());
        m_checker->WaitForLanguageDictionaries();
        ASSERT_EQ(m_checker->LanguageDictionaryCount(), 1);
    }

    std::unique_ptr<TSpellChecker> m_checker;
};

// A word list accepts its words and the same word with an initial capital. Registration is keyed
// by file name, so words.dic from another folder counts as loaded and is refused. A missing file
// is still registered, and Save and Load keep the full paths in order.
TEST_F(SpellingTest, DictionariesAreRegisteredOncePerFileName)
{
    TSpellOptions& options = GetApplicationOptions().Spell();
    const QString words = FixtureFolder() + QStringLiteral("words.dic");
    EXPECT_FALSE(m_checker->IsWordAccepted(QStringLiteral("zorblax")));
    ASSERT_TRUE(m_checker->AddDictionary(QStringLiteral("words.dic"), words));
    EXPECT_TRUE(m_checker->IsWordAccepted(QStringLiteral("zorblax")));
    EXPECT_TRUE(m_checker->IsWordAccepted(QStringLiteral("Zorblax"))) << "a capital at the start";
    EXPECT_TRUE(m_checker->IsWordAccepted(QStringLiteral("Tessary")));

    // The same file name from another folder is refused.
    const QString copy = WriteFile(QStringLiteral("other/words.dic"), "x\n");
    EXPECT_TRUE(options.IsDictionaryLoaded(copy));
    EXPECT_FALSE(m_checker->AddDictionary(QStringLiteral("words.dic"), copy));

    // A missing file is registered, without words.
    const QString missing = TestFolder() + QStringLiteral("/gone.dic");
    EXPECT_TRUE(m_checker->AddDictionary(QStringLiteral("gone.dic"), missing));
    EXPECT_EQ(options.Dictionaries(), (QStringList{words, missing}));

    // The list is stored and comes back.
    options.Save();
    ResetApplicationOptions();
    TSpellOptions& again = GetApplicationOptions().Spell();
    again.Load();
    EXPECT_EQ(again.StoredDictionaries(), (QStringList{words, missing}));
}

// A single letter, a word with a digit, an identifier with an underscore, a quoted word and the
// empty string are all accepted. Ignoring the same word twice lists it once.
TEST_F(SpellingTest, AHunspellDictionaryKnowsItsWordsInAnyScript)
{
    LoadTestLanguage();
    const struct {
        const char* Word;
        bool Accepted;
    } cases[] = {
        {"receive", true},    {"recieve", false},  {"café", true}, {"cafe", false},
        {"привет", true},     {"превед", false},   {"x", true},    {"abc1", true},
        {"snake_case", true}, {"'receive'", true}, {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_checker->IsWordAccepted(QString::fromUtf8(c.Word)), c.Accepted) << c.Word;

    m_checker->IgnoreWord(QStringLiteral("recieve"));
    m_checker->IgnoreWord(QStringLiteral("recieve"));
    EXPECT_TRUE(m_checker->IsWordAccepted(QStringLiteral("recieve")));
    EXPECT_EQ(m_checker->IgnoredWords(), QStringList{QStringLiteral("recieve")});
}

// The .dic of a Hunspell pair, picked as a plain dictionary, judges words as the language
// dictionary does.
TEST_F(SpellingTest, AHunspellPairPickedAsADictionaryLoadsAsOne)
{
    ASSERT_TRUE(m_checker->AddDictionary(QStringLiteral("en_TEST.dic"),
                                         FixtureFolder() + QStringLiteral("en_TEST.dic")));
    EXPECT_TRUE(m_checker->IsWordAccepted(QStringLiteral("believe")));
    EXPECT_FALSE(m_checker->IsWordAccepted(QStringLiteral("beleive")));
}

// Tolerances grow with word length: 3 and 4 letters get distance 1 and length difference 0, 5
// letters 1 and 1, 6 letters 2 and 1, 7 letters 2 and 2, and 2 letters 2 and 2 as well. Zero
// tolerances give no suggestion. EditDistance counts "recieve" to "receive" as 1, the swapped pair
// being one step, and "kitten" to "sitting" as 3: two substitutions and one insertion.
TEST_F(SpellingTest, SuggestionsStayWithinTheTolerances)
{
    LoadTestLanguage();
    const struct {
        int Length;
        int Distance;
        int LengthDifference;
    } tolerances[] = {{3, 1, 0}, {4, 1, 0}, {5, 1, 1}, {6, 2, 1}, {7, 2, 2}, {2, 2, 2}};
    for (const auto& t : tolerances) {
        int distance = -1;
        int difference = -1;
        TSpellChecker::SuggestionTolerances(t.Length, distance, difference);
        EXPECT_EQ(distance, t.Distance) << t.Length;
        EXPECT_EQ(difference, t.LengthDifference) << t.Length;
    }
    EXPECT_TRUE(m_checker->GetSuggestions(QStringLiteral("recieve"), 2, 2)
                    .contains(QStringLiteral("receive")));
    EXPECT_TRUE(m_checker->GetSuggestions(QStringLiteral("recieve"), 0, 0).isEmpty());
    EXPECT_EQ(EditDistance(QStringLiteral("recieve"), QStringLiteral("receive")), 1);
    EXPECT_EQ(EditDistance(QStringLiteral("kitten"), QStringLiteral("sitting")), 3);
}

// Apostrophes inside a word stay, as in "don't" and "café's", but quotes around a word are
// dropped; an em dash and a hyphen split words, and "x1" is still a word.
TEST_F(SpellingTest, WordsOfALine)
{
    const QString line = QStringLiteral("don't stop—café's привет-мир x1 'quoted'");
    QStringList words;
    for (const TWordSpan& w : SplitWords(line))
        words.append(line.mid(w.Start, w.Length));
    EXPECT_EQ(words, (QStringList{"don't", "stop", "café's", "привет", "мир", "x1", "quoted"}));
}

// Only descriptions naming a comment, a string or default text are checked; "Comment keyword" is
// excluded although it names a comment, and an empty description is not checked.
TEST_F(SpellingTest, TokenKindsByStyleDescription)
{
    const struct {
        const char* Description;
        bool Checked;
    } cases[] = {
        {"Comment", true},
        {"Comment line", true},
        {"JavaDoc style comment", true},
        {"Double-quoted string", true},
        {"Raw string", true},
        {"Default", true},
        {"HTML default", true},
        {"PHP comment", true},
        {"Identifier", false},
        {"Keyword", false},
        {"Comment keyword", false},
        {"Number", false},
        {"Operator", false},
        {"Tag", false},
        {"Attribute", false},
        {"Pre-processor block", false},
        {"Unknown tag", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCheckedStyleDescription(QString::fromUtf8(c.Description)), c.Checked)
            << c.Description;
}

// A shown 600 by 300 window, so that marks and positions come from real layout.
class SpellingWindowTest : public SpellingTest
{
protected:
    void SetUp() override
    {
        SpellingTest::SetUp();
        m_form = std::make_unique<TFormSource>();
        m_form->resize(600, 300);
        m_form->show();
    }
    void TearDown() override
    {
        m_form.reset();
        SpellingTest::TearDown();
    }
    void UseScheme(const char* name)
    {
        const int position = GetHighlighters().IndexOfScheme(QString::fromUtf8(name));
        ASSERT_GE(position, 0) << name;
        m_form->Page().SetHighlighter(position);
    }
    // Whether the first occurrence of word (after from) is underlined.
    bool Marked(const char* word, qsizetype from = 0) const
    {
        // at is a byte offset in the UTF-8 text and goes to HasSpellMark as it is; a word not
        // found fails the test and counts as unmarked.
        const QByteArray text = m_form->Editor().Utf8Text().toByteArray();
        const qsizetype at = text.indexOf(word, from);
        EXPECT_GE(at, 0) << word;
        return at >= 0 && m_form->Editor().HasSpellMark(at);
    }

    std::unique_ptr<TFormSource> m_form;
};

// In C++ text a misspelled word is marked in a comment and in a string literal, but not inside the
// identifier recieveData; "recieve\"" picks the string's occurrence, the first "recieve" being the
// comment's.
TEST_F(SpellingWindowTest, CommentsAndStringsAreCheckedIdentifiersAreNot)
{
    LoadTestLanguage();
    UseScheme("C++ File");
    TSourceEditor& editor = m_form->Editor();
    editor.SetUtf8Text("// recieve this word\n"
                       "int recieveData = 0;\n"
                       "const char* s = \"recieve\";\n");
    TSpellMarker marker(editor, *m_checker);
    marker.SetActive(true);
    marker.CheckAllNow();
    EXPECT_TRUE(Marked("recieve"));
    EXPECT_FALSE(Marked("this"));
    EXPECT_FALSE(Marked("recieveData"));
    EXPECT_FALSE(Marked("int"));
    EXPECT_TRUE(Marked("recieve\""));

    // An edit rechecks what it touched; switching off clears every mark.
    editor.SetSelection(3, 10);
    editor.ReplaceSelection("receive");
    ASSERT_TRUE(WaitFor([&] { return !marker.Pending(); }));
    EXPECT_FALSE(Marked("receive"));
    marker.SetActive(false);
    EXPECT_FALSE(Marked("recieve"));
}

// Four hundred comment lines run past the window. The last "this" and then the first are replaced
// before any event runs; after two event passes the line on screen is marked, while the far line
// waits. That wait is checked only within 150 ms, since a slower run may already have reached the
// pause.
TEST_F(SpellingWindowTest, WhileTypingTheLinesOnScreenAreMarkedAtOnceTheRestAfterAPause)
{
    LoadTestLanguage();
    UseScheme("C++ File");
    TSourceEditor& editor = m_form->Editor();
    QByteArray text;
    for (int line = 0; line < 400; ++line)
        text += "// this word\n";
    editor.SetUtf8Text(text);
    TSpellMarker marker(editor, *m_checker);
    marker.SetActive(true);
    marker.CheckAllNow();
    ASSERT_FALSE(Marked("this"));

    // Two edits far apart before the events run: every line after the first is to be checked.
    QElapsedTimer typed;
    typed.start();
    const qsizetype last = text.lastIndexOf("this");
    editor.SetSelection(last, last + 4);
    editor.ReplaceSelection("recieve");
    editor.SetSelection(3, 7);
    editor.ReplaceSelection("recieve");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Marked("recieve")) << "the line on screen at once";
    if (typed.elapsed() < 150) {
        // Searching from byte 20 skips the first line, now "// recieve word\n" of 16 bytes, and
        // finds the far edit.
        EXPECT_FALSE(Marked("recieve", 20)) << "the lines below wait for a pause in the typing";
        EXPECT_TRUE(marker.Pending());
    }
    ASSERT_TRUE(WaitFor([&] { return !marker.Pending(); }));
    EXPECT_TRUE(Marked("recieve", 20));
}

// With highlighter 0 the whole line is checked, marking "превед" and "cafe" but not "the" or
// "café"; no CheckAllNow is called, so activation alone starts the check.
TEST_F(SpellingWindowTest, PlainTextIsCheckedAsAWhole)
{
    LoadTestLanguage();
    m_form->Page().SetHighlighter(0);
    m_form->Editor().SetUtf8Text("the превед café cafe\n");
    TSpellMarker marker(m_form->Editor(), *m_checker);
    marker.SetActive(true);
    ASSERT_TRUE(WaitFor([&] { return !marker.Pending(); }));
    EXPECT_FALSE(Marked("the"));
    EXPECT_TRUE(Marked("превед"));
    EXPECT_FALSE(Marked("café"));
    EXPECT_TRUE(Marked("cafe\n"));
}

// Turning spelling on for the form creates its marker. Position 20 lies inside recieveData and
// gives no popup, position 4 lies in the comment's word and does. The first action ignores the
// word, a suggestion replaces it, and Undo brings it back.
TEST_F(SpellingWindowTest, ThePopupOffersSuggestionsAndIgnore)
{
    QWidget parent;
    TEditingAids aids(GetApplicationOptions(), &parent);
    aids.Spelling().LoadLanguageDictionaries({QStringLiteral("en_TEST")}, FixtureFolder());
    aids.Spelling().WaitForLanguageDictionaries();
    UseScheme("C++ File");
    TSourceEditor& editor = m_form->Editor();
    editor.SetUtf8Text("// recieve it\nint recieveData;\n");
    aids.SetActiveForm(m_form.get());
    aids.SetSpellingOn(*m_form, true);
    TSpellMarker* marker = aids.MarkerOf(*m_form);
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !marker->Pending(); }));
    ASSERT_TRUE(Marked("recieve"));

    // Two pixels inside the character at the position, mapped to screen coordinates for
    // ShowSpellingMenu.
    const auto pointOf = [&](qint64 position) {
        return editor.viewport()->mapToGlobal(editor.PointAtPosition(position) + QPoint(2, 2));
    };
    EXPECT_FALSE(aids.ShowSpellingMenu(*m_form, pointOf(20))) << "the identifier has no popup";
    ASSERT_TRUE(aids.ShowSpellingMenu(*m_form, pointOf(4)));
    QMenu* menu = aids.SpellingMenu();
    QStringList captions;
    for (QAction* item : menu->actions())
        captions.append(item->text());
    ASSERT_GE(captions.size(), 3);
    EXPECT_EQ(captions[0], QStringLiteral("&Ignore \"recieve\""));
    EXPECT_TRUE(captions.contains(QStringLiteral("receive")));
    for (QAction* item : menu->actions()) {
        if (item->text() == QStringLiteral("receive"))
            item->trigger();
    }
    menu->hide();
    EXPECT_EQ(editor.Utf8Text().toByteArray(), QByteArray("// receive it\nint recieveData;\n"));
    editor.Undo();
    ASSERT_TRUE(WaitFor([&] { return !marker->Pending(); }));
    ASSERT_TRUE(Marked("recieve"));

    // Ignore: the word is accepted for the rest of the run and its mark goes at once.
    ASSERT_TRUE(aids.ShowSpellingMenu(*m_form, pointOf(4)));
    aids.SpellingMenu()->actions().first()->trigger();
    aids.SpellingMenu()->hide();
    ASSERT_TRUE(WaitFor([&] { return !marker->Pending(); }));
    EXPECT_FALSE(Marked("recieve"));
}

// Runs only when the system's en_US Hunspell dictionary is installed; a 7-letter word gets
// tolerances 2 and 2, enough to reach "receive" from "recieve".
TEST_F(SpellingTest, TheSystemsEnglishDictionary)
{
    const QString dic = TSpellChecker::SystemDictionaryFolder() + QStringLiteral("en_US.dic");
    if (!QFileInfo::exists(dic))
        GTEST_SKIP() << "no en_US Hunspell dictionary in "
                     << TSpellChecker::SystemDictionaryFolder()
                     << ": install hunspell-en-us (scripts/packages.txt lists it)";
    m_checker->LoadLanguageDictionaries({QStringLiteral("en_US")},
                                        TSpellChecker::SystemDictionaryFolder());
    m_checker->WaitForLanguageDictionaries();
    EXPECT_TRUE(m_checker->IsWordAccepted(QStringLiteral("receive")));
    EXPECT_FALSE(m_checker->IsWordAccepted(QStringLiteral("recieve")));
    int distance = 0;
    int difference = 0;
    TSpellChecker::SuggestionTolerances(7, distance, difference);
    EXPECT_TRUE(m_checker->GetSuggestions(QStringLiteral("recieve"), distance, difference)
                    .contains(QStringLiteral("receive")));
}

} // namespace
