#pragma once

#include <QListWidget>
#include <QString>

// The revisions of one document; its selected revision is published as two
// properties, so that a wizard can take them as fields.
class RevisionHistoryListWidget : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QString revisionDateTime READ revisionDateTime)
    Q_PROPERTY(QString revisionSysStart READ revisionSysStart)

public:
    explicit RevisionHistoryListWidget(QWidget* parent);

    // The selected revision's start in local time; "" unless exactly one
    // item is selected.
    QString revisionDateTime() const;
    // The selected revision's start as the server sent it (UTC); "" unless
    // exactly one item is selected.
    QString revisionSysStart() const;
};
