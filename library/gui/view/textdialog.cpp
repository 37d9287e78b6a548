/*
 * A modal dialog that shows a header label above a read-only plain-text view, with a single OK
 * button that accepts the dialog; its minimum size is 640 by 480.
 */
#include "textdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

TextDialog::TextDialog(QWidget* parent, const QString& title, const QString& header,
                       const QString& text)
    : QDialog(parent)
    , m_header(new QLabel(header, this))
    , m_textView(new QTextEdit(this))
    , m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok, this))
{
    m_textView->setReadOnly(true);
    // The body is shown as it stands: markup in it is not interpreted.
    m_textView->setPlainText(text);
    setMinimumSize(640, 480);
    setWindowTitle(title);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(m_textView);
    layout->addWidget(m_buttonBox);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
}
