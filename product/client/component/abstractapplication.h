#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler (a
// slot, a bus receiver) abandons that one event and is logged; the program
// goes on.
class AbstractApplication : public QApplication {
    Q_OBJECT

public:
    AbstractApplication(int& argc, char** argv);
    ~AbstractApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;
};
