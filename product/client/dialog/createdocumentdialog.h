#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// Collects the name and description of a new document; the caller checks
// them and asks the server.
class CreateDocumentDialog : public QDialog {
    Q_OBJECT

public:
    explicit CreateDocumentDialog(QWidget* parent);

    QString getDocumentName() const;
    QString getDocumentDescription() const;

private:
    QLabel* m_nameLabel;
    QLabel* m_descriptionLabel;
    QLineEdit* m_nameEdit;
    QLineEdit* m_descriptionEdit;
};
