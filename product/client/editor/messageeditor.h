#pragma once

#include "texteditor.h"

// The editor of the message editor window.
class MessageEditor : public TextEditor {
    Q_OBJECT

public:
    explicit MessageEditor(AbstractTextEditorView* view);
    ~MessageEditor() override;
};
