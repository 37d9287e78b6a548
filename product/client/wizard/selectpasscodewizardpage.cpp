/*
 * Builds the passcode page: a choice between no passcode and a passcode, plus a twelve-key keypad
 * that types into a masked, read-only display. A QStateMachine moves the page through entering,
 * validating, re-entering, validating again and accepted. Keypad OK clicks and the page's own
 * signals drive it, while each state's assigned properties show, hide and word the widgets. The
 * entered passcode is held in m_passcode and exposed with its validity as wizard fields. Copies of
 * it are overwritten with OPENSSL_cleanse where Wipe can reach them.
 */
#include "selectpasscodewizardpage.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QState>
#include <QStateMachine>
#include <QVBoxLayout>
#include <QWizard>

#include <openssl/crypto.h>

#include "prompter.h"

namespace {

// Position and look of one keypad key; textKey is both the button's object name and its
// translation key.
struct KeyCell {
    const char* textKey;
    int row;
    int column;
    const char* icon;
};

// Four rows of three keys; index 9 carries the OK icon and index 11 the delete icon, and the rest
// of the page refers to keys by these indexes.
const KeyCell Cells[12] = {
    {"P01BL", 0, 0, nullptr}, {"P02BL", 0, 1, nullptr}, {"P03BL", 0, 2, nullptr},
    {"P04BL", 1, 0, nullptr}, {"P05BL", 1, 1, nullptr}, {"P06BL", 1, 2, nullptr},
    {"P07BL", 2, 0, nullptr}, {"P08BL", 2, 1, nullptr}, {"P09BL", 2, 2, nullptr},
    {"P10BL", 3, 0, ":icons/32x32/ok.png"}, {"P11BL", 3, 1, nullptr}, {"P12BL", 3, 2, ":icons/32x32/delete.png"},
};

// The index must follow Cells; any index past 10 yields the last key's text.
QString KeyText(int index)
{
    switch (index) {
    case 0: return QCoreApplication::translate("Linguist", "P01BL");
    case 1: return QCoreApplication::translate("Linguist", "P02BL");
    case 2: return QCoreApplication::translate("Linguist", "P03BL");
    case 3: return QCoreApplication::translate("Linguist", "P04BL");
    case 4: return QCoreApplication::translate("Linguist", "P05BL");
    case 5: return QCoreApplication::translate("Linguist", "P06BL");
    case 6: return QCoreApplication::translate("Linguist", "P07BL");
    case 7: return QCoreApplication::translate("Linguist", "P08BL");
    case 8: return QCoreApplication::translate("Linguist", "P09BL");
    case 9: return QCoreApplication::translate("Linguist", "P10BL");
    case 10: return QCoreApplication::translate("Linguist", "P11BL");
    default: return QCoreApplication::translate("Linguist", "P12BL");
    }
}

// The passcode is a secret: its characters are overwritten before the
// string's buffer goes back to the allocator.
void Wipe(QString& text)
{
    // A shared buffer is skipped because other strings still read it, and clear then only drops
    // this reference. The size is in bytes, e.g. four characters cleanse eight bytes.
    if (!text.isEmpty() && text.isDetached())
        OPENSSL_cleanse(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

// Prompt colours: only the re-entry prompt is red.
const char BlackPrompt[] = "QLabel {color : black; }";
const char RedPrompt[] = "QLabel {color : red; }";

} // namespace

SelectPasscodeWizardPage::SelectPasscodeWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_noPasscodeButton(new QRadioButton(this))
    , m_passcodeButton(new QRadioButton(this))
    , m_promptLabel(new QLabel(this))
    , m_display(new QLineEdit(this))
    , m_machine(new QStateMachine(this))
{
    for (int index = 0; index < 12; ++index) {
        m_keys[index] = new QPushButton(this);
        m_keys[index]->setObjectName(QString::fromLatin1(Cells[index].textKey));
    }
    m_noPasscodeButton->setObjectName(QStringLiteral("noPasscode"));
    m_passcodeButton->setObjectName(QStringLiteral("passcode"));
    m_promptLabel->setObjectName(QStringLiteral("prompt"));
    m_display->setObjectName(QStringLiteral("display"));
    setTitle(tr("SelectPasscodeWizardPageTitle"));
    setSubTitle(tr("SelectPasscodeWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/lock3.png")));
    // No passcode is the starting choice, matching the state machine's initial state.
    m_noPasscodeButton->setChecked(true);
    registerField(QStringLiteral("noPasscode"), m_noPasscodeButton);
    // Both fields are properties of the page itself rather than of a widget.
    registerField(QStringLiteral("passcode"), this, "passcode");
    registerField(QStringLiteral("passcodeIsValid"), this, "passcodeIsValid");
    initializeLayout();
    // Starts the machine in the no-passcode state, which hides the keypad and display.
    initializeStateMachine();
}

SelectPasscodeWizardPage::~SelectPasscodeWizardPage()
{
    // Both the stored passcode and the displayed digits are cleansed before the page goes away.
    Wipe(m_passcode);
    QString shown = m_display->text();
    // Clearing the display first leaves shown as the only holder of any buffer it shared with the
    // line edit, so Wipe's detached check can pass.
    m_display->clear();
    Wipe(shown);
}

void SelectPasscodeWizardPage::initializeLayout()
{
    m_noPasscodeButton->setText(tr("NoPasscode"));
    m_passcodeButton->setText(tr("Passcode"));
    // Read-only with no focus, so digits arrive only through the keypad; password echo masks them.
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignHCenter);
    m_display->setEchoMode(QLineEdit::Password);
    m_display->setFocusPolicy(Qt::NoFocus);

    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    using Slot = void (SelectPasscodeWizardPage::*)(bool);
    const Slot handlers[12] = {
        &SelectPasscodeWizardPage::passcode1ButtonClicked, &SelectPasscodeWizardPage::passcode2ButtonClicked,
        &SelectPasscodeWizardPage::passcode3ButtonClicked, &SelectPasscodeWizardPage::passcode4ButtonClicked,
        &SelectPasscodeWizardPage::passcode5ButtonClicked, &SelectPasscodeWizardPage::passcode6ButtonClicked,
        &SelectPasscodeWizardPage::passcode7ButtonClicked, &SelectPasscodeWizardPage::passcode8ButtonClicked,
        &SelectPasscodeWizardPage::passcode9ButtonClicked, nullptr,
        &SelectPasscodeWizardPage::passcode11ButtonClicked, &SelectPasscodeWizardPage::passcode12ButtonClicked,
    };
    auto* grid = new QGridLayout;
    for (int index = 0; index < 12; ++index) {
        m_keys[index]->setText(KeyText(index));
        m_keys[index]->setFont(font);
        m_keys[index]->setFocusPolicy(Qt::NoFocus);
        m_keys[index]->setAutoDefault(false);
        if (Cells[index].icon)
            m_keys[index]->setIcon(QIcon(QString::fromLatin1(Cells[index].icon)));
        // The OK key at index 9 has no slot; its clicked signal drives state-machine transitions
        // instead.
        if (handlers[index])
            connect(m_keys[index], &QPushButton::clicked, this, handlers[index]);
        grid->addWidget(m_keys[index], Cells[index].row, Cells[index].column);
    }
    auto* separator = new QLabel(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Raised);
    auto* keypad = new QVBoxLayout;
    keypad->addWidget(m_display);
    keypad->addLayout(grid);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_noPasscodeButton);
    layout->addWidget(m_passcodeButton);
    layout->addWidget(separator);
    layout->addWidget(m_promptLabel);
    layout->addLayout(keypad);
    layout->addStretch();
}

void SelectPasscodeWizardPage::initializeStateMachine()
{
    // The five children of m_passcodeState are its substates, so either parent transition leaves
    // whichever child is active.
    m_noPasscodeState = new QState;
    m_passcodeState = new QState;
    m_enteringState = new QState(m_passcodeState);
    m_validatingEntryState = new QState(m_passcodeState);
    m_reenteringState = new QState(m_passcodeState);
    m_validatingReentryState = new QState(m_passcodeState);
    m_acceptedState = new QState(m_passcodeState);
    assignStateProperties();
    addStateTransitions();
    connect(m_validatingEntryState, &QState::entered, this, &SelectPasscodeWizardPage::validatingEnteredPasscode);
    connect(m_validatingReentryState, &QState::entered, this,
            &SelectPasscodeWizardPage::validatingReenteredPasscode);
    m_machine->addState(m_noPasscodeState);
    m_machine->addState(m_passcodeState);
    // Entering the passcode state always starts in entering, which clears the display.
    m_passcodeState->setInitialState(m_enteringState);
    m_machine->setInitialState(m_noPasscodeState);
    // QStateMachine::start is asynchronous: the initial state and its property values apply once
    // control returns to the event loop.
    m_machine->start();
}

void SelectPasscodeWizardPage::assignStateProperties()
{
    const QString black = QString::fromLatin1(BlackPrompt);
    // Choosing no passcode clears the stored passcode and its validity through the page's
    // properties.
    m_noPasscodeState->assignProperty(this, "passcode", QString());
    m_noPasscodeState->assignProperty(this, "passcodeIsValid", false);
    m_noPasscodeState->assignProperty(m_promptLabel, "visible", false);
    m_noPasscodeState->assignProperty(m_promptLabel, "styleSheet", black);
    m_noPasscodeState->assignProperty(m_display, "visible", false);
    m_passcodeState->assignProperty(m_promptLabel, "visible", true);
    m_passcodeState->assignProperty(m_promptLabel, "styleSheet", black);
    m_passcodeState->assignProperty(m_display, "visible", true);
    // Child assignments override the parent's, so the keys are visible in every passcode substate
    // except accepted.
    for (QPushButton* key : m_keys) {
        m_noPasscodeState->assignProperty(key, "visible", false);
        m_passcodeState->assignProperty(key, "visible", true);
        m_acceptedState->assignProperty(key, "visible", false);
    }
    // Each return to entering, including after an empty entry, starts from an empty display.
    m_enteringState->assignProperty(m_display, "text", QString());
    m_enteringState->assignProperty(m_promptLabel, "text", tr("EnterPasscode"));
    m_enteringState->assignProperty(m_promptLabel, "styleSheet", black);
    m_validatingEntryState->assignProperty(m_promptLabel, "text", tr("ValidatingPasscode"));
    m_validatingEntryState->assignProperty(m_promptLabel, "styleSheet", black);
    m_reenteringState->assignProperty(m_promptLabel, "text", tr("ReenterPasscode"));
    // The prompt turns red on every entry to re-entering, both after a valid first entry and after
    // a mismatch.
    m_reenteringState->assignProperty(m_promptLabel, "styleSheet", QString::fromLatin1(RedPrompt));
    m_reenteringState->assignProperty(m_display, "text", QString());
    m_validatingReentryState->assignProperty(m_promptLabel, "text", tr("ValidatingReenteredPasscode"));
    m_validatingReentryState->assignProperty(m_promptLabel, "styleSheet", black);
    m_acceptedState->assignProperty(m_promptLabel, "text", tr("PasscodeHasBeenEntered"));
    m_acceptedState->assignProperty(m_promptLabel, "styleSheet", black);
    // Accepted hides the keys and display but leaves the display's text, which validatePage still
    // compares.
    m_acceptedState->assignProperty(m_display, "visible", false);
}

void SelectPasscodeWizardPage::addStateTransitions()
{
    QPushButton* enter = m_keys[9];
    // Driven by pressed, not toggled, so only a user press on the radio button changes the state.
    m_noPasscodeState->addTransition(m_passcodeButton, &QRadioButton::pressed, m_passcodeState);
    m_passcodeState->addTransition(m_noPasscodeButton, &QRadioButton::pressed, m_noPasscodeState);
    // Emitted by cleanupPage, so going Back returns the page to no passcode.
    m_passcodeState->addTransition(this, &SelectPasscodeWizardPage::passcodeDiscarded, m_noPasscodeState);
    m_enteringState->addTransition(enter, &QPushButton::clicked, m_validatingEntryState);
    m_validatingEntryState->addTransition(this, &SelectPasscodeWizardPage::validPasscodeEntered, m_reenteringState);
    m_validatingEntryState->addTransition(this, &SelectPasscodeWizardPage::invalidPasscodeEntered, m_enteringState);
    m_reenteringState->addTransition(enter, &QPushButton::clicked, m_validatingReentryState);
    // Lets Next confirm a matching re-entry without pressing OK.
    m_reenteringState->addTransition(this, &SelectPasscodeWizardPage::passcodeConfirmedOnNext,
                                     m_validatingReentryState);
    m_validatingReentryState->addTransition(this, &SelectPasscodeWizardPage::validPasscodeReentered,
                                            m_acceptedState);
    // A mismatch returns to re-entering, where the display is cleared; the first passcode stays
    // stored.
    m_validatingReentryState->addTransition(this, &SelectPasscodeWizardPage::invalidPasscodeReentered,
                                            m_reenteringState);
}

QString SelectPasscodeWizardPage::getPasscode() const
{
    return m_passcode;
}

void SelectPasscodeWizardPage::setPasscode(const QString& passcode)
{
    // An equal value is kept as is; a new one first cleanses the old buffer where Wipe can.
    if (passcode != m_passcode) {
        Wipe(m_passcode);
        m_passcode = passcode;
    }
}

bool SelectPasscodeWizardPage::getPasscodeIsValid() const
{
    return m_passcodeIsValid;
}

void SelectPasscodeWizardPage::setPasscodeIsValid(bool valid)
{
    m_passcodeIsValid = valid;
}

void SelectPasscodeWizardPage::warn(const QString& text)
{
    utils::Prompter::warning(this, QCoreApplication::translate("Linguist", "Warning"), text);
}

void SelectPasscodeWizardPage::appendDigit(QChar digit)
{
    // The local copy is wiped after use; it is cleansed only if its buffer is not shared with the
    // display's text.
    QString text = m_display->text();
    text.append(digit);
    m_display->setText(text);
    Wipe(text);
}

void SelectPasscodeWizardPage::passcode1ButtonClicked(bool) { appendDigit(QLatin1Char('1')); }
void SelectPasscodeWizardPage::passcode2ButtonClicked(bool) { appendDigit(QLatin1Char('2')); }
void SelectPasscodeWizardPage::passcode3ButtonClicked(bool) { appendDigit(QLatin1Char('3')); }
void SelectPasscodeWizardPage::passcode4ButtonClicked(bool) { appendDigit(QLatin1Char('4')); }
void SelectPasscodeWizardPage::passcode5ButtonClicked(bool) { appendDigit(QLatin1Char('5')); }
void SelectPasscodeWizardPage::passcode6ButtonClicked(bool) { appendDigit(QLatin1Char('6')); }
void SelectPasscodeWizardPage::passcode7ButtonClicked(bool) { appendDigit(QLatin1Char('7')); }
void SelectPasscodeWizardPage::passcode8ButtonClicked(bool) { appendDigit(QLatin1Char('8')); }
void SelectPasscodeWizardPage::passcode9ButtonClicked(bool) { appendDigit(QLatin1Char('9')); }
void SelectPasscodeWizardPage::passcode11ButtonClicked(bool) { appendDigit(QLatin1Char('0')); }

void SelectPasscodeWizardPage::passcode12ButtonClicked(bool)
{
    // Deletes the last digit; on an empty display nothing changes.
    QString text = m_display->text();
    if (!text.isEmpty()) {
        text.chop(1);
        m_display->setText(text);
    }
}

void SelectPasscodeWizardPage::validatingEnteredPasscode()
{
    // Runs on entering the validating state, and the emitted signal picks the next state:
    // re-entering when the entry is non-empty, or back to entering after a warning when it is
    // empty.
    const QString text = m_display->text();
    if (!text.isEmpty()) {
        // Stored through the field, so the value goes through the page's passcode property.
        setField(QStringLiteral("passcode"), text);
        emit validPasscodeEntered();
    } else {
        warn(tr("PasscodeCannotBeEmptyWarning"));
        setField(QStringLiteral("passcode"), QString());
        emit invalidPasscodeEntered();
    }
}

void SelectPasscodeWizardPage::validatingReenteredPasscode()
{
    // Compares the re-entered digits with the passcode stored by the first validation.
    if (m_display->text() != m_passcode) {
        warn(tr("PasscodesDoNotMatchWarning"));
        setField(QStringLiteral("passcodeIsValid"), false);
        emit invalidPasscodeReentered();
    } else {
        setField(QStringLiteral("passcodeIsValid"), true);
        emit validPasscodeReentered();
    }
}

bool SelectPasscodeWizardPage::validatePage()
{
    // No passcode always lets the wizard go on.
    if (m_noPasscodeButton->isChecked())
        return true;
    // Nothing typed, or digits differing from the stored passcode, block Next with a warning. In
    // entering the stored passcode is empty, so a typed but unconfirmed first entry fails here as
    // a mismatch.
    const QString text = m_display->text();
    if (text.isEmpty()) {
        warn(tr("PasscodeCannotBeEmptyWarning"));
        return false;
    }
    if (text != m_passcode) {
        warn(tr("PasscodesDoNotMatchWarning"));
        return false;
    }
    // A matching re-entry that was typed but not confirmed with OK is confirmed here; in accepted
    // the flag is already true.
    if (!m_passcodeIsValid && m_machine->configuration().contains(m_reenteringState))
        emit passcodeConfirmedOnNext();
    return m_passcodeIsValid;
}

void SelectPasscodeWizardPage::cleanupPage()
{
    // The base call resets the registered fields to their original values. The signal then moves
    // the machine to no passcode, which clears the passcode and its flag.
    QWizardPage::cleanupPage();
    emit passcodeDiscarded();
}
