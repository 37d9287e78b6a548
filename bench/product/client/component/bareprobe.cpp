// The baseline: the least a Qt Widgets program with the console's furniture
// does before its window appears (Fusion style, a menu bar, a tool bar, a
// text edit and a status bar), ended at its first paint like the client.

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStringList>
#include <QStyleFactory>
#include <QTextEdit>
#include <QToolBar>

#include "shownprobe.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    startupbench::ExitWhenShown(application);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QMainWindow window;
    QToolBar* toolBar = window.addToolBar(QStringLiteral("Standard"));
    for (const char* menuTitle : {"File", "Edit", "View", "Tools", "Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(menuTitle));
        QAction* action = menu->addAction(QString::fromLatin1(menuTitle) + QStringLiteral(" action"));
        toolBar->addAction(action);
    }
    window.setCentralWidget(new QTextEdit(&window));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    // Shown at the size the console was shown at, which the benchmark passes
    // on: a smaller window would paint, and keep, fewer pixels than ours.
    const QStringList arguments = QCoreApplication::arguments();
    const int width = arguments.size() > 2 ? arguments.at(1).toInt() : 0;
    const int height = arguments.size() > 2 ? arguments.at(2).toInt() : 0;
    window.resize(width > 0 ? width : 800, height > 0 ? height : 600);
    window.show();
    return QApplication::exec();
}
