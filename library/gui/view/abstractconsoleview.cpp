/*
 * Provides the console window's frame: log-on, log-off, network-settings and view-log actions, a
 * read-only log pane, and the handling of audit events and authentication errors. The constructor
 * builds the actions and two modes. initializeMode ties the actions to those modes and starts
 * logged off, and initializeWindow makes the log pane the central widget. Each incoming audit
 * event becomes an escaped line stamped with time and host. The line is shown at once while the
 * view-log action is checked; otherwise it goes into a bounded queue that toggleViewLog replays
 * when the log is turned on. Closing the window goes through logOff().
 */
#include "abstractconsoleview.h"

#include <unistd.h>

#include <climits>

#include <QAction>
#include <QCloseEvent>
#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QMenu>
#include <QPalette>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include "clock.h"
#include "evcode.h"
#include "linguist.h"
#include "networksettings.h"
#include "prompter.h"

namespace {

// Light grey marks the pane while the log is hidden and white while it is shown; toggleViewLog
// switches between them.
const QColor InactiveBackground(211, 211, 211);
const QColor ActiveBackground(255, 255, 255);

// Where the pages for a new version of the program are.
const char DownloadPage[] = "https://tessarin.example/download";

// All three colour groups get the colour, so the pane keeps it whether focused, unfocused or
// disabled.
void SetBackground(QTextEdit* pane, const QColor& colour)
{
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Active, QPalette::Base, colour);
    palette.setColor(QPalette::Inactive, QPalette::Base, colour);
    palette.setColor(QPalette::Disabled, QPalette::Base, colour);
    pane->setPalette(palette);
}

QString HostName()
{
    // The zeroed buffer is one byte longer than the length passed to gethostname, so even a
    // truncated name ends in a null.
    char name[HOST_NAME_MAX + 1] = {};
    // When the call fails the name is empty, and the line's prefix then carries no host.
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

QString LocalClockTime()
{
    const boost::posix_time::ptime now = utils::Clock::localTime();
    const auto date = now.date();
    const auto time = now.time_of_day();
    const QDateTime local(QDate(date.year(), date.month(), date.day()),
                          QTime(time.hours(), time.minutes(), static_cast<int>(time.seconds())));
    // The month name is always in English, whatever the interface language, followed by a
    // two-digit day and a 24-hour time.
    return QLocale(QLocale::English).toString(local, QStringLiteral("MMM dd hh:mm:ss"));
}

QString DownloadLink()
{
    // The page address serves as both the target and the visible text of the link.
    return QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(DownloadPage));
}

} // namespace

AbstractConsoleView::AbstractConsoleView(QWidget* parent)
    : AbstractViewWindow(parent)
    , m_logOnAction(makeAction(this, "AbstractConsoleView", QT_TRANSLATE_NOOP("AbstractConsoleView", "LogOn"),
                               QStringLiteral(":icons/32x32/log_in.png"), m_fileMenu))
    , m_logOffAction(makeAction(this, "AbstractConsoleView", QT_TRANSLATE_NOOP("AbstractConsoleView", "LogOff"),
                                QStringLiteral(":icons/32x32/log_out.png"), m_fileMenu))
    , m_networkSettingsAction(makeAction(this, "AbstractConsoleView",
                                         QT_TRANSLATE_NOOP("AbstractConsoleView", "NetworkSettings"),
                                         QStringLiteral(":icons/32x32/client_network.png"), m_editMenu))
    , m_viewLogAction(makeAction(this, "AbstractConsoleView", QT_TRANSLATE_NOOP("AbstractConsoleView", "ViewLog"),
                                 QStringLiteral(":icons/32x32/history2.png"), m_viewMenu))
    , m_aboutAction(addAboutAction())
    , m_logTextEdit(new QTextEdit())
    , modeLoggedOff(registerMode(-1, std::string()))
    , modeLoggedOn(registerMode(-1, std::string()))
{
    // Until initializeWindow() makes it the central widget the pane has no
    // parent; keep it owned from the start.
    m_logTextEdit->setParent(this);
    // The pane stays hidden until initializeWindow() shows it as the central widget.
    m_logTextEdit->hide();
    // The lambdas call logOn() and logOff() without the triggered flag; only closeEvent uses
    // logOff()'s result.
    connect(m_logOnAction, &QAction::triggered, this, [this] { logOn(); });
    connect(m_logOffAction, &QAction::triggered, this, [this] { logOff(); });
    connect(m_networkSettingsAction, &QAction::triggered, this, &AbstractConsoleView::networkSettings);
}

AbstractConsoleView::~AbstractConsoleView() = default;

void AbstractConsoleView::initializeMode()
{
    // Each mode lists the same four actions in two groups, swapped between the modes. Log-on and
    // network settings come first when logged off, and log-off and view-log come first when logged
    // on.
    registerEnabled({
        {modeLoggedOff, {m_logOnAction, m_networkSettingsAction}, {m_logOffAction, m_viewLogAction}},
        {modeLoggedOn, {m_logOffAction, m_viewLogAction}, {m_logOnAction, m_networkSettingsAction}},
    });
    // The window always starts in the logged-off mode.
    setMode(modeLoggedOff);
}

void AbstractConsoleView::initializeWindow()
{
    setCentralWidget(m_logTextEdit);
    m_logTextEdit->show();
    // The keys reach the window from the start, the log's scrolling and the
    // menus' letters among them.
    m_logTextEdit->setFocus();
    m_statusBar->showMessage(tr("Greeting"));
}

void AbstractConsoleView::initializeFileMenu()
{
    m_logOnAction->setIconVisibleInMenu(true);
    m_logOffAction->setIconVisibleInMenu(true);
    m_logOnAction->setStatusTip(tr("LogOnStatusTip"));
    m_logOffAction->setStatusTip(tr("LogOffStatusTip"));
}

void AbstractConsoleView::initializeEditMenu()
{
    m_networkSettingsAction->setIconVisibleInMenu(true);
    m_networkSettingsAction->setStatusTip(tr("NetworkSettingsStatusTip"));
}

void AbstractConsoleView::initializeViewMenu()
{
    m_viewLogAction->setIconVisibleInMenu(true);
    m_viewLogAction->setStatusTip(tr("ViewLogStatusTip"));
    m_viewLogAction->setCheckable(true);
    // UniqueConnection keeps repeated calls from connecting toggleViewLog more than once.
    connect(m_viewLogAction, &QAction::toggled, this, &AbstractConsoleView::toggleViewLog, Qt::UniqueConnection);
}

void AbstractConsoleView::initializeStandardToolBar()
{
    // The base toolbar setup runs first, so these actions come after whatever it adds.
    AbstractViewWindow::initializeStandardToolBar();
    m_logOnAction->setToolTip(tr("LogOnToolTip"));
    m_logOffAction->setToolTip(tr("LogOffToolTip"));
    m_networkSettingsAction->setToolTip(tr("NetworkSettingsToolTip"));
    m_viewLogAction->setToolTip(tr("ViewLogToolTip"));
    m_standardToolBar->addAction(m_logOnAction);
    m_standardToolBar->addAction(m_logOffAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_networkSettingsAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_viewLogAction);
}

void AbstractConsoleView::initializeLogTextEdit()
{
    // The pane starts grey, matching the view-log action, which starts unchecked.
    SetBackground(m_logTextEdit, InactiveBackground);
    m_logTextEdit->setReadOnly(true);
    m_logTextEdit->setLineWrapMode(QTextEdit::NoWrap);
}

void AbstractConsoleView::receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                                       const std::string& event)
{
    AbstractViewWindow::receiveEvent(majorEvcode, minorEvcode, event);
    // The base class sees every event; only non-empty audit events go on to the log.
    if (majorEvcode != common::AuditEvent || event.empty())
        return;
    runAtBusEdge(majorEvcode, [&] {
        // Audit lines can quote what other users wrote: the text is shown as
        // text, only our own red mark is markup.
        const QString failure = QStringLiteral("outcome=failure");
        QString text = QString::fromUtf8(event.data(), static_cast<qsizetype>(event.size())).toHtmlEscaped();
        // Escaping first and marking afterwards works because the phrase holds no character that
        // escaping changes. For example, "a<b outcome=failure" becomes a&lt;b followed by the
        // phrase wrapped in the red font.
        text.replace(failure, QStringLiteral("<font color=\"red\">%1</font>").arg(failure));
        // The time and host are escaped as well, since they go into the same markup.
        const QString prefix = QStringLiteral("%1 %2 ").arg(LocalClockTime(), HostName()).toHtmlEscaped();
        if (m_viewLogAction->isChecked()) {
            appendLogLine(prefix + text);
            return;
        }
        // Kept for when the user turns to the log: what happened from the
        // log-on on is what they look for there.
        m_keptLogLines.push_back(prefix + text);
        // Once the queue holds more than KeptLogLines, the oldest kept line is dropped, so only
        // the latest lines remain.
        if (m_keptLogLines.size() > KeptLogLines)
            m_keptLogLines.pop_front();
    });
}

void AbstractConsoleView::appendLogLine(const QString& html)
{
    // The line is always markup, escaped above: append() would guess, and
    // show the escapes of a line that happens to hold no tag.
    QScrollBar* scrollBar = m_logTextEdit->verticalScrollBar();
    // The view follows new lines only when it already showed the end; a user who has scrolled up
    // stays where they are.
    const bool followEnd = scrollBar->value() >= scrollBar->maximum();
    QTextCursor cursor(m_logTextEdit->document());
    cursor.movePosition(QTextCursor::End);
    // No block is inserted before the first line, so the pane does not open with an empty line;
    // each later line gets its own block.
    if (!m_logTextEdit->document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertHtml(html);
    if (followEnd)
        scrollBar->setValue(scrollBar->maximum());
}

void AbstractConsoleView::networkSettings()
{
    NetworkValues values;
    // Cancelling the dialog leaves the settings untouched.
    if (!askNetworkSettings(values))
        return;
    // The port, server name and time zone are written together, and only after the dialog is
    // accepted.
    NetworkSettings settings;
    settings.setServerPort(static_cast<unsigned int>(values.serverPort));
    settings.setServerName(values.serverName);
    settings.setDefaultTimeZone(values.defaultTimeZone);
}

void AbstractConsoleView::toggleViewLog(bool toggled)
{
    // Turning the log on replays the kept lines in arrival order and empties the queue. Turning it
    // off clears the pane, and later lines are kept again.
    if (toggled) {
        SetBackground(m_logTextEdit, ActiveBackground);
        for (const QString& line : m_keptLogLines)
            appendLogLine(line);
        m_keptLogLines.clear();
    } else {
        SetBackground(m_logTextEdit, InactiveBackground);
        m_logTextEdit->clear();
    }
}

void AbstractConsoleView::authenticateUserReplyHandler(common::Opcode, common::Opcode, const std::string&,
                                                       common::Ercode majorErcode, common::Ercode minorErcode,
                                                       const std::string&)
{
    // A reply with no error shows no message.
    if (majorErcode == common::NoEr)
        return;
    const QString title = tr("AuthenticateUser");
    // Bad password, protocol mismatch, unknown user and no reply get the Warning icon; every other
    // code, unknown ones included, gets Critical.
    bool warning = false;
    QString text;
    switch (majorErcode) {
    case common::DatabaseConnectionEr: text = tr("AuthenticateUserDatabaseConnectionEr"); break;
    case common::DatabaseExecuteStatementEr: text = tr("AuthenticateUserDatabaseExecuteStatementEr"); break;
    case common::DatabaseInvalidArgumentEr: text = tr("AuthenticateUserDatabaseInvalidArgumentEr"); break;
    case common::DatabaseNullPointerEr: text = tr("AuthenticateUserDatabaseNullPointerEr"); break;
    case common::DatabasePrepareStatementEr: text = tr("AuthenticateUserDatabasePrepareStatementEr"); break;
    case common::ServiceBadPasswordEr:
        warning = true;
        text = tr("AuthenticateUserServiceBadPasswordEr");
        break;
    case common::ServiceBadSequenceValueEr: text = tr("AuthenticateUserServiceBadSequenceValueEr"); break;
    case common::ServiceDecryptionAuthenticationEr:
        text = tr("AuthenticateUserServiceDecryptionAuthenticationEr");
        break;
    case common::ServiceEncryptionAuthenticationEr:
        text = tr("AuthenticateUserServiceEncryptionAuthenticationEr");
        break;
    case common::ServiceInsertSessionRecordEr: text = tr("AuthenticateUserServiceInsertSessionRecordEr"); break;
    case common::ServiceInvalidMajorProtocolEr:
        warning = true;
        // The download link fills the text's %1.
        text = tr("AuthenticateUserServiceInvalidMajorProtocolEr").arg(DownloadLink());
        break;
    case common::ServiceInvalidMinorProtocolEr:
        warning = true;
        text = tr("AuthenticateUserServiceInvalidMinorProtocolEr").arg(DownloadLink());
        break;
    case common::ServiceNoUserFoundEr:
        warning = true;
        text = tr("AuthenticateUserServiceNoUserFoundEr");
        break;
    case common::ServiceNoReplyEr:
        warning = true;
        text = tr("AuthenticateUserServiceNoReplyEr");
        break;
    default:
        // A code without its own text shows the major and minor numbers in %1 and %2.
        text = tr("AuthenticateUserDefaultEr").arg(majorErcode).arg(minorErcode);
        break;
    }
    // The catalogue's texts here carry a list or a link of their own.
    utils::Prompter::instance().markupMessage(this, warning ? QMessageBox::Warning : QMessageBox::Critical, title,
                                              text, QMessageBox::Ok, QMessageBox::Ok);
}

void AbstractConsoleView::closeEvent(QCloseEvent* event)
{
    // The close goes ahead only when logOff() returns true; otherwise the window stays open.
    if (logOff())
        event->accept();
    else
        event->ignore();
}
