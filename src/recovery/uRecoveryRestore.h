#pragma once

// What the recovery list does with a snapshot of an earlier run: bring it back as a page, or show
// how it differs from the file on disk.

#include "recovery/uRecoverySnapshot.h"

#include <QByteArray>
#include <QString>

class TPageCollector;
class TPageSource;

// Opens the snapshot as a modified page: an untitled one gets the lowest free untitled number, a
// page of a file takes the file's name (Save writes it there, asking first when the file changed
// since the snapshot's stamp). A page that shows the file already takes the text when it has no
// unsaved changes; with unsaved changes of its own it is left alone. nullptr with the reason in
// error when nothing was restored.
TPageSource* RestoreSnapshot(TPageCollector& pages, const TTextSnapshot& snapshot,
                             QString* error = nullptr);

// The unified difference from the file as it is on disk now (read in the snapshot's encoding and
// charset; nothing for an untitled page or a missing file) to the snapshot's text.
QByteArray SnapshotDifferences(const TTextSnapshot& snapshot);
// A new read-only page that shows SnapshotDifferences; nullptr when no window could be made.
TPageSource* ShowSnapshotDifferences(TPageCollector& pages, const TTextSnapshot& snapshot);

// The name the recovery list shows for a snapshot: the file, or "Untitled-N".
QString SnapshotDisplayName(const TTextPageState& state, int untitledNumber);
