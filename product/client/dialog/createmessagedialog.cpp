/*
 * Builds a three-tab dialog that edits a message passed in by pointer, in place: every tick and
 * every non-blank subject goes into it at once through MessageWriter, so the message already holds
 * the choices when the dialog closes. The general tab only re-emits its widgets' signals. The
 * dialog fans the read-only signal out to both permission tabs, and each one resets its boxes and
 * the matching permission bits, then locks or unlocks those boxes. Each permission tab writes its
 * defaults before it connects its boxes, and OK stays off until the subject holds more than
 * spaces.
 */
#include "createmessagedialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "linguist.h"
#include "messagewriter.h"

namespace {

// Passing the tab to the constructor makes this form the tab's layout; with ExpandingFieldsGrow
// only fields whose horizontal policy is Expanding or MinimumExpanding grow past their size hint,
// which is why the subject edit is given such a policy.
QFormLayout* MakeFormLayout(QWidget* tab)
{
    auto* layout = new QFormLayout(tab);
    layout->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    return layout;
}

// Sets or clears one permission bit through a short-lived MessageWriter; the message pointer is
// dereferenced, so it must not be null.
void SetPermission(brel::data::Message* message, MessageProxy::Permission bit, bool on)
{
    MessageWriter(*message).setPermission(bit, on);
}

// Only a full tick counts as on; a partially checked state reads as off, just like an empty box.
bool Checked(int state)
{
    return state == Qt::Checked;
}

} // namespace

// The subject edit and read-only box start without a parent and become the tab's children when the
// form layout takes them; the tab itself writes nothing to the message.
CreateMessageDialogGeneralTab::CreateMessageDialogGeneralTab(brel::data::Message* message, QWidget* parent)
    : QWidget(parent)
    , m_message(message)
    , m_messageSubjectLineEdit(new QLineEdit)
    , m_messageReadOnlyCheckBox(new QCheckBox)
{
    m_messageSubjectLineEdit->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    QFormLayout* layout = MakeFormLayout(this);
    layout->addRow(tr("MessageSubject"), m_messageSubjectLineEdit);
    layout->addRow(tr("MessageReadOnly"), m_messageReadOnlyCheckBox);
    // Signal-to-signal connection: the tab re-emits the user's edits (setText changes emit nothing
    // here) for the dialog to act on.
    connect(m_messageSubjectLineEdit, &QLineEdit::textEdited, this,
            &CreateMessageDialogGeneralTab::messageSubjectTextEdited);
    // stateChanged would also fire on a programmatic setChecked, but nothing in this tab sets the
    // box, so only the user's clicks reach the permission tabs.
    connect(m_messageReadOnlyCheckBox, &QCheckBox::stateChanged, this,
            &CreateMessageDialogGeneralTab::messageReadOnlyStateChanged);
}

// Six boxes, each mirrored into one permission bit. View and search start ticked and set; the
// other four start clear and are only written when ticked or when read-only is switched, so until
// then their bits are whatever the message already held.
CreateMessageDialogMessageContentPermissionsTab::CreateMessageDialogMessageContentPermissionsTab(
    brel::data::Message* message, QWidget* parent)
    : QWidget(parent)
    , m_message(message)
    , m_permissionViewMessageContentsCheckBox(new QCheckBox)
    , m_permissionCopyMessageContentsToClipboardCheckBox(new QCheckBox)
    , m_permissionExportMessageContentsToTextFileCheckBox(new QCheckBox)
    , m_permissionExportMessageContentsToPdfFileCheckBox(new QCheckBox)
    , m_permissionPrintMessageContentsCheckBox(new QCheckBox)
    , m_permissionSearchMessageContentsCheckBox(new QCheckBox)
{
    QFormLayout* layout = MakeFormLayout(this);
    layout->addRow(tr("PermissionViewMessageContents"), m_permissionViewMessageContentsCheckBox);
    layout->addRow(tr("PermissionCopyMessageContentsToClipboard"), m_permissionCopyMessageContentsToClipboardCheckBox);
    layout->addRow(tr("PermissionExportMessageContentsToTextFile"),
                   m_permissionExportMessageContentsToTextFileCheckBox);
    layout->addRow(tr("PermissionExportMessageContentsToPdfFile"), m_permissionExportMessageContentsToPdfFileCheckBox);
    layout->addRow(tr("PermissionPrintMessageContents"), m_permissionPrintMessageContentsCheckBox);
    layout->addRow(tr("PermissionSearchMessageContents"), m_permissionSearchMessageContentsCheckBox);

    // The defaults are written before the boxes are joined to their slots.
    m_permissionViewMessageContentsCheckBox->setChecked(true);
    SetPermission(m_message, MessageProxy::PermissionViewMessageContents, true);
    m_permissionSearchMessageContentsCheckBox->setChecked(true);
    SetPermission(m_message, MessageProxy::PermissionSearchMessageContents, true);

    using Tab = CreateMessageDialogMessageContentPermissionsTab;
    // From here on, a setChecked that changes a box also runs its slot, which writes the same bit
    // again.
    connect(m_permissionViewMessageContentsCheckBox, &QCheckBox::stateChanged, this,
            &Tab::permissionViewMessageContentsStateChanged);
    connect(m_permissionCopyMessageContentsToClipboardCheckBox, &QCheckBox::stateChanged, this,
            &Tab::permissionCopyMessageContentsToClipboardStateChanged);
    connect(m_permissionExportMessageContentsToTextFileCheckBox, &QCheckBox::stateChanged, this,
            &Tab::permissionExportMessageContentsToTextFileStateChanged);
    connect(m_permissionExportMessageContentsToPdfFileCheckBox, &QCheckBox::stateChanged, this,
            &Tab::permissionExportMessageContentsToPdfFileStateChanged);
    connect(m_permissionPrintMessageContentsCheckBox, &QCheckBox::stateChanged, this,
            &Tab::permissionPrintMessageContentsStateChanged);
    connect(m_permissionSearchMessageContentsCheckBox, &QCheckBox::stateChanged, this,
            &Tab::permissionSearchMessageContentsStateChanged);
}

// The boxes in form order; the read-only handler walks this list to reset and then lock or unlock
// them.
QList<QCheckBox*> CreateMessageDialogMessageContentPermissionsTab::checkBoxes() const
{
    return {m_permissionViewMessageContentsCheckBox,           m_permissionCopyMessageContentsToClipboardCheckBox,
            m_permissionExportMessageContentsToTextFileCheckBox, m_permissionExportMessageContentsToPdfFileCheckBox,
            m_permissionPrintMessageContentsCheckBox,          m_permissionSearchMessageContentsCheckBox};
}

// Each of these slots maps one box to one bit: Checked in, SetPermission out.
void CreateMessageDialogMessageContentPermissionsTab::permissionViewMessageContentsStateChanged(int state)
{
    SetPermission(m_message, MessageProxy::PermissionViewMessageContents, Checked(state));
}

void CreateMessageDialogMessageContentPermissionsTab::permissionCopyMessageContentsToClipboardStateChanged(int state)
{
    SetPermission(m_message, MessageProxy::PermissionCopyMessageContentsToClipboard, Checked(state));
}

void CreateMessageDialogMessageContentPermissionsTab::permissionExportMessageContentsToTextFileStateChanged(int state)
{
    SetPermission(m_message, MessageProxy::PermissionExportMessageContentsToTextFile, Checked(state));
}

void CreateMessageDialogMessageContentPermissionsTab::permissionExportMessageContentsToPdfFileStateChanged(int state)
{
    SetPermission(m_message, MessageProxy::PermissionExportMessageContentsToPdfFile, Checked(state));
}

void CreateMessageDialogMessageContentPermissionsTab::permissionPrintMessageContentsStateChanged(int state)
{
    SetPermission(m_message, MessageProxy::PermissionPrintMessageContents, Checked(state));
}

void CreateMessageDialogMessageContentPermissionsTab::permissionSearchMessageContentsStateChanged(int state)
{
    SetPermission(m_message, MessageProxy::PermissionSearchMessageContents, Checked(state));
}

void CreateMessageDialogMessageContentPermissionsTab::messageReadOnlyStateChanged(int state)
{
    // A read-only message may be viewed and nothing more; turning the switch
    // off again leaves it so until the user ticks more.
    SetPermission(m_message, MessageProxy::PermissionViewMessageContents, true);
    // The bits are written directly first, because setChecked on a box already in the target state
    // emits nothing and would otherwise leave a bit the message held before untouched.
    for (const MessageProxy::Permission bit :
         {MessageProxy::PermissionCopyMessageContentsToClipboard, MessageProxy::PermissionExportMessageContentsToTextFile,
          MessageProxy::PermissionExportMessageContentsToPdfFile, MessageProxy::PermissionPrintMessageContents,
          MessageProxy::PermissionSearchMessageContents})
        SetPermission(m_message, bit, false);
    // With Print ticked, switching read-only on makes Print's setChecked(false) re-run its slot,
    // which clears the bit again, while View stays ticked and set; then every box, View included,
    // is disabled.
    const QList<QCheckBox*> boxes = checkBoxes();
    for (QCheckBox* box : boxes)
        box->setChecked(box == m_permissionViewMessageContentsCheckBox);
    // The lock follows the switch: state Qt::Checked disables all six boxes, and any other state
    // enables them.
    for (QCheckBox* box : boxes)
        box->setEnabled(!Checked(state));
}

// Three boxes for reply, reply to all and forward. Reply and reply to all default on; forward
// defaults off, and its bit is not written until the user or the read-only switch touches it.
CreateMessageDialogMessageUserPermissionsTab::CreateMessageDialogMessageUserPermissionsTab(
    brel::data::Message* message, QWidget* parent)
    : QWidget(parent)
    , m_message(message)
    , m_permissionReplyCheckBox(new QCheckBox)
    , m_permissionReplyAllCheckBox(new QCheckBox)
    , m_permissionForwardCheckBox(new QCheckBox)
{
    QFormLayout* layout = MakeFormLayout(this);
    layout->addRow(tr("PermissionReply"), m_permissionReplyCheckBox);
    layout->addRow(tr("PermissionReplyAll"), m_permissionReplyAllCheckBox);
    layout->addRow(tr("PermissionForward"), m_permissionForwardCheckBox);

    // The slots are not yet connected, so setChecked alone would not change the bits; each default
    // is therefore written explicitly beside its box.
    m_permissionReplyCheckBox->setChecked(true);
    SetPermission(m_message, MessageProxy::PermissionReply, true);
    m_permissionReplyAllCheckBox->setChecked(true);
    SetPermission(m_message, MessageProxy::PermissionReplyAll, true);

    using Tab = CreateMessageDialogMessageUserPermissionsTab;
    connect(m_permissionReplyCheckBox, &QCheckBox::stateChanged, this, &Tab::permissionReplyStateChanged);
    connect(m_permissionReplyAllCheckBox, &QCheckBox::stateChanged, this, &Tab::permissionReplyToAllStateChanged);
    connect(m_permissionForwardCheckBox, &QCheckBox::stateChanged, this, &Tab::permissionForwardToOthersStateChanged);
}

QList<QCheckBox*> CreateMessageDialogMessageUserPermissionsTab::checkBoxes() const
{
    return {m_permissionReplyCheckBox, m_permissionReplyAllCheckBox, m_permissionForwardCheckBox};
}

void CreateMessageDialogMessageUserPermissionsTab::permissionReplyStateChanged(int state)
{
    SetPermission(m_message, MessageProxy::PermissionReply, Checked(state));
}

void CreateMessageDialogMessageUserPermissionsTab::permissionReplyToAllStateChanged(int state)
{
    SetPermission(m_message, MessageProxy::PermissionReplyAll, Checked(state));
}

void CreateMessageDialogMessageUserPermissionsTab::permissionForwardToOthersStateChanged(int state)
{
    SetPermission(m_message, MessageProxy::PermissionForward, Checked(state));
}

// Unlike the content tab, switching read-only off restores the defaults: on gives Reply false,
// ReplyAll false and Forward false with all three boxes disabled; off gives Reply true, ReplyAll
// true and Forward false with all three enabled again.
void CreateMessageDialogMessageUserPermissionsTab::messageReadOnlyStateChanged(int state)
{
    const bool answerable = !Checked(state);
    SetPermission(m_message, MessageProxy::PermissionReply, answerable);
    SetPermission(m_message, MessageProxy::PermissionReplyAll, answerable);
    // Forward is cleared in both directions, which matches its off default.
    SetPermission(m_message, MessageProxy::PermissionForward, false);
    m_permissionReplyCheckBox->setChecked(answerable);
    m_permissionReplyAllCheckBox->setChecked(answerable);
    m_permissionForwardCheckBox->setChecked(false);
    for (QCheckBox* box : checkBoxes())
        box->setEnabled(answerable);
}

// All three tabs get the same message pointer, so they write into one message. The tabs, edits and
// buttons are created without parents and are reparented when they are added to the tab widget,
// the button box and the layout.
CreateMessageDialog::CreateMessageDialog(brel::data::Message* message, QWidget* parent)
    : QDialog(parent)
    , m_message(message)
    , m_tabWidget(new QTabWidget)
    , m_buttonBox(new QDialogButtonBox)
    , m_generalTab(new CreateMessageDialogGeneralTab(message))
    , m_messageContentPermissionsTab(new CreateMessageDialogMessageContentPermissionsTab(message))
    , m_messageUserPermissionsTab(new CreateMessageDialogMessageUserPermissionsTab(message))
    , m_okButton(new QPushButton(Linguist::tr("Ok")))
    , m_cancelButton(new QPushButton(Linguist::tr("Cancel")))
{
    setWindowTitle(tr("CreateMessageDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/mail_add.png")));
    // A minimum width, on top of the tab titles, that keeps the form fields usable.
    setMinimumWidth(480);
    m_tabWidget->addTab(m_generalTab, tr("GeneralTab"));
    m_tabWidget->addTab(m_messageContentPermissionsTab, QIcon(QStringLiteral(":icons/32x32/mail_open2.png")),
                        tr("MessageContentPermissionsTab"));
    m_tabWidget->addTab(m_messageUserPermissionsTab, QIcon(QStringLiteral(":icons/32x32/user.png")),
                        tr("MessageUserPermissionsTab"));
    // All three tab titles stay readable: the dialog widens to them.
    m_tabWidget->setUsesScrollButtons(false);
    // OK starts disabled and only the subject handler enables it; as the default button it accepts
    // on Enter once it is enabled.
    m_okButton->setEnabled(false);
    m_okButton->setDefault(true);
    m_buttonBox->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    m_buttonBox->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);
    layout->addWidget(m_buttonBox);
    // Focus starts on the subject, the only field that decides whether OK is enabled.
    m_generalTab->subjectLineEdit()->setFocus();
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_generalTab, &CreateMessageDialogGeneralTab::messageSubjectTextEdited, this,
            &CreateMessageDialog::messageSubjectTextEdited);
    // Both permission tabs hear the one read-only switch, and each resets only its own boxes and
    // bits, so neither slot depends on the other running first.
    connect(m_generalTab, &CreateMessageDialogGeneralTab::messageReadOnlyStateChanged, m_messageContentPermissionsTab,
            &CreateMessageDialogMessageContentPermissionsTab::messageReadOnlyStateChanged);
    connect(m_generalTab, &CreateMessageDialogGeneralTab::messageReadOnlyStateChanged, m_messageUserPermissionsTab,
            &CreateMessageDialogMessageUserPermissionsTab::messageReadOnlyStateChanged);
}

// The subject is written trimmed and only when it is non-blank: typing "  Hi " stores "Hi" and
// enables OK, and clearing the field then disables OK but leaves "Hi" in the message.
void CreateMessageDialog::messageSubjectTextEdited(const QString& text)
{
    const QString subject = text.trimmed();
    if (!subject.isEmpty())
        m_message->set_message_subject(subject.toStdString());
    m_okButton->setEnabled(!subject.isEmpty());
}
