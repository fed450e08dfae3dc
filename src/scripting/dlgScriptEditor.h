#pragma once

// The script editor: one script's code with JavaScript highlighting. OK saves a changed text to
// the user's scripts folder (a shipped script is so copied there), Cancel keeps the file.

#include "platform/dlgSimple.h"
#include "scripting/uScriptCatalogue.h"

class QLineEdit;
class TSourceEditor;

class TDialogScriptEditor : public TDialogSimple
{
    Q_OBJECT
public:
    TDialogScriptEditor(const TScriptCatalogue& catalogue, const QString& name,
                        QWidget* parent = nullptr);

    TSourceEditor* Editor() const { return edCode; }
    QString Code() const;
    // Why the last OK could not save; empty when it could.
    QString SaveError() const { return m_saveError; }

    // Opens the page about scripts of the help folder; false (after saying so) when it fails.
    static bool ShowScriptsHelp();

    // OK saves a changed text first; a failed save keeps the dialog open.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const TScriptCatalogue m_catalogue;
    QString m_name;
    QString m_saveError;
    QLineEdit* edtName = nullptr;
    TSourceEditor* edCode = nullptr;
};
