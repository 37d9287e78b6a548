#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QTextEdit;

// Shows a long read-only text under a header, with one OK button; the About
// box shows the licence agreement in it.
class TextDialog : public QDialog {
    Q_OBJECT

public:
    TextDialog(QWidget* parent, const QString& title, const QString& header, const QString& text);

private:
    QLabel* m_header;
    QTextEdit* m_textView;
    QDialogButtonBox* m_buttonBox;
};
