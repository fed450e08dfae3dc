// TMainDialog: the typing aids' commands. Complete Template and Insert Template, Code Completion,
// Auto Correct and Spell Checker act on the active text window through TEditingAids, which
// follows the active window.

#include "base/uCommandNames.h"
#include "documents/frmSource.h"
#include "editing_aids/dlgSpellSettings.h"
#include "editing_aids/wdgEditingAids.h"
#include "options/uApplicationOptions.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

// m_aids is made here with this window as its parent, and StartEditingAids, which calls its Start,
// relies on it being made first.
void TMainDialog::CreateEditingAidsActions()
{
    m_aids = new TEditingAids(GetApplicationOptions(), this);
    m_aids->setObjectName(QStringLiteral("EditingAids"));
    TActionList& actions = Actions();
    // The four template, completion and correction commands share this enabled test, while Spell
    // Checker has its own update.
    const auto enabledOnTextWindow = EnabledOnSourceForm();

    actions.Add(cmd::actEditCTemp, QStringLiteral("Complete Template"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J),
                OnSourceForm([this](TFormSource& form) { m_aids->CompleteTemplate(form); }),
                enabledOnTextWindow);
    // The built-in keys give Ctrl+Shift+J to Complete Template alone: one key for two commands
    // would run neither.
    actions.Add(cmd::actEditITemp, QStringLiteral("Insert Template"), {},
                OnSourceForm([this](TFormSource& form) { m_aids->ShowTemplateMenu(form); }),
                enabledOnTextWindow);
    actions.Add(cmd::actEditCodeCompletion, QStringLiteral("Code Completion"),
                QKeySequence(Qt::CTRL | Qt::Key_Space),
                OnSourceForm([this](TFormSource& form) { m_aids->ShowCompletion(form); }),
                enabledOnTextWindow);
    actions.Add(cmd::actEditAutoCorrect, QStringLiteral("&Auto Correct"),
                QKeySequence(Qt::CTRL | Qt::Key_Q),
                OnSourceForm([this](TFormSource& form) { m_aids->CorrectAll(form); }),
                enabledOnTextWindow);
    // The last argument makes Spell Checker a checkable action; toggling asks for an update so the
    // check mark and the status panel follow the new state.
    actions.Add(
        cmd::actFormatSpellChecker, QStringLiteral("Spell Checker"), QKeySequence(Qt::Key_F7),
        OnSourceForm([this](TFormSource& form) {
            m_aids->SetSpellingOn(form, !m_aids->SpellingOn());
            Actions().ScheduleUpdate();
        }),
        [this](QAction& action) {
            // Spelling must also be available; each update pass redraws the status panel too,
            // which UpdateSpellPanel makes cheap by returning when nothing changed.
            action.setEnabled(ActiveSourceForm() != nullptr && m_aids->SpellingAvailable());
            action.setChecked(m_aids->SpellingOn());
            UpdateSpellPanel();
        },
        true);

    // While the main window is being torn down, window activations are not passed to the aids.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (!m_destroying)
            m_aids->SetActiveForm(window ? qobject_cast<TFormSource*>(window->widget()) : nullptr);
    });
}

void TMainDialog::StartEditingAids()
{
    m_aids->Start(GetApplicationOptions().General().ProgramFolder());
}

void TMainDialog::UpdateSpellPanel()
{
    const bool on = m_aids->SpellingOn();
    const QIcon icon = Action(cmd::actFormatSpellChecker)->icon();
    // Drawn again only when the state or the picture (a theme chosen anew) changed.
    const qint64 key = icon.cacheKey();
    // m_spellPanelKey and m_spellPanelOn hold what was drawn last; both must match for the redraw
    // to be skipped.
    if (m_spellPanelKey == key && m_spellPanelOn == on)
        return;
    m_spellPanelKey = key;
    m_spellPanelOn = on;
    // With no icon the label shows text instead and is greyed while spelling is off.
    if (icon.isNull()) {
        lblSpell->setText(QStringLiteral("ABC"));
        lblSpell->setEnabled(on);
    } else {
        // The picture is as tall as a line of the label's font, for example 16 by 16 for a
        // 16-pixel font, and drawn in the disabled mode while spelling is off.
        const int size = lblSpell->fontMetrics().height();
        lblSpell->setPixmap(icon.pixmap(QSize(size, size), on ? QIcon::Normal : QIcon::Disabled));
    }
    // Unavailability is tested first, so it wins over the on and off tips.
    lblSpell->setToolTip(
        !m_aids->SpellingAvailable()
            ? QStringLiteral("Spell Checker: not used (a click opens its settings)")
        : on ? QStringLiteral("Spell Checker: on")
             : QStringLiteral("Spell Checker: off"));
}

// When spelling is available a click works as the Spell Checker command; otherwise it opens the
// spelling settings and applies their style on OK. Either way every action's state is brought up
// to date.
void TMainDialog::SpellPanelClicked()
{
    if (m_aids->SpellingAvailable()) {
        if (QAction* spell = Action(cmd::actFormatSpellChecker))
            spell->trigger();
    } else {
        TDialogSpellSettings dialog(m_aids->Spelling(), this);
        if (dialog.exec() == cResultOk)
            m_aids->ApplySpellStyle();
    }
    Actions().UpdateAll();
}

// False when no text window is active or the aids show no menu there.
bool TMainDialog::ShowSpellingMenu(const QPoint& globalPos)
{
    TFormSource* form = ActiveSourceForm();
    return form && m_aids->ShowSpellingMenu(*form, globalPos);
}
