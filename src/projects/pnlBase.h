#pragma once

// The side panels' common frame: a dock widget named after its unit (pnlWindow, pnlProject,
// pnlExplorer), so that the stored window layout puts it back where the user left it, docked or
// floating; a floating panel stays above the main window as tool windows do.

#include <QDockWidget>

class TPanelBase : public QDockWidget
{
    Q_OBJECT
public:
    TPanelBase(const char* name, const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
