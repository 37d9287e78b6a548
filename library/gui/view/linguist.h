#pragma once

#include <QObject>

// The catalogue context of the words every window shares; looked up as
// Linguist::tr("Key"). Never instantiated.
class Linguist : public QObject {
    Q_OBJECT

public:
    Linguist() = delete;
};
