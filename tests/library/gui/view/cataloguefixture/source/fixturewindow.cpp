// Never built: the catalogue check's own test runs lupdate over this file.
// One text of each form the windows use, none of them in the fixture's
// catalogue but the greeting.

#include <QObject>

class FixtureWindow : public QObject {
    Q_OBJECT

public:
    void initializeWindow()
    {
        setObjectName(tr("Greeting"));
        setObjectName(tr("ClassScopeText"));
        setObjectName(FixtureWindow::tr("QualifiedText"));
        setObjectName(QObject::tr("PlainObjectText"));
    }
};
