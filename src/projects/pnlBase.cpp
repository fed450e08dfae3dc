#include "projects/pnlBase.h"

TPanelBase::TPanelBase(const char* name, const QString& caption, QWidget* parent)
    : QDockWidget(caption, parent)
{
    setObjectName(QLatin1String(name));
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
}

QSize TPanelBase::sizeHint() const
{
    // Docked at a side a panel starts 200 pixels wide; at the top or bottom, 200 high.
    const QSize hint = QDockWidget::sizeHint();
    return {qMax(hint.width(), 200), qMax(hint.height(), 200)};
}
