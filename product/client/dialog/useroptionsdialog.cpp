/*
 * Shows and changes the session user's own options: two notification check boxes, the email
 * address, and multi-factor authentication. The session user is a record held by a Registry
 * singleton. It is reloaded from the server before the form is filled and is sent whole with each
 * verify request. An email change and a multi-factor switch each need a code the server issues and
 * the user types back; only a successful email reset writes into the session record. Save only
 * accepts the dialog, and the notification and multi-factor states are exposed through the
 * getters. When the reload fails, a red notice shows and Save and the multi-factor button are
 * disabled.
 */
#include "useroptionsdialog.h"

#include <algorithm>
#include <optional>
#include <string>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "confirmtextvaluedialog.h"
#include "directrequest.h"
#include "linguist.h"
#include "prompter.h"
#include "registry.h"
#include "resetuseremailaddressreply3.pb.h"
#include "resetuseremailaddressrequest3.pb.h"
#include "typedtext.h"
#include "userreader.h"
#include "userserver.h"
#include "userwriter.h"
#include "verifydisablemultifactorauthenticationreply3.pb.h"
#include "verifydisablemultifactorauthenticationrequest3.pb.h"
#include "verifyenablemultifactorauthenticationreply3.pb.h"
#include "verifyenablemultifactorauthenticationrequest3.pb.h"
#include "verifyuseremailaddressresetreply3.pb.h"
#include "verifyuseremailaddressresetrequest3.pb.h"
#include "waitcursor.h"

namespace {

// Returns a reference, so what is written through it changes the record the whole session shares.
brel::data::User& SessionUser()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser();
}

bool ReloadSessionUser()
{
    utils::WaitCursor waitCursor(true);
    // The wait cursor shows while the reload blocks. The result is whatever UserServer's reload
    // reports.
    return UserServer(SessionUser()).reload();
}

// Asks the server for the code of a switch about the session user's own
// record; empty when none came back.
template <class Verify, class Reply>
std::string RequestCode(common::Opcode opcode, const std::string& (Reply::*code)() const)
{
    // Reply is deduced from the member pointer passed in, so each call names only the request
    // type.
    Verify verify;
    *verify.mutable_user() = SessionUser();
    Reply reply;
    // The exchange's judgement is dropped. A failed exchange leaves the reply's code empty, which
    // callers treat as no code.
    utils::SendDirectly(opcode, verify, reply);
    return (reply.*code)();
}

} // namespace

UserOptionsDialog::UserOptionsDialog(QWidget* parent)
    : QDialog(parent)
    , m_documentSharedCheckBox(new QCheckBox(tr("DocumentSharedNotifications"), this))
    , m_messageReceivedCheckBox(new QCheckBox(tr("MessageReceivedNotifications"), this))
    , m_multiFactorCheckBox(new QCheckBox(this))
    , m_emailAddressLineEdit(new QLineEdit(this))
    , m_setEmailAddressButton(new QPushButton(tr("SetUserEmailAddress"), this))
    , m_multiFactorButton(new QPushButton(this))
    , m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this))
    , m_notReadLabel(new QLabel(tr("UserOptionsCannotBeRead"), this))
{
    m_documentSharedCheckBox->setObjectName(QStringLiteral("documentSharedNotifications"));
    m_messageReceivedCheckBox->setObjectName(QStringLiteral("messageReceivedNotifications"));
    m_multiFactorCheckBox->setObjectName(QStringLiteral("multiFactorStatus"));
    m_emailAddressLineEdit->setObjectName(QStringLiteral("emailAddress"));
    m_setEmailAddressButton->setObjectName(QStringLiteral("setEmailAddress"));
    m_multiFactorButton->setObjectName(QStringLiteral("multiFactor"));
    m_buttonBox->setObjectName(QStringLiteral("buttons"));
    m_notReadLabel->setObjectName(QStringLiteral("notRead"));
    m_notReadLabel->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    m_notReadLabel->hide();
    setWindowTitle(tr("UserOptions"));
    setMinimumWidth(640);
    // The widgets are filled and connected before getLayout places them.
    initializeWidgets();
    setLayout(getLayout());
    // A minimum width of our own keeps the layout from widening the dialog
    // to what its texts need: the status and the button would be clipped.
    setMinimumWidth(std::max(minimumWidth(), layout()->minimumSize().width()));
}

UserOptionsDialog::~UserOptionsDialog() = default;

void UserOptionsDialog::initializeWidgets()
{
    // This first reload supplies every value the form shows.
    const bool read = ReloadSessionUser();
    if (read) {
        const UserReader user(SessionUser());
        m_emailAddressLineEdit->setText(QString::fromStdString(user.emailAddress()));
        m_documentSharedCheckBox->setChecked(user.property(UserProxy::PropertyDocumentSharedNotifications));
        m_messageReceivedCheckBox->setChecked(user.property(UserProxy::PropertyMessageReceivedNotifications));
        showMultiFactorState(user.property(UserProxy::PropertyMultiFactorAuthentication));
    } else {
        // Saving boxes that show nothing of what the server holds would
        // switch off the user's notifications and multi-factor
        // authentication without any code.
        m_notReadLabel->show();
        // Cancel stays usable, so the user can still leave the dialog.
        m_buttonBox->button(QDialogButtonBox::Save)->setEnabled(false);
        m_multiFactorButton->setEnabled(false);
    }
    // The address changes only through the Set button's coded flow.
    m_emailAddressLineEdit->setReadOnly(true);
    // The check box only shows the state; the button beside it changes that state.
    m_multiFactorCheckBox->setEnabled(false);

    connect(m_setEmailAddressButton, &QPushButton::clicked, this, &UserOptionsDialog::setUserEmailAddress);
    // Save and Cancel go through accepted and rejected, which only close the dialog.
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &UserOptionsDialog::accepted);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &UserOptionsDialog::rejected);

    // When the user was not read, the multi-factor button stays disabled and is never connected.
    if (!read)
        return;
    // A second reload: if it fails, only the multi-factor button is disabled, while the form keeps
    // the first read's values and Save stays enabled.
    if (!ReloadSessionUser()) {
        m_multiFactorButton->setEnabled(false);
        return;
    }
    // The button follows the state it shows, whichever flow last switched it.
    showMultiFactorState(UserReader(SessionUser()).property(UserProxy::PropertyMultiFactorAuthentication));
    // The choice follows m_multiFactorEnabled, which showMultiFactorState keeps, not the disabled
    // check box.
    connect(m_multiFactorButton, &QPushButton::clicked, this, [this] {
        if (m_multiFactorEnabled)
            disableMultiFactorAuthentication();
        else
            enableMultiFactorAuthentication();
    });
}

// The boxes stack in grid rows 0 to 4. The not-read label sits above the buttons and is shown only
// after a failed read.
QGridLayout* UserOptionsDialog::getLayout()
{
    auto* notifications = new QGroupBox(tr("NotificationsGroupBoxTitle"), this);
    auto* notificationsLayout = new QVBoxLayout(notifications);
    notificationsLayout->addWidget(m_documentSharedCheckBox);
    notificationsLayout->addWidget(m_messageReceivedCheckBox);

    auto* email = new QGroupBox(tr("UserEmailAddressGroupBoxTitle"), this);
    auto* emailLayout = new QHBoxLayout(email);
    emailLayout->addWidget(m_emailAddressLineEdit, 1);
    emailLayout->addWidget(m_setEmailAddressButton);

    auto* multiFactor = new QGroupBox(tr("MultiFactorAuthenticationGroupBoxTitle"), this);
    auto* multiFactorLayout = new QHBoxLayout(multiFactor);
    multiFactorLayout->addWidget(m_multiFactorCheckBox, 1);
    multiFactorLayout->addWidget(m_multiFactorButton);

    auto* layout = new QGridLayout;
    layout->addWidget(notifications, 0, 0);
    layout->addWidget(email, 1, 0);
    layout->addWidget(multiFactor, 2, 0);
    layout->addWidget(m_notReadLabel, 3, 0);
    layout->addWidget(m_buttonBox, 4, 0);
    return layout;
}

bool UserOptionsDialog::isDocumentSharedNotificationEnabled() const
{
    return m_documentSharedCheckBox->isChecked();
}

bool UserOptionsDialog::isMessageReceivedNotificationEnabled() const
{
    return m_messageReceivedCheckBox->isChecked();
}

bool UserOptionsDialog::isMultiFactorAuthenticationEnabled() const
{
    // This is the last state shown: either as read from the server or as switched after a matching
    // code.
    return m_multiFactorCheckBox->isChecked();
}

void UserOptionsDialog::showMultiFactorState(bool enabled)
{
    // The flag must change together with the texts, because the button handler decides by it.
    m_multiFactorEnabled = enabled;
    m_multiFactorCheckBox->setChecked(enabled);
    if (enabled) {
        m_multiFactorCheckBox->setText(tr("MultiFactorAuthenticationIsEnabledForYourAccount"));
        m_multiFactorCheckBox->setStyleSheet(QStringLiteral("QCheckBox { color: green; }"));
        m_multiFactorButton->setText(tr("DisableMultiFactorAuthenticationForYourAccount"));
    } else {
        m_multiFactorCheckBox->setText(tr("MultiFactorAuthenticationIsDisabledForYourAccount"));
        m_multiFactorCheckBox->setStyleSheet(QStringLiteral("QCheckBox { color: red; }"));
        m_multiFactorButton->setText(tr("EnableMultiFactorAuthenticationForYourAccount"));
    }
}

// Used by the email and the multi-factor flows when the server sends back no code.
void UserOptionsDialog::warnNoCode()
{
    utils::Prompter::warning(this, Linguist::tr("Warning"), tr("AuthorizationCodeNotRequested"));
}

bool UserOptionsDialog::confirmCode(const std::string& code, const QString& title, const QString& label,
                                    const QString& mismatch)
{
    const std::optional<QString> typed =
        utils::Prompter::instance().getText(this, title, label, QLineEdit::Normal, QString());
    // When the prompt gives no text, this returns false without a warning.
    if (!typed)
        return false;
    // The typed text is compared as UTF-8 by common::MatchesAuthorizationCode, and a mismatch
    // warns with the caller's text.
    if (!common::MatchesAuthorizationCode(typed->toUtf8().toStdString(), code)) {
        utils::Prompter::warning(this, Linguist::tr("Warning"), mismatch);
        return false;
    }
    return true;
}

void UserOptionsDialog::setUserEmailAddress()
{
    ConfirmTextValueDialog confirm(this, tr("NewUserEmailAddressDialogWindowTitle"), tr("EnterNewUserEmailAddress"),
                                   tr("ConfirmNewUserEmailAddress"), QLineEdit::Normal);
    confirm.setMinimumWidth(480);
    confirm.setWindowIcon(QIcon(QStringLiteral(":icons/32x32/mail.png")));
    // The validator restricts what the user types to the shared email address pattern.
    const QRegularExpression pattern(QString::fromUtf8(common::EmailAddressPattern.data(),
                                                       static_cast<qsizetype>(common::EmailAddressPattern.size())));
    confirm.setValidator(new QRegularExpressionValidator(pattern, &confirm));
    if (utils::Prompter::instance().exec(confirm) != QDialog::Accepted)
        return;
    const QString address = confirm.getTextValue();
    // An empty address ends the flow without a request.
    if (address.isEmpty())
        return;
    const std::string newAddress = address.toStdString();
    const int userId = SessionUser().user_id();

    // The verify request sends the whole session record and the new address, and the reply carries
    // the code.
    brel::data::VerifyUserEmailAddressResetRequest verify;
    *verify.mutable_user() = SessionUser();
    verify.set_user_email_address(newAddress);
    brel::data::VerifyUserEmailAddressResetReply verified;
    utils::SendDirectly(common::VerifyUserEmailAddressReset, verify, verified);
    // An empty code covers both a refusal and a failed exchange, since the judgement is not kept.
    const std::string code = verified.user_email_address_reset_authcode();
    if (code.empty()) {
        warnNoCode();
        return;
    }
    if (!confirmCode(code, tr("UserEmailAddressResetAuthorizationCodeDialogTitle"),
                     tr("UserEmailAddressResetAuthorizationCodeDialogLabel"),
                     tr("InvalidUserEmailAddressResetAuthorizationCode"))) {
        return;
    }

    // The request sends the server's code, which confirmCode has already matched with what the
    // user typed.
    brel::data::ResetUserEmailAddressRequest reset;
    reset.set_user_id(userId);
    reset.set_user_email_address_reset_authcode(code);
    reset.set_user_email_address(newAddress);
    brel::data::ResetUserEmailAddressReply resetReply;
    const common::ReplyJudgement judgement =
        utils::SendDirectly(common::ResetUserEmailAddress, reset, resetReply);
    // An address already taken by another user gets its own message.
    if (judgement.refusedWithSqls(common::UniqueViolationSqls)) {
        utils::Prompter::warning(this, Linguist::tr("Warning"), tr("SetUserEmailAddressErrUniqueViolation"));
        return;
    }
    // Only an address the server took in may show as the user's. Without an
    // answer the server may have taken it all the same.
    if (judgement.failed()) {
        utils::Prompter::warning(this, Linguist::tr("Warning"), tr("UserEmailAddressNoReplyEr"));
        return;
    }
    // Any other refusal ends here, with the old address still shown.
    if (!judgement.succeeded()) {
        utils::Prompter::warning(this, Linguist::tr("Warning"), tr("UserEmailAddressHasNotBeenSet"));
        return;
    }
    // The session record and the field change only after the server took the new address.
    UserWriter(SessionUser()).setEmailAddress(newAddress);
    m_emailAddressLineEdit->setText(address);
}

void UserOptionsDialog::enableMultiFactorAuthentication()
{
    switchMultiFactorAuthentication(true);
}

void UserOptionsDialog::disableMultiFactorAuthentication()
{
    switchMultiFactorAuthentication(false);
}

void UserOptionsDialog::switchMultiFactorAuthentication(bool enable)
{
    // The message box gets no text of its own; the explanation goes into a label added to its
    // grid.
    QMessageBox box(QMessageBox::NoIcon,
                    enable ? tr("EnableMultiFactorAuthenticationTitle") : tr("DisableMultiFactorAuthenticationTitle"),
                    QString(), QMessageBox::Ok | QMessageBox::Cancel, this);
    // Cancel is the default, so pressing Enter does not start the switch.
    box.setDefaultButton(QMessageBox::Cancel);
    // If the box's layout is not a grid or it has no OK button, the box shows without the
    // explanation and with OK's usual text.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    QAbstractButton* proceed = box.button(QMessageBox::Ok);
    if (grid != nullptr && proceed != nullptr) {
        grid->addWidget(new QLabel(enable ? tr("ConfirmEnableMultiFactorAuthenticationText")
                                          : tr("ConfirmDisableMultiFactorAuthenticationText"),
                                   &box),
                        1, 0);
        proceed->setText(Linguist::tr("Proceed"));
    }
    // Cancel or closing the box ends the flow before any request.
    if (utils::Prompter::instance().exec(box) != QMessageBox::Ok)
        return;

    // Each branch asks for its own code through its own request and reply types.
    const std::string code =
        enable ? RequestCode<brel::data::VerifyEnableMultiFactorAuthenticationRequest>(
                     common::VerifyEnableMultiFactorAuthentication,
                     &brel::data::VerifyEnableMultiFactorAuthenticationReply::enable_multi_factor_authentication_authcode)
               : RequestCode<brel::data::VerifyDisableMultiFactorAuthenticationRequest>(
                     common::VerifyDisableMultiFactorAuthentication,
                     &brel::data::VerifyDisableMultiFactorAuthenticationReply::disable_multi_factor_authentication_authcode);
    if (code.empty()) {
        warnNoCode();
        return;
    }
    const bool matches =
        enable ? confirmCode(code, tr("EnableMultiFactorAuthenticationAuthorizationCodeDialogTitle"),
                             tr("EnableMultiFactorAuthenticationAuthorizationCodeDialogLabel"),
                             tr("InvalidEnableMultiFactorAuthenticationAuthorizationCode"))
               : confirmCode(code, tr("DisableMultiFactorAuthenticationAuthorizationCodeDialogTitle"),
                             tr("DisableMultiFactorAuthenticationAuthorizationCodeDialogLabel"),
                             tr("InvalidDisableMultiFactorAuthenticationAuthorizationCode"));
    // On a match, only the shown state and the button's next action change. A mismatch or an
    // unanswered prompt leaves both as they were.
    if (matches)
        showMultiFactorState(enable);
}

void UserOptionsDialog::accepted()
{
    // Accepting only closes the dialog; the notification boxes are read afterwards through the
    // getters.
    accept();
}

void UserOptionsDialog::rejected()
{
    reject();
}
