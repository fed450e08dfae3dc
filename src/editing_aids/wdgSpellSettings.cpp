/*
 * Builds the spell-checker settings page over a TSpellChecker and its options group. The
 * constructor lays out the on/off check box, the dictionary list with its Add and Delete buttons,
 * and the colour and style controls, seeding each from the options, then calls Fill. Add and
 * Delete change the checker's dictionaries at once and refill the tree from the options, so the
 * tree mirrors Dictionaries(). Confirm copies back only the check box, colour and style, then
 * saves. The file chooser is a replaceable function that Add calls.
 */
#include "editing_aids/wdgSpellSettings.h"

#include "base/uConfig.h"
#include "editing_aids/uSpellChecker.h"
#include "options/wdgColorPicker.h"
#include "platform/uDesktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFrameSpellSettings::TFrameSpellSettings(TSpellChecker& checker, QWidget* parent)
    : QWidget(parent)
    , m_checker(checker)
    , m_chooseFile([this] {
        // The default chooser is a modal, read-only open dialog limited to existing .dic files. It
        // returns the first selected path, or an empty string when the dialog is cancelled or
        // nothing is selected, and Add treats that empty string as "do nothing".
        QFileDialog dialog(this);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("Dictionary (*.dic)"));
        dialog.setDefaultSuffix(QStringLiteral("dic"));
        dialog.setOption(QFileDialog::ReadOnly);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first()
                   : QString();
    })
{
    setObjectName(QStringLiteral("TFrameSpellSettings"));
    TSpellOptions& options = checker.Options();
    auto* layout = new QVBoxLayout(this);
    cbNotUseSpell =
        new QCheckBox(QStringLiteral("For faster start don't use Spell Checker."), this);
    cbNotUseSpell->setChecked(options.NotUse());
    layout->addWidget(cbNotUseSpell);

    auto* row = new QHBoxLayout;
    lbDictionary = new QTreeWidget(this);
    lbDictionary->setObjectName(QStringLiteral("lbDictionary"));
    lbDictionary->setHeaderLabels({QStringLiteral("Additional Dictionaries")});
    lbDictionary->setRootIsDecorated(false);
    row->addWidget(lbDictionary, 1);
    auto* buttons = new QVBoxLayout;
    btnAddDic = new QPushButton(QStringLiteral("&Add"), this);
    btnDelDic = new QPushButton(QStringLiteral("&Delete"), this);
    buttons->addWidget(btnAddDic);
    buttons->addWidget(btnDelDic);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    connect(btnAddDic, &QPushButton::clicked, this, &TFrameSpellSettings::Add);
    connect(btnDelDic, &QPushButton::clicked, this, &TFrameSpellSettings::Delete);

    auto* form = new QFormLayout;
    cbSpellColor = new TColorPicker(this);
    cbSpellColor->SetColor(options.Color());
    form->addRow(QStringLiteral("Color"), cbSpellColor);
    cbSpellStyle = new QComboBox(this);
    cbSpellStyle->addItems(
        {QStringLiteral("Corel Word Perfect"), QStringLiteral("Microsoft Word")});
    // The style is kept as the combo's index, so the order of the two entries must match the
    // stored values; Confirm writes currentIndex back.
    cbSpellStyle->setCurrentIndex(options.Style());
    form->addRow(QStringLiteral("Style:"), cbSpellStyle);
    layout->addLayout(form);
    Fill();
}

void TFrameSpellSettings::Fill()
{
    // The tree is cleared and rebuilt from the options each time, so no row outlives an Add or
    // Delete. Each row's text is the full path, which Delete passes back to RemoveDictionary.
    lbDictionary->clear();
    for (const QString& path : m_checker.Options().Dictionaries())
        lbDictionary->addTopLevelItem(new QTreeWidgetItem({path}));
}

void TFrameSpellSettings::Add()
{
    // The limit is checked against the rows shown before any file is asked for, so a full list
    // never opens the dialog.
    if (lbDictionary->topLevelItemCount() >= TSpellOptions::cMaxDictionaries) {
        MessageBox(QStringLiteral("Sorry, but you can't use more than 10 dictionaries"), MB_OK);
        return;
    }
    const QString path = m_chooseFile();
    // An empty path means the chooser was cancelled; a path already in the list is dropped without
    // a message.
    if (path.isEmpty() || m_checker.Options().Dictionaries().contains(path))
        return;
    const QString name = QFileInfo(path).fileName();
    // A path the checker reports as loaded is refused with a message. So is any file whose name
    // equals cDictionaryFile, because that test compares the file name only, so the same name in
    // another folder is refused as well.
    if (m_checker.Options().IsDictionaryLoaded(path) || name == QLatin1String(cDictionaryFile)) {
        MessageBox(QStringLiteral("This dictionary already loaded!"), MB_OK);
        return;
    }
    // The tree is refilled only when AddDictionary succeeds; on failure it stays as it was.
    if (m_checker.AddDictionary(name, path))
        Fill();
}

void TFrameSpellSettings::Delete()
{
    QTreeWidgetItem* item = lbDictionary->currentItem();
    if (!item)
        return;
    // Removal is keyed by the row text, the full path Fill wrote. With no current row nothing
    // happens.
    m_checker.Options().RemoveDictionary(item->text(0));
    Fill();
}

void TFrameSpellSettings::Confirm()
{
    TSpellOptions& options = m_checker.Options();
    // The dictionary list is not written here, because Add and Delete already changed it.
    options.SetNotUse(cbNotUseSpell->isChecked());
    options.SetColor(cbSpellColor->Color());
    options.SetStyle(cbSpellStyle->currentIndex());
    options.Save();
}
