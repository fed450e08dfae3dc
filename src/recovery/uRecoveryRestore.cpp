/*
 * Turns a snapshot from an earlier run back into a page, or into a read-only page that lists how
 * it differs from its file on disk. RestoreSnapshot picks the target page: an open page of the
 * same file with no unsaved changes, a new text page, or a new untitled page. It hands that page
 * the state and text through RestoreState, then refreshes and shows it. SnapshotDifferences reads
 * the file in the snapshot's own encoding and charset, so the comparison is against the text a
 * page would show.
 */
#include "recovery/uRecoveryRestore.h"

#include "base/uLanguage.h"
#include "documents/uCharsetStream.h"
#include "documents/uPageCollector.h"
#include "documents/uPageSource.h"
#include "recovery/uLineDiff.h"

#include <QFile>

namespace
{
constexpr int cStrUntitled = 192;

// The file's text as a page in that encoding and charset would show it; nothing when it cannot
// be read.
std::optional<QByteArray> ReadFileText(const QString& fileName, const TCharsetWriting& writing)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    TTextDecoder decoder(writing.Encoding, writing.Charset);
    QByteArray text;
    for (;;) {
        // The file is read in blocks of 1 << 20 bytes (1 MiB). QFile::read returns an empty block
        // both at the end of the file and on a read error, so either one ends the loop.
        const QByteArray block = file.read(1 << 20);
        if (block.isEmpty())
            break;
        decoder.Feed(block, text);
    }
    decoder.Finish(text);
    return text;
}

} // namespace

QString SnapshotDisplayName(const TTextPageState& state, int untitledNumber)
{
    if (!state.FileName.isEmpty())
        return state.FileName;
    // An untitled page gets the language entry cStrUntitled, a dash and its number. For number 3,
    // that is the entry followed by "-3".
    return GetLanguage().Entry(cStrUntitled) + QLatin1Char('-') + QString::number(untitledNumber);
}

TPageSource* RestoreSnapshot(TPageCollector& pages, const TTextSnapshot& snapshot, QString* error)
{
    const QString& fileName = snapshot.State.FileName;
    TPageSource* page = nullptr;
    if (!fileName.isEmpty()) {
        if (TPageEditor* open = pages.FindPage(fileName)) {
            page = dynamic_cast<TPageSource*>(open);
            // Only a TPageSource can take restored text. An open page of another kind, or one that
            // is modified or read-only, is refused rather than overwritten.
            if (!page || page->GetModified() || page->GetReadOnly()) {
                if (error)
                    *error = QStringLiteral("%1 is open with changes of its own; save or close it "
                                            "first.")
                                 .arg(fileName);
                return nullptr;
            }
        } else {
            // The cast gives nullptr if NewPage returns a page of another kind, and the check
            // below catches it.
            page = dynamic_cast<TPageSource*>(pages.NewPage(TFileKind::fkText));
        }
    } else {
        page = pages.NewUntitledPage();
    }
    if (!page) {
        if (error)
            *error = QStringLiteral("No window could be made for %1.")
                         .arg(SnapshotDisplayName(snapshot.State, snapshot.UntitledNumber));
        return nullptr;
    }
    if (!page->RestoreState(snapshot.State, snapshot.Text)) {
        if (error)
            *error = QStringLiteral("The text of %1 is too large for the editor.")
                         .arg(SnapshotDisplayName(snapshot.State, snapshot.UntitledNumber));
        return nullptr;
    }
    pages.RefreshViews(page);
    pages.ShowPage(page);
    return page;
}

QByteArray SnapshotDifferences(const TTextSnapshot& snapshot)
{
    const QString& fileName = snapshot.State.FileName;
    const QString name = SnapshotDisplayName(snapshot.State, snapshot.UntitledNumber);
    std::optional<QByteArray> onDisk;
    // onDisk stays empty for an untitled page or an unreadable file. The diff then starts from
    // empty text, with /dev/null as the old name, as unified diffs show a new file.
    if (!fileName.isEmpty())
        onDisk = ReadFileText(fileName, snapshot.State.Writing);
    return UnifiedDiff(onDisk.value_or(QByteArray()), snapshot.Text,
                       onDisk ? fileName + QStringLiteral(" (on disk)")
                              : QStringLiteral("/dev/null"),
                       name + QStringLiteral(" (recovered)"));
}

TPageSource* ShowSnapshotDifferences(TPageCollector& pages, const TTextSnapshot& snapshot)
{
    TPageSource* page = pages.NewUntitledPage();
    if (!page)
        return nullptr;
    QByteArray differences = SnapshotDifferences(snapshot);
    // An empty diff means the texts are equal, so a sentence is shown instead of a blank page.
    if (differences.isEmpty())
        differences = "(The recovered text is the same as the file on disk.)\n";
    page->SetText(QString::fromUtf8(differences));
    // Modified is cleared after SetText so the diff page does not count as unsaved text, and
    // read-only keeps it from being edited.
    page->Buffer().SetModified(false);
    page->SetReadOnly(true);
    page->UpdateCaption();
    return page;
}
