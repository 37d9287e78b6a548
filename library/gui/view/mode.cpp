/*
 * Mode keeps a registry of integer modes, each with a name, an optional parent and an optional
 * list of allowed target modes, plus per-object property values keyed by mode and by entering or
 * leaving. setMode checks the transition, then leaves the current mode from child up to root and
 * enters the new one from root down to child. Each step writes that mode's values to its objects
 * and emits leaveMode or enterMode. A parent must be registered before its child, and a property
 * must already exist on its object before a value is registered for it.
 */
#include "mode.h"

#include <QtGlobal>

Mode::Mode(QObject* parent)
    : QObject(parent)
{
}

int Mode::getMode() const
{
    return m_currentMode;
}

bool Mode::isRegistered(int mode) const
{
    return m_modes.count(mode) != 0;
}

const char* Mode::nameOf(int mode) const
{
    const auto it = m_names.find(mode);
    // An unregistered mode gets an empty name, so the %s in a warning always has a string to
    // print.
    return it == m_names.end() ? "" : it->second.c_str();
}

std::string Mode::getModeName(int mode) const
{
    if (!isRegistered(mode)) {
        qWarning("Mode::getModeName: unregistered mode %d!", mode);
        return {};
    }
    // A registered mode always has a name, because registerMode fills m_modes and m_names
    // together.
    return m_names.at(mode);
}

void Mode::registerMode(int mode, const std::string& name, int parent)
{
    if (mode == parent) {
        qWarning("Mode::registerMode: a mode cannot have itself as a parent!");
        return;
    }
    if (isRegistered(mode)) {
        qWarning("Mode::registerMode: mode %s is already registered!", nameOf(mode));
        return;
    }
    m_modes.insert(mode);
    // An empty name falls back to the number: mode 7 registered with "" is named "7".
    m_names[mode] = name.empty() ? std::to_string(mode) : name;
    // A parent not yet registered is dropped: the mode stays a root.
    if (isRegistered(parent))
        m_parents[mode] = parent;
}

int Mode::registerMode(int parent, const std::string& name)
{
    // The counter starts at 0 and explicit registrations do not move it, so explicit and automatic
    // numbers share one range.
    const int mode = m_nextMode++;
    registerMode(mode, name, parent);
    return mode;
}

int Mode::registerMode(const std::string& name, int parent)
{
    // Only the argument order differs from the overload it forwards to.
    return registerMode(parent, name);
}

void Mode::registerTran(int source, int target)
{
    if (!isRegistered(source)) {
        qWarning("Mode::registerTran: mode set does not contain source mode!");
        return;
    }
    if (!isRegistered(target)) {
        qWarning("Mode::registerTran: mode set does not contain target mode!");
        return;
    }
    const auto [first, last] = m_transitions.equal_range(source);
    for (auto it = first; it != last; ++it) {
        if (it->second == target) {
            qWarning("Mode::registerTran: transition from mode %s to mode %s is already registered!",
                     nameOf(source), nameOf(target));
            return;
        }
    }
    // A source with no transitions at all lets setMode go to any mode, so registering one
    // transition from a source restricts that source to its listed targets.
    m_transitions.emplace(source, target);
}

void Mode::registerProp(int mode, Condition condition, QObject* object, const std::string& property,
                        const QVariant& value)
{
    if (!isRegistered(mode)) {
        qWarning("Mode::registerProp: unregistered mode %d!", mode);
        return;
    }
    if (object == nullptr) {
        qWarning("Mode::registerProp: null object!");
        return;
    }
    if (property.empty()) {
        qWarning("Mode::registerProp: empty name!");
        return;
    }
    if (!value.isValid()) {
        qWarning("Mode::registerProp: invalid value!");
        return;
    }
    // A dynamic property must exist before a value can be registered for it.
    if (!object->property(property.c_str()).isValid()) {
        qWarning("Mode::registerProp: invalid property!");
        return;
    }
    // The operator creates an empty deque on the first value for this mode and condition.
    auto& values = m_propertyValues[{mode, static_cast<int>(condition)}];
    for (const PropertyValue& stored : values) {
        if (stored.object == object && stored.property == property) {
            if (condition == Entering)
                qWarning("Property value for entering mode %s is already registered!", nameOf(mode));
            else if (condition == Leaving)
                qWarning("Property value for leaving mode %s is already registered!", nameOf(mode));
            else
                qWarning("Property value for mode %s is already registered!", nameOf(mode));
            return;
        }
    }
    // Duplicates are rejected above, so each key holds at most one value per object and property.
    values.push_front(PropertyValue{object, property, value});
}

void Mode::registerEnabled(std::initializer_list<EnabledRow> table)
{
    for (const EnabledRow& row : table) {
        for (QObject* object : row.enabled)
            registerProp(row.mode, Entering, object, "enabled", true);
        for (QObject* object : row.disabled)
            registerProp(row.mode, Entering, object, "enabled", false);
    }
}

QVariant Mode::getModeProp(int mode, Condition condition, const QObject* object,
                           const std::string& property) const
{
    if (!isRegistered(mode) || object == nullptr || property.empty()
        || !object->property(property.c_str()).isValid())
        return {};
    // A parent is always registered before its child, so the chain ends.
    for (int current = mode;;) {
        // Example: mode C has parent P, and only P has an Entering value for obj. The lookup finds
        // nothing under C, moves to P and returns P's value.
        const auto it = m_propertyValues.find({current, static_cast<int>(condition)});
        if (it != m_propertyValues.end()) {
            for (const PropertyValue& stored : it->second) {
                if (stored.object == object && stored.property == property)
                    return stored.value;
            }
        }
        const auto parent = m_parents.find(current);
        if (parent == m_parents.end() || !isRegistered(parent->second))
            break;
        current = parent->second;
    }
    return {};
}

QList<Mode::PropertyValue> Mode::valuesOf(int mode, int condition) const
{
    QList<PropertyValue> result;
    const auto it = m_propertyValues.find({mode, condition});
    if (it != m_propertyValues.end())
        result = QList<PropertyValue>(it->second.begin(), it->second.end());
    return result;
}

void Mode::setMode(int mode)
{
    if (!isRegistered(mode)) {
        qWarning("Mode::setMode: unregistered mode %d!", mode);
        return;
    }
    // Deleted objects are dropped first, so later lookups skip their entries.
    forgetDeletedObjects();
    const auto [first, last] = m_transitions.equal_range(m_currentMode);
    // The initial mode -1 has no transitions, so the first setMode accepts any registered mode.
    if (first != last) {
        bool allowed = false;
        for (auto it = first; it != last && !allowed; ++it)
            allowed = it->second == mode;
        if (!allowed) {
            qWarning("Mode::setMode: invalid transition from mode %s to mode %s!",
                     nameOf(m_currentMode), nameOf(mode));
            return;
        }
    }
    // Leaving the initial mode -1 does nothing. When going from C to D with a shared parent P, P
    // is left and then entered again, so P's values are rewritten.
    leave(m_currentMode);
    m_currentMode = mode;
    enter(mode);
}

void Mode::enter(int mode)
{
    if (!isRegistered(mode)) {
        qWarning("Mode::enter: mode set does not contain mode!");
        return;
    }
    const auto parent = m_parents.find(mode);
    if (parent != m_parents.end()) {
        // Parents are entered first, so a child's Entering value for the same property is written
        // last and wins.
        if (isRegistered(parent->second))
            enter(parent->second);
        else
            qWarning("Mode::enter: mode set does not contain parent mode!");
    }
    setPropertyValues(valuesOf(mode, Entering));
    emit enterMode(mode);
}

void Mode::leave(int mode)
{
    if (!isRegistered(mode))
        return;
    setPropertyValues(valuesOf(mode, Leaving));
    emit leaveMode(mode);
    const auto parent = m_parents.find(mode);
    if (parent != m_parents.end()) {
        // Leaving runs in the reverse order of entering: the child first, then its parents.
        if (isRegistered(parent->second))
            leave(parent->second);
        else
            qWarning("Mode::leave: mode set does not contain parent mode!");
    }
}

void Mode::setPropertyValues(const QList<PropertyValue>& values)
{
    // A slot of an earlier step of this change may have deleted an object.
    for (const PropertyValue& value : values) {
        if (!value.object.isNull())
            value.object->setProperty(value.property.c_str(), value.value);
    }
}

void Mode::forgetDeletedObjects()
{
    for (auto it = m_propertyValues.begin(); it != m_propertyValues.end();) {
        std::erase_if(it->second, [](const PropertyValue& value) { return value.object.isNull(); });
        // A key left with no values is erased, so the map only holds keys that still have live
        // objects.
        it = it->second.empty() ? m_propertyValues.erase(it) : std::next(it);
    }
}
