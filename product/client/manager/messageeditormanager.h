#pragma once

#include <string>

#include "abstractviewmanager.h"

class ApplicationComponent;

// Opens a message the user wrote in its own editor, one editor per message:
// a message already open is raised instead. Closes the editors of a message
// the server deleted.
class MessageEditorManager : public AbstractViewManager {
    Q_OBJECT

public:
    explicit MessageEditorManager(ApplicationComponent* applicationComponent);
    ~MessageEditorManager() override;

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;

private:
    void handleOpenMessage(const std::string& request);
    void handleDeleteMessage(const std::string& request, common::Ercode majorErcode, common::Ercode minorErcode,
                             const std::string& reply);

    ApplicationComponent* m_applicationComponent;
};
