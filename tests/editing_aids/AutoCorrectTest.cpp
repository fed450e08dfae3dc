// Auto-correction: the case rules, Correct All, correction while typing in a real text window,
// and the group's stored layout under "AutoCorrect\".

#include "base/uConfig.h"
#include "documents/frmSource.h"
#include "editing_aids/uAutoCorrect.h"
#include "editing_aids/wdgEditingAids.h"
#include "options/uApplicationOptions.h"
#include "options/uRegistryEx.h"
#include "platform/uDesktop.h"
#include "platform/wdgSourceEditor.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace
{

using AutoCorrectTest = TIsolatedTest;

// One entry whose original is all lower case, so the case rules alone decide the shape of each
// result.
const QList<TAutoCorrectItem> cTeh = {{"teh", "the"}};

// With both flags a word in capitals or with an initial capital passes that shape on, "Teh" giving
// "The", while a mixed form gets the stored text. acMaintainCase alone corrects only an exact-case
// match, and acIgnoreCase alone turns any case into the stored text.
TEST_F(AutoCorrectTest, CaseRules)
{
    constexpr int both = acIgnoreCase | acMaintainCase;
    const struct {
        const char* Typed;
        int Flags;
        const char* Result; // nullptr: left alone
    } cases[] = {
        {"teh", both, "the"},
        {"TEH", both, "THE"},
        {"Teh", both, "The"},
        {"tEH", both, "the"}, // a mixed form gets the correction as stored
        {"TEH", acMaintainCase, nullptr},
        {"Teh", acMaintainCase, nullptr},
        {"teh", acMaintainCase, "the"},
        {"TEH", acIgnoreCase, "the"},
        {"teh", 0, "the"},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.Typed);
        // The position passed is typed.size(), just after the word, so for "teh " it is 3 and a
        // hit covers Start 0, Length 3.
        const auto correction = CorrectionBefore(typed + u' ', typed.size(), cTeh, c.Flags);
        if (!c.Result) {
            EXPECT_FALSE(correction) << c.Typed << " flags " << c.Flags;
            continue;
        }
        ASSERT_TRUE(correction) << c.Typed << " flags " << c.Flags;
        EXPECT_EQ(correction->Start, 0);
        EXPECT_EQ(correction->Length, 3);
        EXPECT_EQ(correction->Text, QString::fromUtf8(c.Result)) << c.Typed << " flags " << c.Flags;
    }
}

// Only whole words are replaced: a letter, digit or underscore next to the match keeps it, as in
// "xteh", "teh2", "teh_x" and "cafés", while spaces and punctuation end a word. Case shaping works
// in Cyrillic too, and an original made of punctuation like "(c)" matches as well.
TEST_F(AutoCorrectTest, OnlyWholeWordsOfAnyScript)
{
    constexpr int flags = acIgnoreCase | acMaintainCase;
    const QList<TAutoCorrectItem> items = {
        {"teh", "the"}, {"превед", "привет"}, {"cafe", "café"}, {"(c)", "©"}};
    const struct {
        const char* Text;
        const char* Corrected;
    } cases[] = {
        {"teh end", "the end"},
        {"tehran teh", "tehran the"},
        {"xteh", "xteh"},
        {"teh_x teh2 x_teh", "teh_x teh2 x_teh"}, // parts of identifiers
        {"Превед, мир", "Привет, мир"},
        {"ПРЕВЕД!", "ПРИВЕТ!"},
        {"the cafe, cafeteria", "the café, cafeteria"},
        {"cafés", "cafés"},
        {"(c) 2024", "© 2024"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CorrectAllText(QString::fromUtf8(c.Text), items, flags),
                  QString::fromUtf8(c.Corrected))
            << c.Text;
    }
}

// The split is at the last tab, so an original may hold tabs; with no tab the whole line is the
// original and the correction is empty.
TEST_F(AutoCorrectTest, ItemsSplitAtTheLastTab)
{
    EXPECT_EQ(SplitAutoCorrectItem(QStringLiteral("a\tb\tc")), (TAutoCorrectItem{"a\tb", "c"}));
    EXPECT_EQ(SplitAutoCorrectItem(QStringLiteral("alone")), (TAutoCorrectItem{"alone", ""}));
    EXPECT_EQ(JoinAutoCorrectItem({"x", "y"}), QStringLiteral("x\ty"));
}

// The defaults come first: enabled, with acIgnoreCase and acMaintainCase. Changed values are saved
// and read back after a reset, and the quotes stored around the sound path are gone from
// SoundFilePath.
TEST_F(AutoCorrectTest, TheGroupReadsWhatItWrote)
{
    TAutoCorrectorOptions& group = GetApplicationOptions().AutoCorrector();
    EXPECT_TRUE(group.Enabled());
    EXPECT_EQ(group.Flags(), acIgnoreCase | acMaintainCase);
    group.SetItems({{"teh", "the"}, {"adn", "and"}, {"x", ""}});
    group.SetFlags(acCorrectOnMouseDown);
    group.SetEnabled(false);
    group.SetBeep(true);
    group.SetFilePlaySound(QStringLiteral("\"/tmp/ding.wav\""));
    group.Save();

    // The reset drops the in-memory group, so what is read next can come only from what Save
    // wrote.
    ResetApplicationOptions();
    TAutoCorrectorOptions& again = GetApplicationOptions().AutoCorrector();
    again.Load();
    EXPECT_TRUE(again.ItemsStored());
    EXPECT_EQ(again.Items(), (QList<TAutoCorrectItem>{{"teh", "the"}, {"adn", "and"}, {"x", ""}}));
    EXPECT_EQ(again.Flags(), acCorrectOnMouseDown);
    EXPECT_FALSE(again.Enabled());
    EXPECT_TRUE(again.IsBeep());
    EXPECT_EQ(again.SoundFilePath(), QStringLiteral("/tmp/ding.wav"));

    // A shorter list leaves no stale items behind.
    again.SetItems({{"a", "b"}});
    // Items are stored as numbered values beside Count; saving one item over three must remove
    // Original1 and set Count to "1".
    again.Save();
    TRegistryEx registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(SettingsRoot() + QStringLiteral("AutoCorrect\\")));
    EXPECT_FALSE(registry.ValueExists(QStringLiteral("Original1")));
    EXPECT_EQ(registry.ReadString(QStringLiteral("Count")), QStringLiteral("1"));
}

// A Count that is no number yields an empty list although Original0 and Correction0 exist, and it
// replaces the cTeh items set before Load. With no flags value stored, Flags reads 0.
TEST_F(AutoCorrectTest, ACountThatIsNoNumberGivesNoItems)
{
    TRegistryEx registry;
    ASSERT_TRUE(registry.OpenKey(SettingsRoot() + QStringLiteral("AutoCorrect\\"), true));
    registry.WriteString(QStringLiteral("Count"), QStringLiteral("two"));
    registry.WriteString(QStringLiteral("Original0"), QStringLiteral("teh"));
    registry.WriteString(QStringLiteral("Correction0"), QStringLiteral("the"));
    registry.CloseKey();
    TAutoCorrectorOptions& group = GetApplicationOptions().AutoCorrector();
    group.SetItems(cTeh);
    group.Load();
    EXPECT_TRUE(group.Items().isEmpty());
    EXPECT_EQ(group.Flags(), 0) << "missing flags read as off";
}

// At most one quote goes from each end, and only where there is one: a lone closing quote is
// dropped, and a doubled pair keeps its inner quotes.
TEST_F(AutoCorrectTest, SoundPathLosesOneQuoteAtEachEnd)
{
    TAutoCorrectorOptions& group = GetApplicationOptions().AutoCorrector();
    group.SetFilePlaySound(QStringLiteral("/a b/c.wav\""));
    EXPECT_EQ(group.SoundFilePath(), QStringLiteral("/a b/c.wav"));
    group.SetFilePlaySound(QStringLiteral("\"\"/x.wav\"\""));
    EXPECT_EQ(group.SoundFilePath(), QStringLiteral("\"/x.wav\""));
}

// A shown source window made active for editing aids parented to m_parent; the sound player is
// replaced so that each played path lands in m_played.
class TypingCorrectionTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        m_parent = std::make_unique<QWidget>();
        m_aids = new TEditingAids(GetApplicationOptions(), m_parent.get());
        GetApplicationOptions().AutoCorrector().SetItems(cTeh);
        m_form = std::make_unique<TFormSource>();
        m_form->show();
        m_aids->SetActiveForm(m_form.get());
        m_aids->SetSoundPlayer([this](const QString& path) { m_played.append(path); });
    }
    void TearDown() override
    {
        m_form.reset();
        m_parent.reset();
        TIsolatedTest::TearDown();
    }
    QString Text() const { return QString::fromUtf8(m_form->Editor().Utf8Text()); }

    std::unique_ptr<QWidget> m_parent;
    TEditingAids* m_aids = nullptr;
    std::unique_ptr<TFormSource> m_form;
    QStringList m_played;
};

// A space, a full stop and Return each end a word and trigger the correction; "tehx" is no entry
// and stays. CaretLine 2 shows the Return still went in after the corrected "THE".
TEST_F(TypingCorrectionTest, AWordIsCorrectedWhenItEnds)
{
    TSourceEditor& editor = m_form->Editor();
    QTest::keyClicks(&editor, QStringLiteral("teh "));
    EXPECT_EQ(Text(), QStringLiteral("the "));
    QTest::keyClicks(&editor, QStringLiteral("Teh."));
    EXPECT_EQ(Text(), QStringLiteral("the The."));
    QTest::keyClicks(&editor, QStringLiteral(" tehx "));
    EXPECT_EQ(Text(), QStringLiteral("the The. tehx "));
    QTest::keyClicks(&editor, QStringLiteral("TEH"));
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_TRUE(Text().startsWith(QStringLiteral("the The. tehx THE"))) << Text();
    EXPECT_EQ(editor.CaretLine(), 2);

    // The correction is an undo step of its own: undo brings the typed word back.
    QTest::keyClicks(&editor, QStringLiteral("teh "));
    editor.Undo();
    EXPECT_TRUE(Text().endsWith(QStringLiteral("teh "))) << Text();
}

// With Enabled off typing is left alone, yet CorrectAll changes the text and one Undo reverts it
// whole; in a read-only editor CorrectAll returns false and changes nothing.
TEST_F(TypingCorrectionTest, NothingWhenDisabledOrReadOnly)
{
    TSourceEditor& editor = m_form->Editor();
    GetApplicationOptions().AutoCorrector().SetEnabled(false);
    QTest::keyClicks(&editor, QStringLiteral("teh "));
    EXPECT_EQ(Text(), QStringLiteral("teh "));

    // Correct All works whatever Enabled says, as one undo step.
    ASSERT_TRUE(m_aids->CorrectAll(*m_form));
    EXPECT_EQ(Text(), QStringLiteral("the "));
    editor.Undo();
    EXPECT_EQ(Text(), QStringLiteral("teh "));

    editor.SetReadOnly(true);
    EXPECT_FALSE(m_aids->CorrectAll(*m_form));
    EXPECT_EQ(Text(), QStringLiteral("teh "));
}

// Only the form given to SetActiveForm is corrected, so typing in the first one after the switch
// is kept as typed.
TEST_F(TypingCorrectionTest, CorrectionFollowsTheActiveWindow)
{
    TFormSource second;
    second.show();
    m_aids->SetActiveForm(&second);
    QTest::keyClicks(&m_form->Editor(), QStringLiteral("teh "));
    EXPECT_EQ(Text(), QStringLiteral("teh ")) << "the inactive window is left alone";
    QTest::keyClicks(&second.Editor(), QStringLiteral("teh "));
    EXPECT_EQ(QString::fromUtf8(second.Editor().Utf8Text()), QStringLiteral("the "));
}

// With beep and sound both on, one correction does both, and the quoted path reaches the player
// without its quotes. A missing file still beeps, so beeps reaches 2 while m_played keeps one
// entry.
TEST_F(TypingCorrectionTest, ACorrectionBeepsOrPlaysTheSoundFile)
{
    int beeps = 0;
    const TBeepHandler old = SetBeepHandler([&beeps] { ++beeps; });
    TAutoCorrectorOptions& group = GetApplicationOptions().AutoCorrector();
    group.SetBeep(true);
    const QString sound = WriteFile(QStringLiteral("ding.wav"), "RIFF");
    group.SetPlaySound(true);
    group.SetFilePlaySound(u'"' + sound + u'"');
    QTest::keyClicks(&m_form->Editor(), QStringLiteral("teh "));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(m_played, QStringList{sound});

    // A missing file is not played.
    group.SetFilePlaySound(sound + QStringLiteral(".gone"));
    QTest::keyClicks(&m_form->Editor(), QStringLiteral("teh "));
    EXPECT_EQ(m_played.size(), 1);
    EXPECT_EQ(beeps, 2);
    SetBeepHandler(old);
}

// PATH first names an empty folder, so PlaySoundFile fails. Once aplay and paplay are present
// paplay is run, and the relative name, resolved against the current folder, reaches it as a full
// path even though it starts with a dash.
TEST_F(AutoCorrectTest, TheSoundGoesToTheFirstDesktopPlayerFoundAsAnAbsolutePath)
{
    // Stand-ins for the players, each writing its name and arguments to a file.
    const QString bin = TestFolder() + QStringLiteral("/bin");
    const QString record = TestFolder() + QStringLiteral("/played");
    // Each script overwrites the record, which therefore holds only the last run.
    const auto player = [&](const char* name) {
        const QString path = bin + u'/' + QLatin1String(name);
        WriteFile(
            QStringLiteral("bin/") + QLatin1String(name),
            ("#!/bin/sh\necho \"" + QByteArray(name) + " $*\" > '" + record.toUtf8() + "'\n"));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit());
    EXPECT_FALSE(TEditingAids::PlaySoundFile(QStringLiteral("ding.wav"))) << "no player";

    player("aplay");
    player("paplay");
    const QString current = QDir::currentPath();
    QDir::setCurrent(TestFolder());
    EXPECT_TRUE(TEditingAids::PlaySoundFile(QStringLiteral("-ding.wav")));
    QDir::setCurrent(current);
    qputenv("PATH", path);
    // The record is polled, as the script can finish after PlaySoundFile returns.
    EXPECT_TRUE(WaitFor([&] {
        return ReadFile(record) == "paplay " + TestFolder().toUtf8() + "/-ding.wav\n";
    })) << ReadFile(record).toStdString();
}

} // namespace
