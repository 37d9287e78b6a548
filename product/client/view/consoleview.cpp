/*
 * Main console window of the client: its actions either post requests on the bus (new browsers and
 * key windows, restore, log-on, session end) or run modal dialogs directly (picture directories,
 * password reset, options). Log-on goes in steps. logOn loops over the dialog,
 * logOnWithNamePassword sends an encrypted AuthenticateUser request, and receiveReply routes the
 * reply to authenticateUserReplyHandler. That handler records a refusal in m_logOnRefused for the
 * loop, checks the session and the multi-factor code, and finishes in enterLoggedOn.
 * registerEnabled ties the actions to the logged-off and logged-on modes. logOff reverses this: it
 * settles other windows, saves dictionary words, ends the session, clears shared state and quits.
 */
#include "consoleview.h"

#include <cctype>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <hunspell/hunspell.hxx>

#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QAction>
#include <QInputDialog>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QStatusBar>

#include "authenticateuserclientpkihandler.h"
#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"
#include "cryptographer.h"
#include "dbid.h"
#include "directrequest.h"
#include "insertdictionaryrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "replyjudgement.h"
#include "resetpasswordwizard.h"
#include "restoredocumentwizard.h"
#include "linguist.h"
#include "logondialog.h"
#include "messagedispatcher.h"
#include "networksettingsdialog.h"
#include "opcode.h"
#include "picturedirectoriesdialog.h"
#include "prompter.h"
#include "registry.h"
#include "selectdictionaryreply3.pb.h"
#include "selectdictionaryrequest3.pb.h"
#include "settings.h"
#include "spellchecker.h"
#include "timezonedatabase.h"
#include "updateuserreply3.pb.h"
#include "updateuserrequest3.pb.h"
#include "useroptionsdialog.h"
#include "userreader.h"
#include "userserver.h"
#include "userwriter.h"
#include "utils.h"
#include "verifymultifactorauthenticationauthcodereply3.pb.h"
#include "verifymultifactorauthenticationauthcoderequest3.pb.h"
#include "waitcursor.h"

namespace {

// Time in milliseconds that status-bar messages stay up, as QStatusBar::showMessage takes it:
// 10000 is ten seconds.
constexpr int StatusTimeout = 10000;
// Prompts for the multi-factor code before the session is abandoned and the program quits; with 3,
// the first two misses warn and the third announces the shutdown.
constexpr int MultiFactorTries = 3;

// One shared Registry per process through ACE_Singleton; the null mutex means its creation takes
// no lock.
Registry* TheRegistry()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance();
}

// Drops each byte of the UTF-8 form for which std::isspace is true, e.g. " 12 34\n" gives "1234".
// The cast to unsigned char keeps bytes above 127 from reaching isspace as negative values.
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

// Actions made with a menu argument are placed there by makeAction; the other five are put into
// the File menu and toolbar by the init steps below.
ConsoleView::ConsoleView(QWidget* parent)
    : AbstractConsoleView(parent)
    , m_userGroupBrowserAction(makeAction(this, "ConsoleView", QT_TRANSLATE_NOOP("ConsoleView", "UserGroupBrowser"),
                                          QStringLiteral(":icons/32x32/users.png")))
    , m_messageBrowserAction(makeAction(this, "ConsoleView", QT_TRANSLATE_NOOP("ConsoleView", "MessageBrowser"),
                                        QStringLiteral(":icons/32x32/folder3_mail.png")))
    , m_documentBrowserAction(makeAction(this, "ConsoleView", QT_TRANSLATE_NOOP("ConsoleView", "DocumentBrowser"),
                                         QStringLiteral(":icons/32x32/folder_document.png")))
    , m_documentKeysAction(makeAction(this, "ConsoleView", QT_TRANSLATE_NOOP("ConsoleView", "DocumentKeys"),
                                      QStringLiteral(":icons/32x32/document_text_lock.png")))
    , m_folderKeysAction(makeAction(this, "ConsoleView", QT_TRANSLATE_NOOP("ConsoleView", "FolderKeys"),
                                    QStringLiteral(":icons/32x32/folder_document_lock.png")))
    , m_pictureDirectoriesAction(makeAction(this, "ConsoleView",
                                            QT_TRANSLATE_NOOP("ConsoleView", "PictureDirectories"),
                                            QStringLiteral(":icons/32x32/photo_landscape.png"), m_editMenu))
    , m_restoreDocumentAction(makeAction(this, "ConsoleView", QT_TRANSLATE_NOOP("ConsoleView", "RestoreDocument"),
                                         QStringLiteral(":icons/32x32/recycle.png"), m_toolsMenu))
    , m_resetPasswordAction(makeAction(this, "ConsoleView", QT_TRANSLATE_NOOP("ConsoleView", "ResetPassword"),
                                       QStringLiteral(":icons/32x32/password_field.png"), m_toolsMenu))
    , m_optionsAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "Options"), {}, m_toolsMenu))
{
    connect(m_pictureDirectoriesAction, &QAction::triggered, this, &ConsoleView::pictureDirectories);
    connect(m_restoreDocumentAction, &QAction::triggered, this, &ConsoleView::restoreDocument);
    connect(m_resetPasswordAction, &QAction::triggered, this, &ConsoleView::resetPassword);
    connect(m_optionsAction, &QAction::triggered, this, &ConsoleView::options);
    // The mode is set up before the menus and toolbar, so all nine actions are registered and the
    // window starts logged off before any of them is shown.
    ConsoleView::initializeMode();
    ConsoleView::initializeWindow();
    ConsoleView::initializeFileMenu();
    ConsoleView::initializeEditMenu();
    AbstractConsoleView::initializeViewMenu();
    ConsoleView::initializeToolsMenu();
    ConsoleView::initializeStandardToolBar();
    initializeLogTextEdit();
}

// Pairs with restoreGeometrySettings in initializeWindow, so the next start reopens at the same
// place and size.
ConsoleView::~ConsoleView()
{
    saveGeometrySettings();
}

void ConsoleView::initializeMode()
{
    AbstractConsoleView::initializeMode();
    // Each entry names a mode, the actions turned on in it and those turned off: all nine are off
    // while logged off and on while logged on.
    registerEnabled({
        {modeLoggedOff,
         {},
         {m_userGroupBrowserAction, m_messageBrowserAction, m_documentBrowserAction, m_documentKeysAction,
          m_folderKeysAction, m_pictureDirectoriesAction, m_restoreDocumentAction, m_resetPasswordAction,
          m_optionsAction}},
        {modeLoggedOn,
         {m_userGroupBrowserAction, m_messageBrowserAction, m_documentBrowserAction, m_documentKeysAction,
          m_folderKeysAction, m_pictureDirectoriesAction, m_restoreDocumentAction, m_resetPasswordAction,
          m_optionsAction},
         {}},
    });
    setMode(modeLoggedOff);
}

void ConsoleView::initializeWindow()
{
    AbstractConsoleView::initializeWindow();
    // Server and user parts stay empty until enterLoggedOn fills them; logOff empties them again.
    setWindowCaption(tr("ConsoleViewWindowTitle"), QString(), QString());
    setWindowIcon(utils::SharedIcon(":icons/32x32/shield_key.png"));
    restoreGeometrySettings();
}

void ConsoleView::initializeFileMenu()
{
    AbstractConsoleView::initializeFileMenu();
    for (QAction* action : {m_userGroupBrowserAction, m_messageBrowserAction, m_documentBrowserAction,
                            m_documentKeysAction, m_folderKeysAction})
        action->setIconVisibleInMenu(true);
    m_userGroupBrowserAction->setStatusTip(tr("NewUserGroupBrowserStatusTip"));
    m_messageBrowserAction->setStatusTip(tr("NewMessageBrowserStatusTip"));
    m_documentBrowserAction->setStatusTip(tr("NewDocumentBrowserStatusTip"));
    m_documentKeysAction->setStatusTip(tr("NewDocumentKeysStatusTip"));
    m_folderKeysAction->setStatusTip(tr("NewFolderKeysStatusTip"));

    // A null 'before' appends the separator after the base class's File entries, ahead of the New
    // submenu.
    m_fileMenu->insertSeparator(nullptr);
    QMenu* newMenu = m_fileMenu->addMenu(Linguist::tr("New"));
    newMenu->setObjectName(QStringLiteral("New"));
    newMenu->addAction(m_userGroupBrowserAction);
    newMenu->addSeparator();
    newMenu->addAction(m_messageBrowserAction);
    newMenu->addAction(m_documentBrowserAction);
    newMenu->addSeparator();
    newMenu->addAction(m_documentKeysAction);
    newMenu->addAction(m_folderKeysAction);

    // These requests are answered by the view managers on the bus; e.g. NewUserGroupBrowser opens
    // a "My Groups" window through UserGroupBrowserManager.
    connect(m_userGroupBrowserAction, &QAction::triggered, this, &ConsoleView::newUserGroupBrowser);
    connect(m_messageBrowserAction, &QAction::triggered, this, &ConsoleView::newMessageBrowser);
    connect(m_documentBrowserAction, &QAction::triggered, this, &ConsoleView::newDocumentBrowser);
    connect(m_documentKeysAction, &QAction::triggered, this, &ConsoleView::newDocumentKeys);
    connect(m_folderKeysAction, &QAction::triggered, this, &ConsoleView::newFolderKeys);
}

void ConsoleView::initializeEditMenu()
{
    AbstractConsoleView::initializeEditMenu();
    m_pictureDirectoriesAction->setIconVisibleInMenu(true);
    m_pictureDirectoriesAction->setStatusTip(tr("PictureDirectoriesStatusTip"));
}

void ConsoleView::initializeToolsMenu()
{
    for (QAction* action : {m_restoreDocumentAction, m_resetPasswordAction})
        action->setIconVisibleInMenu(true);
    m_restoreDocumentAction->setStatusTip(tr("RestoreDocumentStatusTip"));
    m_resetPasswordAction->setStatusTip(tr("ResetPasswordStatusTip"));
    // Separators go before Reset Password and before Options, splitting the Tools menu into three
    // groups.
    m_toolsMenu->insertSeparator(m_resetPasswordAction);
    // With PreferencesRole, Qt may move Options into the application menu on platforms that have
    // one; the shortcut is the platform's standard Preferences key.
    m_optionsAction->setMenuRole(QAction::PreferencesRole);
    m_optionsAction->setShortcuts(QKeySequence::Preferences);
    m_toolsMenu->insertSeparator(m_optionsAction);
}

void ConsoleView::initializeStandardToolBar()
{
    AbstractConsoleView::initializeStandardToolBar();
    m_userGroupBrowserAction->setToolTip(tr("NewUserGroupBrowserToolTip"));
    m_messageBrowserAction->setToolTip(tr("NewMessageBrowserToolTip"));
    m_documentBrowserAction->setToolTip(tr("NewDocumentBrowserToolTip"));
    m_folderKeysAction->setToolTip(tr("NewFolderKeysToolTip"));
    m_documentKeysAction->setToolTip(tr("NewDocumentKeysToolTip"));
    m_restoreDocumentAction->setToolTip(tr("RestoreDocumentToolTip"));
    m_resetPasswordAction->setToolTip(tr("ResetPasswordToolTip"));
    // Separators group the toolbar like the New submenu, with restore and password reset in groups
    // of their own.
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_userGroupBrowserAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_messageBrowserAction);
    m_standardToolBar->addAction(m_documentBrowserAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_documentKeysAction);
    m_standardToolBar->addAction(m_folderKeysAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_restoreDocumentAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_resetPasswordAction);
    m_standardToolBar->addSeparator();
}

// Each of these five requests has an empty body; the major opcode alone tells the managers which
// window to open.
void ConsoleView::newUserGroupBrowser()
{
    emit deliverRequest(common::NewUserGroupBrowser, common::DefaultOpcode, std::string());
}

void ConsoleView::newMessageBrowser()
{
    emit deliverRequest(common::NewMessageBrowser, common::DefaultOpcode, std::string());
}

void ConsoleView::newDocumentBrowser()
{
    emit deliverRequest(common::NewDocumentBrowser, common::DefaultOpcode, std::string());
}

void ConsoleView::newFolderKeys()
{
    emit deliverRequest(common::NewFolderKeys, common::DefaultOpcode, std::string());
}

void ConsoleView::newDocumentKeys()
{
    emit deliverRequest(common::NewDocumentKeys, common::DefaultOpcode, std::string());
}

// The home directory is shown as the first row with no item flags, so it cannot be selected or
// edited. Rows equal to it are left out when saving, so it is never stored among the user's
// directories.
void ConsoleView::pictureDirectories()
{
    PictureDirectoriesDialog dialog(this);
    QListWidget* list = dialog.getDirectoryListWidget();
    Settings settings;
    const QString home = settings.getHomePictureDirectory();
    if (!home.isEmpty()) {
        auto* item = new QListWidgetItem(home, list);
        item->setFlags(Qt::NoItemFlags);
    }
    for (const QString& directory : settings.getPictureDirectories())
        list->addItem(directory);

    if (utils::Prompter::instance().exec(dialog) == QDialog::Accepted) {
        QList<QString> directories;
        for (int row = 0; row < list->count(); ++row) {
            const QString text = list->item(row)->text();
            // The compare is case-sensitive, so a user row differing from home only in case is
            // kept.
            if (text.compare(home, Qt::CaseSensitive) != 0)
                directories.append(text);
        }
        settings.setPictureDirectories(directories);
    }
    // Runs on Cancel as well, so the "pictures" search prefix always matches the stored settings.
    QDir::setSearchPaths(QStringLiteral("pictures"), settings.getPictureSearchPaths());
}

// The restored document gets a null id, so the server creates a new record; it belongs to the
// session user and goes into the folder picked in the wizard.
void ConsoleView::restoreDocument()
{
    RestoreDocumentWizard wizard(this);
    if (utils::Prompter::instance().exec(wizard) != QDialog::Accepted)
        return;
    brel::data::InsertDocumentRequest request;
    brel::data::Document& document = *request.mutable_document();
    document = wizard.getDocument();
    document.set_document_id(DbId::m_NullId);
    document.set_document_user_id(TheRegistry()->getUser().user_id());
    document.set_document_folder_id(wizard.getDocumentFolderId());
    std::string serialized;
    // A failed serialization ends the restore with nothing sent and no message.
    if (!request.SerializeToString(&serialized))
        return;
    // The RestoreDocument minor opcode marks the reply so receiveReply can route it to
    // restoreDocumentReplyHandler.
    emit deliverRequest(common::InsertDocument, common::RestoreDocument, serialized);
}

// A successful restore shows nothing. A refusal carrying the unique-violation SQL code is reported
// as a taken name; any other failure gets a generic message.
void ConsoleView::restoreDocumentReplyHandler(common::Ercode majorErcode, common::Ercode minorErcode,
                                              const std::string& reply)
{
    brel::data::InsertDocumentReply parsed;
    const common::ReplyJudgement judgement = common::JudgeReply(majorErcode, minorErcode, reply, parsed);
    if (judgement.succeeded())
        return;
    // No browser may show the folder: without a word here a refused restore
    // would look like one that worked.
    const QString text = judgement.refusedWithSqlc(common::UniqueViolationSqlc) ? tr("RestoreDocumentNameTaken")
                                                                                 : tr("RestoreDocumentFailed");
    utils::Prompter::warning(this, Linguist::tr("Warning"), text);
}

void ConsoleView::resetPassword()
{
    ResetPasswordWizard wizard(this);
    // The wizard's result is not used; it does its own work.
    utils::Prompter::instance().exec(wizard);
}

// The user record is reloaded from the server first. All of its properties are copied into the
// update, the dialog's three choices are written over them, and the request goes out
// synchronously. Only after the server accepts it does the session copy change.
void ConsoleView::options()
{
    UserOptionsDialog dialog(this);
    if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted)
        return;
    brel::data::User& sessionUser = TheRegistry()->getUser();
    bool reloaded = false;
    {
        // The wait cursor's scope ends before any warning box, so the box is not shown under a
        // busy cursor.
        utils::WaitCursor waitCursor(true);
        reloaded = UserServer(sessionUser).reload();
    }
    // The choices the user saved would otherwise be lost without a word.
    if (!reloaded) {
        utils::Prompter::warning(this, Linguist::tr("Warning"), UserOptionsDialog::tr("UserOptionsHaveNotBeenSet"));
        return;
    }
    // Only the three option bits change: every other bit goes back as the
    // server holds it.
    brel::data::UpdateUserRequest request;
    brel::data::User& update = *request.mutable_user();
    update.set_user_id(sessionUser.user_id());
    UserWriter changes(update);
    changes.setProperties(UserReader(sessionUser).properties());
    changes.setProperty(UserProxy::PropertyDocumentSharedNotifications, dialog.isDocumentSharedNotificationEnabled());
    changes.setProperty(UserProxy::PropertyMessageReceivedNotifications, dialog.isMessageReceivedNotificationEnabled());
    changes.setProperty(UserProxy::PropertyMultiFactorAuthentication, dialog.isMultiFactorAuthenticationEnabled());
    brel::data::UpdateUserReply reply;
    // A refusal comes back with codes (0, 0) and a zero return code.
    if (!utils::SendDirectly(common::UpdateUser, request, reply).succeeded()) {
        utils::Prompter::warning(this, Linguist::tr("Warning"), UserOptionsDialog::tr("UserOptionsHaveNotBeenSet"));
        return;
    }
    // The session copy takes the properties as sent in the request, not from the reply, which is
    // not read.
    UserWriter(sessionUser).setProperties(update.user_properties());
    utils::Prompter::information(this, Linguist::tr("Information"), UserOptionsDialog::tr("UserOptionsHaveBeenSet"));
}

// Fills values only when the dialog is accepted; on Cancel they are left as they were and false is
// returned.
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
    // The modal dialog runs an event loop, during which this window may be destroyed; the guarded
    // pointer turns null then and each attempt stops.
    const QPointer<ConsoleView> self(this);
    LogonDialog dialog(this);
    // A refused log-on brings the same dialog back with the user name, the
    // server and the time zone as typed; only the password is asked again.
    while (true) {
        if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted || !self)
            return false;
        // Cleared before each attempt. The reply handler sets it true first and false again only
        // on full acceptance. It is read right after the request is emitted, so a refusal is only
        // seen if the reply was handled before deliverRequest returned.
        m_logOnRefused = false;
        if (!logOnWithNamePassword(dialog.getUserName(), dialog.getUserPassword(), dialog.getServerName(),
                                   dialog.getServerPort(), dialog.getDefaultTimeZone()))
            return false;
        // self is tested first, so the flag is never read from a destroyed window.
        if (!self || !m_logOnRefused)
            return true;
        dialog.clearUserPassword();
        dialog.setFocusUserPassword();
    }
}

// Clears the registry and the cryptographer of any earlier session, points the dispatcher and the
// time-zone database at the dialog's values, then sends hashed name and password. True means the
// request was sent, not that the server accepted it.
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
    // The base class sees every reply first; only the authentication and restore replies get extra
    // handling here, each run at the bus edge under its major opcode.
    AbstractConsoleView::receiveReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
    if (majorOpcode == common::AuthenticateUser)
        runAtBusEdge(majorOpcode, [&] {
            authenticateUserReplyHandler(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
        });
    if (majorOpcode == common::InsertDocument && minorOpcode == common::RestoreDocument)
        runAtBusEdge(majorOpcode, [&] { restoreDocumentReplyHandler(majorErcode, minorErcode, reply); });
}

void ConsoleView::authenticateUserReplyHandler(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                               const std::string& request, common::Ercode majorErcode,
                                               common::Ercode minorErcode, const std::string& reply)
{
    // Set before any check, so each early return below counts as a refusal that logOn answers by
    // asking for the password again.
    m_logOnRefused = true;
    // Error codes from the transport or the server are reported by the base handler.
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
    // The three checks run in order, and only the first failing one is shown on the status bar.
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
    // Past here the server took the name and the password.
    m_logOnRefused = false;
    AbstractConsoleView::authenticateUserReplyHandler(majorOpcode, minorOpcode, request, majorErcode, minorErcode,
                                                      reply);

    // The server component installs the session; a console that went on
    // without it would send every later request under no session at all.
    const brel::data::User& sessionUser = TheRegistry()->getUser();
    // Either a user record without an id or a null session id means the session cannot be used.
    if (!sessionUser.has_user_id() || MessageDispatcher::getSessionId() == DbId::m_NullId) {
        abandonSession();
        utils::Prompter::critical(this, AbstractConsoleView::tr("AuthenticateUser"), tr("SessionNotInstalled"));
        return;
    }

    const UserReader user(sessionUser);
    // Without multi-factor authentication the console goes logged on at once.
    if (!user.property(UserProxy::PropertyMultiFactorAuthentication)) {
        enterLoggedOn();
        return;
    }
    // A cancelled prompt counts as a miss. E.g. with 3 tries: misses on attempts 1 and 2 warn and
    // ask again, a miss on 3 announces the shutdown, and the loop then falls through to abandon
    // the session.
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

// Returns true only when the user confirms a code and the server's reply parses, carries the
// verified field and sets it true. Cancel, a failed dispatch or a bad reply all count as a miss.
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
    // Spaces a user types or pastes inside the code are dropped before it is sent.
    request.set_multi_factor_authentication_authcode(WithoutWhiteSpace(prompt.textValue()));
    const std::string serialized = request.SerializeAsString();
    MessageDispatcher dispatcher(common::VerifyMultiFactorAuthenticationAuthcode, common::DefaultOpcode,
                                 serialized);
    {
        // The dispatch is synchronous; the cursor's scope covers only the round trip, not parsing.
        utils::WaitCursor waitCursor(true);
        if (!dispatcher.dispatch())
            return false;
    }
    brel::data::VerifyMultiFactorAuthenticationAuthcodeReply reply;
    return reply.ParseFromString(dispatcher.getReply()) && reply.has_multi_factor_authentication_authcode_verified()
           && reply.multi_factor_authentication_authcode_verified();
}

// Runs only after authentication, and after the multi-factor check where it is on.
void ConsoleView::enterLoggedOn()
{
    // The picture search paths are rebuilt from settings for the new session.
    QDir::setSearchPaths(QStringLiteral("pictures"), Settings().getPictureSearchPaths());
    setMode(modeLoggedOn);
    loadDictionary();
    const UserReader user(TheRegistry()->getUser());
    setWindowCaption(tr("ConsoleViewWindowTitle"), QString::fromStdString(MessageDispatcher::getServerName()),
                     QString::fromStdString(user.displayName()));
    m_statusBar->showMessage(AbstractConsoleView::tr("AuthenticateUserNoEr"), StatusTimeout);
}

// Adds the session user's stored words to the Hunspell instance. A missing spell checker, a failed
// dispatch or an unparsable reply each leave it without them, with no message.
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

// Sends one synchronous InsertDictionary per entry and stops at the first failure, so entries
// before it are already stored. With no entries it returns true.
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
        // A round trip that works but returns error codes also counts as a failure.
        if (!dispatcher.dispatch() || !dispatcher.noEr())
            return false;
    }
    return true;
}

// Called when the local side cannot use a session the server opened, and after too many
// multi-factor misses.
void ConsoleView::abandonSession()
{
    // The server opened a session the client cannot use: it is ended there
    // too, so it does not stay open under this user until it expires.
    if (MessageDispatcher::getSessionId() != DbId::m_NullId)
        emit deliverRequest(common::TerminateUserSession, common::DefaultOpcode, std::string());
    // Cleared after the request is emitted, since the request needs the current session.
    MessageDispatcher::setSessionId(DbId::m_NullId);
    MessageDispatcher::setSessionCreationDate(std::string());
    TheRegistry()->clear();
    Cryptographer::instance()->clear();
}

// Collects the other visible top-level view windows, asks each about unsaved work, settles the
// answers and closes them. Returns false, with every remaining window still asking later, as soon
// as one cancels, fails to save or refuses to close.
bool ConsoleView::closeOtherWindows()
{
    // Guarded pointers, since a window may be destroyed while a question box runs.
    std::vector<QPointer<AbstractViewWindow>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<AbstractViewWindow*>(widget);
        if (window != nullptr && window != this && window->isVisible())
            windows.emplace_back(window);
    }
    // Every window with unsaved work is asked before any closes: a Cancel on
    // the last of them must not find the others gone already.
    std::vector<AbstractViewWindow::UnsavedWork> answers;
    for (const QPointer<AbstractViewWindow>& window : windows) {
        // A window already gone counts as having no unsaved work.
        answers.push_back(window ? window->askUnsavedWork() : AbstractViewWindow::UnsavedWork::None);
        if (answers.back() == AbstractViewWindow::UnsavedWork::Cancel)
            return false;
    }
    // A window that stays must ask again when it is closed later.
    const auto keepOpen = [&windows] {
        for (const QPointer<AbstractViewWindow>& window : windows) {
            if (window)
                window->settleUnsavedWork(AbstractViewWindow::UnsavedWork::None);
        }
        return false;
    };
    // The saves first: one the server refuses stops the log-off before any
    // text is let go.
    for (const AbstractViewWindow::UnsavedWork pass :
         {AbstractViewWindow::UnsavedWork::Save, AbstractViewWindow::UnsavedWork::Discard}) {
        // Answers of None are skipped in both passes; Save answers are settled first, Discard
        // answers only after every save succeeded.
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (answers[i] == pass && windows[i] && !windows[i]->settleUnsavedWork(answers[i]))
                return keepOpen();
        }
    }
    for (const QPointer<AbstractViewWindow>& window : windows) {
        // A window may still refuse to close; it then stays open and the log-off stops.
        if (window && window->isVisible() && !window->close())
            return keepOpen();
    }
    return true;
}

// From logged-off mode this just quits. Otherwise it asks for confirmation (default No), then
// settles other windows and saves the dictionary before ending the session. A No or Cancel at any
// step keeps the session.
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
    // The mode is already logged off, so no action can start new work while the session ends.
    emit deliverRequest(common::TerminateUserSession, common::DefaultOpcode, std::string());
    // The program ends here: loading the dictionary again would only delay
    // that; the saved words must not reach another session, though.
    SpellChecker::instance()->clearDictionaryEntries();
    TheRegistry()->clear();
    Cryptographer::instance()->clear();
    QCoreApplication::quit();
    return true;
}
