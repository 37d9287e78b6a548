/*
 * Builds a keypad dialog of twelve push buttons, four rows by three, under a masked read-only
 * display. Keys one to nine and the eleventh append digits through enterPasscodeDigit, the tenth
 * takes the displayed text as the passcode and closes the dialog, and the twelfth removes the last
 * digit. Keyboard digits and Return reach the same paths through keyPressEvent. Before they are
 * dropped, the stored passcode and the displayed text are overwritten with OPENSSL_cleanse.
 */
#include "passcodedialog.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <openssl/crypto.h>

namespace {

// Pairs a key's catalogue key, which also becomes its object name, with its grid cell. Row 3 holds
// the tenth, eleventh and twelfth keys.
struct KeyCell {
    const char* textKey;
    int row;
    int column;
};

// The catalogue keys of the twelve keys, in key order, and their cells.
const KeyCell Cells[12] = {
    {"P01BL", 0, 0}, {"P02BL", 0, 1}, {"P03BL", 0, 2}, {"P04BL", 1, 0},
    {"P05BL", 1, 1}, {"P06BL", 1, 2}, {"P07BL", 2, 0}, {"P08BL", 2, 1},
    {"P09BL", 2, 2}, {"P10BL", 3, 0}, {"P11BL", 3, 1}, {"P12BL", 3, 2},
};

// Returns the translated label of the key at index, in the PasscodeDialog context. Any index
// outside 0 to 10, negative ones included, yields the twelfth key's label.
QString KeyText(int index)
{
    switch (index) {
    case 0: return QCoreApplication::translate("PasscodeDialog", "P01BL");
    case 1: return QCoreApplication::translate("PasscodeDialog", "P02BL");
    case 2: return QCoreApplication::translate("PasscodeDialog", "P03BL");
    case 3: return QCoreApplication::translate("PasscodeDialog", "P04BL");
    case 4: return QCoreApplication::translate("PasscodeDialog", "P05BL");
    case 5: return QCoreApplication::translate("PasscodeDialog", "P06BL");
    case 6: return QCoreApplication::translate("PasscodeDialog", "P07BL");
    case 7: return QCoreApplication::translate("PasscodeDialog", "P08BL");
    case 8: return QCoreApplication::translate("PasscodeDialog", "P09BL");
    case 9: return QCoreApplication::translate("PasscodeDialog", "P10BL");
    case 10: return QCoreApplication::translate("PasscodeDialog", "P11BL");
    default: return QCoreApplication::translate("PasscodeDialog", "P12BL");
    }
}

// The passcode is a secret: its characters are overwritten before the
// string's buffer goes back to the allocator.
void Wipe(QString& text)
{
    if (!text.isEmpty()) {
        // data() gives a writable buffer, and size() counts QChars, so a three-digit passcode
        // clears 3 * 2 = 6 bytes.
        OPENSSL_cleanse(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    }
    text.clear();
}

} // namespace

PasscodeDialog::PasscodeDialog(QWidget* parent)
    : QDialog(parent)
    , m_display(new QLineEdit(this))
{
    for (int index = 0; index < 12; ++index) {
        m_keys[index] = new QPushButton(this);
        m_keys[index]->setObjectName(QString::fromLatin1(Cells[index].textKey));
    }
    m_display->setObjectName(QStringLiteral("display"));
    initializeLayout();
}

PasscodeDialog::~PasscodeDialog()
{
    Wipe(m_passcode);
    // The display's text is copied out, the widget is cleared and then the copy is wiped, so the
    // digits shown are overwritten as well as the stored passcode.
    QString shown = m_display->text();
    m_display->clear();
    Wipe(shown);
}

void PasscodeDialog::initializeLayout()
{
    setWindowTitle(QCoreApplication::translate("PasscodeDialog", "PasscodeDialog"));
    QFont font(QStringLiteral("Courier"), 12, QFont::Normal, false);

    using Slot = void (PasscodeDialog::*)(bool);
    // Runs parallel to Cells and m_keys: key index i calls passcode(i+1)ButtonClicked, so the key
    // at row 3, column 0 submits and the one at row 3, column 2 deletes.
    const Slot handlers[12] = {
        &PasscodeDialog::passcode1ButtonClicked, &PasscodeDialog::passcode2ButtonClicked,
        &PasscodeDialog::passcode3ButtonClicked, &PasscodeDialog::passcode4ButtonClicked,
        &PasscodeDialog::passcode5ButtonClicked, &PasscodeDialog::passcode6ButtonClicked,
        &PasscodeDialog::passcode7ButtonClicked, &PasscodeDialog::passcode8ButtonClicked,
        &PasscodeDialog::passcode9ButtonClicked, &PasscodeDialog::passcode10ButtonClicked,
        &PasscodeDialog::passcode11ButtonClicked, &PasscodeDialog::passcode12ButtonClicked,
    };
    auto* grid = new QGridLayout;
    for (int index = 0; index < 12; ++index) {
        m_keys[index]->setText(KeyText(index));
        m_keys[index]->setFont(font);
        // No key may answer Return itself: a focused digit key would add its
        // digit again instead of submitting what was typed.
        m_keys[index]->setAutoDefault(false);
        m_keys[index]->setDefault(false);
        connect(m_keys[index], &QPushButton::clicked, this, handlers[index]);
        grid->addWidget(m_keys[index], Cells[index].row, Cells[index].column);
    }

    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignHCenter);
    m_display->setEchoMode(QLineEdit::Password);
    // With no focus the display never receives key presses. Digits typed while a key button has
    // focus go unhandled by that button and reach this dialog's keyPressEvent.
    m_display->setFocusPolicy(Qt::NoFocus);

    auto* inner = new QVBoxLayout;
    inner->addWidget(m_display);
    inner->addLayout(grid);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(inner);
}

const QString& PasscodeDialog::getPasscode() const
{
    return m_passcode;
}

void PasscodeDialog::setPasscode(const QString& passcode)
{
    // The comparison uses the untrimmed argument: passing " 42" while "42" is stored still wipes
    // and stores "42" again.
    if (passcode != m_passcode) {
        Wipe(m_passcode);
        m_passcode = passcode.trimmed();
    }
}

void PasscodeDialog::enterPasscodeDigit(char digit)
{
    // Changes only the displayed text; m_passcode is set when the tenth key submits. Any Latin-1
    // character passed is appended as given.
    m_display->setText(m_display->text() + QChar::fromLatin1(digit));
}

void PasscodeDialog::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Ctrl, Alt or Meta combinations go to QDialog untouched, so a modified digit or Return never
    // enters or submits. Shift and the keypad modifier are not in this mask, so keypad digits
    // count.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QDialog::keyPressEvent(event);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        passcode10ButtonClicked(false);
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Qt::Key_0 to Qt::Key_9 are consecutive, so Key_7 gives offset 7 and the character '7'.
        enterPasscodeDigit(static_cast<char>('0' + (key - Qt::Key_0)));
    } else {
        QDialog::keyPressEvent(event);
    }
}

void PasscodeDialog::passcode1ButtonClicked(bool) { enterPasscodeDigit('1'); }
void PasscodeDialog::passcode2ButtonClicked(bool) { enterPasscodeDigit('2'); }
void PasscodeDialog::passcode3ButtonClicked(bool) { enterPasscodeDigit('3'); }
void PasscodeDialog::passcode4ButtonClicked(bool) { enterPasscodeDigit('4'); }
void PasscodeDialog::passcode5ButtonClicked(bool) { enterPasscodeDigit('5'); }
void PasscodeDialog::passcode6ButtonClicked(bool) { enterPasscodeDigit('6'); }
void PasscodeDialog::passcode7ButtonClicked(bool) { enterPasscodeDigit('7'); }
void PasscodeDialog::passcode8ButtonClicked(bool) { enterPasscodeDigit('8'); }
void PasscodeDialog::passcode9ButtonClicked(bool) { enterPasscodeDigit('9'); }

void PasscodeDialog::passcode10ButtonClicked(bool)
{
    // The earlier passcode is wiped before it is replaced. An empty display rejects the dialog and
    // leaves the passcode empty.
    Wipe(m_passcode);
    m_passcode = m_display->text();
    done(m_passcode.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}

void PasscodeDialog::passcode11ButtonClicked(bool) { enterPasscodeDigit('0'); }

void PasscodeDialog::passcode12ButtonClicked(bool)
{
    // Works on a copy: on "123" the display becomes "12", and an empty display is left alone.
    QString text = m_display->text();
    if (!text.isEmpty()) {
        text.chop(1);
        m_display->setText(text);
    }
}
