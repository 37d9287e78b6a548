#pragma once

#include "abstracttexteditor.h"

// The editor of the editor windows: adds the commands that need a dialog or
// a file (pictures, tables, column widths, replace, spelling) and the
// editor's look. A host that shows it as a pane hides, shows and clears it
// through the pane slots.
class TextEditor : public AbstractTextEditor {
    Q_OBJECT

public:
    explicit TextEditor(AbstractTextEditorView* view);
    ~TextEditor() override;

    // The table dialog belongs to the client's own dialogs, which build on
    // the editors: the program registers what asks for a new table's shape
    // and inserts it at the editor's cursor before any editor opens.
    using InsertTable = void (*)(QTextEdit& editor);
    static void SetTableInserter(InsertTable inserter);

public slots:
    void findText() override;
    virtual void insertPicture();
    virtual void insertTable();
    virtual void setColumnWidth();
    virtual void replaceText();
    virtual void checkSpelling();

    void hidePane();
    void showPane();
    void resetPane();
};
