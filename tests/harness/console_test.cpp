// The console driven through the whole client: start-up opens it, its Log on
// and Log off commands run over the real bus to the loopback test server.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include "applicationcomponent.h"
#include "consoleview.h"
#include "cryptographer.h"
#include "registry.h"
#include "windowharness.h"

namespace {

using utils::ScriptedPrompter;

// Counts only message-box calls with the given icon, because dialog calls are excluded by kind.
// For example, one wrong password leaves one Warning, so this returns 1.
int Boxes(const ScriptedPrompter& prompter, QMessageBox::Icon icon)
{
    return static_cast<int>(std::count_if(prompter.calls.begin(), prompter.calls.end(), [icon](const auto& call) {
        return call.kind == ScriptedPrompter::Kind::Message && call.icon == icon;
    }));
}

// Reads the process-wide registry's user at call time, so it shows the state after each step.
const brel::data::User& SessionUser()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser();
}

TEST(ConsoleThroughTheApplication, StartUpOpensOneConsoleLoggedOff)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    EXPECT_EQ(client.windows<ConsoleView>().size(), 1u);
    EXPECT_TRUE(client.console()->isVisible());
    EXPECT_FALSE(client.loggedOn());
    // trigger returns false for a missing or disabled action, so a logged-off console refuses
    // LogOff.
    EXPECT_FALSE(client.trigger("LogOff"));
    // Start-up asks nothing, so the prompter has recorded no calls.
    EXPECT_TRUE(client.prompter().calls.empty());
}

TEST(ConsoleThroughTheApplication, LogsOnAndOffOverTheBus)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());

    ASSERT_TRUE(client.logOn());
    // Saved so that the server can be asked about this same id after log-off.
    const std::int32_t session = client.sessionId();
    EXPECT_TRUE(client.serverHoldsSession());
    EXPECT_EQ(SessionUser().user_id(), 1);
    // The title names the loopback host the harness pointed the dispatcher at.
    EXPECT_TRUE(client.console()->windowTitle().endsWith(QStringLiteral(" @ 127.0.0.1]")))
        << client.console()->windowTitle().toStdString();
    // The only call is the log-on dialog, which answerLogOnDialog answered.
    ASSERT_EQ(client.prompter().calls.size(), 1u);
    EXPECT_EQ(client.prompter().calls[0].kind, ScriptedPrompter::Kind::Dialog);

    ASSERT_TRUE(client.logOff());
    EXPECT_FALSE(client.server().hasSession(session));
    EXPECT_EQ(client.console()->windowTitle(), QStringLiteral("Console"));
    // A protobuf message with every field at its default serializes to 0 bytes, so the registry's
    // user was cleared.
    EXPECT_EQ(SessionUser().ByteSizeLong(), 0u);
    EXPECT_TRUE(Cryptographer::instance()->isClear());
    // The one Question box is the log-off confirmation, answered Yes by logOff.
    EXPECT_EQ(Boxes(client.prompter(), QMessageBox::Question), 1);
}

TEST(ConsoleThroughTheApplication, TheDemoAccountsLogShowsTheLogOnWhenOpenedAfterIt)
{
    // Start-up names the version every line carries.
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    ASSERT_TRUE(client.logOn());
    EXPECT_EQ(SessionUser().user_security_descriptor().audits(), testserver::DemoAudits);
    auto* log = client.console()->findChild<QTextEdit*>();
    ASSERT_NE(log, nullptr);
    // The log stays empty until ViewLog is triggered, even after log-on.
    EXPECT_TRUE(log->toPlainText().isEmpty());

    ASSERT_TRUE(client.trigger("ViewLog"));

    const QString shown = log->toPlainText();
    // Common Event Format lines start with "CEF:0|".
    EXPECT_TRUE(shown.contains(QStringLiteral("CEF:0|"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("outcome=success"))) << shown.toStdString();
    QCoreApplication::setApplicationVersion(version);
}

TEST(ConsoleThroughTheApplication, TheMultiFactorCodeIsAskedAndChecked)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    // The third argument makes logOn also answer the QInputDialog that asks for the code.
    ASSERT_TRUE(client.logOn(testserver::MultiFactorUserName, testserver::MultiFactorPassword,
                             std::string(testserver::MultiFactorCode)));
    EXPECT_TRUE(client.serverHoldsSession());
    // No warning appears, so the code was accepted.
    EXPECT_EQ(Boxes(client.prompter(), QMessageBox::Warning), 0);
    ASSERT_TRUE(client.logOff());
    EXPECT_FALSE(client.serverHoldsSession());
}

TEST(ConsoleThroughTheApplication, AWrongPasswordIsShownAndOpensNoSession)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    // answerLogOnDialog fills the log-on dialog only once, so the re-shown dialog is rejected and
    // logOn returns false.
    EXPECT_FALSE(client.logOn(testserver::DemoUserName, "not-the-password"));
    EXPECT_EQ(Boxes(client.prompter(), QMessageBox::Warning), 1);
    EXPECT_FALSE(client.serverHoldsSession());
    // The console stays usable: the right password logs on.
    EXPECT_TRUE(client.logOn());
    EXPECT_TRUE(client.serverHoldsSession());
}

TEST(ConsoleThroughTheApplication, AWrongPasswordBringsTheDialogBackWithAllButThePassword)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    const int port = client.server().port();
    struct Shown {
        QString userName;
        QString password;
        QString serverName;
        int serverPort;
        QString timeZone;
    };
    std::vector<Shown> shown;
    QString chosenZone;
    // Each showing records the fields as they arrive. The first showing fills every field with a
    // wrong password, the second fixes only the password, and any third showing is rejected.
    client.prompter().onDialog = [&](QDialog& dialog) {
        auto* userName = dialog.findChild<QLineEdit*>(QStringLiteral("userName"));
        auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("userPassword"));
        auto* serverName = dialog.findChild<QLineEdit*>(QStringLiteral("serverName"));
        auto* serverPort = dialog.findChild<QSpinBox*>(QStringLiteral("serverPort"));
        auto* zone = dialog.findChild<QComboBox*>();
        shown.push_back({userName->text(), password->text(), serverName->text(), serverPort->value(),
                         zone->currentText()});
        if (shown.size() == 1) {
            userName->setText(QString::fromStdString(testserver::DemoUserName));
            password->setText(QStringLiteral("not-the-password"));
            serverName->setText(QStringLiteral("127.0.0.1"));
            serverPort->setValue(port);
            // The last zone is chosen so that the test checks a non-default choice survives the
            // retry.
            zone->setCurrentIndex(zone->count() - 1);
            chosenZone = zone->currentText();
        } else if (shown.size() == 2) {
            password->setText(QString::fromStdString(testserver::DemoPassword));
        } else {
            return static_cast<int>(QDialog::Rejected);
        }
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger("LogOn"));

    // Exactly two showings happen, because the right password on the second ends the log-on loop.
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[1].userName.toStdString(), testserver::DemoUserName);
    // Only the password is emptied on the re-shown dialog. The name, host, port and zone keep the
    // first answers.
    EXPECT_TRUE(shown[1].password.isEmpty());
    EXPECT_EQ(shown[1].serverName, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(shown[1].serverPort, port);
    EXPECT_EQ(shown[1].timeZone, chosenZone);
    const std::vector<ScriptedPrompter::Call>& calls = client.prompter().calls;
    // The calls run in order: dialog, warning, dialog again.
    ASSERT_GE(calls.size(), 3U);
    EXPECT_EQ(calls[1].icon, QMessageBox::Warning);
    EXPECT_EQ(calls[1].text, QStringLiteral("Incorrect password; please try again."));
    EXPECT_EQ(calls[2].kind, ScriptedPrompter::Kind::Dialog);
    EXPECT_TRUE(client.loggedOn());
    EXPECT_TRUE(client.serverHoldsSession());
}

// The dialog a wrong password brought back has its password cleared: Return
// there must send nothing until a password is typed.
TEST(ConsoleThroughTheApplication, TheReturnedLogOnDialogWaitsForAPasswordBeforeReturnSends)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    const int port = client.server().port();
    int shown = 0;
    int requestsBeforeReturn = -1;
    int requestsAfterReturn = -1;
    bool openAfterReturn = false;
    // Unlike the other tests, the second showing is driven with real key presses on a visible
    // dialog.
    client.prompter().onDialog = [&](QDialog& dialog) {
        auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("userPassword"));
        if (++shown == 1) {
            dialog.findChild<QLineEdit*>(QStringLiteral("userName"))
                ->setText(QString::fromStdString(testserver::DemoUserName));
            password->setText(QStringLiteral("not-the-password"));
            dialog.findChild<QLineEdit*>(QStringLiteral("serverName"))->setText(QStringLiteral("127.0.0.1"));
            dialog.findChild<QSpinBox*>(QStringLiteral("serverPort"))->setValue(port);
            return static_cast<int>(QDialog::Accepted);
        }
        // A third showing would mean the second attempt failed, so it is rejected to end the loop.
        if (shown > 2)
            return static_cast<int>(QDialog::Rejected);
        dialog.show();
        password->setFocus(Qt::OtherFocusReason);
        requestsBeforeReturn = client.server().requestCount();
        // Return is pressed with the password empty. Comparing the server's request counts before
        // and after shows whether anything was sent.
        QTest::keyClick(password, Qt::Key_Return);
        requestsAfterReturn = client.server().requestCount();
        openAfterReturn = dialog.isVisible();
        QTest::keyClicks(password, QString::fromStdString(testserver::DemoPassword));
        QTest::keyClick(password, Qt::Key_Return);
        // The result reflects the second Return, pressed after the password was typed.
        return dialog.result();
    };
    ASSERT_TRUE(client.trigger("LogOn"));

    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(openAfterReturn);
    EXPECT_EQ(requestsAfterReturn, requestsBeforeReturn);
    EXPECT_TRUE(client.loggedOn());
}

}  // namespace
