#pragma once

// The "Auto Correction" page of the settings dialog: the list of corrections (original and
// correction side by side), Add, Edit and Delete through two input boxes, the engine's switches
// (which take effect at once) and the sound made after a correction.

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TAutoCorrectorOptions;

class TFrameAutoCorrectionSettings : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameAutoCorrectionSettings(TAutoCorrectorOptions& options,
                                          QWidget* parent = nullptr);

    // Asks for one text (caption, prompt, prefilled text); nothing when cancelled. Replaced in
    // tests.
    using TInputBox = std::function<std::optional<QString>(
        const QString& caption, const QString& prompt, const QString& text)>;
    void SetInputBox(TInputBox input) { m_input = std::move(input); }

    void Fill();
    void Add();
    void Edit();
    void Delete();
    // The settings dialog's OK: the switches and the sound into the group, which is saved.
    void Confirm();

    QListWidget* List() const { return lbxItems; }

private:
    void UpdateEnabling();
    int SelectedRow() const;
    void SelectionMissing();

    TAutoCorrectorOptions& m_options;
    TInputBox m_input;
    QLabel* lblNote = nullptr;
    QListWidget* lbxItems = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEditCorrect = nullptr;
    QPushButton* btnDelete = nullptr;
    QCheckBox* chkEnabled = nullptr;
    QCheckBox* chkIgnoreCase = nullptr;
    QCheckBox* chkMaintainCase = nullptr;
    QCheckBox* chkCorrectOnMouseDown = nullptr;
    QCheckBox* chkPlaySound = nullptr;
    QGroupBox* gbxSound = nullptr;
    QRadioButton* rboFile = nullptr;
    QRadioButton* rboBeep = nullptr;
    QLabel* lblFile = nullptr;
    QLineEdit* editFile = nullptr;
    QPushButton* btnBrowse = nullptr;
};
