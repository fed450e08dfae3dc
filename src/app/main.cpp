#include "shell/uConfig.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(cProductName));
    QMainWindow window;
    window.setWindowTitle(QString::fromLatin1(cProductName));
    window.show();
    return app.exec();
}
