#pragma once

#include <string>

#include <QString>

#include "abstractconsoleview.h"

// The first window: it logs the user on and off and owns the session's life;
// while logged on it asks for the other windows, keeps the picture
// directories, sets the user's options, restores deleted documents and
// changes the password. The session itself lives in the
// registry, the cryptographer, the message dispatcher, the time-zone
// database and the spell checker.
class ConsoleView : public AbstractConsoleView {
    Q_OBJECT
public:
    explicit ConsoleView(QWidget* parent = nullptr);
    ~ConsoleView() override;

    void initializeMode();
    void initializeWindow();
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeToolsMenu();
    void initializeStandardToolBar();

    bool logOnWithNamePassword(const QString& userName, const QString& userPassword, const QString& serverName,
                               int serverPort, const QString& defaultTimeZone);

    void authenticateUserReplyHandler(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const std::string& request, common::Ercode majorErcode,
                                      common::Ercode minorErcode, const std::string& reply) override;

public slots:
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;
    bool logOn() override;
    bool logOff() override;
    void newUserGroupBrowser();
    void newMessageBrowser();
    void newDocumentBrowser();
    void newFolderKeys();
    void newDocumentKeys();
    void pictureDirectories();
    void restoreDocument();
    void resetPassword();
    void options();

protected:
    bool askNetworkSettings(NetworkValues& values) override;

private:
    // Tells the user when the server did not take a restored document back.
    void restoreDocumentReplyHandler(common::Ercode majorErcode, common::Ercode minorErcode,
                                     const std::string& reply);
    bool verifyMultiFactorCode();
    void enterLoggedOn();
    void loadDictionary();
    // False when a word could not be stored on the server.
    bool saveDictionary();
    // Ends on the server and forgets here a session the log-on could not
    // install completely.
    void abandonSession();
    // Closes every other window; false when one of them refused.
    bool closeOtherWindows();

    QAction* m_userGroupBrowserAction;
    QAction* m_messageBrowserAction;
    QAction* m_documentBrowserAction;
    QAction* m_documentKeysAction;
    QAction* m_folderKeysAction;
    QAction* m_pictureDirectoriesAction;
    QAction* m_restoreDocumentAction;
    QAction* m_resetPasswordAction;
    QAction* m_optionsAction;
    // Set by the reply to a log-on: the server did not take the name and
    // password, or could not be asked.
    bool m_logOnRefused = false;
};
