#pragma once

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTextEdit;

// Asks for the shape of a new table: alignment, cell padding and spacing,
// rows, columns and one fixed width per column. The caller reads the answer
// back through the accessors once the dialog is accepted.
class InsertTableDialog : public QDialog {
    Q_OBJECT

public:
    explicit InsertTableDialog(QWidget* parent);

    // Runs the dialog over editor and, once it is accepted, inserts the
    // table it describes at the editor's cursor.
    static void InsertInto(QTextEdit& editor);

    QComboBox* getAlignmentComboBox() const { return m_alignmentComboBox; }
    QSpinBox* getCellPaddingSpinBox() const { return m_cellPaddingSpinBox; }
    QSpinBox* getCellSpacingSpinBox() const { return m_cellSpacingSpinBox; }
    QSpinBox* getRowsSpinBox() const { return m_rowsSpinBox; }
    QSpinBox* getColumnsSpinBox() const { return m_columnsSpinBox; }
    QListWidget* getColumnsListWidget() const { return m_columnsListWidget; }

public slots:
    // Keeps one width per column; the widths of the columns that remain are
    // kept as entered.
    void columnsSpinBoxValueChanged(int value);

private:
    QComboBox* m_alignmentComboBox;
    QSpinBox* m_cellPaddingSpinBox;
    QSpinBox* m_cellSpacingSpinBox;
    QSpinBox* m_rowsSpinBox;
    QSpinBox* m_columnsSpinBox;
    QListWidget* m_columnsListWidget;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};
