// The baseline: the least a Qt Widgets program with the console's furniture
// does before its window appears (Fusion style, the window's icon, a menu
// bar, a tool bar with the console's eleven pictures, a text edit and a
// status bar), ended at its first paint like the client.

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QList>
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
    window.setWindowIcon(QIcon(QStringLiteral(":/floor/shield_key.png")));
    QToolBar* toolBar = window.addToolBar(QStringLiteral("Standard"));
    QList<QMenu*> menus;
    for (const char* menuTitle : {"File", "Edit", "View", "Tools", "Help"}) {
        menus.append(window.menuBar()->addMenu(QString::fromLatin1(menuTitle)));
    }
    // The pictures the console's tool bar shows, from the same files stored
    // the same way; a logged-off user can use the first and the third, and
    // the console shows the others greyed.
    const struct {
        const char* picture;
        bool enabled;
    } tools[] = {{"log_in", true},
                 {"log_out", false},
                 {"client_network", true},
                 {"history2", false},
                 {"users", false},
                 {"folder3_mail", false},
                 {"folder_document", false},
                 {"document_text_lock", false},
                 {"folder_document_lock", false},
                 {"recycle", false},
                 {"password_field", false}};
    int index = 0;
    for (const auto& tool : tools) {
        const QString name = QString::fromLatin1(tool.picture);
        QAction* action = menus.at(index++ % menus.size())
                              ->addAction(QIcon(QStringLiteral(":/floor/") + name + QStringLiteral(".png")), name);
        action->setEnabled(tool.enabled);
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
