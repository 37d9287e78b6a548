#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The server's host name and port and the default time zone, filled from
// the stored network settings. Titles and layout are the subclasses'; after
// acceptance the caller stores or uses the values.
class NetworkDialog : public QDialog {
    Q_OBJECT
public:
    explicit NetworkDialog(QWidget* parent = nullptr);
    ~NetworkDialog() override;

    QString getServerName() const;
    int getServerPort() const;
    QString getDefaultTimeZone() const;

protected:
    QLabel* m_serverNameLabel;
    QLabel* m_serverPortLabel;
    QLabel* m_defaultTimeZoneLabel;
    QLineEdit* m_serverNameLineEdit;
    QSpinBox* m_serverPortSpinBox;
    QComboBox* m_defaultTimeZoneComboBox;
    QPushButton* m_okPushButton;
    QPushButton* m_cancelPushButton;
};
