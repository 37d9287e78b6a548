#pragma once

#include "abstractsearcheditor.h"

// The criterion of a message search: sender, subject, content, creation
// date or modification date.
class MessageSearchEditor : public AbstractSearchEditor {
    Q_OBJECT

public:
    enum Subject {
        MessageFrom = 0,
        MessageSubject = 1,
        MessageContent = 2,
        MessageCreationDate = 3,
        MessageModificationDate = 4
    };

    explicit MessageSearchEditor(QWidget* parent);

    void setSubject(int index) override;
    void setPredicate(int index) override;

public slots:
    void enterMode(int mode);

protected:
    void initializeMode() override;
};
