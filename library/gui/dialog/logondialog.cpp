/*
 * Builds the log-on dialog on the network dialog's server rows and runs the two account recovery
 * flows behind its forgot-user-name and forgot-password links. Both flows are one template,
 * RunRecovery, driven by a traits struct that supplies texts, handlers, opcodes and how the final
 * reply is judged. A flow checks the server settings and asks for an e-mail address and a
 * confirmation. It then fetches and decrypts an authorization code from the server and has the
 * user type it back. Last it asks twice for the new value, hashes it and sends an encrypted reset
 * to the same server. The address, code, typed value and its hash are held under WipedOnExit
 * guards, and exceptions stop at the slot.
 */
#include "logondialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QSpinBox>
#include <QValidator>
#include <QVBoxLayout>
#include <QtGlobal>

#include <exception>

#include "confirmtextvaluedialog.h"
#include "cryptographer.h"
#include "dialoglayout.h"
#include "linguist.h"
#include "messagedispatcher.h"
#include "networksettings.h"
#include "opcode.h"
#include "precondition.h"
#include "prompter.h"
#include "replyjudgement.h"
#include "resetpasswordclientpkihandler.h"
#include "resetpasswordreply3.pb.h"
#include "resetusernameclientpkihandler.h"
#include "resetusernamereply3.pb.h"
#include "secretbytes.h"
#include "typedtext.h"
#include "verifypasswordresetclientpkihandler.h"
#include "verifyusernameresetclientpkihandler.h"
#include "waitcursor.h"

namespace {

// Not used by the log-on fields themselves; the account recovery flows ask
// for a user name and a new password with these.
class UserNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Six or more characters are Acceptable; shorter input stays Intermediate rather than Invalid,
    // so typing can go on. For example "alice" (5) is Intermediate and "alices" (6) Acceptable.
    State validate(QString& input, int&) const override { return input.size() > 5 ? Acceptable : Intermediate; }
    void fixup(QString& input) const override { input = input.trimmed(); }
};

class PasswordValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Acceptable needs more than seven characters and at least one ASCII lower-case letter. For
    // example "ABCDEFGH" stays Intermediate while "ABCDEFGh" passes.
    State validate(QString& input, int&) const override
    {
        // Static, so the expression is built once and shared by every call.
        static const QRegularExpression lowerCase(QStringLiteral("[a-z]"));
        return input.size() > 7 && input.contains(lowerCase) ? Acceptable : Intermediate;
    }
    void fixup(QString& input) const override { input = input.trimmed(); }
};

// The "#" target is a placeholder: only the link's activation is used. The label is returned
// without a parent, so the caller must give it one.
QLabel* LinkLabel(const QString& text)
{
    auto* label = new QLabel(QStringLiteral("<a href='#'>%1</a>").arg(text));
    label->setStyleSheet(QStringLiteral("QLabel { color: #1a73e8; }"));
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// With external links off, a click emits linkActivated instead of opening "#", and the forgot
// slots connected in initializeWidgets run on that signal.
void MakeLink(QLabel* label)
{
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                   | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(false);
}

// The stretch before the label pushes the link to the right edge of its form cell.
QHBoxLayout* LinkRow(QLabel* label)
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(label);
    return row;
}


// A text that held a secret is wiped however the flow ends.
struct WipedOnExit {
    // A reference, so the guard must be declared after the string it wipes; being declared later,
    // it is destroyed first, while the string still exists.
    std::string& text;
    ~WipedOnExit() { utils::Wipe(text); }
};

// How far one recovery round trip got.
// NoReply: the server was never reached. Lost: the request went out on a
// connection whose answer never arrived whole, so it may have been carried out.
enum class Sent { NotSent, NoReply, Lost, Replied };

// The error codes and reply are filled only when sent is Replied; otherwise they keep NullEr and
// empty.
struct Exchange {
    Sent sent = Sent::NotSent;
    common::Ercode majorErcode = common::NullEr;
    common::Ercode minorErcode = common::NullEr;
    std::string reply;
};

// One direct round trip with the flow's server. The address stays set after
// the flow: the log-on that follows goes to the server the user recovered on.
template <class Request>
Exchange RoundTrip(common::Opcode opcode, const Request& request, const std::string& serverName, int serverPort)
{
    // A default Exchange reads as NotSent, which is what a failed serialization returns, before
    // anything touches the network.
    Exchange exchange;
    std::string serialized;
    if (!request.SerializeToString(&serialized))
        return exchange;
    // The address is set on the MessageDispatcher class, not on this dispatcher object.
    MessageDispatcher::setServerName(serverName);
    MessageDispatcher::setServerPort(serverPort);
    MessageDispatcher dispatcher(opcode, common::DefaultOpcode, serialized);
    {
        // The inner block limits the wait cursor guard to the dispatch itself.
        const utils::WaitCursor waitCursor(true);
        if (!dispatcher.dispatch()) {
            // An empty connected address means no connection was made, so nothing reached the
            // server (NoReply); with an address, the request may have arrived (Lost).
            exchange.sent = MessageDispatcher::getConnectedAddress().empty() ? Sent::NoReply : Sent::Lost;
            return exchange;
        }
    }
    exchange.sent = Sent::Replied;
    exchange.majorErcode = dispatcher.getMajorErcode();
    exchange.minorErcode = dispatcher.getMinorErcode();
    exchange.reply = dispatcher.getReply();
    return exchange;
}

// Uses the AbstractConsoleView translation context so this warning shares that view's text.
void WarnNoReply(QWidget* parent)
{
    utils::Prompter::instance().markupMessage(
        parent, QMessageBox::Warning, Linguist::tr("Warning"),
        QCoreApplication::translate("AbstractConsoleView", "AuthenticateUserServiceNoReplyEr"), QMessageBox::Ok,
        QMessageBox::Ok);
}

// What differs between the two flows: texts, handlers, operations and how
// the reset's reply reads.
struct UserNameRecovery {
    using VerifyHandler = VerifyUserNameResetClientPkiHandler;
    using VerifyRequest = brel::data::VerifyUserNameResetRequest;
    using VerifyReply = brel::data::VerifyUserNameResetReply;
    using ResetHandler = ResetUserNameClientPkiHandler;
    using ResetRequest = brel::data::ResetUserNameRequest;
    using Validator = UserNameValidator;
    static constexpr common::Opcode VerifyOpcode = common::VerifyUserNameReset;
    static constexpr common::Opcode ResetOpcode = common::ResetUserName;
    // The new user name is shown as typed in the confirmation dialog.
    static constexpr QLineEdit::EchoMode Echo = QLineEdit::Normal;

    static QString questionTitle() { return LogonDialog::tr("ResetUserNameQuestionTitle"); }
    static QString questionText() { return LogonDialog::tr("ResetUserNameQuestionText"); }
    static QString codeTitle() { return LogonDialog::tr("UserNameResetAuthorizationCodeDialogTitle"); }
    static QString codeLabel() { return LogonDialog::tr("UserNameResetAuthorizationCodeDialogLabel"); }
    static QString invalidCode() { return LogonDialog::tr("InvalidUserNameResetAuthorizationCode"); }
    static QString valueTitle() { return Linguist::tr("NewUserNameDialogWindowTitle"); }
    static QString enterValue() { return Linguist::tr("EnterNewUserName"); }
    static QString confirmValue() { return Linguist::tr("ConfirmNewUserName"); }
    static QString icon() { return QStringLiteral(":icons/32x32/user.png"); }

    static std::string code(const VerifyHandler& handler) { return handler.getDecryptedUserNameResetAuthcode(); }
    // Lets VerifyReset tell an answer with no code from one whose code could not be decrypted.
    static bool carriesCode(const VerifyReply& reply) { return !reply.encrypted_user_name_reset_authcode().empty(); }
    // The user name is sent only as its hash.
    static std::string newValue(const std::string& text) { return Cryptographer::instance()->hashUserName(text); }
    static void fill(ResetHandler& handler, const std::string& address, const std::string& code,
                     const std::string& value)
    {
        handler.setUserEmailAddress(address);
        handler.setUserNameResetAuthcode(code);
        handler.setUserName(value);
    }

    // Only a reply the server carried out confirms; a name another account
    // holds is told apart so the user can choose another.
    static void report(QWidget* parent, const Exchange& exchange)
    {
        brel::data::ResetUserNameReply reply;
        const common::ReplyJudgement judgement =
            common::JudgeReply(exchange.majorErcode, exchange.minorErcode, exchange.reply, reply);
        // Succeeded confirms; a refusal with a unique-violation SQL state asks for another name; a
        // failed judgement is reported as possibly changed; any other outcome as not changed.
        if (judgement.succeeded())
            utils::Prompter::information(parent, Linguist::tr("ResetUserNameConfirmationWindowTitle"),
                                         Linguist::tr("ResetUserNameConfirmationText"));
        else if (judgement.refusedWithSqls(common::UniqueViolationSqls))
            utils::Prompter::warning(parent, Linguist::tr("Warning"), LogonDialog::tr("SetUserNameErrUniqueViolation"));
        else if (judgement.failed())
            mayHaveChanged(parent);
        else
            notChanged(parent);
    }
    static void notChanged(QWidget* parent)
    {
        utils::Prompter::warning(parent, Linguist::tr("Warning"), LogonDialog::tr("UserNameNotReset"));
    }
    static void mayHaveChanged(QWidget* parent)
    {
        utils::Prompter::warning(parent, Linguist::tr("Warning"), LogonDialog::tr("UserNameResetNoReplyEr"));
    }
};

struct PasswordRecovery {
    using VerifyHandler = VerifyPasswordResetClientPkiHandler;
    using VerifyRequest = brel::data::VerifyPasswordResetRequest;
    using VerifyReply = brel::data::VerifyPasswordResetReply;
    using ResetHandler = ResetPasswordClientPkiHandler;
    using ResetRequest = brel::data::ResetPasswordRequest;
    using Validator = PasswordValidator;
    static constexpr common::Opcode VerifyOpcode = common::VerifyPasswordReset;
    static constexpr common::Opcode ResetOpcode = common::ResetPassword;
    // The new password is masked in the confirmation dialog.
    static constexpr QLineEdit::EchoMode Echo = QLineEdit::Password;

    static QString questionTitle() { return LogonDialog::tr("ResetPasswordQuestionTitle"); }
    static QString questionText() { return LogonDialog::tr("ResetPasswordQuestionText"); }
    static QString codeTitle() { return LogonDialog::tr("PasswordResetAuthorizationCodeDialogTitle"); }
    static QString codeLabel() { return LogonDialog::tr("PasswordResetAuthorizationCodeDialogLabel"); }
    static QString invalidCode() { return LogonDialog::tr("InvalidPasswordResetAuthorizationCode"); }
    static QString valueTitle() { return Linguist::tr("NewPasswordDialogWindowTitle"); }
    static QString enterValue() { return Linguist::tr("EnterNewPassword"); }
    static QString confirmValue() { return Linguist::tr("ConfirmNewPassword"); }
    static QString icon() { return QStringLiteral(":icons/32x32/password_field.png"); }

    static std::string code(const VerifyHandler& handler) { return handler.getDecryptedPasswordResetAuthcode(); }
    static bool carriesCode(const VerifyReply& reply) { return !reply.encrypted_password_reset_authcode().empty(); }
    // The return expression is evaluated before wipeHash's destructor runs, so encodePassword
    // still sees the hash; only the encoded form leaves this function.
    static std::string newValue(const std::string& text)
    {
        const Cryptographer* cryptographer = Cryptographer::instance();
        std::string hash = cryptographer->hashPassword(text);
        const WipedOnExit wipeHash{hash};
        return cryptographer->encodePassword(hash);
    }
    static void fill(ResetHandler& handler, const std::string& address, const std::string& code,
                     const std::string& value)
    {
        handler.setUserEmailAddress(address);
        handler.setPasswordResetAuthcode(code);
        handler.setUserPassword(value);
    }

    // The reply carries nothing but its error codes: a refused reset must not
    // read as done.
    static void report(QWidget* parent, const Exchange& exchange)
    {
        // The reply message is parsed only so that JudgeReply can judge it.
        brel::data::ResetPasswordReply reply;
        const common::ReplyJudgement judgement =
            common::JudgeReply(exchange.majorErcode, exchange.minorErcode, exchange.reply, reply);
        if (judgement.succeeded())
            utils::Prompter::information(parent, Linguist::tr("ResetPasswordConfirmationWindowTitle"),
                                         Linguist::tr("ResetPasswordConfirmationText"));
        else if (judgement.failed())
            mayHaveChanged(parent);
        else
            notChanged(parent);
    }
    static void notChanged(QWidget* parent)
    {
        utils::Prompter::warning(parent, Linguist::tr("Warning"), LogonDialog::tr("PasswordNotReset"));
    }
    static void mayHaveChanged(QWidget* parent)
    {
        utils::Prompter::warning(parent, Linguist::tr("Warning"), LogonDialog::tr("PasswordResetNoReplyEr"));
    }
};

// The code the server issued for the address, or empty after the user was
// told why there is none.
template <class Flow>
std::string VerifyReset(QWidget* parent, const std::string& address, const std::string& serverName, int serverPort)
{
    typename Flow::VerifyHandler handler;
    handler.setUserEmailAddress(address);
    typename Flow::VerifyRequest request;
    Exchange exchange;
    // Zero is success; any other result leaves the exchange NotSent, which is reported below as
    // not changed.
    if (handler.encryptRequest(request) == 0)
        exchange = RoundTrip(Flow::VerifyOpcode, request, serverName, serverPort);
    // A lost answer is treated like no answer here, unlike the reset step, which reports it as
    // possibly changed.
    if (exchange.sent == Sent::NoReply || exchange.sent == Sent::Lost) {
        WarnNoReply(parent);
        return {};
    }
    if (exchange.sent == Sent::NotSent) {
        Flow::notChanged(parent);
        return {};
    }
    typename Flow::VerifyReply reply;
    std::string code;
    const common::ReplyJudgement judgement =
        common::JudgeReply(exchange.majorErcode, exchange.minorErcode, exchange.reply, reply);
    // The code stays empty unless the judgement succeeded and decryption returned zero.
    if (judgement.succeeded() && handler.decryptReply(reply) == 0)
        code = Flow::code(handler);
    // Only an answer that carries no code says that none was issued for the
    // address; one that could not be read says nothing about the address.
    if (code.empty()) {
        // For example, a successful answer with an empty encrypted code field gives
        // NoResetAuthorizationCode; a successful answer whose non-empty code failed to decrypt, or
        // an answer whose judgement did not succeed, gives the unreadable-code warning.
        const bool noneIssued = judgement.succeeded() && !Flow::carriesCode(reply);
        utils::Prompter::warning(parent, Linguist::tr("Warning"),
                                 noneIssued ? LogonDialog::tr("NoResetAuthorizationCode")
                                            : LogonDialog::tr("ResetAuthorizationCodeUnreadableEr"));
    }
    return code;
}

// The steps run in order, and each one that fails or is cancelled returns at once after any
// message; a later step relies on the values the earlier ones produced.
template <class Flow>
void RunRecovery(LogonDialog& dialog)
{
    // Falls back to the stored server name when the dialog's field is empty.
    const std::string serverName = GetServerName(dialog);
    const int serverPort = dialog.getServerPort();
    // ValidNetworkSettings has already warned when it returns false.
    if (!ValidNetworkSettings(&dialog, serverName, serverPort))
        return;
    std::string userEmailAddress = GetUserEmailAddress(&dialog);
    // The guard is declared before the first return, so the address is wiped on every path below.
    const WipedOnExit wipeAddress{userEmailAddress};
    // Empty means cancelled or refused; GetUserEmailAddress has already warned on a refusal.
    if (userEmailAddress.empty())
        return;
    // Any answer other than Yes cancels the flow without contacting the server.
    if (utils::Prompter::question(&dialog, Flow::questionTitle(), Flow::questionText()) != QMessageBox::Yes)
        return;

    std::string authcode = VerifyReset<Flow>(&dialog, userEmailAddress, serverName, serverPort);
    const WipedOnExit wipeAuthcode{authcode};
    // VerifyReset has already told the user why there is no code.
    if (authcode.empty())
        return;
    // An empty optional means the user cancelled.
    const std::optional<QString> typed =
        utils::Prompter::instance().getText(&dialog, Flow::codeTitle(), Flow::codeLabel(), QLineEdit::Normal, {});
    if (!typed)
        return;
    // The typed code must match the decrypted one before a new value is asked for; a mismatch ends
    // the flow with nothing sent.
    if (!common::MatchesAuthorizationCode(typed->toStdString(), authcode)) {
        utils::Prompter::warning(&dialog, Linguist::tr("Warning"), Flow::invalidCode());
        return;
    }

    ConfirmTextValueDialog confirm(&dialog, Flow::valueTitle(), Flow::enterValue(), Flow::confirmValue(), Flow::Echo);
    confirm.setWindowIcon(QIcon(Flow::icon()));
    // Parented to the confirmation dialog, so it is destroyed with it.
    confirm.setValidator(new typename Flow::Validator(&confirm));
    if (utils::Prompter::instance().exec(confirm) != QDialog::Accepted)
        return;
    std::string text = confirm.getTextValue().toStdString();
    const WipedOnExit wipeText{text};
    std::string newValue = Flow::newValue(text);
    const WipedOnExit wipeValue{newValue};

    // The values are checked again right before the reset; any false precondition returns without
    // sending. The port must be nonzero.
    if (!TESSARIN_PRECONDITION(!userEmailAddress.empty()) || !TESSARIN_PRECONDITION(!serverName.empty()) ||
        !TESSARIN_PRECONDITION(!authcode.empty()) || !TESSARIN_PRECONDITION(!newValue.empty()) ||
        !TESSARIN_PRECONDITION(serverPort))
        return;

    typename Flow::ResetHandler handler;
    Flow::fill(handler, userEmailAddress, authcode, newValue);
    typename Flow::ResetRequest request;
    // Nonzero means the request could not be encrypted, so nothing was sent.
    if (handler.encryptRequest(request) != 0) {
        Flow::notChanged(&dialog);
        return;
    }
    // Goes to the same server and port as the verify step.
    const Exchange exchange = RoundTrip(Flow::ResetOpcode, request, serverName, serverPort);
    switch (exchange.sent) {
    case Sent::NotSent: Flow::notChanged(&dialog); break;
    case Sent::NoReply: WarnNoReply(&dialog); break;
    // The server may have carried the reset out before its answer was lost:
    // only a refusal says that nothing changed.
    case Sent::Lost: Flow::mayHaveChanged(&dialog); break;
    // Only a reply reaches report, which judges the server's error codes.
    case Sent::Replied: Flow::report(&dialog, exchange); break;
    }
}
// A failing hash or handshake throws; no exception may leave a slot, and the
// user learns that nothing was changed.
template <class Flow>
void RunRecoveryInSlot(LogonDialog& dialog, const char* slot)
{
    // Catches only std::exception; the slot name goes into the log line to show which flow failed.
    try {
        RunRecovery<Flow>(dialog);
    } catch (const std::exception& error) {
        qWarning("%s: %s", slot, error.what());
        Flow::notChanged(&dialog);
    }
}

} // namespace

// The base-class constructor runs first, so the inherited server widgets already exist when this
// body names them.
LogonDialog::LogonDialog(QWidget* parent)
    : NetworkDialog(parent)
    , m_userNameLabel(new QLabel(tr("UserName"), this))
    , m_userPasswordLabel(new QLabel(tr("UserPassword"), this))
    , m_userNameLineEdit(new QLineEdit(this))
    , m_userPasswordLineEdit(new QLineEdit(this))
    , m_showPasswordCheckBox(new QCheckBox(Linguist::tr("ShowPassword"), this))
    , m_optionsCheckBox(new QCheckBox(Linguist::tr("Options"), this))
    , m_forgotUserNameLabel(LinkLabel(tr("ForgotUserName")))
    , m_forgotPasswordLabel(LinkLabel(tr("ForgotPassword")))
{
    // LinkLabel returns parentless labels; parenting them here ties their lifetime to the dialog.
    m_forgotUserNameLabel->setParent(this);
    m_forgotPasswordLabel->setParent(this);
    m_userPasswordLineEdit->setEchoMode(QLineEdit::Password);
    // Named so that scripted sessions and tests can fill them in.
    m_userNameLineEdit->setObjectName(QStringLiteral("userName"));
    m_userPasswordLineEdit->setObjectName(QStringLiteral("userPassword"));
    m_serverNameLineEdit->setObjectName(QStringLiteral("serverName"));
    m_serverPortSpinBox->setObjectName(QStringLiteral("serverPort"));
    // Qualified calls, so this class's versions run; the public initialize runs the same three
    // steps again.
    LogonDialog::initializeWindow();
    LogonDialog::initializeLayout();
    LogonDialog::initializeWidgets();
    // A log-on without a password can only be refused; the dialog comes
    // back after a refusal with the password cleared, and Return there
    // would send just that.
    EnableWhileFilled(m_okPushButton, m_userPasswordLineEdit);
}

LogonDialog::~LogonDialog() = default;

QString LogonDialog::getUserName() const
{
    // Outer blanks are dropped from the user name.
    return m_userNameLineEdit->text().trimmed();
}

QString LogonDialog::getUserPassword() const
{
    return m_userPasswordLineEdit->text().trimmed();
}

void LogonDialog::setFocusUserName()
{
    m_userNameLineEdit->setFocus(Qt::OtherFocusReason);
}

void LogonDialog::setFocusUserPassword()
{
    m_userPasswordLineEdit->setFocus(Qt::OtherFocusReason);
}

void LogonDialog::setFocusServerName()
{
    m_serverNameLineEdit->setFocus(Qt::OtherFocusReason);
}

void LogonDialog::clearUserName()
{
    m_userNameLineEdit->clear();
}

void LogonDialog::clearUserPassword()
{
    m_userPasswordLineEdit->clear();
}

void LogonDialog::clear()
{
    // Clears both credential fields; the server rows are left as they are.
    clearUserName();
    clearUserPassword();
}

void LogonDialog::initialize()
{
    initializeWindow();
    initializeLayout();
    initializeWidgets();
}

void LogonDialog::initializeWindow()
{
    setWindowTitle(tr("LogonDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/log_in.png")));
    // Combined with the fixed-size layout, this keeps the dialog at least 250 pixels wide.
    setMinimumWidth(250);
}

void LogonDialog::initializeLayout()
{
    // The picture label and other parentless widgets here are reparented to the dialog when the
    // top layout is installed on it.
    auto* picture = new QLabel();
    picture->setPixmap(QPixmap(QStringLiteral(":images/login.jpg")));
    auto* pictureRow = new QHBoxLayout();
    pictureRow->addStretch();
    pictureRow->addWidget(picture);
    pictureRow->addStretch();

    auto* form = new QFormLayout();
    form->addRow(m_userNameLabel, m_userNameLineEdit);
    // An empty label fills the label column so the link sits under the user name field.
    form->addRow(new QLabel(), LinkRow(m_forgotUserNameLabel));
    form->addRow(m_userPasswordLabel, m_userPasswordLineEdit);
    form->addRow(new QLabel(), LinkRow(m_forgotPasswordLabel));
    form->addRow(m_serverNameLabel, m_serverNameLineEdit);
    form->addRow(m_serverPortLabel, m_serverPortSpinBox);
    form->addRow(m_defaultTimeZoneLabel, m_defaultTimeZoneComboBox);

    auto* line = new QFrame();
    line->setFrameStyle(QFrame::HLine | QFrame::Raised);

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_okPushButton);
    buttons->addWidget(m_cancelPushButton);
    // A fixed 25-pixel gap after Cancel; the stretch then pushes both check boxes to the right
    // edge.
    buttons->addItem(new QSpacerItem(25, 1, QSizePolicy::Minimum, QSizePolicy::Minimum));
    buttons->addStretch();
    buttons->addWidget(m_showPasswordCheckBox);
    buttons->addWidget(m_optionsCheckBox);

    auto* top = new QVBoxLayout(this);
    top->addLayout(pictureRow);
    top->addItem(new QSpacerItem(1, 25, QSizePolicy::Minimum, QSizePolicy::Minimum));
    top->addLayout(form);
    top->addItem(new QSpacerItem(1, 25, QSizePolicy::Minimum, QSizePolicy::Minimum));
    top->addWidget(line);
    top->addLayout(buttons);
    // The dialog takes its size hint, so it grows and shrinks as the network rows are shown or
    // hidden, and the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

void LogonDialog::initializeWidgets()
{
    m_userPasswordLineEdit->setEchoMode(QLineEdit::Password);

    // With no stored server name the options start checked, so the server rows are visible and can
    // be filled in.
    const bool noServer = NetworkSettings().getServerName().trimmed().isEmpty();
    m_optionsCheckBox->setCheckState(noServer ? Qt::Checked : Qt::Unchecked);
    // Called directly because the stateChanged connection is made only below, so setting the check
    // state above cannot reach this slot yet.
    optionsStateChanged(noServer ? Qt::Checked : Qt::Unchecked);

    MakeLink(m_forgotUserNameLabel);
    MakeLink(m_forgotPasswordLabel);

    // UniqueConnection lets initialize run initializeWidgets again without connecting the same
    // slots twice.
    connect(m_showPasswordCheckBox, &QCheckBox::stateChanged, this, &LogonDialog::toggleShowPassword,
            Qt::UniqueConnection);
    connect(m_optionsCheckBox, &QCheckBox::stateChanged, this, &LogonDialog::optionsStateChanged,
            Qt::UniqueConnection);
    connect(m_forgotUserNameLabel, &QLabel::linkActivated, this, &LogonDialog::forgotUserName,
            Qt::UniqueConnection);
    connect(m_forgotPasswordLabel, &QLabel::linkActivated, this, &LogonDialog::forgotPassword,
            Qt::UniqueConnection);
}

void LogonDialog::toggleShowPassword(int state)
{
    // Only a fully checked box shows the password; any other state masks it.
    m_userPasswordLineEdit->setEchoMode(state == Qt::Checked ? QLineEdit::Normal : QLineEdit::Password);
}

void LogonDialog::optionsStateChanged(int state)
{
    const bool visible = state == Qt::Checked;
    // Shows or hides the six network rows together, and with a fixed-size layout the dialog
    // resizes to match.
    for (QWidget* widget :
         {static_cast<QWidget*>(m_serverNameLabel), static_cast<QWidget*>(m_serverNameLineEdit),
          static_cast<QWidget*>(m_serverPortLabel), static_cast<QWidget*>(m_serverPortSpinBox),
          static_cast<QWidget*>(m_defaultTimeZoneLabel), static_cast<QWidget*>(m_defaultTimeZoneComboBox)}) {
        widget->setVisible(visible);
    }
    // Focus goes back to the user name after each toggle, including the first call made during
    // setup.
    setFocusUserName();
}

void LogonDialog::forgotUserName(const QString&)
{
    // The slot name only labels the warning logged if the flow throws.
    RunRecoveryInSlot<UserNameRecovery>(*this, "LogonDialog::forgotUserName");
}

void LogonDialog::forgotPassword(const QString&)
{
    RunRecoveryInSlot<PasswordRecovery>(*this, "LogonDialog::forgotPassword");
}

bool ValidNetworkSettings(QWidget* dialog, const std::string& serverName, int serverPort)
{
    // The name is checked first, so when both are missing only the server-name warning is shown.
    if (serverName.empty()) {
        utils::Prompter::warning(dialog, Linguist::tr("Warning"), Linguist::tr("InvalidServerName"));
        return false;
    }
    // From LogonDialog the port never reaches zero, since its spin box starts at 1024; the check
    // covers other callers.
    if (serverPort == 0) {
        utils::Prompter::warning(dialog, Linguist::tr("Warning"), Linguist::tr("InvalidServerPort"));
        return false;
    }
    return true;
}

std::string GetServerName(const NetworkDialog& dialog)
{
    // Already trimmed by NetworkDialog::getServerName.
    QString name = dialog.getServerName();
    if (name.isEmpty())
        name = NetworkSettings().getServerName();
    return name.toStdString();
}

std::string GetUserEmailAddress(QWidget* parent)
{
    // A local dialog, so it and the validator parented to it are destroyed on return.
    QInputDialog input(parent);
    input.setInputMode(QInputDialog::TextInput);
    input.setWindowTitle(LogonDialog::tr("UserEmailAddressInputDialogTitle"));
    input.setLabelText(LogonDialog::tr("UserEmailAddressInputDialogLabel"));
    input.setOkButtonText(Linguist::tr("Ok"));
    input.setCancelButtonText(Linguist::tr("Cancel"));
    // The validator and placeholder are set only when the input dialog's line edit is found;
    // otherwise input goes unchecked until IsValidEmailAddress below.
    if (auto* edit = input.findChild<QLineEdit*>()) {
        // Case-sensitive on purpose: an upper-case letter is refused as it is typed.
        const QRegularExpression pattern(QString::fromUtf8(common::EmailAddressPattern.data(),
                                                           static_cast<qsizetype>(common::EmailAddressPattern.size())));
        edit->setValidator(new QRegularExpressionValidator(pattern, &input));
        edit->setPlaceholderText(QStringLiteral("name@example.com"));
    }
    // A cancelled dialog returns empty without a warning.
    if (utils::Prompter::instance().exec(input) != QDialog::Accepted)
        return {};
    std::string address = common::RemoveWhiteSpace(input.textValue().toStdString());
    // A refused address is wiped before returning, and the caller gets empty.
    if (!common::IsValidEmailAddress(address)) {
        utils::Prompter::warning(parent, Linguist::tr("InvalidEmailAddress"), Linguist::tr("InvalidEmailAddressEntered"));
        utils::Wipe(address);
        return {};
    }
    return address;
}
