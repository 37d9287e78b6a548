#pragma once

#include <optional>
#include <type_traits>

#include <QMessageBox>

#include "abstractviewwindow.h"
#include "keyringrecords.h"
#include "opcode.h"
#include "replyjudgement.h"

class KeyringPaneTreeWidget;
class QAction;
class QTreeWidgetItem;

// What the document and folder keyrings share: the owner's actions on the
// keys he gave (revert, save, change one property through a wizard,
// delete), their menus and tool bar, the prompt that offers to save ticks
// not yet written when the window closes, and telling the owner when the
// server refuses a change. Rows change when a change's successful reply
// comes back over the bus, whichever window sent it, and when the keys are
// read back: before a save, so that the owner's edits go over the key as
// the server holds it, and after a change whose answer was lost.
class KeyringView : public AbstractViewWindow {
    Q_OBJECT

public:
    ~KeyringView() override;

    // True while any row's edited conditions differ from the stored ones.
    bool isModified() const;

    UnsavedWork askUnsavedWork() override;
    bool settleUnsavedWork(UnsavedWork answer) override;

signals:
    // The columns fit their contents; the manager asks once the keys it
    // opened the window with are in.
    void resizeColumnsToContents();

public slots:
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;
    void newKey();
    void revertKey();
    void revertAllKeys();
    void saveKey();
    // Writes every changed row; unchanged rows send nothing.
    void saveAllKeys();
    void setActiveHours();
    void setSessionDuration();
    void setExpirationDate();
    void setPasscode();
    void deleteKey();

protected:
    struct Kind {
        const char* context;                 // the window's own texts
        const char* title;                   // "%1 Document Keyring"
        const char* deleteTitle;             // the confirmation's text
        const char* deleteConfirmation;      // its informative text, %1 the user
        common::Opcode insertOpcode;
        common::Opcode updateOpcode;
        common::Opcode deleteOpcode;
    };

    KeyringView(const Kind& kind, const QString& keyedName, QWidget* parent);

    // Puts the pane in and runs the set-up steps; the derived constructor
    // calls it once its pane and own actions exist.
    void initialize(KeyringPaneTreeWidget* pane);
    void closeEvent(QCloseEvent* event) override;

    // The row versions of the slots; a null row does nothing.
    void saveKey(QTreeWidgetItem* keyRow);
    void revertKey(QTreeWidgetItem* keyRow);
    void deleteKey(QTreeWidgetItem* keyRow);
    // Writes the property into the row's edited copy, shows it in the row
    // and saves the row at once; whether the server saved it.
    bool changeKey(QTreeWidgetItem* keyRow, const keyring::KeyProperty& property);
    QTreeWidgetItem* currentKeyRow() const;
    // Tells the owner that a change of his was not carried out.
    void warn(const char* key);

    // What the two keyrings do with their own kind of key.
    virtual void runCreateWizard() = 0;
    virtual void sendUpdate(QTreeWidgetItem* keyRow) = 0;
    virtual void sendDelete(QTreeWidgetItem* keyRow) = 0;
    virtual void emitRevert(QTreeWidgetItem* keyRow) = 0;
    virtual QString userDisplayName(QTreeWidgetItem* keyRow) const = 0;
    virtual int userId(QTreeWidgetItem* keyRow) const = 0;
    // Reads the keyring's keys as the server holds them now and rebases the
    // rows on them, the owner's edits kept on top.
    virtual common::ReplyOutcome readKeys() = 0;
    virtual void writeEdited(QTreeWidgetItem* keyRow, const keyring::KeyProperty& property) = 0;
    // A reply to one of the keyring's three changes: applies it when it
    // carried the change out; what the server did.
    virtual common::ReplyOutcome applyReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                            const std::string& request, common::Ercode majorErcode,
                                            common::Ercode minorErcode, const std::string& reply) = 0;

    // Judges a change's reply and, when it succeeded, hands the parsed
    // request on; only changes of minor 1 are shown, whoever sent them
    // (the key opener's quiet update of minor -33 is not).
    template <class Request, class Reply, class Apply>
    static common::ReplyOutcome judgeChange(common::Opcode minorOpcode, const std::string& request,
                                            common::Ercode majorErcode, common::Ercode minorErcode,
                                            const std::string& reply, const Apply& apply)
    {
        Request parsed;
        common::ReplyJudgement judgement;
        if constexpr (std::is_void_v<Reply>) {
            // A change without a reply message: its error codes say it all.
            judgement = common::JudgeParsedReply(common::ReplyRule::ErrorCodes, majorErcode, minorErcode,
                                                 brel::data::SQLDiagRec::default_instance(), 0);
        } else {
            Reply judged;
            judgement = common::JudgeReply(majorErcode, minorErcode, reply, judged);
        }
        if (!judgement.succeeded())
            return judgement.outcome;
        if (!parsed.ParseFromString(request))
            return common::ReplyOutcome::Failed;
        if (minorOpcode == common::DefaultOpcode)
            apply(parsed);
        return common::ReplyOutcome::Success;
    }

    const QString m_keyedName;
    QAction* m_newAction;
    QAction* m_revertAction;
    QAction* m_revertAllAction;
    QAction* m_saveAction;
    QAction* m_saveAllAction;
    QAction* m_closeAction;
    QAction* m_setActiveHoursAction;
    QAction* m_setSessionDurationAction;
    QAction* m_setExpirationDateAction;
    QAction* m_setPasscodeAction;
    QAction* m_deleteAction;
    QAction* m_viewMonthsAction;
    QAction* m_viewDaysAction;
    QAction* m_viewPermissionsAction;
    QAction* m_aboutAction;
    // The document keyring's Set Revision, placed ahead of Set Active Hours.
    QAction* m_setRevisionAction = nullptr;

private:
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeViewMenu();
    void initializeToolsMenu();
    void initializeStandardToolBar();
    void connectPane();
    QMessageBox::StandardButton askToSave();
    // Sends the row's update and gives what the server did with it.
    common::ReplyOutcome sendOwnUpdate(QTreeWidgetItem* keyRow);
    // No answer came to a change of the owner's: it may have been made.
    void tellNoReply();

    const Kind m_kind;
    KeyringPaneTreeWidget* m_pane = nullptr;
    bool m_discarded = false;
    // What the server did with the last change this window sent.
    std::optional<common::ReplyOutcome> m_ownOutcome;
    // Set while Save All sends: it tells the owner once, at its end.
    bool m_quiet = false;
};
