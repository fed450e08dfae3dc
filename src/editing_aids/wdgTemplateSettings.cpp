/*
 * Builds the code-template settings page over a TTemplateOptions group. The tree shows each
 * template's name and its colour scheme's name. Fill rebuilds the tree in the group's order, so
 * tree row i is template i; Edit and Delete rely on that. Add, Edit and Delete go through
 * TDialogEditTemplate via the replaceable m_runDialog, change the group at once and refill.
 * Confirm takes the case switch and saves both the settings and the template file. Cancel reloads
 * the template file, which discards those edits. The Return, Enter and Delete keys in the tree
 * reach Edit and Delete through eventFilter.
 */
#include "editing_aids/wdgTemplateSettings.h"

#include "editing_aids/dlgEditTemplate.h"
#include "options/dmHL.h"
#include "options/uTemplateOptions.h"
#include "platform/uDesktop.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFrameTemplateSettings::TFrameTemplateSettings(TTemplateOptions& options,
                                               const QString& completeShortcut,
                                               const QString& insertShortcut, int activeHighlighter,
                                               QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_completeShortcut(completeShortcut)
    , m_activeHighlighter(activeHighlighter)
    , m_runDialog([](TDialogEditTemplate& dialog) { return dialog.exec() == QDialog::Accepted; })
{
    setObjectName(QStringLiteral("TFrameTemplateSettings"));
    auto* layout = new QVBoxLayout(this);
    lvTemplate = new QTreeWidget(this);
    lvTemplate->setObjectName(QStringLiteral("lvTemplate"));
    lvTemplate->setColumnCount(2);
    lvTemplate->setHeaderLabels({QStringLiteral("Templates:"), QStringLiteral("Color scheme:")});
    // The header labels are set but the header stays hidden, so the column captions do not show.
    lvTemplate->setHeaderHidden(true);
    lvTemplate->setRootIsDecorated(false);
    lvTemplate->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvTemplate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvTemplate->header()->setStretchLastSection(false);
    lvTemplate->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Column 0 stretches to take the free width while column 1 keeps a fixed 190 pixels, since the
    // last section does not stretch.
    lvTemplate->header()->resizeSection(1, 190);
    // With the page filtering the tree's events, eventFilter sees the Return, Enter and Delete
    // keys before the tree handles them.
    lvTemplate->installEventFilter(this);
    // A double-click edits the current item and ignores the clicked item passed by the signal, so
    // it relies on the click having made that row current.
    connect(lvTemplate, &QTreeWidget::itemDoubleClicked, this, [this] { Edit(); });

    auto* row = new QHBoxLayout;
    row->addWidget(lvTemplate, 1);
    auto* buttons = new QVBoxLayout;
    btnNewCode = new QPushButton(QStringLiteral("&Add"), this);
    btnNewCode->setObjectName(QStringLiteral("btnNewCode"));
    btnEditTempl = new QPushButton(QStringLiteral("&Edit"), this);
    btnEditTempl->setObjectName(QStringLiteral("btnEditTempl"));
    btnDeleteCode = new QPushButton(QStringLiteral("&Delete"), this);
    btnDeleteCode->setObjectName(QStringLiteral("btnDeleteCode"));
    for (QPushButton* button : {btnNewCode, btnEditTempl, btnDeleteCode})
        buttons->addWidget(button);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    connect(btnNewCode, &QPushButton::clicked, this, &TFrameTemplateSettings::Add);
    connect(btnEditTempl, &QPushButton::clicked, this, &TFrameTemplateSettings::Edit);
    connect(btnDeleteCode, &QPushButton::clicked, this, &TFrameTemplateSettings::Delete);

    cbCaseSensitive = new QCheckBox(QStringLiteral("C&ase sensitivity"), this);
    cbCaseSensitive->setObjectName(QStringLiteral("cbCaseSensitive"));
    cbCaseSensitive->setChecked(options.CaseSensitive());
    layout->addWidget(cbCaseSensitive);
    lTemplInfo = new QLabel(
        QStringLiteral("Press %1 with the editor focused to insert template").arg(insertShortcut),
        this);
    lTemplInfo->setObjectName(QStringLiteral("lTemplInfo"));
    QFont bold = lTemplInfo->font();
    bold.setBold(true);
    lTemplInfo->setFont(bold);
    lTemplInfo->setForegroundRole(QPalette::Mid);
    layout->addWidget(lTemplInfo);
    Fill();
}

void TFrameTemplateSettings::Fill()
{
    lvTemplate->clear();
    const TdmHighlighters& schemes = GetHighlighters();
    for (const TCodeTemplate& t : m_options.Templates()) {
        // A scheme index not below the scheme count falls back to scheme 0's name; for example,
        // index 7 with 5 schemes shows scheme 0.
        const int index = t.HighlighterIndex() < schemes.Count() ? t.HighlighterIndex() : 0;
        lvTemplate->addTopLevelItem(new QTreeWidgetItem({t.Name, schemes.SchemeName(index)}));
    }
    // After every refill the first row becomes current, so after Add, Edit or Delete the selection
    // returns to the top.
    if (lvTemplate->topLevelItemCount() > 0)
        lvTemplate->setCurrentItem(lvTemplate->topLevelItem(0));
}

void TFrameTemplateSettings::Add()
{
    TDialogEditTemplate dialog(m_completeShortcut, this);
    // A new template starts with an empty name and body and the scheme passed in as
    // activeHighlighter.
    dialog.SetTemplate(QString(), m_activeHighlighter, QString());
    if (!m_runDialog(dialog))
        return;
    // The scheme index goes in as a decimal string. The argument order here is name, body, scheme,
    // while ReplaceTemplate takes name, scheme, body.
    m_options.AddTemplate(dialog.Name(), dialog.Body(), QString::number(dialog.Highlighter()));
    Fill();
}

void TFrameTemplateSettings::Edit()
{
    // With no current item the index is -1. The upper bound keeps a tree that is out of step with
    // the group from reading past Templates().
    const int row = lvTemplate->indexOfTopLevelItem(lvTemplate->currentItem());
    if (row < 0 || row >= m_options.Count())
        return;
    // A copy is taken, so the dialog is seeded from values that do not depend on the list staying
    // unchanged.
    const TCodeTemplate t = m_options.Templates()[row];
    TDialogEditTemplate dialog(m_completeShortcut, this);
    dialog.SetTemplate(t.Name, t.HighlighterIndex(), t.Body);
    if (!m_runDialog(dialog))
        return;
    m_options.ReplaceTemplate(row, dialog.Name(), QString::number(dialog.Highlighter()),
                              dialog.Body());
    Fill();
}

void TFrameTemplateSettings::Delete()
{
    const int row = lvTemplate->indexOfTopLevelItem(lvTemplate->currentItem());
    // With no current item indexOfTopLevelItem gives -1 and nothing is deleted.
    if (row < 0)
        return;
    m_options.DeleteTemplate(row);
    Fill();
}

bool TFrameTemplateSettings::Confirm()
{
    // The case switch reaches the group only here; toggling it alone changes nothing until
    // Confirm.
    m_options.SetCaseSensitive(cbCaseSensitive->isChecked());
    m_options.Save();
    // The settings are saved first, then the template file. If writing the file fails, the group's
    // LastError is shown and false is returned, while the settings stay saved.
    if (m_options.SaveTemplates())
        return true;
    ShowMessageBox(QStringLiteral("Error"), m_options.LastError(), MB_OK | MB_ICONERROR);
    return false;
}

void TFrameTemplateSettings::Cancel(const QString& templateFile)
{
    // Reloading the file drops every Add, Edit and Delete made since the last save; the case check
    // box is not reset.
    m_options.LoadTemplateFile(templateFile);
    Fill();
}

bool TFrameTemplateSettings::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the tree are handled. Returning true consumes them, and every other key
    // or object goes on to the base filter.
    if (watched == lvTemplate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit();
            return true;
        }
        if (key == Qt::Key_Delete) {
            Delete();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
