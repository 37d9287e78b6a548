#pragma once

#include "abstractviewmanager.h"

class ApplicationComponent;

// Opens the program's first window, the console, when the application
// component announces that start-up is done.
class ConsoleManager : public AbstractViewManager {
    Q_OBJECT

public:
    explicit ConsoleManager(ApplicationComponent* applicationComponent);
    ~ConsoleManager() override;

public slots:
    void receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                      const std::string& event) override;

private:
    ApplicationComponent* m_applicationComponent;
};
