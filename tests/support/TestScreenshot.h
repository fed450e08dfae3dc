#pragma once

// Pictures of widgets from the window tests, for a person to look at.

#include <QImage>
#include <QString>

class QWidget;

// A picture of the widget as it is painted now. When TESSARY_TEST_SCREENSHOTS names a folder, a
// copy is kept there as <name>.png for a person to look at; otherwise nothing is written.
QImage Screenshot(QWidget& widget, const QString& name);
