#pragma once

#include "abstractviewmanager.h"

class ApplicationComponent;
class DocumentBrowserView;

// Opens a new document browser each time one is asked for, or one on each
// folder key it is given; any number may be open at once.
class DocumentBrowserManager : public AbstractViewManager {
    Q_OBJECT

public:
    explicit DocumentBrowserManager(ApplicationComponent* applicationComponent);
    ~DocumentBrowserManager() override;

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;

private:
    DocumentBrowserView* openBrowser();
    // One browser per key of a serialized key list, in its order, each
    // showing and opening its key; a list that does not parse opens none.
    void openFolderKeys(const std::string& request);

    ApplicationComponent* m_applicationComponent;
};
