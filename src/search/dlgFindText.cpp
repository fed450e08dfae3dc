/*
 * The shared pattern menu and its button are built from cPatternItems, and the Find and Replace
 * dialogs are built on TDialogSimple. The public constructor delegates to the protected one, whose
 * Build lays out the shared widgets. The final class then adds its own parts and calls AddOkCancel
 * last, so a footer button such as Replace All precedes OK and Cancel. On OK, done calls the
 * virtual AcceptTexts, which moves the typed texts to the top of their histories.
 */
#include "search/dlgFindText.h"
#include "platform/dlgSimple.h"

#include "base/uLanguage.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Back places the caret inside the inserted fragment. For example, "[]" with Back 1 leaves it
// between the brackets, and the four characters of "{,\}" with Back 3 leave it right after the
// '{'.
struct TPatternItem {
    int Tag;
    const char* Caption;
    const char* Inserted;
    int Back; // characters the caret moves back after the insertion
};
// The separators stand after tags 2, 11, 23 and 33.
constexpr TPatternItem cPatternItems[] = {
    {0, "Any Character", ".", 0},
    {1, "Character inside Range", "[]", 1},
    {2, "Character outside Range", "[^]", 1},
    {10, "Start of Line", "^", 0},
    {11, "End of Line", "$", 0},
    {20, "Match zero or more", "*", 0},
    {21, "Match one or more", "+", 0},
    {22, "Match n times", "{}", 1},
    {23, "Match n to m times", "{,\\}", 3},
    {30, "Alphanumeric", "\\w", 0},
    {31, "Non Alphanumeric", "\\W", 0},
    {32, "Number", "\\d", 0},
    {33, "Non Numeric", "\\D", 0},
    {40, "Any Space", "\\s", 0},
    {41, "Non Space", "\\S", 0},
};
} // namespace

QMenu* CreateRegExpMenu(QWidget* parent, QComboBox* target, std::function<void()> inserted)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("popRegExp"));
    // The group is the tag's tens digit. A separator goes in each time it changes, and never
    // before the first item, whose group 0 matches the start value.
    int group = 0;
    for (const TPatternItem& item : cPatternItems) {
        if (item.Tag / 10 != group) {
            menu->addSeparator();
            group = item.Tag / 10;
        }
        QAction* action = menu->addAction(QLatin1String(item.Caption));
        action->setData(item.Tag);
        // The item is captured by value, and its strings are literals that live for the whole
        // program. With target as the context object, the connection ends when the combo is
        // destroyed.
        QObject::connect(action, &QAction::triggered, target, [target, item, inserted] {
            QLineEdit* edit = target->lineEdit();
            // A non-editable combo has no line edit, so the item then does nothing, and inserted
            // does not run.
            if (!edit)
                return;
            // QLineEdit::insert replaces any selected text and leaves the caret after the inserted
            // text, and the Back step counts from there.
            edit->insert(QLatin1String(item.Inserted));
            edit->setCursorPosition(edit->cursorPosition() - item.Back);
            target->setFocus();
            if (inserted)
                inserted();
        });
    }
    return menu;
}

QToolButton* CreateRegExpButton(QWidget* parent, QMenu* menu)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("btnRegExp"));
    button->setText(QStringLiteral(">"));
    // The corner is mapped to screen coordinates because popup expects global ones.
    QObject::connect(button, &QToolButton::clicked, menu, [button, menu] {
        menu->popup(button->mapToGlobal(button->rect().topRight()));
    });
    return button;
}

// ---------------------------------------------------------------------------------------------

TDialogSearchText::TDialogSearchText(QWidget* parent)
    : TDialogSearchText(LanguageText(76), LanguageText(286), parent)
{
    setObjectName(QStringLiteral("TDialogSearchText"));
    // This comes after Build, so the footer buttons follow the panel.
    AddOkCancel();
}

TDialogSearchText::TDialogSearchText(const QString& caption, const QString& description,
                                     QWidget* parent)
    : TDialogSimple(caption, description, parent)
{
    Build();
}

void TDialogSearchText::Build()
{
    auto* texts = new QGridLayout;
    auto* label = new QLabel(LanguageText(238), this);
    cbSearchText = NewHistoryCombo(this, "cbSearchText");
    cbSearchText->setMinimumWidth(280);
    label->setBuddy(cbSearchText);
    // Inserting a fragment from the menu checks Regular, since the text is now a pattern.
    popRegExp = CreateRegExpMenu(this, cbSearchText, [this] { cbSearchRegular->setChecked(true); });
    btnRegExp = CreateRegExpButton(this, popRegExp);
    texts->addWidget(label, 0, 0);
    texts->addWidget(cbSearchText, 0, 1);
    texts->addWidget(btnRegExp, 0, 2);
    texts->setColumnStretch(1, 1);
    Panel()->addLayout(texts);

    auto* row = new QHBoxLayout;
    gbSearchOptions = new QGroupBox(LanguageText(250), this);
    gbSearchOptions->setObjectName(QStringLiteral("gbSearchOptions"));
    auto* options = new QVBoxLayout(gbSearchOptions);
    const auto check = [this, options](int entry, const char* name) {
        auto* box = new QCheckBox(LanguageText(entry), gbSearchOptions);
        box->setObjectName(QLatin1String(name));
        options->addWidget(box);
        return box;
    };
    cbSearchCaseSensitive = check(240, "cbSearchCaseSensitive");
    cbSearchWholeWords = check(241, "cbSearchWholeWords");
    cbSearchFromCursor = check(242, "cbSearchFromCursor");
    cbSearchSelectedOnly = check(243, "cbSearchSelectedOnly");
    row->addWidget(gbSearchOptions, 1);

    auto* right = new QVBoxLayout;
    rgSearchDirection = new QGroupBox(LanguageText(245), this);
    rgSearchDirection->setObjectName(QStringLiteral("rgSearchDirection"));
    auto* direction = new QVBoxLayout(rgSearchDirection);
    rbForward = new QRadioButton(LanguageText(246), rgSearchDirection);
    rbBackward = new QRadioButton(LanguageText(247), rgSearchDirection);
    // Forward is the default until SetDirection picks another direction.
    rbForward->setChecked(true);
    direction->addWidget(rbForward);
    direction->addWidget(rbBackward);
    right->addWidget(rgSearchDirection);
    cbSearchRegular = new QCheckBox(LanguageText(244), this);
    cbSearchRegular->setObjectName(QStringLiteral("cbSearchRegular"));
    right->addWidget(cbSearchRegular);
    right->addStretch(1);
    row->addLayout(right, 1);
    Panel()->addLayout(row);
}

void TDialogSearchText::AddOkCancel()
{
    AddOkCancelButtons(btnOK, btnCancel);
}

int TDialogSearchText::Direction() const
{
    // Any state other than Backward checked counts as forward.
    return rbBackward->isChecked() ? 1 : 0;
}

void TDialogSearchText::SetDirection(int index)
{
    (index == 1 ? rbBackward : rbForward)->setChecked(true);
}

void TDialogSearchText::done(int result)
{
    // Only OK moves the texts up. Replace All and Cancel leave the combo lists as they are.
    if (result == cResultOk)
        AcceptTexts();
    QDialog::done(result);
}

void TDialogSearchText::AcceptTexts()
{
    MoveToHistoryTop(cbSearchText, cbSearchText->currentText());
}

// ---------------------------------------------------------------------------------------------

TDialogReplaceText::TDialogReplaceText(QWidget* parent)
    : TDialogSearchText(LanguageText(80), LanguageText(287), parent)
{
    setObjectName(QStringLiteral("TDialogReplaceText"));
    auto* texts = new QGridLayout;
    auto* label = new QLabel(LanguageText(239), this);
    cbReplaceText = NewHistoryCombo(this, "cbReplaceText");
    label->setBuddy(cbReplaceText);
    texts->addWidget(label, 0, 0);
    texts->addWidget(cbReplaceText, 0, 1);
    texts->setColumnStretch(1, 1);
    // Index 1 puts the replace row right after the search-text row, above the options row.
    Panel()->insertLayout(1, texts);
    btnReplaceAll =
        AddFooterButton(QStringLiteral("Replace &All"), cResultReplaceAll, "btnReplaceAll");
    AddOkCancel();
}

void TDialogReplaceText::AcceptTexts()
{
    // The search text moves first and then the replace text, each within its own combo.
    TDialogSearchText::AcceptTexts();
    MoveToHistoryTop(cbReplaceText, cbReplaceText->currentText());
}
