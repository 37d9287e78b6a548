/*
 * Collects table settings and, through InsertInto, inserts the described table at a text editor's
 * cursor. The column widths list follows the columns spin box: columnsSpinBoxValueChanged trims
 * items from the end or appends items of width 100, so the list holds one editable width per
 * column. InsertInto hands a new dialog and a callback to RunChild. On acceptance the callback
 * builds a table format from the dialog's widgets, inserts the table in one edit block and gives
 * each cell a border of 1.
 */
#include "inserttabledialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>
#include <QtDebug>

#include "columnwidthdelegate.h"
#include "linguist.h"
#include "runchild.h"

namespace {

// The widths are held as item text and parsed back with toInt in InsertInto.
const QString DefaultColumnWidth = QStringLiteral("100");

QListWidgetItem* NewColumnWidthItem()
{
    auto* item = new QListWidgetItem(DefaultColumnWidth);
    // Without the editable flag the user could not change a width from its default.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

}  // namespace

InsertTableDialog::InsertTableDialog(QWidget* parent)
    : QDialog(parent)
    , m_alignmentComboBox(new QComboBox(this))
    , m_cellPaddingSpinBox(new QSpinBox(this))
    , m_cellSpacingSpinBox(new QSpinBox(this))
    , m_rowsSpinBox(new QSpinBox(this))
    , m_columnsSpinBox(new QSpinBox(this))
    , m_columnsListWidget(new QListWidget(this))
    , m_okButton(new QPushButton(Linguist::tr("Ok"), this))
    , m_cancelButton(new QPushButton(Linguist::tr("Cancel"), this))
{
    setWindowTitle(tr("InsertTableDialogTitle"));
    m_alignmentComboBox->setObjectName(QStringLiteral("alignment"));
    m_cellPaddingSpinBox->setObjectName(QStringLiteral("cellPadding"));
    m_cellSpacingSpinBox->setObjectName(QStringLiteral("cellSpacing"));
    m_rowsSpinBox->setObjectName(QStringLiteral("rows"));
    m_columnsSpinBox->setObjectName(QStringLiteral("columns"));
    m_columnsListWidget->setObjectName(QStringLiteral("columnWidths"));
    m_okButton->setObjectName(QStringLiteral("ok"));
    m_cancelButton->setObjectName(QStringLiteral("cancel"));

    // The editor turns the index into the table's alignment, in this order.
    m_alignmentComboBox->addItems({tr("Left"), tr("Right"), tr("Centered"), tr("Justified")});
    m_alignmentComboBox->setCurrentIndex(0);
    m_cellPaddingSpinBox->setValue(1);
    m_cellSpacingSpinBox->setValue(1);
    // Both ranges start at 1, so a table always has at least one row and column, and the widths
    // list is never empty.
    m_rowsSpinBox->setRange(1, 99);
    m_rowsSpinBox->setValue(1);
    m_columnsSpinBox->setRange(1, 99);
    m_columnsSpinBox->setValue(1);
    m_columnsListWidget->setItemDelegate(new ColumnWidthDelegate(m_columnsListWidget));
    // The spin box is connected only below, so this first item, matching the initial one column,
    // is added by hand.
    m_columnsListWidget->addItem(NewColumnWidthItem());

    connect(m_columnsSpinBox, &QSpinBox::valueChanged, this, &InsertTableDialog::columnsSpinBoxValueChanged);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(tr("Alignment"), m_alignmentComboBox);
    form->addRow(tr("CellPadding"), m_cellPaddingSpinBox);
    form->addRow(tr("CellSpacing"), m_cellSpacingSpinBox);
    form->addRow(tr("Rows"), m_rowsSpinBox);
    form->addRow(tr("Columns"), m_columnsSpinBox);
    auto* widths = new QGroupBox(tr("ColumnWidths"), this);
    auto* widthsLayout = new QVBoxLayout(widths);
    widthsLayout->addWidget(m_columnsListWidget);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(widths);
    layout->addLayout(buttons);
}

void InsertTableDialog::columnsSpinBoxValueChanged(int value)
{
    // Shrinking removes items from the end, e.g. 4 items and value 2 remove items 3 and 2 and keep
    // the first two widths. takeItem only detaches an item, so it is deleted here.
    while (m_columnsListWidget->count() > value)
        delete m_columnsListWidget->takeItem(m_columnsListWidget->count() - 1);
    // Growing appends default items, e.g. going from 2 to 5 adds three items reading "100".
    while (m_columnsListWidget->count() < value)
        m_columnsListWidget->addItem(NewColumnWidthItem());
}

void InsertTableDialog::InsertInto(QTextEdit& editor)
{
    RunChild(new InsertTableDialog(&editor), [&editor](int result, InsertTableDialog& dialog) {
        // A rejected dialog leaves the editor untouched.
        if (result != QDialog::Accepted)
            return;
        QTextTableFormat format;
        QList<QTextLength> widths;
        const QListWidget* list = dialog.getColumnsListWidget();
        for (int i = 0; i < list->count(); ++i) {
            bool ok = false;
            // Text that is not a number gives a fixed width of 0: "120" becomes 120, "abc" becomes
            // 0.
            const int width = list->item(i)->text().toInt(&ok);
            widths.append(QTextLength(QTextLength::FixedLength, ok ? width : 0));
        }
        format.setColumnWidthConstraints(widths);
        // The cases follow the order of the items added in the constructor. The default case is
        // reached only for an index outside 0 to 3, such as -1, and then leaves the alignment
        // unset.
        switch (dialog.getAlignmentComboBox()->currentIndex()) {
        case 0:
            format.setAlignment(Qt::AlignLeft);
            break;
        case 1:
            format.setAlignment(Qt::AlignRight);
            break;
        case 2:
            format.setAlignment(Qt::AlignHCenter);
            break;
        case 3:
            format.setAlignment(Qt::AlignJustify);
            break;
        default:
            qWarning("AbstractTextEditor::insertTable(): currentIndex invalid!");
            break;
        }
        format.setCellPadding(dialog.getCellPaddingSpinBox()->value());
        format.setCellSpacing(dialog.getCellSpacingSpinBox()->value());

        QTextCursor cursor = editor.textCursor();
        // The edit block makes inserting the table and setting the cell borders a single undo
        // step.
        cursor.beginEditBlock();
        // One width constraint exists per column only as long as the widths list has kept pace
        // with the columns spin box.
        QTextTable* table = cursor.insertTable(dialog.getRowsSpinBox()->value(),
                                               dialog.getColumnsSpinBox()->value(), format);
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                cellFormat.setBorder(1);
                cell.setFormat(cellFormat);
            }
        }
        cursor.endEditBlock();
        // The cursor is a copy, so it is handed back to place the editor's cursor where the
        // insertion left it.
        editor.setTextCursor(cursor);
    });
}
