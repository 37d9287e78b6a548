#pragma once

#include "abstracttexteditorview.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>

#include "abstracttexteditor.h"

// The editor frame joined to one editor widget of the class Editor
// (DocumentEditor or MessageEditor). The virtual commands are connected
// through their virtual slots, so an override in Editor is the one called;
// the commands that need a dialog or a file are Editor's own.
// The deriving window puts the editor in its central area, calls the set-up
// steps and handles Save, the exports, printing and the clipboard commands.
template <typename Editor>
class TextEditorView : public AbstractTextEditorView {
public:
    explicit TextEditorView(QWidget* parent = nullptr)
        : AbstractTextEditorView(parent)
        , m_editor(new Editor(this))
    {
        connect(this, &AbstractTextEditorView::setAlignment, m_editor, &QTextEdit::setAlignment);
        connect(this, &AbstractTextEditorView::insertIcon, m_editor, &AbstractTextEditor::insertIcon);
        connect(m_undoAction, &QAction::triggered, m_editor, &QTextEdit::undo);
        connect(m_redoAction, &QAction::triggered, m_editor, &QTextEdit::redo);
        connect(m_selectAllAction, &QAction::triggered, m_editor, &QTextEdit::selectAll);
        connect(m_findAction, &QAction::triggered, m_editor, &AbstractTextReader::findText);
        connect(m_replaceAction, &QAction::triggered, m_editor, &Editor::replaceText);
        connect(m_insertHorizontalRulerAction, &QAction::triggered, m_editor,
                &AbstractTextEditor::insertHorizontalRuler);
        connect(m_insertPictureAction, &QAction::triggered, m_editor, &Editor::insertPicture);
        connect(m_insertTableAction, &QAction::triggered, m_editor, &Editor::insertTable);
        const std::array<void (AbstractTextEditor::*)(), TextListCount> insertLists{
            &AbstractTextEditor::insertTextListCircle,     &AbstractTextEditor::insertTextListDisc,
            &AbstractTextEditor::insertTextListSquare,     &AbstractTextEditor::insertTextListDecimal,
            &AbstractTextEditor::insertTextListUpperAlpha, &AbstractTextEditor::insertTextListLowerAlpha,
            &AbstractTextEditor::insertTextListUpperRoman, &AbstractTextEditor::insertTextListLowerRoman};
        for (std::size_t i = 0; i < TextListCount; ++i)
            connect(m_insertTextListActions[i], &QAction::triggered, m_editor, insertLists[i]);
        connect(m_boldAction, &QAction::triggered, m_editor, &AbstractTextEditor::formatBold);
        connect(m_italicAction, &QAction::triggered, m_editor, &AbstractTextEditor::formatItalic);
        connect(m_underlineAction, &QAction::triggered, m_editor, &AbstractTextEditor::formatUnderline);
        // Only a choice of the user formats the text: the cursor update sets
        // the boxes as well, and that must not re-format the word it is on.
        connect(m_fontNameComboBox, &QComboBox::textActivated, m_editor, &AbstractTextEditor::formatFont);
        connect(m_fontSizeComboBox, &QComboBox::textActivated, m_editor,
                &AbstractTextEditor::formatFontSize);
        connect(m_fontColorComboBox, &QComboBox::textActivated, m_editor,
                &AbstractTextEditor::formatFontColor);
        connect(m_increaseIndentAction, &QAction::triggered, m_editor,
                &AbstractTextEditor::formatIncreaseIndent);
        connect(m_decreaseIndentAction, &QAction::triggered, m_editor,
                &AbstractTextEditor::formatDecreaseIndent);
        connect(m_noTextListAction, &QAction::triggered, m_editor, &AbstractTextEditor::unformatTextList);
        const std::array<void (AbstractTextEditor::*)(bool), TextListCount> formatLists{
            &AbstractTextEditor::formatTextListCircle,     &AbstractTextEditor::formatTextListDisc,
            &AbstractTextEditor::formatTextListSquare,     &AbstractTextEditor::formatTextListDecimal,
            &AbstractTextEditor::formatTextListUpperAlpha, &AbstractTextEditor::formatTextListLowerAlpha,
            &AbstractTextEditor::formatTextListUpperRoman, &AbstractTextEditor::formatTextListLowerRoman};
        for (std::size_t i = 0; i < TextListCount; ++i)
            connect(m_formatTextListActions[i], &QAction::triggered, m_editor, formatLists[i]);
        connect(m_insertRowsAction, &QAction::triggered, m_editor, &AbstractTextEditor::insertRows);
        connect(m_insertColumnsAction, &QAction::triggered, m_editor, &AbstractTextEditor::insertColumns);
        connect(m_deleteRowsAction, &QAction::triggered, m_editor, &AbstractTextEditor::deleteRows);
        connect(m_deleteColumnsAction, &QAction::triggered, m_editor, &AbstractTextEditor::deleteColumns);
        connect(m_setColumnWidthAction, &QAction::triggered, m_editor, &Editor::setColumnWidth);
        connect(m_editor, &AbstractTextEditor::cursorPositionChanged, this,
                &AbstractTextEditorView::cursorPositionChanged);
        connect(m_checkSpellingAction, &QAction::triggered, m_editor, &Editor::checkSpelling);
    }

protected:
    Editor* m_editor;
};
