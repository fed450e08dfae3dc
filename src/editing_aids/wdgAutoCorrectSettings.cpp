/*
 * Settings page for the auto-correction list and its switches, held in TAutoCorrectorOptions. Add,
 * Edit and Delete change the options at once and then rebuild the list with Fill. The Enabled box
 * and the three flag boxes write to the options as soon as they are toggled. The sound choices are
 * stored only by Confirm, which also writes the enabled state and the flags again and then calls
 * Save. Text entry goes through m_input, here a QInputDialog prompt that returns nullopt on
 * Cancel, and UpdateEnabling keeps the buttons and sound controls in step with the selection and
 * the checkboxes.
 */
#include "editing_aids/wdgAutoCorrectSettings.h"

#include "options/uAutoCorrectOptions.h"
#include "platform/uDesktop.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrameAutoCorrectionSettings::TFrameAutoCorrectionSettings(TAutoCorrectorOptions& options,
                                                           QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_input([this](const QString& caption, const QString& prompt,
                     const QString& text) -> std::optional<QString> {
        bool ok = false;
        const QString answer =
            QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, text, &ok);
        // OK returns the answer even when it is empty; only Cancel gives nullopt.
        return ok ? std::optional<QString>(answer) : std::nullopt;
    })
{
    setObjectName(QStringLiteral("TFrameAutoCorrectionSettings"));
    auto* layout = new QVBoxLayout(this);
    lblNote = new QLabel(
        QStringLiteral("Press Ctrl+Q with the editor focused to auto-correct all."), this);
    QFont bold = lblNote->font();
    bold.setBold(true);
    lblNote->setFont(bold);
    lblNote->setForegroundRole(QPalette::Mid);
    layout->addWidget(lblNote);

    auto* row = new QHBoxLayout;
    lbxItems = new QListWidget(this);
    lbxItems->setObjectName(QStringLiteral("lbxItems"));
    row->addWidget(lbxItems, 1);
    auto* buttons = new QVBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("&Add"), this);
    btnEditCorrect = new QPushButton(QStringLiteral("&Edit"), this);
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    for (QPushButton* button : {btnAdd, btnEditCorrect, btnDelete})
        buttons->addWidget(button);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    connect(btnAdd, &QPushButton::clicked, this, &TFrameAutoCorrectionSettings::Add);
    connect(btnEditCorrect, &QPushButton::clicked, this, &TFrameAutoCorrectionSettings::Edit);
    connect(btnDelete, &QPushButton::clicked, this, &TFrameAutoCorrectionSettings::Delete);
    connect(lbxItems, &QListWidget::currentRowChanged, this,
            &TFrameAutoCorrectionSettings::UpdateEnabling);
    connect(lbxItems, &QListWidget::itemDoubleClicked, this, [this] {
        // A double-click edits only when Edit is enabled, which means a row is selected.
        if (btnEditCorrect->isEnabled())
            Edit();
    });

    // Each box is appended to the main layout in call order, after the list row.
    const auto check = [this, layout](QCheckBox*& box, const char* caption, const char* hint) {
        box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setToolTip(QString::fromUtf8(hint));
        layout->addWidget(box);
    };
    check(chkEnabled, "&Enabled", "Toggles whether auto-correction is enabled.");
    check(chkIgnoreCase, "&Ignore cAsE",
          "Toggles whether the auto-corrections are done case insensitively.");
    check(chkMaintainCase, "&Maintain CASE",
          "Toggles whether auto-corrections should maintain the case of the original string.");
    check(chkCorrectOnMouseDown, "Correct on Mo&useDown",
          "Toggles whether auto-corrections are done on MouseDown.");
    check(chkPlaySound, "Play Sound on Correction", "Play sound on auto-correction.");
    // The engine's switches take effect at once.
    connect(chkEnabled, &QCheckBox::toggled, this, [this](bool on) { m_options.SetEnabled(on); });
    // Each toggle reads the current flags and sets or clears its own bit, leaving the other bits
    // untouched.
    const auto flagBox = [this](QCheckBox* box, TAutoCorrectFlag flag) {
        connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
            m_options.SetFlags(on ? m_options.Flags() | flag : m_options.Flags() & ~flag);
        });
    };
    flagBox(chkIgnoreCase, acIgnoreCase);
    flagBox(chkMaintainCase, acMaintainCase);
    flagBox(chkCorrectOnMouseDown, acCorrectOnMouseDown);

    gbxSound = new QGroupBox(this);
    auto* sound = new QVBoxLayout(gbxSound);
    auto* type = new QHBoxLayout;
    type->addWidget(new QLabel(QStringLiteral("Type:"), gbxSound));
    rboFile = new QRadioButton(QStringLiteral("&File"), gbxSound);
    rboBeep = new QRadioButton(QStringLiteral("&Beep"), gbxSound);
    type->addWidget(rboFile);
    type->addWidget(rboBeep);
    type->addStretch();
    sound->addLayout(type);
    auto* file = new QHBoxLayout;
    lblFile = new QLabel(QStringLiteral("File:"), gbxSound);
    editFile = new QLineEdit(gbxSound);
    btnBrowse = new QPushButton(QStringLiteral("..."), gbxSound);
    file->addWidget(lblFile);
    file->addWidget(editFile, 1);
    file->addWidget(btnBrowse);
    sound->addLayout(file);
    layout->addWidget(gbxSound);
    // The dialog starts at the current path, and cancelling leaves the field unchanged.
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), editFile->text(),
                                                          QStringLiteral("All files (*.wav)"));
        if (!path.isEmpty())
            editFile->setText(path);
    });
    // The sound box and the two radios re-run UpdateEnabling so the file controls follow them.
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{chkPlaySound, rboFile, rboBeep})
        connect(button, &QAbstractButton::toggled, this,
                &TFrameAutoCorrectionSettings::UpdateEnabling);

    // These calls run after the connections are made, so a box that becomes checked writes the
    // value the options already hold.
    chkEnabled->setChecked(options.Enabled());
    chkIgnoreCase->setChecked(options.HasFlag(acIgnoreCase));
    chkMaintainCase->setChecked(options.HasFlag(acMaintainCase));
    chkCorrectOnMouseDown->setChecked(options.HasFlag(acCorrectOnMouseDown));
    chkPlaySound->setChecked(options.IsBeep() || options.IsPlaySound());
    rboBeep->setChecked(options.IsBeep());
    // With neither option stored, File is preselected. With both stored, File was checked last and
    // wins, since the two radios share a parent and exclude each other.
    rboFile->setChecked(options.IsPlaySound() || !options.IsBeep());
    editFile->setText(options.FilePlaySound());
    Fill();
}

void TFrameAutoCorrectionSettings::Fill()
{
    // The former row is restored only if it still exists after the rebuild; after a delete of the
    // last row, none is current.
    const int row = lbxItems->currentRow();
    lbxItems->clear();
    for (const TAutoCorrectItem& item : m_options.Items())
        lbxItems->addItem(item.Original + QStringLiteral("\t→ ") + item.Correction);
    if (row >= 0 && row < lbxItems->count())
        lbxItems->setCurrentRow(row);
    UpdateEnabling();
}

void TFrameAutoCorrectionSettings::UpdateEnabling()
{
    const bool selected = SelectedRow() >= 0;
    btnEditCorrect->setEnabled(selected);
    btnDelete->setEnabled(selected);
    const bool sound = chkPlaySound->isChecked();
    gbxSound->setEnabled(sound);
    // The file controls are enabled only when a sound is wanted and File is chosen.
    const bool file = sound && rboFile->isChecked();
    lblFile->setEnabled(file);
    editFile->setEnabled(file);
    btnBrowse->setEnabled(file);
}

int TFrameAutoCorrectionSettings::SelectedRow() const
{
    const int row = lbxItems->currentRow();
    // A current row counts only if it indexes an item and is actually selected; a current but
    // deselected row gives -1.
    return row >= 0 && row < m_options.Items().size() && lbxItems->currentItem() &&
                   lbxItems->currentItem()->isSelected()
               ? row
               : -1;
}

void TFrameAutoCorrectionSettings::SelectionMissing()
{
    ShowMessageBox(QStringLiteral("Error"),
                   QStringLiteral("Please select an item before executing this command!"),
                   MB_OK | MB_ICONERROR);
}

void TFrameAutoCorrectionSettings::Add()
{
    const auto original = m_input(QStringLiteral("Addition"), QStringLiteral("Original:"), {});
    if (!original)
        return;
    const auto correction = m_input(QStringLiteral("Addition"), QStringLiteral("Correction:"), {});
    // Cancelling either prompt aborts, and an empty original or correction is dropped, but only
    // after both prompts have been shown.
    if (!correction || original->isEmpty() || correction->isEmpty())
        return;
    m_options.AddItem({*original, *correction});
    Fill();
}

void TFrameAutoCorrectionSettings::Edit()
{
    const int row = SelectedRow();
    if (row < 0) {
        SelectionMissing();
        return;
    }
    // The item is copied so its old values survive while the prompts run.
    const TAutoCorrectItem item = m_options.Items()[row];
    const auto original =
        m_input(QStringLiteral("Edit"), QStringLiteral("Original:"), item.Original);
    if (!original)
        return;
    const auto correction =
        m_input(QStringLiteral("Edit"), QStringLiteral("Correction:"), item.Correction);
    // Cancelling the correction keeps the old one but still applies the new original; empty texts
    // are accepted here, unlike in Add.
    m_options.ReplaceItem(row, {*original, correction.value_or(item.Correction)});
    Fill();
}

void TFrameAutoCorrectionSettings::Delete()
{
    const int row = SelectedRow();
    if (row < 0) {
        SelectionMissing();
        return;
    }
    m_options.DeleteItem(row);
    Fill();
}

void TFrameAutoCorrectionSettings::Confirm()
{
    m_options.SetEnabled(chkEnabled->isChecked());
    // The flags are rebuilt from the three boxes alone, so any other bits of Flags are cleared.
    int flags = 0;
    if (chkIgnoreCase->isChecked())
        flags |= acIgnoreCase;
    if (chkMaintainCase->isChecked())
        flags |= acMaintainCase;
    if (chkCorrectOnMouseDown->isChecked())
        flags |= acCorrectOnMouseDown;
    m_options.SetFlags(flags);
    // Beep and file sound exclude each other through the radios, and both are off when the sound
    // box is unchecked.
    m_options.SetBeep(chkPlaySound->isChecked() && rboBeep->isChecked());
    m_options.SetPlaySound(chkPlaySound->isChecked() && rboFile->isChecked());
    // The path is saved even when the file controls are disabled.
    m_options.SetFilePlaySound(editFile->text());
    m_options.Save();
}
