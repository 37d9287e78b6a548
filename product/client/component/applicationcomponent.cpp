#include "applicationcomponent.h"

#include "clockcomponent.h"
#include "consolemanager.h"
#include "documentbrowsermanager.h"
#include "documenteditormanager.h"
#include "documentkeyringmanager.h"
#include "documentkeysmanager.h"
#include "evcode.h"
#include "folderkeyringmanager.h"
#include "folderkeysmanager.h"
#include "inserttabledialog.h"
#include "messagebrowsermanager.h"
#include "messageeditormanager.h"
#include "messagereadermanager.h"
#include "opcode.h"
#include "texteditor.h"
#include "usergroupbrowsermanager.h"

ApplicationComponent::ApplicationComponent(QObject* parent)
    : ApplicationComponentBase(parent), m_clockComponent(new ClockComponent(this)) {
    // The editor widgets sit below the client's dialogs, so the table dialog
    // is handed to them here, where every editor window of this run is made.
    TextEditor::SetTableInserter(&InsertTableDialog::InsertInto);

    // The managers see every request, event and reply in this order. The
    // managers of the other windows join here with their windows.
    addViewManager<ConsoleManager>();
    addViewManager<UserGroupBrowserManager>();
    addViewManager<DocumentBrowserManager>();
    addViewManager<DocumentEditorManager>();
    addViewManager<FolderKeyringManager>();
    addViewManager<DocumentKeyringManager>();
    addViewManager<DocumentKeysManager>();
    addViewManager<FolderKeysManager>();
    addViewManager<MessageBrowserManager>();
    addViewManager<MessageEditorManager>();
    // After the browsers' manager: they mark a message read before its
    // reader opens.
    addViewManager<MessageReaderManager>();

    // One chain: the first connection that cannot be made leaves the rest of
    // the managers off the bus.
    if (connectClockComponent()) {
        for (const AbstractViewManager* manager : m_viewManagers) {
            if (!connectAbstractViewManager(manager)) {
                break;
            }
        }
    }

    emit deliverEvent(common::ApplicationStartedEvent, common::DefaultEvent, std::string());
    emit deliverRequest(common::StartClock, common::DefaultOpcode, std::string());
}

ApplicationComponent::~ApplicationComponent() {
    emit deliverRequest(common::StopClock, common::DefaultOpcode, std::string());
}

bool ApplicationComponent::connectClockComponent() {
    const ClockComponent* clock = m_clockComponent;
    const Connector* system = getSystemConnector();
    return connectDown(clock, system) && connectUp(system, clock);
}
