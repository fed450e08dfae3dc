/*
 * Shows Unicode code points 256 at a time in a 16-column table. The combo box lists blocks by
 * their first code point, and choosing one rebuilds the table through ShowBlock. A double click
 * appends the current cell to the result box, and Result returns that box's text or, when it is
 * empty, the current cell.
 */
#include "texttools/dlgInsertCharacters.h"

#include "base/uLanguage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
constexpr int cStrSymbol = 279;
constexpr int cStrDescription = 292;
// 256 divided by 16 columns gives 16 rows per block, and 0x20000 / 256 gives 512 blocks, covering
// U+0000 to U+1FFFF.
constexpr int cColumns = 16;
constexpr int cBlockSize = 256;
// The planes' blocks up to the end of the first supplementary plane.
constexpr int cBlocks = 0x20000 / cBlockSize;

// Non-printable code points and surrogates get an empty, disabled cell.
bool IsShownCharacter(char32_t c)
{
    return QChar::isPrint(c) && !QChar::isSurrogate(c);
}
} // namespace

TDialogInsertCharacters::TDialogInsertCharacters(const QFont& font, QWidget* parent)
    : TDialogSimple(LanguageText(cStrSymbol), LanguageText(cStrDescription), parent)
{
    setObjectName(QStringLiteral("TDialogInsertCharacters"));
    cbBlock = new QComboBox(this);
    cbBlock->setObjectName(QStringLiteral("cbBlock"));
    // The eight blocks starting in the surrogate range (U+D800 to U+DFFF) are left out. Each item
    // stores its block number, so combo indexes drift from block numbers after the gap: block 0xE0
    // (label U+E000) sits at combo index 216.
    for (int block = 0; block < cBlocks; ++block) {
        const char32_t first = char32_t(block * cBlockSize);
        if (!QChar::isSurrogate(first))
            cbBlock->addItem(
                QStringLiteral("U+%1").arg(uint(first), 4, 16, QLatin1Char('0')).toUpper(), block);
    }
    CharMap = new QTableWidget(cBlockSize / cColumns, cColumns, this);
    CharMap->setObjectName(QStringLiteral("CharMap"));
    CharMap->setFont(font);
    CharMap->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CharMap->setSelectionMode(QAbstractItemView::SingleSelection);
    CharMap->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    CharMap->horizontalHeader()->hide();
    CharMap->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    eResult = new QLineEdit(this);
    eResult->setObjectName(QStringLiteral("eResult"));
    eResult->setFont(font);
    Panel()->addWidget(cbBlock);
    Panel()->addWidget(CharMap, 1);
    Panel()->addWidget(eResult);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOkCancelButtons(ok, cancel);

    // The connection is made after the items are added, so the index change from filling the combo
    // does not reach ShowBlock, and block 0 is shown explicitly instead.
    connect(cbBlock, &QComboBox::currentIndexChanged, this,
            [this] { ShowBlock(cbBlock->currentData().toInt()); });
    connect(CharMap, &QTableWidget::cellDoubleClicked, this, [this] { AppendCurrent(); });
    ShowBlock(0);
    // 'A' is 0x41: block 0, cell 65, so row 4, column 1.
    SetCurrentCharacter(U'A');
    resize(560, 520);
}

// Every one of the 256 items is replaced. Each keeps its code point under Qt::UserRole and a U+
// tooltip even when its cell is blank.
void TDialogInsertCharacters::ShowBlock(int block)
{
    for (int i = 0; i < cBlockSize; ++i) {
        const char32_t c = char32_t(block * cBlockSize + i);
        auto* item =
            new QTableWidgetItem(IsShownCharacter(c) ? QString::fromUcs4(&c, 1) : QString());
        item->setTextAlignment(Qt::AlignCenter);
        item->setData(Qt::UserRole, uint(c));
        item->setToolTip(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
        if (!IsShownCharacter(c))
            item->setFlags(Qt::NoItemFlags);
        CharMap->setItem(i / cColumns, i % cColumns, item);
    }
    CharMap->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Each row header is the first code point of that row; block 1, row 2 gives "0120".
    QStringList rows;
    for (int row = 0; row < cBlockSize / cColumns; ++row)
        rows.append(QStringLiteral("%1")
                        .arg(uint(block * cBlockSize + row * cColumns), 4, 16, QLatin1Char('0'))
                        .toUpper());
    CharMap->setVerticalHeaderLabels(rows);
}

QString TDialogInsertCharacters::CurrentCharacter() const
{
    const QTableWidgetItem* item = CharMap->currentItem();
    return item ? item->text() : QString();
}

void TDialogInsertCharacters::SetCurrentCharacter(char32_t character)
{
    // U+00E9 gives block 0 and cell 233, so row 14, column 9. Code points past U+1FFFF, or inside
    // the surrogate blocks, have no combo entry and are ignored.
    const int block = int(character / cBlockSize);
    const int index = cbBlock->findData(block);
    if (index < 0)
        return;
    cbBlock->setCurrentIndex(index);
    // setCurrentIndex emits nothing when the index is unchanged, so the block is rebuilt here in
    // every case.
    ShowBlock(block);
    const int cell = int(character % cBlockSize);
    CharMap->setCurrentCell(cell / cColumns, cell % cColumns);
}

// Appends nothing when the map has no current item.
void TDialogInsertCharacters::AppendCurrent()
{
    eResult->setText(eResult->text() + CurrentCharacter());
}

// The collected text wins; when nothing has been collected, the cell under the cursor is used,
// which may also be empty.
QString TDialogInsertCharacters::Result() const
{
    return eResult->text().isEmpty() ? CurrentCharacter() : eResult->text();
}
