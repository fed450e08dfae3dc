#include "base/uUtils.h"
#include "platform/wdgMessageBox.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cerrno>

namespace
{

struct TTextRow {
    const char* Name;
    QString Input;
    QString Expected;
};

} // namespace

// ---- text helpers ----

TEST(UtilsText, ExpandEscapes)
{
    const TTextRow rows[] = {
        {"tab between letters", QStringLiteral("a\\tb"), QStringLiteral("a\tb")},
        {"every letter sequence", QStringLiteral("\\a\\b\\r\\s\\t\\v"),
         QStringLiteral("\a\b\r \t\v")},
        {"\\n gives CR LF", QStringLiteral("x\\ny"), QStringLiteral("x\r\ny")},
        {"\\f gives a line feed", QStringLiteral("\\f"), QStringLiteral("\n")},
        {"letters are case-sensitive", QStringLiteral("\\N\\T"), QStringLiteral("NT")},
        {"trailing backslash stays", QStringLiteral("abc\\"), QStringLiteral("abc\\")},
        {"lone backslash stays", QStringLiteral("\\"), QStringLiteral("\\")},
        {"escaped backslash is not examined again", QStringLiteral("\\\\n"), QStringLiteral("\\n")},
        {"three backslashes and n", QStringLiteral("\\\\\\n"), QStringLiteral("\\\r\n")},
        {"produced backslash combines with next", QStringLiteral("\\92n"), QStringLiteral("\r\n")},
        {"produced backslash pairs with a backslash", QStringLiteral("\\92\\92n"),
         QStringLiteral("\\92n")},
        {"produced backslash at the end stays", QStringLiteral("a\\92"), QStringLiteral("a\\")},
        {"code above 255 keeps its digits", QStringLiteral("\\300"), QStringLiteral("300")},
        {"digits taken greedily, at most three", QStringLiteral("\\0659"), QStringLiteral("A9")},
        {"one and two digit codes", QStringLiteral("\\65\\9x"), QStringLiteral("A\tx")},
        {"code 255", QStringLiteral("\\255"), QString(QChar(255))},
        {"code 0", QStringLiteral("a\\0b"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"unknown sequence drops the backslash", QStringLiteral("\\q\\."), QStringLiteral("q.")},
        {"no escapes", QStringLiteral("plain text"), QStringLiteral("plain text")},
        {"empty", QString(), QString()},
    };
    for (const TTextRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ExpandEscapes(row.Input), row.Expected);
    }
}

TEST(UtilsText, IsWholeNumber)
{
    const struct {
        QString Text;
        bool Expected;
    } rows[] = {
        {QString(), true},
        {QStringLiteral("0"), true},
        {QStringLiteral("+12"), true},
        {QStringLiteral("-7"), true},
        {QStringLiteral("+"), true},
        {QStringLiteral("1a"), false},
        {QStringLiteral(" 1"), false},
        {QStringLiteral("1.0"), false},
        {QStringLiteral("--1"), false},
        {QStringLiteral("1-"), false},
        {QString::fromUtf8("\u0661\u0662"), false}, // Arabic-Indic digits are not 0 to 9
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsWholeNumber(row.Text), row.Expected) << row.Text.toStdString();
}

TEST(UtilsText, FormatSizeWithDecimalPointAndComma)
{
    const QLocale point(QLocale::English, QLocale::UnitedStates);
    const QLocale comma(QLocale::German, QLocale::Germany);
    const struct {
        qint64 Bytes;
        const char* Point;
        const char* Comma;
    } rows[] = {
        {0, "0 Byte", "0 Byte"},
        {1, "0.0 KB", "0 KB"},
        {1023, "1.0 KB", "1 KB"},
        {12595, "12.3 KB", "12,3 KB"},
        {12288, "12.0 KB", "12 KB"},
        {1048575, "1,024.0 KB", "1.024 KB"},
        {1048576, "1.0 MB", "1 MB"},
        {9856614, "9.4 MB", "9,4 MB"},      // 9.4 MB
        {9961472, "10 MB", "10 MB"},        // exactly 9.5 MB
        {11010048, "10 MB", "10 MB"},       // 10.5 MB: ties go to even
        {12058624, "12 MB", "12 MB"},       // 11.5 MB
        {1073741823, "1024 MB", "1024 MB"}, // no separator in a whole number
        {1073741824, "1 GB", "1 GB"},
        {Q_INT64_C(2684354560), "2 GB", "2 GB"}, // 2.5 GB
        {Q_INT64_C(3758096384), "4 GB", "4 GB"}, // 3.5 GB, beyond 32 bits
        {-1, "n.a.", "n.a."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Bytes);
        EXPECT_EQ(FormatSize(row.Bytes, point), QString::fromUtf8(row.Point));
        EXPECT_EQ(FormatSize(row.Bytes, comma), QString::fromUtf8(row.Comma));
    }
}

TEST(UtilsText, ReplaceText)
{
    const struct {
        const char* Name;
        QString Text, Pattern, Replacement;
        int Flags;
        QString Expected;
    } rows[] = {
        {"first only", QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+"), 0,
         QStringLiteral("a+b-c")},
        {"all", QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+"), rfReplaceAll,
         QStringLiteral("a+b+c")},
        {"case matters without the flag", QStringLiteral("Ab ab"), QStringLiteral("ab"),
         QStringLiteral("x"), 0, QStringLiteral("Ab x")},
        {"ignore case, first", QStringLiteral("Ab ab"), QStringLiteral("ab"), QStringLiteral("x"),
         rfIgnoreCase, QStringLiteral("x ab")},
        {"ignore case, all", QStringLiteral("Ab aB"), QStringLiteral("ab"), QStringLiteral("x"),
         rfIgnoreCase | rfReplaceAll, QStringLiteral("x x")},
        {"replacement not searched again", QStringLiteral("aa"), QStringLiteral("a"),
         QStringLiteral("aa"), rfReplaceAll, QStringLiteral("aaaa")},
        {"no overlap", QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b"),
         rfReplaceAll, QStringLiteral("ba")},
        {"empty pattern", QStringLiteral("abc"), QString(), QStringLiteral("x"), rfReplaceAll,
         QStringLiteral("abc")},
        {"empty text", QString(), QStringLiteral("a"), QStringLiteral("x"), rfReplaceAll,
         QString()},
        {"pattern absent", QStringLiteral("abc"), QStringLiteral("z"), QStringLiteral("x"), 0,
         QStringLiteral("abc")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ReplaceText(row.Text, row.Pattern, row.Replacement, row.Flags), row.Expected);
    }
}

TEST(UtilsText, ReplaceAllRepeat)
{
    const struct {
        const char* Name;
        QString Text, Pattern, Replacement, Expected;
    } rows[] = {
        {"collapses runs of blanks", QStringLiteral("a     b  c"), QStringLiteral("  "),
         QStringLiteral(" "), QStringLiteral("a b c")},
        {"repeats until gone", QStringLiteral("aaaaaaa"), QStringLiteral("aa"), QStringLiteral("a"),
         QStringLiteral("a")},
        {"match formed across a replacement", QStringLiteral("abbcc"), QStringLiteral("bc"),
         QString(), QStringLiteral("a")},
        {"replacement containing the pattern ends", QStringLiteral("a.b"), QStringLiteral("."),
         QStringLiteral(".."), QStringLiteral("a..b")},
        {"empty pattern ends", QStringLiteral("abc"), QString(), QStringLiteral("x"),
         QStringLiteral("abc")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ReplaceAllRepeat(row.Text, row.Pattern, row.Replacement), row.Expected);
    }
}

TEST(UtilsText, HexToNumber)
{
    const struct {
        QString Text;
        quint32 Expected;
    } rows[] = {
        {QStringLiteral("1234ABCDEF"), 0x34ABCDEFu},
        {QStringLiteral("$0a1b2c3d"), 0x0A1B2C3Du},
        {QStringLiteral("FFFFFFFF"), 0xFFFFFFFFu},
        {QStringLiteral("ff"), 0xFFu},
        {QStringLiteral("1G"), 0x10u},
        {QStringLiteral("G1"), 0x1u},
        {QString(), 0u},
        {QStringLiteral("xyz"), 0u},
    };
    for (const auto& row : rows)
        EXPECT_EQ(HexToNumber(row.Text), row.Expected) << row.Text.toStdString();
}

TEST(UtilsText, SplitList)
{
    const struct {
        QChar Separator;
        QString Text;
        QStringList Expected;
    } rows[] = {
        {QLatin1Char('-'), QStringLiteral("3-5--7"), {"3", "5", "7"}},
        {QLatin1Char(','), QStringLiteral(" a , b c ,\t, d\t"), {"a", "b c", "d"}},
        {QLatin1Char(';'), QStringLiteral(";;"), {}},
        {QLatin1Char(';'), QString(), {}},
    };
    for (const auto& row : rows) {
        QStringList list{QStringLiteral("left over")};
        SplitList(row.Separator, row.Text, list);
        EXPECT_EQ(list, row.Expected) << row.Text.toStdString();
    }
}

TEST(UtilsText, SortListCleanCaption)
{
    QStringList list{"b", "a", "B", "A", "a"};
    SortList(list);
    EXPECT_EQ(list, (QStringList{"A", "B", "a", "a", "b"}));

    EXPECT_EQ(CleanCaption(QStringLiteral("&Open...")), QStringLiteral("Open"));
    EXPECT_EQ(CleanCaption(QStringLiteral("Save &As: file.txt")),
              QStringLiteral("Save As filetxt"));
}

TEST(UtilsText, FormatFileTimeKeepsTheZoneItIsGiven)
{
    EXPECT_EQ(FormatFileTime(QDateTime(QDate(2024, 5, 3), QTime(14, 5, 9), Qt::UTC)),
              QStringLiteral("Friday, 03. May, 2024 14:05:09"));
    // Shown as held, even where a conversion to local or UTC time would change the day.
    EXPECT_EQ(FormatFileTime(
                  QDateTime(QDate(2024, 12, 31), QTime(23, 30, 0), Qt::OffsetFromUTC, -10 * 3600)),
              QStringLiteral("Tuesday, 31. December, 2024 23:30:00"));
    EXPECT_EQ(FormatFileTime(QDateTime()), QString());
}

TEST(UtilsText, FindMarkedItem)
{
    const QString key = QStringLiteral("/a/b");
    const struct {
        const char* Name;
        QStringList List;
        int Expected;
    } rows[] = {
        {"marked entry after a longer name", {"/a/bc*1", "/a/b*2", "/a/b*3"}, 1},
        {"key without a mark", {"/a/b", "/a/b 1"}, -1},
        {"key found later in another entry of the same length", {"/x/y*/a/b", "/a/b*7"}, 1},
        {"names compare case-sensitively", {"/A/B*1"}, -1},
        {"empty list", {}, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(FindMarkedItem(key, row.List), row.Expected);
    }
}

TEST(UtilsText, StreamToText)
{
    const struct {
        const char* Name;
        QByteArray Bytes;
        QString Expected;
    } rows[] = {
        {"LF lines", "a\nb", QStringLiteral("a\r\nb\r\n")},
        {"CR LF kept", "a\r\nb\r\n", QStringLiteral("a\r\nb\r\n")},
        {"CR alone ends a line", "a\rb\r\rc", QStringLiteral("a\r\nb\r\n\r\nc\r\n")},
        {"UTF-8", "\xc3\xa4\n", QString::fromUtf8("\u00e4\r\n")},
        {"empty", "", QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        QByteArray bytes = row.Bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        buffer.seek(bytes.size() / 2);
        EXPECT_EQ(StreamToText(buffer), row.Expected);
        EXPECT_EQ(buffer.pos(), 0);
    }
}

TEST(UtilsText, LastErrorText)
{
    const struct {
        int Code;
        const char* Text;
    } rows[] = {
        {ENOENT, "File Not Found"},
        {ENOTDIR, "Path Not Found"},
        {EACCES, "Access Denied"},
        {EPERM, "Access Denied"},
        {ENOMEM, "Insufficient Memory"},
        {EROFS, "Media Is Write Protected"},
        {ENOMEDIUM, "Device Not Ready"},
        {EBUSY, "File In Use"},
        {ETXTBSY, "File In Use"},
        {ENOSPC, "Disk Full"},
        {EDQUOT, "Disk Full"},
        {EIO, "Corrupt File Or Disk"},
        {ENOEXEC, "Not A Windows Or MSDos Program"},
        {EINVAL, "General Failure"},
        {0, "General Failure"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LastErrorText(row.Code),
                  QStringLiteral("[Error:%1] %2").arg(row.Code).arg(QString::fromLatin1(row.Text)));
    }
    errno = EACCES;
    EXPECT_EQ(LastErrorText(), QStringLiteral("[Error:%1] Access Denied").arg(EACCES));
}

// ---- file helpers ----

class UtilsFiles : public TIsolatedTest
{
};

TEST_F(UtilsFiles, ReadFilePrefix)
{
    const QString path = WriteFile(QStringLiteral("data.bin"), QByteArray("0123456789"));
    const struct {
        qint64 Limit;
        QByteArray Expected;
    } rows[] = {
        {0, "0123456789"},   {3, "012"},         {10, "0123456789"},
        {100, "0123456789"}, {-1, "0123456789"}, {Q_INT64_C(1) << 50, "0123456789"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ReadFilePrefix(path, row.Limit), row.Expected) << row.Limit;
    EXPECT_EQ(ReadFilePrefix(WriteFile(QStringLiteral("empty"), {}), 5), QByteArray());
    EXPECT_THROW(ReadFilePrefix(TestFolder() + QStringLiteral("/missing"), 0), EFileError);
}

TEST_F(UtilsFiles, WriteFileBytesCreatesTruncatesAndFails)
{
    const QString path = WriteFile(QStringLiteral("out.txt"), QByteArray("old longer content"));
    WriteFileBytes(path, QByteArray("new"));
    EXPECT_EQ(ReadFile(path), QByteArray("new"));

    WriteFileBytes(path, QByteArray());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);

    const QString fresh = TestFolder() + QStringLiteral("/fresh.txt");
    WriteFileBytes(fresh, QByteArray());
    EXPECT_TRUE(QFileInfo::exists(fresh));

    EXPECT_THROW(WriteFileBytes(TestFolder() + QStringLiteral("/no/such/folder/f"), "x"),
                 EFileError);
}

TEST_F(UtilsFiles, GetFileSize)
{
    EXPECT_EQ(GetFileSize(WriteFile(QStringLiteral("five"), QByteArray("12345"))), 5);
    EXPECT_EQ(GetFileSize(TestFolder() + QStringLiteral("/missing")), 0);
    EXPECT_EQ(GetFileSize(TestFolder()), 0);
    EXPECT_EQ(GetFileSize(QString()), 0);
}

TEST_F(UtilsFiles, ReadStoredString)
{
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Test\\Sub"), true));
        registry.WriteString(QStringLiteral("Name"), QStringLiteral("value"));
        registry.WriteInteger(QStringLiteral("Number"), 5);
        registry.CloseKey();
    }
    EXPECT_EQ(ReadStoredString(TRegistry::rkCurrentUser, QStringLiteral("\\Software\\Test\\Sub"),
                               QStringLiteral("Name")),
              QStringLiteral("value"));
    EXPECT_EQ(ReadStoredString(TRegistry::rkCurrentUser, QStringLiteral("\\Software\\Test\\Sub"),
                               QStringLiteral("Number")),
              QString());
    EXPECT_EQ(ReadStoredString(TRegistry::rkCurrentUser, QStringLiteral("\\Software\\Test\\Sub"),
                               QStringLiteral("Missing")),
              QString());
    // A missing key reads as empty and is created.
    EXPECT_EQ(ReadStoredString(TRegistry::rkCurrentUser, QStringLiteral("\\Software\\Test\\New"),
                               QStringLiteral("Name")),
              QString());
    TRegistry registry;
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("\\Software\\Test\\New")));
}

// ---- message boxes ----

namespace
{

struct TRecordedBox {
    QString Caption;
    QString Text;
    int Flags = 0;
};

class UtilsMessageBox : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        m_previous =
            SetMessageBoxHandler([this](const QString& caption, const QString& text, int flags) {
                m_boxes.append({caption, text, flags});
                return m_answer;
            });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(m_previous);
        SetShellOpener({});
        TIsolatedTest::TearDown();
    }

    QList<TRecordedBox> m_boxes;
    int m_answer = IDOK;

private:
    TMessageBoxHandler m_previous;
};

} // namespace

TEST_F(UtilsMessageBox, MessageBoxUsesTheApplicationTitle)
{
    QCoreApplication::setApplicationName(QStringLiteral("Tessary"));
    m_answer = IDNO;
    EXPECT_EQ(MessageBox(QStringLiteral("Save?"), MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0].Caption, QStringLiteral("Tessary"));
    EXPECT_EQ(m_boxes[0].Text, QStringLiteral("Save?"));
    EXPECT_EQ(m_boxes[0].Flags, MB_YESNO | MB_ICONQUESTION);
}

TEST_F(UtilsMessageBox, WithoutHandlerWritesStderrAndAnswersTheDefault)
{
    const TMessageBoxHandler recorder = SetMessageBoxHandler({});
    const struct {
        int Flags;
        int Expected;
    } rows[] = {
        {MB_OK, IDOK},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_OKCANCEL | MB_DEFBUTTON3, IDOK}, // no third button: the first
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const auto& row : rows) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShowMessageBox(QStringLiteral("Caption"), QStringLiteral("the text"), row.Flags),
                  row.Expected)
            << row.Flags;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: the text\n");
    }
    SetMessageBoxHandler(recorder);
}

TEST_F(UtilsMessageBox, WidgetFollowsTheFlags)
{
    const struct {
        int Flags;
        QMessageBox::StandardButtons Buttons;
        QMessageBox::Icon Icon;
        QMessageBox::StandardButton Default;
        QMessageBox::StandardButton Escape;
    } rows[] = {
        {MB_OK, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok},
        {MB_OKCANCEL | MB_ICONERROR, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Critical,
         QMessageBox::Ok, QMessageBox::Cancel},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Question, QMessageBox::No, QMessageBox::No},
        {MB_YESNOCANCEL | MB_ICONWARNING, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Warning, QMessageBox::Yes, QMessageBox::Cancel},
        {MB_RETRYCANCEL | MB_ICONINFORMATION, QMessageBox::Retry | QMessageBox::Cancel,
         QMessageBox::Information, QMessageBox::Retry, QMessageBox::Cancel},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::NoIcon,
         QMessageBox::Ignore, QMessageBox::NoButton},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Flags);
        const auto box =
            CreateMessageBox(nullptr, QStringLiteral("Cap"), QStringLiteral("<b>x</b>"), row.Flags);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Cap"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->standardButtons(), row.Buttons);
        EXPECT_EQ(box->icon(), row.Icon);
        EXPECT_EQ(box->standardButton(box->defaultButton()), row.Default);
        if (row.Escape != QMessageBox::NoButton) {
            EXPECT_EQ(box->standardButton(box->escapeButton()), row.Escape);
        }
    }
}

TEST_F(UtilsMessageBox, InstalledHandlerReturnsTheButtonClicked)
{
    InstallMessageBoxHandler();
    QString seenTitle;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ShowMessageBox(QStringLiteral("Question"), QStringLiteral("Go on?"),
                             MB_YESNOCANCEL | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(seenTitle, QStringLiteral("Question"));
}

// ---- shell open ----

namespace
{

class UtilsShellOpen : public UtilsMessageBox
{
protected:
    // A program that writes its argument count and then each argument on a line of its own to
    // <script>.out, through a rename so a reader never sees half of it.
    QString WriteRecorder(const QString& name)
    {
        const QString path = WriteFile(
            name, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
                  "> \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        return path;
    }

    // The lines a recorder wrote (count first), waiting for the detached process.
    static QStringList Recorded(const QString& recorder)
    {
        const QString out = recorder + QStringLiteral(".out");
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo::exists(out) && timer.elapsed() < 10000)
            QThread::msleep(20);
        QString text = QString::fromUtf8(ReadFile(out));
        text.chop(1);
        return text.split(QLatin1Char('\n'));
    }

    QString ExpectedFailure(const QString& target, const QString& parameters, int code) const
    {
        return QStringLiteral("Function ShellExecute(%1, %2)\nReturned: %3")
            .arg(target, parameters, LastErrorText(code));
    }
};

} // namespace

TEST_F(UtilsShellOpen, FailureShowsTheErrorBox)
{
    const QString file = WriteFile(QStringLiteral("plain.txt"), "x");
    const struct {
        const char* Name;
        QString Target;
        QString Parameters;
        QString Opener;
        int Code;
    } rows[] = {
        {"missing file", TestFolder() + QStringLiteral("/missing.txt"), QStringLiteral("-x"),
         QString(), ENOENT},
        {"path through a file", file + QStringLiteral("/inner"), QString(), QString(), ENOTDIR},
        {"empty target", QString(), QString(), QString(), ENOENT},
        {"launcher missing", file, QString(), TestFolder() + QStringLiteral("/no-opener"), ENOENT},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        m_boxes.clear();
        SetShellOpener(row.Opener.isEmpty() ? WriteRecorder(QStringLiteral("opener")) : row.Opener);
        EXPECT_FALSE(ShellOpen(row.Target, row.Parameters));
        ASSERT_EQ(m_boxes.size(), 1);
        EXPECT_EQ(m_boxes[0].Caption, QStringLiteral("Error"));
        EXPECT_EQ(m_boxes[0].Flags & MB_ICONMASK, MB_ICONWARNING);
        EXPECT_EQ(m_boxes[0].Text, ExpectedFailure(row.Target, row.Parameters, row.Code));
    }
}

TEST_F(UtilsShellOpen, ProgramTheSystemCannotRunFails)
{
    const QString garbage = WriteFile(QStringLiteral("garbage.bin"), QByteArray(64, '\x01'));
    QFile::setPermissions(garbage, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(ShellOpen(garbage, QStringLiteral("arg")));
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0].Text, ExpectedFailure(garbage, QStringLiteral("arg"), ENOEXEC));
}

TEST_F(UtilsShellOpen, HostileFileNameReachesTheLauncherAsOneArgument)
{
    const QString opener = WriteRecorder(QStringLiteral("opener"));
    SetShellOpener(opener);
    const QString name = QStringLiteral("-x;$(touch pwned) `touch pwned2` \"q\" 'a' |b&.txt");
    const QString file = WriteFile(name, "text");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(TestFolder()));
    const bool opened = ShellOpen(name, QStringLiteral("ignored; touch pwned3"));
    QDir::setCurrent(previous);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(m_boxes.isEmpty());
    // Relative names arrive absolute, so a leading "-" is never taken for an option.
    EXPECT_EQ(Recorded(opener), (QStringList{QStringLiteral("1"), file}));
    EXPECT_EQ(QDir(TestFolder()).entryList({QStringLiteral("pwned*")}), QStringList());
}

TEST_F(UtilsShellOpen, UrlReachesTheLauncherUnchanged)
{
    const QString opener = WriteRecorder(QStringLiteral("opener"));
    SetShellOpener(opener);
    const QString url = QStringLiteral("https://example.org/check?a=1&b=%24(id);x");
    EXPECT_TRUE(ShellOpen(url));
    EXPECT_EQ(Recorded(opener), (QStringList{QStringLiteral("1"), url}));
}

TEST_F(UtilsShellOpen, ProgramGetsItsParametersAsArgumentsWithoutAShell)
{
    SetShellOpener(WriteRecorder(QStringLiteral("opener")));
    const QString program = WriteRecorder(QStringLiteral("program"));
    EXPECT_TRUE(ShellOpen(program, QStringLiteral("one \"two three\" $(touch pwned);x `id` |y")));
    EXPECT_EQ(Recorded(program),
              (QStringList{"6", "one", "two three", "$(touch", "pwned);x", "`id`", "|y"}));
    EXPECT_EQ(QDir(TestFolder()).entryList({QStringLiteral("pwned*")}), QStringList());
}

TEST_F(UtilsShellOpen, ExecutableWithoutParametersIsOpenedNotRun)
{
    const QString opener = WriteRecorder(QStringLiteral("opener"));
    SetShellOpener(opener);
    const QString program = WriteRecorder(QStringLiteral("program"));
    EXPECT_TRUE(ShellOpen(program));
    EXPECT_EQ(Recorded(opener), (QStringList{QStringLiteral("1"), program}));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral(".out")));
}
