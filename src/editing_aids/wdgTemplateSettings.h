#pragma once

// The "Code Templates" page of the settings dialog: the template list with its scheme names, Add,
// Edit and Delete through the template edit dialog, and the case-sensitivity switch. Changes go
// to the template group at once; Confirm stores them, Cancel reads the template file again.

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TDialogEditTemplate;
class TTemplateOptions;

class TFrameTemplateSettings : public QWidget
{
    Q_OBJECT
public:
    // activeHighlighter: the scheme a new template starts with (the active text page's).
    TFrameTemplateSettings(TTemplateOptions& options, const QString& completeShortcut,
                           const QString& insertShortcut, int activeHighlighter,
                           QWidget* parent = nullptr);

    // Runs the edit dialog; true when it was confirmed. Replaced in tests.
    using TDialogRunner = std::function<bool(TDialogEditTemplate& dialog)>;
    void SetDialogRunner(TDialogRunner runner) { m_runDialog = std::move(runner); }

    void Fill();
    void Add();
    void Edit();
    void Delete();
    // The settings dialog's OK: the case switch is taken and the group saved. False (with the
    // reason shown) when the template file could not be written.
    bool Confirm();
    // The settings dialog's Cancel: the list as the template file holds it.
    void Cancel(const QString& templateFile);

    QTreeWidget* List() const { return lvTemplate; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTemplateOptions& m_options;
    QString m_completeShortcut;
    int m_activeHighlighter = 0;
    TDialogRunner m_runDialog;
    QTreeWidget* lvTemplate = nullptr;
    QPushButton* btnNewCode = nullptr;
    QPushButton* btnEditTempl = nullptr;
    QPushButton* btnDeleteCode = nullptr;
    QCheckBox* cbCaseSensitive = nullptr;
    QLabel* lTemplInfo = nullptr;
};
