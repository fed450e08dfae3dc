// TMainDialog: what a click on a status bar panel does, and the lock keys' panels. The caret and
// size panels wait for the Go To Line and File Statistics commands.

#include "shell/dlgMain.h"

#include "documents/frmSource.h"
#include "platform/wdgSourceEditor.h"
#include "shell/wdgEventHook.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

void TMainDialog::ConnectStatusPanelClicks()
{
    // One filter serves all seven panels. Returning true consumes the release; returning false
    // leaves it to the label.
    auto* clicks = new TEventHook(this, [this](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* panel = qobject_cast<QLabel*>(watched);
        // A release outside the panel, such as after dragging off it, is ignored, so only a click
        // completed on the panel counts.
        if (mouse->button() != Qt::LeftButton || !panel ||
            !panel->rect().contains(mouse->position().toPoint()))
            return false;
        // The lock panels are checked before the hex test, so they answer on any page.
        if (panel == lblNumLock || panel == lblCapsLock) {
            // Where the server refuses, the click does nothing.
            if (m_lockKeys)
                m_lockKeys->Toggle(panel == lblNumLock ? TLockKey::lkNumLock
                                                       : TLockKey::lkCapsLock);
            UpdateLockPanels();
            return true;
        }
        if (panel == lblSpell) {
            SpellPanelClicked();
            return true;
        }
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
            // This flips between insert and overwrite, and the status bar is redrawn to show the
            // new mode.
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
    for (QLabel* panel :
         {lblNumLock, lblCapsLock, lblInsertMode, lblSpell, lblScheme, lblCharset, lblLineBreak})
        panel->installEventFilter(clicks);
}

void TMainDialog::SetLockKeys(std::unique_ptr<TLockKeys> keys)
{
    m_lockKeys = std::move(keys);
    // Without lock keys both panels are hidden, and the polling timer runs only while keys are
    // present.
    lblNumLock->setVisible(m_lockKeys != nullptr);
    lblCapsLock->setVisible(m_lockKeys != nullptr);
    if (m_lockKeys)
        m_lockTimer->start();
    else
        m_lockTimer->stop();
    UpdateLockPanels();
}

QLabel* TMainDialog::LockPanel(TLockKey key) const
{
    return key == TLockKey::lkNumLock ? lblNumLock : lblCapsLock;
}

bool TMainDialog::LockPanelShowsOn(TLockKey key) const
{
    const QLabel* panel = LockPanel(key);
    // A panel counts as on when its text colour equals the window's active WindowText colour, the
    // colour UpdateLockPanels gives to a lock that is on.
    return panel->palette().color(QPalette::WindowText) ==
           palette().color(QPalette::Active, QPalette::WindowText);
}

void TMainDialog::UpdateLockPanels()
{
    if (!m_lockKeys)
        return;
    for (const TLockKey key : {TLockKey::lkNumLock, TLockKey::lkCapsLock}) {
        // A lock that cannot be read shows as off.
        const bool on = m_lockKeys->IsOn(key).value_or(false);
        const QColor color =
            palette().color(on ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        QLabel* panel = LockPanel(key);
        // An unchanged colour is skipped, so a repeated update where nothing changed sets no
        // palette.
        if (panel->palette().color(QPalette::WindowText) == color)
            continue;
        QPalette colors = panel->palette();
        colors.setColor(QPalette::WindowText, color);
        panel->setPalette(colors);
    }
}
