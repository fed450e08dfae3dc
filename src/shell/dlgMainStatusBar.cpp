// TMainDialog: what a click on a status bar panel does. The caret and size panels wait for the
// Go To Line and File Statistics commands.

#include "shell/dlgMain.h"

#include "documents/frmSource.h"
#include "platform/wdgSourceEditor.h"
#include "shell/wdgEventHook.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

void TMainDialog::ConnectStatusPanelClicks()
{
    auto* clicks = new TEventHook(this, [this](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* panel = qobject_cast<QLabel*>(watched);
        if (mouse->button() != Qt::LeftButton || !panel ||
            !panel->rect().contains(mouse->position().toPoint()))
            return false;
        // On a hex page only the charset panel answers: it offers the hex charset items.
        if (ActiveHexForm()) {
            if (panel != lblCharset)
                return false;
            UpdateHexCharsetChecks();
            PopUpAtPanel(submenuHexChar, panel, false);
            return true;
        }
        TFormSource* form = ActiveSourceForm();
        if (!form)
            return false;
        if (panel == lblInsertMode) {
            form->Editor().setOverwriteMode(!form->Editor().overwriteMode());
            UpdateStatusBar();
        } else if (panel == lblScheme) {
            UpdateRunTimeMenuChecks();
            PopUpAtPanel(subMenuCS, panel, false);
        } else if (panel == lblCharset) {
            UpdateRunTimeMenuChecks();
            PopUpAtPanel(subMenuCharset, panel, false);
        } else if (panel == lblLineBreak) {
            UpdateRunTimeMenuChecks();
            PopUpAtPanel(subMenuLine, panel, true);
        } else {
            return false;
        }
        return true;
    });
    for (QLabel* panel : {lblInsertMode, lblScheme, lblCharset, lblLineBreak})
        panel->installEventFilter(clicks);
}
