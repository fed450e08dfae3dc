/*
 * Grabs the widget's current painting as an image and, only when TESSARY_TEST_SCREENSHOTS is set,
 * also saves it there as <name>.png, reporting a failed save as a non-fatal test failure.
 */
#include "support/TestScreenshot.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

QImage Screenshot(QWidget& widget, const QString& name)
{
    const QImage image = widget.grab().toImage();
    const QString folder = qEnvironmentVariable("TESSARY_TEST_SCREENSHOTS");
    if (!folder.isEmpty()) {
        // mkpath creates the folder and any missing parents; an existing folder is left as it is.
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!image.save(path))
            ADD_FAILURE() << "cannot write " << path.toStdString();
    }
    return image;
}
