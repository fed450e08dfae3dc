/*
 * Tests the hand-off a second copy sends to the running copy. It covers the exact bytes of the
 * folder record and the argument record, the rejection of malformed records, and the order in
 * which THandOffReceiver acts on the main window. A hand-off is a folder record followed by an
 * argument block. The receiver changes to the sender's folder and replies before it brings the
 * window to front and opens anything. Hand-offs that arrive while the receiver is draining or
 * opening are only collected, and the outer call opens them. TRecordingWindow logs every window
 * operation as text, so each test compares the whole sequence.
 */
#include "shell/uHandOff.h"
#include "platform/uDesktop.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <stdexcept>

namespace
{

// The explicit size keeps embedded NUL bytes; building from the pointer alone would stop at the
// first NUL.
QByteArray Bytes(const char* text, qsizetype size)
{
    return QByteArray(text, size);
}

TEST(HandOffRecordTest, RecordsHaveTheExactByteLayout)
{
    // A folder record is just the path as UTF-8, so "ü" becomes the two bytes c3 bc, with no count
    // and no trailing NUL.
    EXPECT_EQ(BuildFolderRecord(QStringLiteral("/home/ü")), QByteArray("/home/\xc3\xbc"))
        << "the path's UTF-8 bytes, no terminator";
    const QByteArray block =
        BuildArgumentRecord(QStringLiteral("/usr/bin/tessary"),
                            {QStringLiteral("a.c"), QString(), QStringLiteral("ü")});
    // Layout: a 4-byte little-endian count (4 here: the program path plus three arguments), then
    // each string as UTF-8 with a NUL. So 4 + 17 for the 16-character path and its NUL, + 4 for
    // "a.c\0", + 1 for the empty argument, + 3 for "ü" = 29 bytes.
    const QByteArray expected = Bytes("\x04\x00\x00\x00"
                                      "/usr/bin/tessary\0"
                                      "a.c\0"
                                      "\0"
                                      "\xc3\xbc\0",
                                      4 + 17 + 4 + 1 + 3);
    // Comparing hex dumps makes a failure print the byte that differs.
    EXPECT_EQ(block.toHex(' '), expected.toHex(' '));

    QStringList strings;
    // Parsing the record back yields the same four strings, including the empty argument.
    ASSERT_TRUE(ParseArgumentRecord(block.constData(), block.size(), strings));
    EXPECT_EQ(strings, (QStringList{QStringLiteral("/usr/bin/tessary"), QStringLiteral("a.c"),
                                    QString(), QStringLiteral("ü")}));
    QString folder;
    // The length is passed explicitly, so the folder record needs no terminator.
    ASSERT_TRUE(ParseFolderRecord("/home/u", 7, folder));
    EXPECT_EQ(folder, QStringLiteral("/home/u"));
}

// One row of the malformed-record table; Name becomes the generated test's name through the lambda
// in INSTANTIATE_TEST_SUITE_P.
struct TMalformedCase {
    const char* Name;
    QByteArray Record;
};

class MalformedArgumentRecordTest : public ::testing::TestWithParam<TMalformedCase>
{
};

// Besides returning false, a rejected record must leave the caller's list exactly as it was.
TEST_P(MalformedArgumentRecordTest, IsRejected)
{
    const QByteArray& record = GetParam().Record;
    QStringList strings{QStringLiteral("untouched")};
    EXPECT_FALSE(ParseArgumentRecord(record.constData(), record.size(), strings));
    EXPECT_EQ(strings, QStringList{QStringLiteral("untouched")});
}

// The count is the first four little-endian bytes. "ffffffff" is -1 as a signed value and
// "ffffff7f" is 0x7fffffff, both far from the one string that follows. The last two rows have a
// correct count but a string with no NUL, or extra bytes after the final NUL.
INSTANTIATE_TEST_SUITE_P(
    Rows, MalformedArgumentRecordTest,
    ::testing::Values(TMalformedCase{"empty", QByteArray()},
                      TMalformedCase{"shorter_than_the_count", Bytes("\x01\x00\x00", 3)},
                      TMalformedCase{"count_zero", Bytes("\x00\x00\x00\x00", 4)},
                      TMalformedCase{"count_negative", Bytes("\xff\xff\xff\xff"
                                                             "a\0",
                                                             6)},
                      TMalformedCase{"count_larger_than_the_data", Bytes("\x03\x00\x00\x00"
                                                                         "a\0b\0",
                                                                         8)},
                      TMalformedCase{"count_huge", Bytes("\xff\xff\xff\x7f"
                                                         "a\0",
                                                         6)},
                      TMalformedCase{"last_string_without_terminator", Bytes("\x02\x00\x00\x00"
                                                                             "a\0bc",
                                                                             8)},
                      TMalformedCase{"bytes_after_the_last_string", Bytes("\x01\x00\x00\x00"
                                                                          "a\0zz",
                                                                          8)}),
    [](const ::testing::TestParamInfo<TMalformedCase>& info) { return info.param.Name; });

// A folder record is refused when it is empty, relative, holds a NUL inside, or is a null pointer
// with a nonzero size; the output is untouched in every case.
TEST(HandOffRecordTest, MalformedFolderRecordsAreRejected)
{
    QString folder = QStringLiteral("untouched");
    EXPECT_FALSE(ParseFolderRecord("", 0, folder));
    EXPECT_FALSE(ParseFolderRecord("relative/path", 13, folder));
    EXPECT_FALSE(ParseFolderRecord("/home\0/u", 8, folder));
    EXPECT_FALSE(ParseFolderRecord(nullptr, 5, folder));
    EXPECT_EQ(folder, QStringLiteral("untouched"));
}

// Records the main window operations the receiver calls; hooks let a test act in the middle.
class TRecordingWindow : public TMainWindowOperations
{
public:
    // Every operation appends one line here in call order, so tests compare whole sequences.
    QStringList Calls;
    // Runs after the "open" line is logged, letting a test send a nested hand-off or throw from
    // inside opening.
    std::function<void(const QString&)> OnOpen;
    // The throw happens after "front" is logged, so the call still shows in Calls.
    bool ThrowOnFront = false;
    void OpenFileAt(const QString& fileName, int column, int line) override
    {
        Calls << QStringLiteral("open %1 %2 %3").arg(fileName).arg(column).arg(line);
        if (OnOpen)
            OnOpen(fileName);
    }
    void NewUntitledPage() override { Calls << QStringLiteral("new"); }
    void BringToFront() override
    {
        Calls << QStringLiteral("front");
        if (ThrowOnFront)
            throw std::runtime_error("front failed");
    }
    void ChangeDirectory(const QString& folder) override
    {
        Calls << QStringLiteral("cd ") + folder;
    }
    void RunCommandLineScript(const QString& path) override
    {
        Calls << QStringLiteral("script ") + path;
    }
};

// Each test gets two fresh folders and a message-box handler that collects texts in Messages and
// answers IDOK, so reported errors are checked instead of shown.
class HandOffReceiverTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        m_oldHandler = SetMessageBoxHandler([this](const QString&, const QString& text, int) {
            Messages << text;
            return IDOK;
        });
        FolderA = TestFolder() + QStringLiteral("/a");
        FolderB = TestFolder() + QStringLiteral("/b");
        QDir().mkpath(FolderA);
        QDir().mkpath(FolderB);
    }
    void TearDown() override
    {
        // Restores the handler saved in SetUp, so later tests see the original behaviour.
        SetMessageBoxHandler(m_oldHandler);
        TIsolatedTest::TearDown();
    }
    // One hand-off as a second copy sends it: folder record, then argument block.
    void Send(const QString& folder, const QStringList& arguments)
    {
        // Sent first, so the argument block that follows resolves its names against this folder.
        Receiver.ReceiveRecord(cFolderRecordKind, BuildFolderRecord(folder));
        // The reply callback logs "reply", which places the receiver's answer to the sender among
        // the window calls.
        Receiver.ReceiveRecord(cArgumentRecordKind,
                               BuildArgumentRecord(QStringLiteral("/usr/bin/tessary"), arguments),
                               [this] { Window.Calls << QStringLiteral("reply"); });
    }
    void ExpectIdle()
    {
        // Idle means no receiver call is on the stack and nothing collected is left waiting.
        EXPECT_EQ(Receiver.NestingDepth(), 0);
        EXPECT_TRUE(Receiver.PendingList().isEmpty());
    }

    TRecordingWindow Window;
    // Declared after Window, so the window it refers to is constructed first and destroyed last.
    THandOffReceiver Receiver{Window};
    QString FolderA;
    QString FolderB;
    QStringList Messages;

private:
    TMessageBoxHandler m_oldHandler;
};

TEST_F(HandOffReceiverTest, AMissingFileIsCreatedInTheSendersFolderAndOpenedAfterTheReply)
{
    Send(FolderA, {QStringLiteral("+3"), QStringLiteral("new.txt"), QStringLiteral("--"),
                   QStringLiteral("/x:1")});
    // The reply comes before "front" and any "open", so the sender is answered before files open.
    EXPECT_EQ(Window.Calls, (QStringList{QStringLiteral("cd ") + FolderA, QStringLiteral("reply"),
                                         QStringLiteral("front"),
                                         QStringLiteral("open %1/new.txt -1 3").arg(FolderA),
                                         QStringLiteral("open /x:1 -1 -1")}));
    EXPECT_TRUE(QFileInfo(FolderA + QStringLiteral("/new.txt")).isFile());
    ExpectIdle();
}

TEST_F(HandOffReceiverTest, AHandOffWithoutFilesOpensAnUntitledPage)
{
    // Both an empty argument list and one holding only "/p" and "/x:5" open an untitled page and
    // no file.
    Send(FolderA, {});
    Send(FolderA, {QStringLiteral("/p"), QStringLiteral("/x:5")});
    EXPECT_EQ(Window.Calls.count(QStringLiteral("new")), 2);
    EXPECT_EQ(Window.Calls.filter(QStringLiteral("open")), QStringList());
}

TEST_F(HandOffReceiverTest, TwoHandOffsArrivingTogetherOpenEachOfTheirFiles)
{
    bool second = false;
    // The drain hook runs while the receiver is inside its call. std::exchange makes it send the
    // second hand-off only on its first run, so the nesting stops.
    Receiver.SetDrain([&] {
        EXPECT_GE(Receiver.NestingDepth(), 1);
        if (!std::exchange(second, true))
            Send(FolderB, {QStringLiteral("two.txt"), QStringLiteral("three.txt")});
    });
    Send(FolderA, {QStringLiteral("one.txt"), QStringLiteral("/y:7")});
    EXPECT_EQ(Window.Calls, (QStringList{QStringLiteral("cd ") + FolderA, QStringLiteral("reply"),
                                         QStringLiteral("cd ") + FolderB, QStringLiteral("reply"),
                                         QStringLiteral("front"),
                                         QStringLiteral("open %1/one.txt -1 7").arg(FolderA),
                                         QStringLiteral("open %1/two.txt -1 -1").arg(FolderB),
                                         QStringLiteral("open %1/three.txt -1 -1").arg(FolderB)}))
        << "both are collected before anything opens; each name keeps its sender's folder";
    ExpectIdle();
}

TEST_F(HandOffReceiverTest, AHandOffArrivingWhileFilesOpenIsOpenedToo)
{
    // A hand-off sent from inside OpenFileAt is only collected (depth stays 1); the outer loop
    // opens late.txt after one.txt.
    Window.OnOpen = [&](const QString& name) {
        if (name.endsWith(QLatin1String("one.txt"))) {
            Send(FolderB, {QStringLiteral("late.txt")});
            EXPECT_EQ(Receiver.NestingDepth(), 1) << "the inner call only collected";
        }
    };
    Send(FolderA, {QStringLiteral("one.txt")});
    EXPECT_EQ(Window.Calls.filter(QStringLiteral("open")),
              (QStringList{QStringLiteral("open %1/one.txt -1 -1").arg(FolderA),
                           QStringLiteral("open %1/late.txt -1 -1").arg(FolderB)}));
    ExpectIdle();
}

TEST_F(HandOffReceiverTest, AnErrorLeavesTheReceiverIdleAndTheNextHandOffWorks)
{
    // The exception from BringToFront escapes Send, yet the receiver must still end idle and
    // handle the next hand-off normally.
    Window.ThrowOnFront = true;
    EXPECT_THROW(Send(FolderA, {QStringLiteral("lost.txt")}), std::runtime_error);
    ExpectIdle();

    Window.ThrowOnFront = false;
    Window.Calls.clear();
    Send(FolderB, {QStringLiteral("next.txt")});
    EXPECT_EQ(Window.Calls.filter(QStringLiteral("open")),
              QStringList{QStringLiteral("open %1/next.txt -1 -1").arg(FolderB)});
    ExpectIdle();
}

TEST_F(HandOffReceiverTest, AFileThatFailsToOpenIsReportedAndDoesNotStopTheOthers)
{
    // A throw while opening one file becomes a message box with the exception's text; good.txt is
    // still opened.
    Window.OnOpen = [](const QString& name) {
        if (name.endsWith(QLatin1String("bad.txt")))
            throw std::runtime_error("cannot open bad.txt");
    };
    Send(FolderA, {QStringLiteral("bad.txt"), QStringLiteral("good.txt")});
    EXPECT_EQ(Window.Calls.filter(QStringLiteral("open")).size(), 2);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("cannot open bad.txt")});
    ExpectIdle();
}

TEST_F(HandOffReceiverTest, MalformedAndForeignRecordsAreIgnored)
{
    // The count claims 5 strings but only one follows, so the block is ignored and no reply is
    // sent.
    Receiver.ReceiveRecord(cArgumentRecordKind,
                           Bytes("\x05\x00\x00\x00"
                                 "a\0",
                                 6),
                           [this] { Window.Calls << QStringLiteral("reply"); });
    // 1548 is neither record kind, so even a well-formed block under it is ignored.
    Receiver.ReceiveRecord(1548, BuildArgumentRecord(QStringLiteral("p"), {QStringLiteral("x")}));
    Receiver.ReceiveRecord(cFolderRecordKind, QByteArray("relative"));
    EXPECT_EQ(Window.Calls, QStringList());
    ExpectIdle();

    // A folder record is used up by the argument block after it, and by nothing later.
    const QString oldCurrent = QDir::currentPath();
    // The current folder is set to FolderB for the second block; it is restored before the
    // assertions so later tests are unaffected.
    QDir::setCurrent(FolderB);
    Send(FolderA, {QStringLiteral("first.txt")});
    Receiver.ReceiveRecord(
        cArgumentRecordKind,
        BuildArgumentRecord(QStringLiteral("p"), {QStringLiteral("second.txt")}));
    QDir::setCurrent(oldCurrent);
    EXPECT_EQ(Window.Calls.filter(QStringLiteral("open")),
              (QStringList{QStringLiteral("open %1/first.txt -1 -1").arg(FolderA),
                           QStringLiteral("open %1/second.txt -1 -1").arg(FolderB)}))
        << "without its own folder record a block resolves against the current folder";
}

} // namespace

TEST_F(HandOffReceiverTest, AScriptRunsAfterTheFilesOfItsHandOff)
{
    // The script path is resolved against the sender's folder like a file name, and runs after
    // a.txt opens.
    Send(FolderA,
         {QStringLiteral("--run-script"), QStringLiteral("s.js"), QStringLiteral("a.txt")});
    EXPECT_EQ(Window.Calls, (QStringList{QStringLiteral("cd ") + FolderA, QStringLiteral("reply"),
                                         QStringLiteral("front"),
                                         QStringLiteral("open %1/a.txt -1 -1").arg(FolderA),
                                         QStringLiteral("script %1/s.js").arg(FolderA)}));
    ExpectIdle();

    // A script alone opens no untitled page.
    Window.Calls.clear();
    // With only a script there is no untitled page, and here "front" is expected before "reply".
    Send(FolderB, {QStringLiteral("--run-script"), QStringLiteral("/abs/t.js")});
    EXPECT_EQ(Window.Calls,
              (QStringList{QStringLiteral("cd ") + FolderB, QStringLiteral("front"),
                           QStringLiteral("reply"), QStringLiteral("script /abs/t.js")}));
}
