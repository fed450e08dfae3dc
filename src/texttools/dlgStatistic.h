#pragma once

// File Statistics: the active page's file (name, place, size, time stamps, read-only state) on
// the first sheet, and for a text page the counts of its lines, words and letters, of the
// selection, and the time a transfer of the file would take, on the second.

#include "platform/dlgSimple.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TPageEditor;

class TDialogStatistic : public TDialogSimple
{
    Q_OBJECT
public:
    TDialogStatistic(TPageEditor& page, QWidget* parent = nullptr);

    // After the dialog closed: when the read-only box was clicked and the page has a file, the
    // file's owner write permission and the page follow the box. A failure is reported.
    void ApplyReadOnly();

private:
    void FillGeneral();
    void FillStatistics();
    void UpdateTransferTime();

    TPageEditor& m_page;
    qint64 m_fileSize = 0;
    bool m_touched = false;

    QTabWidget* Pages = nullptr;
    QLabel* imgIcon = nullptr;
    QLineEdit* txtFileTitle = nullptr;
    QLineEdit* txtFileName = nullptr;
    QLineEdit* txtLocation = nullptr;
    QLineEdit* txtSize = nullptr;
    QLineEdit* txtMSDOSName = nullptr;
    QLineEdit* txtCreated = nullptr;
    QLineEdit* txtLastModified = nullptr;
    QLineEdit* txtLastAccess = nullptr;
    QCheckBox* chkReadOnly = nullptr;
    QCheckBox* chkModfified = nullptr;
    QLineEdit* lSize = nullptr;
    QLineEdit* lSelSize = nullptr;
    QLineEdit* lNumLines = nullptr;
    QLineEdit* lNumWords = nullptr;
    QLineEdit* lNumLett = nullptr;
    QLineEdit* lSelWords = nullptr;
    QLineEdit* lSelLett = nullptr;
    QComboBox* cboConnection = nullptr;
    QLineEdit* txtDownTime = nullptr;
};
