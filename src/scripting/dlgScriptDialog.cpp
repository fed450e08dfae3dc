/*
 * Builds and runs the dialogs that scripts ask for. TDialogScriptForm turns each described control
 * into a widget placed at its Left and Top on a plain area widget, without a layout. It keeps each
 * description paired with its widget, and after OK reads every non-label widget back as text
 * through ValueOf. ShowScriptDialog wraps construction, the modal run and the reading of values.
 * TDialogSelectItem is a list that a double click accepts, and AskScriptText wraps the standard
 * input box.
 */
#include "scripting/dlgScriptDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace
{
// Accepts an ASCII letter or underscore followed by letters, digits or underscores: "a1" and "_x"
// match, "1a" and "my-name" do not.
bool IsIdentifier(const QString& name)
{
    // Static, so the pattern is built once and shared by every call.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// Creates the widget for one control as a child of area, sized but not yet moved. Text and Extra
// mean different things for each kind. Text is the shown or initial text, or the '|'-separated
// items of a combo box or radio group. Extra is the pixel width of an edit or combo box, the
// initial state of a check box, or the title of a radio group. A kind the switch does not list
// gives nullptr, which the caller skips.
QWidget* MakeControl(const TDialogControl& control, QWidget* area)
{
    const QFontMetrics metrics(area->font());
    switch (control.Kind) {
    case TDialogControlKind::dcLabel: {
        auto* label = new QLabel(control.Text, area);
        label->setTextFormat(Qt::PlainText);
        // The widgets sit outside any layout, so a label must size itself to its text.
        label->adjustSize();
        return label;
    }
    case TDialogControlKind::dcEdit: {
        auto* edit = new QLineEdit(control.Text, area);
        // The width comes from Extra as text, while the height stays the edit's natural one.
        edit->resize(control.Extra.toInt(), edit->sizeHint().height());
        return edit;
    }
    case TDialogControlKind::dcComboBox: {
        auto* combo = new QComboBox(area);
        combo->addItems(control.Text.split(u'|'));
        combo->setCurrentIndex(0);
        combo->resize(control.Extra.toInt(), combo->sizeHint().height());
        return combo;
    }
    case TDialogControlKind::dcCheckBox: {
        auto* check = new QCheckBox(control.Text, area);
        check->setChecked(CheckBoxInitialState(control.Extra));
        // The width is the text advance plus a fifth plus 32, but never less than the size hint. A
        // text 100 px wide gives 100 + 20 + 32 = 152.
        const int text = metrics.horizontalAdvance(control.Text);
        check->resize(std::max(text + text / 5 + 32, check->sizeHint().width()),
                      check->sizeHint().height());
        return check;
    }
    case TDialogControlKind::dcRadioGroup: {
        auto* group = new QGroupBox(control.Extra, area);
        auto* layout = new QVBoxLayout(group);
        const QStringList items = control.Text.split(u'|');
        // The title starts as the widest candidate, so a long title widens the group as much as a
        // long item does.
        QString longest = control.Extra;
        for (const QString& item : items) {
            auto* button = new QRadioButton(item, group);
            // layout->count() is read before addWidget, so it is this button's index. A control
            // "Size" with items "S|M|L" gives buttons Size_0, Size_1 and Size_2.
            button->setObjectName(QStringLiteral("%1_%2").arg(control.Name).arg(layout->count()));
            layout->addWidget(button);
            // The longest item is chosen by character count, and only that one is measured in
            // pixels below.
            if (item.size() > longest.size())
                longest = item;
        }
        // The first radio button found starts checked, so a fresh group reports index 0.
        if (auto* first = group->findChild<QRadioButton*>())
            first->setChecked(true);
        // The width is the longest text plus a sixth plus 24. The height is two font lines for
        // each item plus one more item. With a line height of 16 and three items that is 16 * 4 *
        // 2 = 128. Neither side goes below the size hint.
        const int width = metrics.horizontalAdvance(longest);
        group->resize(
            std::max(width + width / 6 + 24, group->sizeHint().width()),
            std::max(metrics.height() * int(items.size() + 1) * 2, group->sizeHint().height()));
        return group;
    }
    }
    return nullptr;
}

// Turns a control's state into text. widget must be the one MakeControl made for this very
// control, because the casts are unchecked and chosen by the description's kind. A check box gives
// "True" or "False", a radio group the index of its checked button, and a label nothing.
QString ValueOf(const TDialogControl& control, const QWidget* widget)
{
    switch (control.Kind) {
    case TDialogControlKind::dcLabel:
        return {};
    case TDialogControlKind::dcEdit:
        return static_cast<const QLineEdit*>(widget)->text();
    case TDialogControlKind::dcComboBox:
        return static_cast<const QComboBox*>(widget)->currentText();
    case TDialogControlKind::dcCheckBox:
        return static_cast<const QCheckBox*>(widget)->isChecked() ? QStringLiteral("True")
                                                                  : QStringLiteral("False");
    case TDialogControlKind::dcRadioGroup: {
        // The index counts the buttons in the order findChildren lists them. When no button is
        // checked the result is "-1".
        const QList<QRadioButton*> buttons = widget->findChildren<QRadioButton*>();
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                return QString::number(i);
        return QStringLiteral("-1");
    }
    }
    return {};
}
} // namespace

// Places each usable control, then gives the area a minimum size that reaches past the furthest
// right and bottom edges by 8 px. A requested size is applied to the whole dialog only when both
// sides are positive, with 60 added to the height and never below the minimum hint.
TDialogScriptForm::TDialogScriptForm(const TScriptDialogSpec& spec, QWidget* parent)
    : TDialogSimple(spec.Caption, spec.Description, parent)
{
    setObjectName(QStringLiteral("dlgScriptForm"));
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("pnlMain"));
    Panel()->addWidget(area, 1);
    int right = 0;
    int bottom = 0;
    for (const TDialogControl& control : spec.Controls) {
        // Control() searches only the controls placed so far, so for a repeated name the first
        // item wins and the later ones are dropped.
        if (!IsIdentifier(control.Name) || Control(control.Name))
            continue;
        QWidget* widget = MakeControl(control, area);
        if (!widget)
            continue;
        widget->setObjectName(control.Name);
        widget->move(control.Left, control.Top);
        // geometry().right() is inclusive (left + width - 1). A widget at 10 that is 100 wide
        // gives 109, so the area's minimum width is 117.
        right = std::max(right, widget->geometry().right());
        bottom = std::max(bottom, widget->geometry().bottom());
        m_controls.append({control, widget});
    }
    area->setMinimumSize(right + 8, bottom + 8);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOkCancelButtons(ok, cancel);
    if (spec.Width > 0 && spec.Height > 0)
        resize(std::max(spec.Width, minimumSizeHint().width()),
               std::max(spec.Height + 60, minimumSizeHint().height()));
}

QWidget* TDialogScriptForm::Control(const QString& name) const
{
    // A linear search through the placed controls; a name that was skipped or never placed gives
    // nullptr.
    for (const auto& [control, widget] : m_controls)
        if (control.Name == name)
            return widget;
    return nullptr;
}

TNamedValues TDialogScriptForm::Values() const
{
    TNamedValues values;
    // Labels are skipped, so the list holds one entry for each placed non-label control, in the
    // order the items were given.
    for (const auto& [control, widget] : m_controls)
        if (control.Kind != TDialogControlKind::dcLabel)
            values.append({control.Name, ValueOf(control, widget)});
    return values;
}

bool ShowScriptDialog(const TScriptDialogSpec& spec, TNamedValues& values, QWidget* parent)
{
    TDialogScriptForm dialog(spec, parent);
    // Values are read only on OK, so on Cancel the caller's values stay as they were.
    if (dialog.exec() != cResultOk)
        return false;
    values = dialog.Values();
    return true;
}

TDialogSelectItem::TDialogSelectItem(const QString& caption, const QString& description,
                                     const QStringList& items, QWidget* parent)
    : TDialogSimple(caption, description, parent)
{
    setObjectName(QStringLiteral("dlgSelectItem"));
    lbItems = new QListWidget(this);
    lbItems->setObjectName(QStringLiteral("lbItems"));
    lbItems->addItems(items);
    Panel()->addWidget(lbItems, 1);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOkCancelButtons(ok, cancel);
    // A double click closes with OK, like the OK button.
    connect(lbItems, &QListWidget::itemDoubleClicked, this, [this] { done(cResultOk); });
}

int TDialogSelectItem::SelectedIndex() const
{
    const QList<QListWidgetItem*> selected = lbItems->selectedItems();
    // -1 when nothing is selected, for example when OK is pressed before any entry is picked.
    return selected.isEmpty() ? -1 : lbItems->row(selected.first());
}

std::optional<QString> AskScriptText(const QString& caption, const QString& prompt,
                                     const QString& preset, QWidget* parent)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, preset, &ok);
    // ok stays false on Cancel, which gives nullopt. An empty text accepted with OK is still
    // returned as a value.
    return ok ? std::optional<QString>(text) : std::nullopt;
}
