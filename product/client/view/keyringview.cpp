/*
 * Holds what the document and folder keyring windows share: their actions, menus and tool bar, and
 * the path from an owner's action to an update or delete request that the derived class sends. A
 * derived constructor calls initialize once its pane and own actions exist, and from then on every
 * action works on the pane's rows. Replies come in through receiveReply, which hands each one to
 * applyReply. When a reply answers this window's own change, its outcome goes into m_ownOutcome,
 * and sendOwnUpdate reads that value right after sendUpdate returns. Saves read the keys back
 * first so that edits go over the server's current key, and Save All sets m_quiet so that failures
 * are told once, at its end.
 */
#include "keyringview.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

#include "keyconversions.h"
#include "keyringpanetreewidget.h"
#include "linguist.h"
#include "messagedispatcher.h"
#include "prompter.h"
#include "secretbytes.h"
#include "setactivehourswizard.h"
#include "setexpirationdatewizard.h"
#include "setpasscodewizard.h"
#include "setsessiondurationwizard.h"
#include "settings.h"
#include "utils.h"

namespace {

// Lists the catalogue keys that this file looks up at run time under the KeyringView context, so
// that the translation tools collect them; nothing reads the array itself, hence maybe_unused.
[[maybe_unused]] constexpr const char* CatalogueKeys[] = {
    QT_TRANSLATE_NOOP("KeyringView", "NewStatusTip"),
    QT_TRANSLATE_NOOP("KeyringView", "NewToolTip"),
    QT_TRANSLATE_NOOP("KeyringView", "KeyNotCreated"),
    QT_TRANSLATE_NOOP("KeyringView", "KeyNotSaved"),
    QT_TRANSLATE_NOOP("KeyringView", "KeyNotDeleted"),
    QT_TRANSLATE_NOOP("KeyringView", "ChangeNoReply"),
    QT_TRANSLATE_NOOP("KeyringView", "ChangeNoReplyKeysNotRead"),
    QT_TRANSLATE_NOOP("KeyringView", "KeysNotSaved"),
    QT_TRANSLATE_NOOP("KeyringView", "KeysNotSavedNoReply"),
    QT_TRANSLATE_NOOP("KeyringView", "KeysNotRead"),
    QT_TRANSLATE_NOOP("KeyringView", "ActiveHoursWithoutRegion"),
};

// Makes an action whose texts come from the Linguist context under key and hands it the menu; a
// null icon passes an empty path, so the action gets no picture, and any other name is taken from
// the 32-pixel resource icons.
QAction* SharedAction(QObject* parent, const char* key, const char* icon, QMenu* menu)
{
    return AbstractViewWindow::makeAction(
        parent, "Linguist", key, icon == nullptr ? QString() : QStringLiteral(":icons/32x32/") + QLatin1String(icon),
        menu);
}

} // namespace

// The base window is built before any member, so the menus handed to SharedAction already exist;
// the members are initialised in declaration order, which here matches this list.
KeyringView::KeyringView(const Kind& kind, const QString& keyedName, QWidget* parent)
    : AbstractViewWindow(parent)
    , m_keyedName(keyedName)
    , m_newAction(SharedAction(this, "New", "key_add.png", m_fileMenu))
    , m_revertAction(SharedAction(this, "Revert", nullptr, m_fileMenu))
    , m_revertAllAction(SharedAction(this, "RevertAll", nullptr, m_fileMenu))
    , m_saveAction(SharedAction(this, "Save", "floppy_disk.png", m_fileMenu))
    , m_saveAllAction(SharedAction(this, "SaveAll", "floppy_disks.png", m_fileMenu))
    , m_closeAction(SharedAction(this, "Close", nullptr, m_fileMenu))
    , m_setActiveHoursAction(SharedAction(this, "SetActiveHours", "clock.png", m_editMenu))
    , m_setSessionDurationAction(SharedAction(this, "SetSessionDuration", "stopwatch.png", m_editMenu))
    , m_setExpirationDateAction(SharedAction(this, "SetExpirationDate", "hourglass.png", m_editMenu))
    , m_setPasscodeAction(SharedAction(this, "SetPasscode", "lock3.png", m_editMenu))
    , m_deleteAction(SharedAction(this, "Delete", "key_delete.png", m_editMenu))
    , m_viewMonthsAction(SharedAction(this, "ViewMonths", "calendar.png", m_viewMenu))
    , m_viewDaysAction(SharedAction(this, "ViewDays", "calendar_7.png", m_viewMenu))
    , m_viewPermissionsAction(SharedAction(this, "ViewPermissions", "checkbox.png", m_viewMenu))
    , m_aboutAction(addAboutAction())
    , m_kind(kind)
{
    // Only New takes its status and tool tips from this window's catalogue; the standard key
    // sequences follow the platform's bindings.
    m_newAction->setStatusTip(tr("NewStatusTip"));
    m_newAction->setToolTip(tr("NewToolTip"));
    m_newAction->setShortcuts(QKeySequence::New);
    m_saveAction->setShortcuts(QKeySequence::Save);
    m_closeAction->setShortcuts(QKeySequence::Close);
    m_deleteAction->setShortcuts(QKeySequence::Delete);

    // The overloaded slots need qOverload<> to pick the version without arguments, which acts on
    // the current row.
    connect(m_newAction, &QAction::triggered, this, qOverload<>(&KeyringView::newKey));
    connect(m_revertAction, &QAction::triggered, this, qOverload<>(&KeyringView::revertKey));
    connect(m_revertAllAction, &QAction::triggered, this, &KeyringView::revertAllKeys);
    connect(m_saveAction, &QAction::triggered, this, qOverload<>(&KeyringView::saveKey));
    connect(m_saveAllAction, &QAction::triggered, this, &KeyringView::saveAllKeys);
    // Close goes through QWidget::close, so closeEvent's offer to save still runs.
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    connect(m_setActiveHoursAction, &QAction::triggered, this, &KeyringView::setActiveHours);
    connect(m_setSessionDurationAction, &QAction::triggered, this, &KeyringView::setSessionDuration);
    connect(m_setExpirationDateAction, &QAction::triggered, this, &KeyringView::setExpirationDate);
    connect(m_setPasscodeAction, &QAction::triggered, this, &KeyringView::setPasscode);
    connect(m_deleteAction, &QAction::triggered, this, qOverload<>(&KeyringView::deleteKey));
}

KeyringView::~KeyringView()
{
    // Stores the window's geometry, which initialize restores the next time under
    // Settings::ClassName.
    saveGeometrySettings();
}

void KeyringView::initialize(KeyringPaneTreeWidget* pane)
{
    // Must run once, after the derived class has made its pane and actions such as
    // m_setRevisionAction, because the menu and tool bar steps below read them.
    m_pane = pane;
    // The kind's title gets the keyed name as its %1, and the caption also carries the server's
    // name.
    setWindowCaption(utils::CatalogueText(m_kind.context, m_kind.title).arg(m_keyedName),
                     QString::fromStdString(MessageDispatcher::getServerName()), QString());
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/keys.png")));
    setCentralWidget(m_pane);
    m_pane->setFocus(Qt::OtherFocusReason);
    Settings settings;
    // 640 by 480 at (64, 48) are the defaults handed to the settings helper.
    settings.restoreWidgetGeometrySettings(this, Settings::ClassName, QSize(640, 480), QPoint(64, 48));
    placeOnScreen();

    // connectPane runs last, after initializeViewMenu has unchecked the view actions, so that
    // setChecked(false) sends the pane nothing.
    initializeFileMenu();
    initializeEditMenu();
    initializeViewMenu();
    initializeToolsMenu();
    initializeStandardToolBar();
    connectPane();
}

void KeyringView::initializeFileMenu()
{
    // A separator before Revert, before Save and before Close splits the File menu into New, the
    // reverts, the saves and Close.
    m_fileMenu->insertSeparator(m_revertAction);
    m_fileMenu->insertSeparator(m_saveAction);
    m_fileMenu->insertSeparator(m_closeAction);
    for (QAction* action : {m_newAction, m_revertAction, m_revertAllAction, m_saveAction, m_saveAllAction,
                            m_closeAction})
        action->setIconVisibleInMenu(true);
}

void KeyringView::initializeEditMenu()
{
    // Set Revision goes ahead of Set Active Hours only when the derived class set it before
    // initialize; otherwise the Edit menu has no such entry.
    if (m_setRevisionAction != nullptr)
        m_editMenu->insertAction(m_setActiveHoursAction, m_setRevisionAction);
    m_editMenu->insertSeparator(m_deleteAction);
    // Runs after the insert, so Set Revision also shows its icon.
    for (QAction* action : m_editMenu->actions())
        action->setIconVisibleInMenu(true);
}

void KeyringView::initializeViewMenu()
{
    // Sets Permissions apart from Months and Days. Each view is made checkable so that its toggled
    // signal carries the new state, and each starts unchecked.
    m_viewMenu->insertSeparator(m_viewPermissionsAction);
    for (QAction* view : {m_viewMonthsAction, m_viewDaysAction, m_viewPermissionsAction}) {
        view->setCheckable(true);
        view->setChecked(false);
        view->setIconVisibleInMenu(true);
    }
}

void KeyringView::initializeToolsMenu()
{
    m_toolsMenuAction->setVisible(false);
}

void KeyringView::initializeStandardToolBar()
{
    // The base window's entries come first; the keyring's actions follow in separated groups that
    // mirror the menus.
    AbstractViewWindow::initializeStandardToolBar();
    m_standardToolBar->addAction(m_newAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_saveAction);
    m_standardToolBar->addAction(m_saveAllAction);
    m_standardToolBar->addSeparator();
    if (m_setRevisionAction != nullptr)
        m_standardToolBar->addAction(m_setRevisionAction);
    m_standardToolBar->addAction(m_setActiveHoursAction);
    m_standardToolBar->addAction(m_setSessionDurationAction);
    m_standardToolBar->addAction(m_setExpirationDateAction);
    m_standardToolBar->addAction(m_setPasscodeAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_deleteAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_viewMonthsAction);
    m_standardToolBar->addAction(m_viewDaysAction);
    m_standardToolBar->addAction(m_viewPermissionsAction);
}

void KeyringView::connectPane()
{
    // Each view toggle passes its checked state to the pane's matching slot.
    connect(this, &KeyringView::resizeColumnsToContents, m_pane, &KeyringPaneTreeWidget::resizeColumnsToContents);
    connect(m_viewPermissionsAction, &QAction::toggled, m_pane, &KeysPaneTreeWidget::viewPermissionsToggled);
    connect(m_viewDaysAction, &QAction::toggled, m_pane, &KeysPaneTreeWidget::viewDaysToggled);
    connect(m_viewMonthsAction, &QAction::toggled, m_pane, &KeysPaneTreeWidget::viewMonthsToggled);
}

QTreeWidgetItem* KeyringView::currentKeyRow() const
{
    return m_pane->currentKeyRow();
}

// Stops at the first modified row; a pane with no rows counts as unmodified.
bool KeyringView::isModified() const
{
    for (const QTreeWidgetItem* row : m_pane->keyRows()) {
        if (m_pane->isModifiedRow(row))
            return true;
    }
    return false;
}

void KeyringView::receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                               const std::string& request, const common::Ercode majorErcode,
                               const common::Ercode minorErcode, const std::string& reply)
{
    // Only replies to the kind's insert, update or delete matter here; every other opcode is
    // dropped at once.
    if (majorOpcode != m_kind.insertOpcode && majorOpcode != m_kind.updateOpcode &&
        majorOpcode != m_kind.deleteOpcode)
        return;
    // Every such reply is applied, whoever sent it, so the rows follow changes made from other
    // windows; only this window's own replies set m_ownOutcome and may warn.
    runAtBusEdge(majorOpcode, [&] {
        const bool own = isOwnReply(majorOpcode, minorOpcode, request);
        const common::ReplyOutcome outcome =
            applyReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
        if (!own)
            return;
        m_ownOutcome = outcome;
        // Success needs no message, and while Save All runs under m_quiet it reports at its own
        // end instead.
        if (m_quiet || outcome == common::ReplyOutcome::Success)
            return;
        // Failed means no usable answer came, so the change may still have been made and the keys
        // are read back. Any other outcome is a refusal, told by opcode: a refused delete, for
        // example, shows KeyNotDeleted.
        if (outcome == common::ReplyOutcome::Failed) {
            tellNoReply();
            return;
        }
        warn(majorOpcode == m_kind.insertOpcode   ? "KeyNotCreated"
             : majorOpcode == m_kind.updateOpcode ? "KeyNotSaved"
                                                  : "KeyNotDeleted");
    });
}

void KeyringView::tellNoReply()
{
    // The server may well have made the change: what it holds now is read
    // back rather than guessed.
    const bool read = readKeys() == common::ReplyOutcome::Success;
    warn(read ? "ChangeNoReply" : "ChangeNoReplyKeysNotRead");
}

common::ReplyOutcome KeyringView::sendOwnUpdate(QTreeWidgetItem* keyRow)
{
    // Cleared first so that an earlier change's outcome can't pass for this one; it stays empty
    // unless this window's own reply reaches receiveReply while sendUpdate runs.
    m_ownOutcome.reset();
    sendUpdate(keyRow);
    // No reply at all came back over the bus: nothing usable arrived.
    return m_ownOutcome.value_or(common::ReplyOutcome::Failed);
}

void KeyringView::warn(const char* key)
{
    // The key is looked up in the KeyringView catalogue listed in CatalogueKeys, not in the kind's
    // own context.
    utils::Prompter::warning(this, utils::BoxTitle(this), utils::CatalogueText("KeyringView", key));
}

void KeyringView::newKey()
{
    runCreateWizard();
    // Each insert's reply has added its row: the columns fit once.
    emit resizeColumnsToContents();
}

void KeyringView::saveKey()
{
    saveKey(currentKeyRow());
}

void KeyringView::saveKey(QTreeWidgetItem* keyRow)
{
    // Group and check rows are not key rows and are skipped, as are rows that hold no edits.
    if (keyRow == nullptr || !IsKeyringKeyRow(keyRow) || !m_pane->isModifiedRow(keyRow))
        return;
    // The user is taken before the read, and the row is looked up again by user afterwards,
    // because readKeys rebases the rows; a key that is gone from the server yields a null row and
    // a warning.
    const int user = userId(keyRow);
    // The edits go over the key as the server holds it now, so that a save
    // keeps what changed there since the keyring read it.
    if (readKeys() != common::ReplyOutcome::Success) {
        warn("KeyNotSaved");
        return;
    }
    QTreeWidgetItem* current = m_pane->keyRow(user);
    if (current == nullptr) {
        warn("KeyNotSaved");
        return;
    }
    // After the rebase, the edits may already match the server's key, and then nothing is sent.
    if (m_pane->isModifiedRow(current))
        sendOwnUpdate(current);
}

void KeyringView::saveAllKeys()
{
    // One tick must not rewrite every key the owner gave.
    QList<int> users;
    QStringList names;
    // Users and names are gathered before the read-back changes the rows; each name stays so that
    // a key which has vanished can still be reported.
    for (QTreeWidgetItem* row : m_pane->keyRows()) {
        if (m_pane->isModifiedRow(row)) {
            users.append(userId(row));
            names.append(userDisplayName(row));
        }
    }
    if (users.isEmpty())
        return;
    // self turns null if the window is deleted while an update is out, and the loop then returns
    // without touching any member.
    const QPointer<KeyringView> self(this);
    bool noReply = false;
    if (readKeys() == common::ReplyOutcome::Success) {
        // Keeps receiveReply from warning row by row; the summary below covers every key.
        m_quiet = true;
        for (const int user : users) {
            QTreeWidgetItem* row = m_pane->keyRow(user);
            // Rows that are gone after the read, or that now match the server, are skipped.
            if (row == nullptr || !m_pane->isModifiedRow(row))
                continue;
            const common::ReplyOutcome outcome = sendOwnUpdate(row);
            if (!self)
                return;
            // An unreachable server would make every other row wait out its
            // own time-out.
            if (outcome == common::ReplyOutcome::Failed) {
                noReply = true;
                break;
            }
        }
        m_quiet = false;
        // The key whose answer was lost may have been saved.
        if (noReply)
            readKeys();
    }
    QStringList notSaved;
    // A user counts as not saved when its row is gone or still holds edits, which also covers a
    // first read that failed. Example: users 7 and 9 are both edited and the server refuses 9, so
    // only 9's name is reported, as KeysNotSaved with %1 "name9".
    for (int i = 0; i < users.size(); ++i) {
        QTreeWidgetItem* row = m_pane->keyRow(users[i]);
        if (row == nullptr || m_pane->isModifiedRow(row))
            notSaved.append(names[i]);
    }
    if (!notSaved.isEmpty()) {
        utils::Prompter::warning(this, utils::BoxTitle(this),
                                 utils::CatalogueText("KeyringView", noReply ? "KeysNotSavedNoReply" : "KeysNotSaved")
                                     .arg(notSaved.join(QStringLiteral(", "))));
    }
}

void KeyringView::revertKey()
{
    revertKey(currentKeyRow());
}

void KeyringView::revertKey(QTreeWidgetItem* keyRow)
{
    // Unmodified rows are left alone; the derived class decides what a revert emits.
    if (keyRow != nullptr && m_pane->isModifiedRow(keyRow))
        emitRevert(keyRow);
}

void KeyringView::revertAllKeys()
{
    // Goes over every row; revertKey skips those without edits.
    for (QTreeWidgetItem* row : m_pane->keyRows())
        revertKey(row);
}

void KeyringView::deleteKey()
{
    deleteKey(currentKeyRow());
}

void KeyringView::deleteKey(QTreeWidgetItem* keyRow)
{
    // Only key rows can be deleted; group and check rows do nothing.
    if (keyRow == nullptr || !IsKeyringKeyRow(keyRow))
        return;
    const QString text = utils::CatalogueText(m_kind.context, m_kind.deleteConfirmation).arg(userDisplayName(keyRow));
    // The title and the informative text are joined by a blank line, and Cancel is the default, so
    // only an explicit Ok sends the delete.
    if (utils::Prompter::instance().message(this, QMessageBox::NoIcon, QString(),
                                            utils::CatalogueText(m_kind.context, m_kind.deleteTitle) +
                                                QStringLiteral("\n\n") + text,
                                            QMessageBox::Ok | QMessageBox::Cancel,
                                            QMessageBox::Cancel) == QMessageBox::Ok)
        sendDelete(keyRow);
}

bool KeyringView::changeKey(QTreeWidgetItem* keyRow, const keyring::KeyProperty& property)
{
    // The property goes into the row's edited copy before the read, so that the rebase keeps it on
    // top of the server's current key; the row is then found again by user.
    const int user = userId(keyRow);
    writeEdited(keyRow, property);
    if (readKeys() != common::ReplyOutcome::Success) {
        warn("KeyNotSaved");
        return false;
    }
    QTreeWidgetItem* current = m_pane->keyRow(user);
    if (current == nullptr) {
        warn("KeyNotSaved");
        return false;
    }
    // Unlike saveKey, this sends without checking isModifiedRow; it returns true only when the
    // server's answer was Success.
    return sendOwnUpdate(current) == common::ReplyOutcome::Success;
}

void KeyringView::setActiveHours()
{
    QTreeWidgetItem* row = currentKeyRow();
    if (row == nullptr)
        return;
    SetActiveHoursWizard wizard(m_keyedName, userDisplayName(row), this);
    if (utils::Prompter::instance().exec(wizard) != QDialog::Accepted)
        return;
    keyring::KeyProperty property;
    const QTime from = wizard.activeFrom();
    const QTime to = wizard.activeTo();
    // Hours over midnight (22:00 to 06:00) are a window the key honours;
    // equal ends are none, so they restrict nothing, as the wizard's last
    // page says and the key creation stores them.
    if (!wizard.restrictedHours() || !from.isValid() || !to.isValid() || from == to) {
        // Unrestricted hours are stored as 00:00:00 to 00:00:00 with no region; for example, 09:00
        // to 09:00 lands here.
        property.hours = keyring::KeyProperty::Hours{"00:00:00", "00:00:00", ""};
    } else {
        // Restricted hours need a region; without one the owner is warned and nothing changes.
        if (wizard.activeRegion().isEmpty()) {
            warn("ActiveHoursWithoutRegion");
            return;
        }
        // For example, 22:00 to 06:00 becomes "22:00:00" and "06:00:00" with the chosen region.
        const QString format = QStringLiteral("hh:mm:ss");
        property.hours = keyring::KeyProperty::Hours{from.toString(format).toStdString(),
                                                     to.toString(format).toStdString(),
                                                     wizard.activeRegion().toStdString()};
    }
    changeKey(row, property);
}

void KeyringView::setSessionDuration()
{
    QTreeWidgetItem* row = currentKeyRow();
    if (row == nullptr)
        return;
    SetSessionDurationWizard wizard(m_keyedName, userDisplayName(row), this);
    if (utils::Prompter::instance().exec(wizard) != QDialog::Accepted)
        return;
    const int amount = wizard.durationSpinBox();
    keyring::KeyProperty property;
    // A spin box value of zero or below is passed as 0; KeySessionDuration's result is stored as
    // an int.
    property.sessionDuration = static_cast<int>(utils::KeySessionDuration(
        wizard.restrictedDuration(), amount > 0 ? static_cast<std::uint32_t>(amount) : 0U,
        static_cast<std::uint32_t>(wizard.durationComboBox())));
    changeKey(row, property);
}

void KeyringView::setExpirationDate()
{
    QTreeWidgetItem* row = currentKeyRow();
    if (row == nullptr)
        return;
    SetExpirationDateWizard wizard(m_keyedName, userDisplayName(row), this);
    if (utils::Prompter::instance().exec(wizard) != QDialog::Accepted)
        return;
    // Stored as the key creation wizard stores it: the instant the chosen
    // day begins here, not that instant's UTC date.
    const std::string expiration = utils::KeyExpirationDate(wizard.expirationDate());
    // An empty string means the date gave nothing to store, so the key stays unchanged.
    if (expiration.empty())
        return;
    keyring::KeyProperty property;
    property.expirationDate = expiration;
    changeKey(row, property);
}

void KeyringView::setPasscode()
{
    QTreeWidgetItem* row = currentKeyRow();
    if (row == nullptr)
        return;
    SetPasscodeWizard wizard(m_keyedName, userDisplayName(row), this);
    if (utils::Prompter::instance().exec(wizard) != QDialog::Accepted)
        return;
    keyring::KeyProperty property;
    // Choosing no passcode stores an empty one; a passcode that is not valid, or a valid one the
    // wizard could not give, ends here without a change.
    if (wizard.noPasscode()) {
        property.password = std::string();
    } else if (wizard.passcodeIsValid()) {
        property.password = wizard.passcode();
        if (!property.password)
            return;
    } else {
        return;
    }
    changeKey(row, property);
    // Every path that reaches this line has set the password, so the dereference holds; the secret
    // is wiped once the update is out.
    utils::Wipe(*property.password);
}

void KeyringView::closeEvent(QCloseEvent* event)
{
    // A window whose edits were discarded through settleUnsavedWork, or that has none, closes
    // without asking.
    if (m_discarded || !isModified()) {
        event->accept();
        return;
    }
    const QPointer<KeyringView> self(this);
    // The prompt runs its own event loop, in which the window may be deleted; self checks for
    // that.
    const QMessageBox::StandardButton answer = askToSave();
    if (!self)
        return;
    if (answer == QMessageBox::Discard) {
        event->accept();
        return;
    }
    // Cancel, or dismissing the prompt, keeps the window open.
    if (answer != QMessageBox::Save) {
        event->ignore();
        return;
    }
    // Save closes the window only when no row still holds edits after Save All.
    saveAllKeys();
    if (!self)
        return;
    // A refused save has told the owner; his edits stay for another try.
    if (isModified())
        event->ignore();
    else
        event->accept();
}

QMessageBox::StandardButton KeyringView::askToSave()
{
    // Save is the default button, so pressing Enter keeps the edits.
    return utils::Prompter::instance().message(
        this, QMessageBox::NoIcon, utils::BoxTitle(this),
        Linguist::tr("DoYouWantToSaveYourChanges") + Linguist::tr("QuestionMark"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
}

AbstractViewWindow::UnsavedWork KeyringView::askUnsavedWork()
{
    // Nothing to ask when the edits were already discarded or there are none.
    if (m_discarded || !isModified())
        return UnsavedWork::None;
    switch (askToSave()) {
    case QMessageBox::Save: return UnsavedWork::Save;
    case QMessageBox::Discard: return UnsavedWork::Discard;
    default: return UnsavedWork::Cancel;
    }
}

bool KeyringView::settleUnsavedWork(UnsavedWork answer)
{
    // Remembering Discard lets the later closeEvent close without a second prompt.
    m_discarded = answer == UnsavedWork::Discard;
    if (answer == UnsavedWork::Save) {
        const QPointer<KeyringView> self(this);
        saveAllKeys();
        // Gives true only when the window still exists and every row was saved; Cancel gives
        // false, and None or Discard give true.
        return self && !isModified();
    }
    return answer != UnsavedWork::Cancel;
}
