#pragma once

// The dialog that edits one code template: its name, the scheme its body is shown with, and the
// body in a small highlighted editor. OK is refused, with the reason, for a template the template
// file could not keep (no name, a name of several words, a body line that starts with "[").

#include "platform/dlgSimple.h"

class QComboBox;
class QLineEdit;
class TSourceEditor;

class TDialogEditTemplate : public TDialogSimple
{
    Q_OBJECT
public:
    // completeShortcut: the key of Complete Template, named in the dialog's description.
    TDialogEditTemplate(const QString& completeShortcut, QWidget* parent = nullptr);

    // Fills the fields; the body editor's undo history starts empty.
    void SetTemplate(const QString& name, int highlighter, const QString& body);
    QString Name() const;
    // The body with CR LF line breaks, as the template file keeps it.
    QString Body() const;
    int Highlighter() const;
    void SetHighlighter(int position);

    QLineEdit* NameEdit() const { return eACName; }
    TSourceEditor* BodyEditor() const { return mACEdit; }

    // The reason OK was last refused (empty when it was not).
    QString LastProblem() const { return m_problem; }

public slots:
    void accept() override;

private:
    QLineEdit* eACName = nullptr;
    TSourceEditor* mACEdit = nullptr;
    QComboBox* cbHighlighter2 = nullptr;
    QString m_problem;
};
