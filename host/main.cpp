#include "host/RegisterPlugins.h"

#include "core/platform/AppMain.h"
#include "core/platform/PlatformServices.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quoven Owner"));
    QApplication::setOrganizationName(QStringLiteral("Yelmar"));

    // Logical units: Qt scales them for the monitor's DPI.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quoven Owner"));
    window.move(10, 10);
    window.resize(1280, 720);

    // Declared after the window, so the services go first.
    quoven::PlatformServices services;
    quoven::registerPlugins(services, window);

    QStringList args = QApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();  // the program path
    return quoven::appMain(args, services);
}
