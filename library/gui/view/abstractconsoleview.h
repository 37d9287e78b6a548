#pragma once

#include <deque>
#include <string>

#include <QString>

#include "abstractviewwindow.h"

class QAction;
class QCloseEvent;
class QTextEdit;

// The base of the console, the first window: the Log on, Log off, Network
// settings and View Log actions, the two session modes, the event-log pane
// that shows the session's audit lines, and the boxes that explain a failed
// log-on. Logging on and off is the derived console's.
class AbstractConsoleView : public AbstractViewWindow {
    Q_OBJECT
public:
    // How many audit lines the console keeps while the log is not on view;
    // beyond that the oldest go first.
    static constexpr std::size_t KeptLogLines = 1000;

    explicit AbstractConsoleView(QWidget* parent = nullptr);
    ~AbstractConsoleView() override;

    void initializeMode();
    void initializeWindow();
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeViewMenu();
    void initializeStandardToolBar();
    virtual void initializeLogTextEdit();

    // Shows the box that explains a failed log-on; nothing for (0, 0).
    virtual void authenticateUserReplyHandler(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                              const std::string& request, common::Ercode majorErcode,
                                              common::Ercode minorErcode, const std::string& reply);

public slots:
    void receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                      const std::string& event) override;

protected slots:
    virtual bool logOn() = 0;
    virtual bool logOff() = 0;
    virtual void networkSettings();
    virtual void toggleViewLog(bool toggled);

protected:
    void closeEvent(QCloseEvent* event) override;

    // The values the network settings dialog gives when accepted.
    struct NetworkValues {
        int serverPort = 0;
        QString serverName;
        QString defaultTimeZone;
    };
    // Runs the network settings dialog modally; false when it was cancelled.
    // The dialogs sit above this room, so the derived console supplies it.
    virtual bool askNetworkSettings(NetworkValues& values) = 0;

    QAction* m_logOnAction;
    QAction* m_logOffAction;
    QAction* m_networkSettingsAction;
    QAction* m_viewLogAction;
    QAction* m_aboutAction;
    QTextEdit* m_logTextEdit;
    int modeLoggedOff;
    int modeLoggedOn;

private:
    // Adds one line of markup to the event-log pane as a paragraph of its own.
    void appendLogLine(const QString& html);

    // Lines that arrived while the log was not on view, oldest first.
    std::deque<QString> m_keptLogLines;
};
