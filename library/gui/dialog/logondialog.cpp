#include "logondialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QSpinBox>
#include <QValidator>
#include <QVBoxLayout>

#include "linguist.h"
#include "networksettings.h"
#include "prompter.h"

namespace {

// Not used by the log-on fields themselves; the account recovery flows ask
// for a user name and a new password with these.
class UserNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override { return input.size() > 5 ? Acceptable : Intermediate; }
    void fixup(QString& input) const override { input = input.trimmed(); }
};

class PasswordValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        static const QRegularExpression lowerCase(QStringLiteral("[a-z]"));
        return input.size() > 7 && input.contains(lowerCase) ? Acceptable : Intermediate;
    }
    void fixup(QString& input) const override { input = input.trimmed(); }
};

QLabel* LinkLabel(const QString& text)
{
    auto* label = new QLabel(QStringLiteral("<a href='#'>%1</a>").arg(text));
    label->setStyleSheet(QStringLiteral("QLabel { color: #1a73e8; }"));
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

void MakeLink(QLabel* label)
{
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                   | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(false);
}

QHBoxLayout* LinkRow(QLabel* label)
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(label);
    return row;
}

} // namespace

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
    m_forgotUserNameLabel->setParent(this);
    m_forgotPasswordLabel->setParent(this);
    m_userPasswordLineEdit->setEchoMode(QLineEdit::Password);
    // Named so that scripted sessions and tests can fill them in.
    m_userNameLineEdit->setObjectName(QStringLiteral("userName"));
    m_userPasswordLineEdit->setObjectName(QStringLiteral("userPassword"));
    m_serverNameLineEdit->setObjectName(QStringLiteral("serverName"));
    m_serverPortSpinBox->setObjectName(QStringLiteral("serverPort"));
    LogonDialog::initializeWindow();
    LogonDialog::initializeLayout();
    LogonDialog::initializeWidgets();
}

LogonDialog::~LogonDialog() = default;

QString LogonDialog::getUserName() const
{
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
    setMinimumWidth(250);
}

void LogonDialog::initializeLayout()
{
    auto* picture = new QLabel();
    picture->setPixmap(QPixmap(QStringLiteral(":images/login.jpg")));
    auto* pictureRow = new QHBoxLayout();
    pictureRow->addStretch();
    pictureRow->addWidget(picture);
    pictureRow->addStretch();

    auto* form = new QFormLayout();
    form->addRow(m_userNameLabel, m_userNameLineEdit);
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
    top->setSizeConstraint(QLayout::SetFixedSize);
}

void LogonDialog::initializeWidgets()
{
    m_userPasswordLineEdit->setEchoMode(QLineEdit::Password);

    const bool noServer = NetworkSettings().getServerName().trimmed().isEmpty();
    m_optionsCheckBox->setCheckState(noServer ? Qt::Checked : Qt::Unchecked);
    optionsStateChanged(noServer ? Qt::Checked : Qt::Unchecked);

    MakeLink(m_forgotUserNameLabel);
    MakeLink(m_forgotPasswordLabel);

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
    m_userPasswordLineEdit->setEchoMode(state == Qt::Checked ? QLineEdit::Normal : QLineEdit::Password);
}

void LogonDialog::optionsStateChanged(int state)
{
    const bool visible = state == Qt::Checked;
    for (QWidget* widget :
         {static_cast<QWidget*>(m_serverNameLabel), static_cast<QWidget*>(m_serverNameLineEdit),
          static_cast<QWidget*>(m_serverPortLabel), static_cast<QWidget*>(m_serverPortSpinBox),
          static_cast<QWidget*>(m_defaultTimeZoneLabel), static_cast<QWidget*>(m_defaultTimeZoneComboBox)}) {
        widget->setVisible(visible);
    }
    setFocusUserName();
}

// The account recovery flows are not part of this dialog yet.
void LogonDialog::forgotUserName(const QString&)
{
}

void LogonDialog::forgotPassword(const QString&)
{
}

bool ValidNetworkSettings(QWidget* dialog, const std::string& serverName, int serverPort)
{
    if (serverName.empty()) {
        utils::Prompter::warning(dialog, Linguist::tr("Warning"), Linguist::tr("InvalidServerName"));
        return false;
    }
    if (serverPort == 0) {
        utils::Prompter::warning(dialog, Linguist::tr("Warning"), Linguist::tr("InvalidServerPort"));
        return false;
    }
    return true;
}

std::string GetServerName(const NetworkDialog& dialog)
{
    QString name = dialog.getServerName();
    if (name.isEmpty())
        name = NetworkSettings().getServerName();
    return name.toStdString();
}
