#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QTextEdit;

// Shows one stored revision of a document, read-only, with the document's
// name and the revision's local time in its title. It asks the server
// nothing: the caller hands over what it shows.
class DocumentRevisionDialog : public QDialog {
    Q_OBJECT

public:
    // documentRevisionDateTimeUTC is the revision's time in the database text
    // form, in UTC.
    DocumentRevisionDialog(const QString& documentName, const QString& documentRevisionDateTimeUTC,
                           const QString& html, QWidget* parent = nullptr);

private:
    QString m_documentName;
    QString m_documentRevisionDateTimeUTC;
    QString m_html;
    QTextEdit* m_textEdit;
    QDialogButtonBox* m_buttonBox;
};
