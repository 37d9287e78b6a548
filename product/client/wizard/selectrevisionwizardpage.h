#pragma once

#include <QWizardPage>

class QListWidgetItem;
class QRadioButton;
class RevisionHistoryListWidget;

// Whether a document key grants the current revision or one earlier
// revision, listed from the server.
class SelectRevisionWizardPage : public QWizardPage {
    Q_OBJECT

public:
    SelectRevisionWizardPage(QWidget* parent, int documentId);

    // The first selected revision; null when none is.
    QListWidgetItem* revisionHistoryListWidgetItem() const;
    // Back keeps the choice and the list.
    void cleanupPage() override;
    // Previous Revision needs a revision chosen: with none, the key would
    // silently grant the current one and every later one.
    bool isComplete() const override;
    // Neither does Next reach past it by another road.
    bool validatePage() override;

public slots:
    void toggleCurrentRevision(bool state);

private:
    void initializeWindow();
    void initializeWidgets();

    int m_documentId;
    QRadioButton* m_currentButton;
    QRadioButton* m_previousButton;
    RevisionHistoryListWidget* m_revisionList;
};
