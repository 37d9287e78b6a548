/*
 * Lets the logged-on user replace their password across four pages added in fixed order:
 * introduction, authentication, new password, confirmation. The authentication page hashes the
 * typed user name and password and compares them with what the registry singleton holds for the
 * session. The new-password page rates the text on every keystroke against a minimum length and
 * four character classes. As the commit page, it sends an UpdateUser request carrying the encoded
 * hash and stores that hash in the registry only on success. The confirmation page reads the
 * fields the new-password page registered.
 */
#include "resetpasswordwizard.h"

#include <string>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <openssl/crypto.h>

#include <QByteArray>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextEdit>
#include <QVBoxLayout>

#include "cryptographer.h"
#include "directrequest.h"
#include "opcode.h"
#include "prompter.h"
#include "registry.h"
#include "secretbytes.h"
#include "updateuserreply3.pb.h"
#include "updateuserrequest3.pb.h"
#include "wizardpages.h"

namespace {

// A new password needs at least six characters and at least three of the four classes: lower case,
// upper case, digit and symbol. For example "abcDE1" has length 6 and three classes, so it passes.
constexpr int MinimumPasswordLength = 6;
constexpr int MinimumClassesMet = 3;
// Printable ASCII punctuation without the double quote and the apostrophe.
constexpr char Symbols[] = "!#$%&()*+,-./:;<=>?@[\\]^_`{|}~";

// The logo shows red while the password is empty or too short, yellow when it is long enough but
// meets too few classes, and green when it meets both rules.
constexpr char RedLight[] = ":icons/32x32/trafficlight_red.png";
constexpr char YellowLight[] = ":icons/32x32/trafficlight_yellow.png";
constexpr char GreenLight[] = ":icons/32x32/trafficlight_green.png";
constexpr char PasswordIcon[] = ":icons/32x32/password_field.png";

// A catalogue text as a button's label: an ampersand in it (the list of
// symbols has one) is shown, not taken for a mnemonic.
QString AsLabel(const QString& text)
{
    QString label = text;
    return label.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The registry is a process-wide ACE singleton guarded by a null mutex, so it takes no lock and
// assumes its callers run on one thread.
Registry* TheRegistry()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance();
}

bool PasswordLowercaseRequirement(const QString& text)
{
    // The pattern is compiled once on first use. Only the ASCII letters a to z count, so an
    // accented letter meets neither letter class.
    static const QRegularExpression lowercase(QStringLiteral("[a-z]"));
    return text.contains(lowercase);
}

bool PasswordUppercaseRequirement(const QString& text)
{
    static const QRegularExpression uppercase(QStringLiteral("[A-Z]"));
    return text.contains(uppercase);
}

bool PasswordNumberRequirement(const QString& text)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return text.contains(digit);
}

bool PasswordSymbolRequirement(const QString& text)
{
    // Walks the symbol list without its terminating zero and stops at the first symbol found in
    // the text. A space counts as no symbol, since the list starts after it.
    for (const char symbol : std::string(Symbols)) {
        if (text.contains(QLatin1Char(symbol), Qt::CaseSensitive))
            return true;
    }
    return false;
}

int ClassesMet(const QString& text)
{
    // Each test gives 0 or 1, so the sum runs from 0 to 4. "Pass word!" has upper case, lower case
    // and a symbol, which gives 3.
    return int(PasswordLowercaseRequirement(text)) + int(PasswordUppercaseRequirement(text))
           + int(PasswordNumberRequirement(text)) + int(PasswordSymbolRequirement(text));
}

// The hash of a typed password; the typed bytes are wiped once hashed.
std::string HashPassword(const QString& password)
{
    QByteArray bytes = password.toUtf8();
    std::string hash = Cryptographer::instance()->hashPassword(std::string(bytes.constData(), bytes.size()));
    OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
    return hash;
}

// Whether the typed password is the one the session holds.
bool IsCurrentPassword(const QString& password)
{
    // Whether the two match is left to decodePassword, given the fresh hash and the held value.
    // Both string copies are wiped before the result is returned, whichever way it goes.
    std::string hash = HashPassword(password);
    std::string held = TheRegistry()->getUserPassword();
    const bool same = Cryptographer::instance()->decodePassword(hash, held);
    utils::Wipe(hash);
    utils::Wipe(held);
    return same;
}

} // namespace

ResetPasswordWizard::ResetPasswordWizard(QWidget* parent)
    : QWizard(parent)
    , m_introductionPage(new ResetPasswordIntroductionWizardPage(this))
    , m_authenticatePage(new ResetPasswordAuthenticateWizardPage(this))
    , m_reinitializePage(new ResetPasswordReinitializeWizardPage(this))
    , m_confirmationPage(new ResetPasswordConfirmationWizardPage(this))
{
    setWindowTitle(tr("ResetPasswordWizardTitle"));
    setWindowIcon(QIcon(QString::fromLatin1(PasswordIcon)));
    setMinimumSize(640, 480);
    setWizardStyle(QWizard::ModernStyle);
    // The confirmation page follows the commit page, so the password is already changed by then
    // and a Cancel there would undo nothing.
    setOptions(QWizard::NoCancelButtonOnLastPage);
    addPage(m_introductionPage);
    addPage(m_authenticatePage);
    addPage(m_reinitializePage);
    addPage(m_confirmationPage);
}

ResetPasswordIntroductionWizardPage::ResetPasswordIntroductionWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    setTitle(tr("ResetPasswordIntroductionWizardPageTitle"));
    setSubTitle(tr("ResetPasswordIntroductionWizardPageSubTitle"));
    setPixmap(QWizard::WatermarkPixmap, QPixmap(QStringLiteral(":icons/256x256/magic_wand_password_field.png")));
    setPixmap(QWizard::LogoPixmap, QPixmap(QString::fromLatin1(PasswordIcon)));
}

ResetPasswordAuthenticateWizardPage::ResetPasswordAuthenticateWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_userNameLineEdit(new QLineEdit(this))
    , m_currentPasswordLineEdit(new QLineEdit(this))
{
    setTitle(tr("ResetPasswordAuthenticateWizardPageTitle"));
    setSubTitle(tr("ResetPasswordAuthenticateWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QString::fromLatin1(PasswordIcon)));
    m_userNameLineEdit->setObjectName(QStringLiteral("userName"));
    m_currentPasswordLineEdit->setObjectName(QStringLiteral("currentPassword"));
    m_currentPasswordLineEdit->setEchoMode(QLineEdit::Password);
    registerField(QStringLiteral("userName"), m_userNameLineEdit);
    registerField(QStringLiteral("currentPassword"), m_currentPasswordLineEdit);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("UserName"), m_userNameLineEdit);
    layout->addRow(tr("CurrentPassword"), m_currentPasswordLineEdit);
}

void ResetPasswordAuthenticateWizardPage::initializePage()
{
    // Entering the page afresh drops anything typed on an earlier pass, so a password is never
    // carried into a new attempt.
    m_userNameLineEdit->clear();
    m_currentPasswordLineEdit->clear();
}

bool ResetPasswordAuthenticateWizardPage::validatePage()
{
    // Shows the warning under the page title and yields false, so each check below can refuse and
    // leave the page in one statement.
    const auto refuse = [this](const QString& text) {
        utils::Prompter::warning(this, title(), text);
        return false;
    };
    if (m_userNameLineEdit->text().isEmpty())
        return refuse(tr("UserNameEmptyWarning"));
    if (m_currentPasswordLineEdit->text().isEmpty())
        return refuse(tr("CurrentPasswordEmptyWarning"));
    // The typed name is hashed from its UTF-8 bytes, and the result is compared as a string with
    // the registry's user name. The registry value must therefore be in the form hashUserName
    // produces.
    const QByteArray name = m_userNameLineEdit->text().toUtf8();
    if (Cryptographer::instance()->hashUserName(std::string(name.constData(), name.size()))
        != TheRegistry()->getUserName()) {
        return refuse(tr("InvalidUserNameWarning"));
    }
    // Checked only after the name matches, so a wrong name is reported before any password
    // comparison is made.
    if (!IsCurrentPassword(m_currentPasswordLineEdit->text()))
        return refuse(tr("InvalidPasswordWarning"));
    return true;
}

ResetPasswordReinitializeWizardPage::ResetPasswordReinitializeWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_lengthCheckBox(new QCheckBox(AsLabel(tr("PasswordLengthRequirement")), this))
    , m_lowercaseCheckBox(new QCheckBox(AsLabel(tr("PasswordLowercaseRequirement")), this))
    , m_uppercaseCheckBox(new QCheckBox(AsLabel(tr("PasswordUppercaseRequirement")), this))
    , m_numberCheckBox(new QCheckBox(AsLabel(tr("PasswordNumberRequirement")), this))
    , m_symbolCheckBox(new QCheckBox(AsLabel(tr("PasswordSymbolRequirement")), this))
    , m_newPasswordLineEdit(new QLineEdit(this))
    , m_confirmPasswordLineEdit(new QLineEdit(this))
{
    setTitle(tr("ResetPasswordReinitializeWizardPageTitle"));
    setSubTitle(tr("ResetPasswordReinitializeWizardPageSubTitle"));
    showLight(RedLight);
    // As the commit page, its validatePage sends the change. Once Next succeeds, Back can no
    // longer return to this page or the ones before it.
    setCommitPage(true);
    m_lengthCheckBox->setObjectName(QStringLiteral("lengthRequirement"));
    m_lowercaseCheckBox->setObjectName(QStringLiteral("lowercaseRequirement"));
    m_uppercaseCheckBox->setObjectName(QStringLiteral("uppercaseRequirement"));
    m_numberCheckBox->setObjectName(QStringLiteral("numberRequirement"));
    m_symbolCheckBox->setObjectName(QStringLiteral("symbolRequirement"));
    m_newPasswordLineEdit->setObjectName(QStringLiteral("enterNewPassword"));
    m_confirmPasswordLineEdit->setObjectName(QStringLiteral("confirmNewPassword"));
    // Only the four class boxes and the two password edits become fields. The length box is left
    // out because the confirmation page derives the length from the new password itself.
    registerField(QStringLiteral("passwordLowercaseRequirement"), m_lowercaseCheckBox);
    registerField(QStringLiteral("passwordUppercaseRequirement"), m_uppercaseCheckBox);
    registerField(QStringLiteral("passwordNumberRequirement"), m_numberCheckBox);
    registerField(QStringLiteral("passwordSymbolRequirement"), m_symbolCheckBox);
    registerField(QStringLiteral("enterNewPassword"), m_newPasswordLineEdit);
    registerField(QStringLiteral("confirmNewPassword"), m_confirmPasswordLineEdit);
    m_newPasswordLineEdit->setEchoMode(QLineEdit::Password);
    m_confirmPasswordLineEdit->setEchoMode(QLineEdit::Password);
    // The confirmation field opens only when the new password meets both rules, as
    // newPasswordTextChanged decides.
    m_confirmPasswordLineEdit->setEnabled(false);

    auto* requirements = new QGroupBox(tr("PasswordRequirements"), this);
    auto* boxes = new QVBoxLayout(requirements);
    for (QCheckBox* box :
         {m_lengthCheckBox, m_lowercaseCheckBox, m_uppercaseCheckBox, m_numberCheckBox, m_symbolCheckBox}) {
        // Disabled boxes cannot be toggled by the user; only the code sets their checked state.
        box->setEnabled(false);
        // The boxes only show how the typed password fares; the page opens
        // with the focus in the password field, not on them.
        box->setFocusPolicy(Qt::NoFocus);
        boxes->addWidget(box);
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Raised);
    line->setMinimumHeight(10);
    auto* form = new QFormLayout;
    form->addRow(tr("EnterNewPassword"), m_newPasswordLineEdit);
    form->addRow(tr("ConfirmNewPassword"), m_confirmPasswordLineEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(requirements);
    layout->addWidget(line);
    layout->addLayout(form);

    // textChanged also fires when code clears a non-empty field, so the clears in initializePage
    // run this slot with empty text too.
    connect(m_newPasswordLineEdit, &QLineEdit::textChanged, this,
            &ResetPasswordReinitializeWizardPage::newPasswordTextChanged);
}

void ResetPasswordReinitializeWizardPage::showLight(const char* icon)
{
    setPixmap(QWizard::LogoPixmap, QPixmap(QString::fromLatin1(icon)));
}

void ResetPasswordReinitializeWizardPage::initializePage()
{
    // Resets the boxes, fields and light so the page opens as if nothing were typed. Clearing a
    // non-empty new password also runs the slot below, which makes the same reset.
    for (QCheckBox* box :
         {m_lengthCheckBox, m_lowercaseCheckBox, m_uppercaseCheckBox, m_numberCheckBox, m_symbolCheckBox})
        box->setChecked(false);
    m_newPasswordLineEdit->clear();
    m_confirmPasswordLineEdit->clear();
    m_confirmPasswordLineEdit->setEnabled(false);
    showLight(RedLight);
}

void ResetPasswordReinitializeWizardPage::newPasswordTextChanged(const QString& text)
{
    // An empty field meets nothing: every box is unchecked, the confirmation is emptied and
    // locked, and the light turns red.
    if (text.isEmpty()) {
        for (QCheckBox* box :
             {m_lengthCheckBox, m_lowercaseCheckBox, m_uppercaseCheckBox, m_numberCheckBox, m_symbolCheckBox})
            box->setChecked(false);
        m_confirmPasswordLineEdit->clear();
        m_confirmPasswordLineEdit->setEnabled(false);
        showLight(RedLight);
        return;
    }
    // For each class: its box, whether the text meets it, and the labels for when the class is
    // still needed and when it no longer is.
    struct ClassBox {
        QCheckBox* box;
        bool met;
        QString plain;
        QString optional;
    };
    const ClassBox classes[] = {
        {m_lowercaseCheckBox, PasswordLowercaseRequirement(text), tr("PasswordLowercaseRequirement"),
         tr("PasswordLowercaseRequirementOptional")},
        {m_uppercaseCheckBox, PasswordUppercaseRequirement(text), tr("PasswordUppercaseRequirement"),
         tr("PasswordUppercaseRequirementOptional")},
        {m_numberCheckBox, PasswordNumberRequirement(text), tr("PasswordNumberRequirement"),
         tr("PasswordNumberRequirementOptional")},
        {m_symbolCheckBox, PasswordSymbolRequirement(text), tr("PasswordSymbolRequirement"),
         tr("PasswordSymbolRequirementOptional")},
    };
    // Length counts UTF-16 code units, so a character outside the Basic Multilingual Plane counts
    // twice.
    const bool longEnough = text.size() >= MinimumPasswordLength;
    m_lengthCheckBox->setChecked(longEnough);
    int met = 0;
    for (const ClassBox& entry : classes) {
        entry.box->setChecked(entry.met);
        met += entry.met ? 1 : 0;
    }
    for (const ClassBox& entry : classes) {
        // A class reads as optional once it no longer decides the outcome: every class when all
        // four are met, and only the unmet one when exactly three are. Example: "abcDE1" meets
        // three, so the symbol box takes its optional label and the others keep their plain ones.
        // With two met, every label is plain.
        const bool optional = met == 4 || (met == MinimumClassesMet && !entry.met);
        entry.box->setText(AsLabel(optional ? entry.optional : entry.plain));
    }
    // Both rules met: the confirmation opens and keeps whatever it holds, and the light turns
    // green.
    if (longEnough && met >= MinimumClassesMet) {
        m_confirmPasswordLineEdit->setEnabled(true);
        showLight(GreenLight);
        return;
    }
    // Otherwise any earlier confirmation is dropped, so it cannot match a password that has since
    // fallen short. Example: "abcdefg" is long enough but meets one class and shows yellow, while
    // "aB1!" is too short and shows red.
    m_confirmPasswordLineEdit->clear();
    m_confirmPasswordLineEdit->setEnabled(false);
    showLight(longEnough ? YellowLight : RedLight);
}

void ResetPasswordReinitializeWizardPage::refuse(const QString& text)
{
    utils::Prompter::warning(this, title(), text);
}

bool ResetPasswordReinitializeWizardPage::validatePage()
{
    // The page has no isComplete override, so Next is always open and every rule is checked again
    // here, in the order the warnings should appear.
    const QString password = m_newPasswordLineEdit->text();
    if (password.isEmpty()) {
        refuse(tr("EnterNewPasswordEmptyWarning"));
        return false;
    }
    if (password.size() < MinimumPasswordLength) {
        refuse(tr("NewPasswordFailsLengthRequirementWarning"));
        return false;
    }
    if (ClassesMet(password) < MinimumClassesMet) {
        refuse(tr("NewPasswordFailsOptionalRequirementsWarning"));
        return false;
    }
    // The new password must differ from the one the session holds, judged by the same comparison
    // the authentication page uses.
    if (IsCurrentPassword(password)) {
        refuse(tr("NewPasswordCannotEqualCurrentPasswordWarning"));
        return false;
    }
    if (m_confirmPasswordLineEdit->text().isEmpty()) {
        refuse(tr("ConfirmNewPasswordEmptyWarning"));
        return false;
    }
    if (m_confirmPasswordLineEdit->text() != password) {
        refuse(tr("NewPasswordNotConfirmedWarning"));
        return false;
    }
    // Only the encoded hash leaves this function. The plain hash is wiped right after encoding,
    // and the encoded bytes stay in SecretBytes until they are stored.
    std::string hash = HashPassword(password);
    utils::SecretBytes encoded(Cryptographer::instance()->encodePassword(hash));
    utils::Wipe(hash);
    brel::data::UpdateUserRequest request;
    brel::data::User& user = *request.mutable_user();
    // The user id comes from the session's user record; only the id and the new password are set
    // in the request.
    user.set_user_id(TheRegistry()->getUser().user_id());
    user.mutable_user_security_descriptor()->set_password(encoded.chars(), encoded.size());
    brel::data::UpdateUserReply reply;
    // A server that refuses answers with codes (0, 0) and a zero return code:
    // taking that for done would leave the session checking a password the
    // server never took.
    const common::ReplyJudgement judgement = utils::SendDirectly(common::UpdateUser, request, reply);
    // The password copy inside the request is wiped as soon as the exchange ends, whatever its
    // outcome.
    utils::Wipe(*user.mutable_user_security_descriptor()->mutable_password());
    // Without an answer the server may have taken the new password all the
    // same: only a refusal says that the current one still holds.
    if (judgement.failed()) {
        refuse(tr("PasswordResetNoReplyEr"));
        return false;
    }
    if (!judgement.succeeded()) {
        refuse(tr("PasswordNotResetWarning"));
        return false;
    }
    // Only a confirmed success updates the session, so later checks of the current password match
    // what the server holds.
    TheRegistry()->setUserPassword(encoded.str());
    return true;
}

// MakeConfirmationPage is given this page with its title and subtitle, and it returns the text
// view the summary is written into.
ResetPasswordConfirmationWizardPage::ResetPasswordConfirmationWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_textEdit(MakeConfirmationPage(this, tr("ResetPasswordConfirmationWizardPageTitle"),
                                      tr("ResetPasswordConfirmationWizardPageSubTitle")))
{
}

void ResetPasswordConfirmationWizardPage::initializePage()
{
    // Rebuilt on each entry. It shows the length of the new password field in UTF-16 code units,
    // then lists the classes whose boxes were checked, read through the wizard-wide fields.
    // Example: "abcDE1" gives 6 and three list items.
    QString text = tr("PasswordHasThisLength").arg(field(QStringLiteral("enterNewPassword")).toString().size());
    text += QStringLiteral("<br><br>") + tr("PasswordSatisfiesTheseRequirements") + QStringLiteral("<ul>");
    const std::pair<const char*, QString> requirements[] = {
        {"passwordLowercaseRequirement", tr("PasswordLowercaseRequirement")},
        {"passwordUppercaseRequirement", tr("PasswordUppercaseRequirement")},
        {"passwordNumberRequirement", tr("PasswordNumberRequirement")},
        {"passwordSymbolRequirement", tr("PasswordSymbolRequirement")},
    };
    for (const auto& [name, item] : requirements) {
        if (field(QString::fromLatin1(name)).toBool())
            text += QStringLiteral("<li>") + item + QStringLiteral("</li>");
    }
    text += QStringLiteral("</ul>");
    m_textEdit->setText(text);
}
