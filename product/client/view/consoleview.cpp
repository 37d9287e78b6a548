#include "consoleview.h"

#include <cctype>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <hunspell/hunspell.hxx>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QInputDialog>
#include <QStatusBar>

#include "authenticateuserclientpkihandler.h"
#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"
#include "cryptographer.h"
#include "dbid.h"
#include "insertdictionaryrequest3.pb.h"
#include "linguist.h"
#include "logondialog.h"
#include "messagedispatcher.h"
#include "networksettingsdialog.h"
#include "opcode.h"
#include "prompter.h"
#include "registry.h"
#include "selectdictionaryreply3.pb.h"
#include "selectdictionaryrequest3.pb.h"
#include "settings.h"
#include "spellchecker.h"
#include "timezonedatabase.h"
#include "userreader.h"
#include "verifymultifactorauthenticationauthcodereply3.pb.h"
#include "verifymultifactorauthenticationauthcoderequest3.pb.h"
#include "waitcursor.h"

namespace {

constexpr int StatusTimeout = 10000;
constexpr int MultiFactorTries = 3;

Registry* TheRegistry()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance();
}

std::string WithoutWhiteSpace(const QString& text)
{
    std::string result;
    for (const char byte : text.toUtf8()) {
        if (std::isspace(static_cast<unsigned char>(byte)) == 0)
            result.push_back(byte);
    }
    return result;
}

} // namespace

ConsoleView::ConsoleView(QWidget* parent)
    : AbstractConsoleView(parent)
{
    ConsoleView::initializeMode();
    ConsoleView::initializeWindow();
    ConsoleView::initializeFileMenu();
    ConsoleView::initializeEditMenu();
    AbstractConsoleView::initializeViewMenu();
    ConsoleView::initializeToolsMenu();
    ConsoleView::initializeStandardToolBar();
    initializeLogTextEdit();
}

ConsoleView::~ConsoleView()
{
    saveGeometrySettings();
}

void ConsoleView::initializeMode()
{
    AbstractConsoleView::initializeMode();
    setMode(modeLoggedOff);
}

void ConsoleView::initializeWindow()
{
    AbstractConsoleView::initializeWindow();
    setWindowCaption(tr("ConsoleViewWindowTitle"), QString(), QString());
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/shield_key.png")));
    restoreGeometrySettings();
}

void ConsoleView::initializeFileMenu()
{
    AbstractConsoleView::initializeFileMenu();
}

void ConsoleView::initializeEditMenu()
{
    AbstractConsoleView::initializeEditMenu();
}

void ConsoleView::initializeToolsMenu()
{
}

void ConsoleView::initializeStandardToolBar()
{
    AbstractConsoleView::initializeStandardToolBar();
}

bool ConsoleView::askNetworkSettings(NetworkValues& values)
{
    NetworkSettingsDialog dialog(this);
    if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted)
        return false;
    values.serverPort = dialog.getServerPort();
    values.serverName = dialog.getServerName();
    values.defaultTimeZone = dialog.getDefaultTimeZone();
    return true;
}

bool ConsoleView::logOn()
{
    LogonDialog dialog(this);
    if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted)
        return false;
    return logOnWithNamePassword(dialog.getUserName(), dialog.getUserPassword(), dialog.getServerName(),
                                 dialog.getServerPort(), dialog.getDefaultTimeZone());
}

bool ConsoleView::logOnWithNamePassword(const QString& userName, const QString& userPassword,
                                        const QString& serverName, int serverPort, const QString& defaultTimeZone)
{
    TheRegistry()->clear();
    Cryptographer::instance()->clear();
    MessageDispatcher::setServerName(serverName.toStdString());
    MessageDispatcher::setServerPort(serverPort);
    ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->setDefaultTimeZone(defaultTimeZone.toStdString());

    Cryptographer* cryptographer = Cryptographer::instance();
    AuthenticateUserClientPkiHandler handler;
    handler.setUserNameHash(cryptographer->hashUserName(userName.toStdString()));
    handler.setUserPasswordHash(cryptographer->hashPassword(userPassword.toStdString()));
    brel::data::AuthenticateUserRequest request;
    std::string serialized;
    // Without a word the user would not know why nothing happened.
    if (handler.encryptRequest(request) != 0 || !request.SerializeToString(&serialized)) {
        utils::Prompter::critical(this, AbstractConsoleView::tr("AuthenticateUser"), tr("LogOnNotStarted"));
        return false;
    }
    emit deliverRequest(common::AuthenticateUser, common::DefaultOpcode, serialized);
    return true;
}

void ConsoleView::receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                               const std::string& request, const common::Ercode majorErcode,
                               const common::Ercode minorErcode, const std::string& reply)
{
    AbstractConsoleView::receiveReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
    if (majorOpcode == common::AuthenticateUser)
        runAtBusEdge(majorOpcode, [&] {
            authenticateUserReplyHandler(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
        });
}

void ConsoleView::authenticateUserReplyHandler(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                               const std::string& request, common::Ercode majorErcode,
                                               common::Ercode minorErcode, const std::string& reply)
{
    if (majorErcode != common::NoEr || minorErcode != common::NoEr) {
        AbstractConsoleView::authenticateUserReplyHandler(majorOpcode, minorOpcode, request, majorErcode,
                                                          minorErcode, reply);
        return;
    }
    brel::data::AuthenticateUserReply parsed;
    if (!parsed.ParseFromString(reply)) {
        setWindowCaption(QObject::tr("CannotParseReply."), QString(), QString());
        return;
    }
    if (!parsed.user_name_found()) {
        m_statusBar->showMessage(tr("UserNameNotFound"), StatusTimeout);
        return;
    }
    if (!parsed.user_password_decoded()) {
        m_statusBar->showMessage(tr("UserPasswordNotDecoded"), StatusTimeout);
        return;
    }
    if (!parsed.user_session_inserted()) {
        m_statusBar->showMessage(tr("UserSessionNotInserted"), StatusTimeout);
        return;
    }
    AbstractConsoleView::authenticateUserReplyHandler(majorOpcode, minorOpcode, request, majorErcode, minorErcode,
                                                      reply);

    // The server component installs the session; a console that went on
    // without it would send every later request under no session at all.
    const brel::data::User& sessionUser = TheRegistry()->getUser();
    if (!sessionUser.has_user_id() || MessageDispatcher::getSessionId() == DbId::m_NullId) {
        abandonSession();
        utils::Prompter::critical(this, AbstractConsoleView::tr("AuthenticateUser"), tr("SessionNotInstalled"));
        return;
    }

    const UserReader user(sessionUser);
    if (!user.property(UserProxy::PropertyMultiFactorAuthentication)) {
        enterLoggedOn();
        return;
    }
    for (int attempt = 1; attempt <= MultiFactorTries; ++attempt) {
        if (verifyMultiFactorCode()) {
            enterLoggedOn();
            return;
        }
        if (attempt < MultiFactorTries) {
            utils::Prompter::warning(this, Linguist::tr("Error"), Linguist::tr("IncorrectAuthcodeTryAgain"));
        } else {
            utils::Prompter::information(this, Linguist::tr("Error"),
                                         Linguist::tr("IncorrectAuthcodeApplicationWillShutDown"));
        }
    }
    // The key and the user record must not outlive the session they belong to.
    abandonSession();
    QCoreApplication::quit();
}

bool ConsoleView::verifyMultiFactorCode()
{
    QInputDialog prompt(this);
    prompt.setInputMode(QInputDialog::TextInput);
    prompt.setTextEchoMode(QLineEdit::Normal);
    prompt.setWindowTitle(tr("MultiFactorAuthenticationAuthorizationCodeDialogTitle"));
    prompt.setLabelText(tr("MultiFactorAuthenticationAuthorizationCodeDialogLabel"));
    prompt.setOkButtonText(Linguist::tr("Ok"));
    prompt.setCancelButtonText(Linguist::tr("Cancel"));
    if (utils::Prompter::instance().exec(prompt) != QDialog::Accepted)
        return false;
    brel::data::VerifyMultiFactorAuthenticationAuthcodeRequest request;
    request.set_user_id(UserReader(TheRegistry()->getUser()).id());
    request.set_multi_factor_authentication_authcode(WithoutWhiteSpace(prompt.textValue()));
    const std::string serialized = request.SerializeAsString();
    MessageDispatcher dispatcher(common::VerifyMultiFactorAuthenticationAuthcode, common::DefaultOpcode,
                                 serialized);
    {
        utils::WaitCursor waitCursor(true);
        if (!dispatcher.dispatch())
            return false;
    }
    brel::data::VerifyMultiFactorAuthenticationAuthcodeReply reply;
    return reply.ParseFromString(dispatcher.getReply()) && reply.has_multi_factor_authentication_authcode_verified()
           && reply.multi_factor_authentication_authcode_verified();
}

void ConsoleView::enterLoggedOn()
{
    QDir::setSearchPaths(QStringLiteral("pictures"), Settings().getPictureSearchPaths());
    setMode(modeLoggedOn);
    loadDictionary();
    const UserReader user(TheRegistry()->getUser());
    setWindowCaption(tr("ConsoleViewWindowTitle"), QString::fromStdString(MessageDispatcher::getServerName()),
                     QString::fromStdString(user.displayName()));
    m_statusBar->showMessage(AbstractConsoleView::tr("AuthenticateUserNoEr"), StatusTimeout);
}

void ConsoleView::loadDictionary()
{
    // Over the round trip, and over the end of the dictionary's own loading
    // should the user have logged on before it finished.
    utils::WaitCursor waitCursor(true);
    Hunspell* dictionary = SpellChecker::instance()->getSpellChecker();
    if (dictionary == nullptr)
        return;
    brel::data::SelectDictionaryRequest request;
    request.set_dictionary_user_id(TheRegistry()->getUser().user_id());
    const std::string serialized = request.SerializeAsString();
    MessageDispatcher dispatcher(common::SelectDictionary, common::DefaultOpcode, serialized);
    if (!dispatcher.dispatch())
        return;
    brel::data::SelectDictionaryReply reply;
    if (!reply.ParseFromString(dispatcher.getReply()))
        return;
    for (const brel::data::Dictionary& entry : reply.dictionary())
        dictionary->add(entry.dictionary_word());
}

bool ConsoleView::saveDictionary()
{
    // After a failed round trip the next ones would most likely fail too,
    // each after its own time-out: the user is asked at once instead.
    utils::WaitCursor waitCursor(true);
    const int userId = TheRegistry()->getUser().user_id();
    for (const DictionaryEntry& entry : SpellChecker::instance()->getDictionaryEntries()) {
        brel::data::InsertDictionaryRequest request;
        *request.mutable_dictionary() = static_cast<brel::data::Dictionary>(entry);
        request.mutable_dictionary()->set_dictionary_user_id(userId);
        const std::string serialized = request.SerializeAsString();
        MessageDispatcher dispatcher(common::InsertDictionary, common::DefaultOpcode, serialized);
        if (!dispatcher.dispatch() || !dispatcher.noEr())
            return false;
    }
    return true;
}

void ConsoleView::abandonSession()
{
    // The server opened a session the client cannot use: it is ended there
    // too, so it does not stay open under this user until it expires.
    if (MessageDispatcher::getSessionId() != DbId::m_NullId)
        emit deliverRequest(common::TerminateUserSession, common::DefaultOpcode, std::string());
    MessageDispatcher::setSessionId(DbId::m_NullId);
    MessageDispatcher::setSessionCreationDate(std::string());
    TheRegistry()->clear();
    Cryptographer::instance()->clear();
}

bool ConsoleView::closeOtherWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget == this || !widget->isVisible() || qobject_cast<AbstractViewWindow*>(widget) == nullptr)
            continue;
        if (!widget->close())
            return false;
    }
    return true;
}

bool ConsoleView::logOff()
{
    if (getMode() == modeLoggedOff) {
        QCoreApplication::quit();
        return true;
    }
    if (utils::Prompter::question(this, windowTitle(), tr("LogOffConfirmation"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes) {
        return false;
    }
    // Quitting sends no close events: an editor with unsaved work must be
    // asked here, and may keep the session alive.
    if (!closeOtherWindows())
        return false;
    // Words that did not reach the server would be lost with the session.
    if (!saveDictionary()
        && utils::Prompter::question(this, windowTitle(), tr("DictionaryNotSaved"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes) {
        return false;
    }
    setWindowCaption(tr("ConsoleViewWindowTitle"), QString(), QString());
    setMode(modeLoggedOff);
    emit deliverRequest(common::TerminateUserSession, common::DefaultOpcode, std::string());
    // The program ends here: loading the dictionary again would only delay
    // that; the saved words must not reach another session, though.
    SpellChecker::instance()->clearDictionaryEntries();
    TheRegistry()->clear();
    Cryptographer::instance()->clear();
    QCoreApplication::quit();
    return true;
}
