#pragma once

#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

// The small machine that switches a window's user interface between its
// modes: entering or leaving a mode writes the values registered for it to
// the owner's actions and widgets. Misuse never throws; it logs one warning
// and leaves the machine as it was.
class Mode : public QObject {
    Q_OBJECT

public:
    enum Condition : int { Entering = 0, Leaving = 1 };

    struct PropertyValue {
        // Not owned. A window may rebuild a pane or a wizard page and delete
        // what it registered; the machine then skips and forgets the value.
        QPointer<QObject> object;
        std::string property;
        QVariant value;
    };

    // One row of a window's mode table: the objects that are enabled and
    // those that are disabled on entering the mode.
    struct EnabledRow {
        int mode;
        std::initializer_list<QObject*> enabled;
        std::initializer_list<QObject*> disabled;
    };

    explicit Mode(QObject* parent = nullptr);

    int getMode() const;
    std::string getModeName(int mode) const;

    void registerMode(int mode, const std::string& name, int parent);
    int registerMode(int parent, const std::string& name);
    int registerMode(const std::string& name, int parent);

    void registerTran(int source, int target);
    void registerProp(int mode, Condition condition, QObject* object, const std::string& property,
                      const QVariant& value);
    // Registers "enabled" on entering each mode of the table, so that a
    // window states its modes as the rows of one table.
    void registerEnabled(std::initializer_list<EnabledRow> table);

    QVariant getModeProp(int mode, Condition condition, const QObject* object,
                         const std::string& property) const;

public slots:
    void setMode(int mode);

signals:
    void enterMode(int mode);
    void leaveMode(int mode);

private:
    void enter(int mode);
    void leave(int mode);
    void setPropertyValues(const QList<PropertyValue>& values);
    QList<PropertyValue> valuesOf(int mode, int condition) const;
    bool isRegistered(int mode) const;
    void forgetDeletedObjects();
    const char* nameOf(int mode) const;

    int m_nextMode = 0;
    int m_currentMode = -1;
    std::unordered_set<int> m_modes;
    std::map<int, std::string> m_names;
    std::map<int, int> m_parents;
    std::multimap<int, int> m_transitions;
    // Within one key the most recently registered value comes first.
    std::map<std::pair<int, int>, std::deque<PropertyValue>> m_propertyValues;
};
