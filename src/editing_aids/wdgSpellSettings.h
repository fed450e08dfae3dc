#pragma once

// The "Spell Checker" page of the settings dialog: whether the checker is used at all (from the
// next start), the registered dictionaries with Add and Delete (which take effect at once), and
// the underline's colour and style.

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;
class TColorPicker;
class TSpellChecker;

class TFrameSpellSettings : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameSpellSettings(TSpellChecker& checker, QWidget* parent = nullptr);

    // Asks for a dictionary file; empty when cancelled. Replaced in tests.
    using TFileChooser = std::function<QString()>;
    void SetFileChooser(TFileChooser chooser) { m_chooseFile = std::move(chooser); }

    void Fill();
    void Add();
    void Delete();
    // The settings dialog's OK: NotUse, colour and style into the group, which is saved.
    void Confirm();

    QTreeWidget* List() const { return lbDictionary; }

private:
    TSpellChecker& m_checker;
    TFileChooser m_chooseFile;
    QCheckBox* cbNotUseSpell = nullptr;
    QTreeWidget* lbDictionary = nullptr;
    TColorPicker* cbSpellColor = nullptr;
    QComboBox* cbSpellStyle = nullptr;
    QPushButton* btnAddDic = nullptr;
    QPushButton* btnDelDic = nullptr;
};
