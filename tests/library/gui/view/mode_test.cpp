/*
 * Tests the Mode machine. Modes are registered as a tree, and setMode leaves the current mode's
 * chain upwards, then enters the target's chain from its root. Each step emits leaveMode or
 * enterMode and writes the property values registered for that mode and condition. WarningLog
 * captures the machine's qWarning output, so each refusal's exact message and order can be
 * compared. SignalTrace records the signals as they come, and the ModeTree fixture builds a
 * five-mode tree whose ids all come from the machine's counter.
 */
#include <string>
#include <vector>

#include <QAction>
#include <QWidget>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "mode.h"

namespace {

// Collects the warnings the machine logs while it lives.
class WarningLog {
public:
    // s_current is set before the handler is installed, so every warning from then on lands in
    // this instance; a newer instance takes over from an older one.
    WarningLog() { s_current = this; m_previous = qInstallMessageHandler(&WarningLog::handle); }
    // The replaced handler is put back, and s_current is cleared. So when logs nest, the inner one
    // must end first, and after it ends the outer one collects nothing more.
    ~WarningLog() { qInstallMessageHandler(m_previous); s_current = nullptr; }

    std::vector<std::string> lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Only warnings are kept; debug and info messages, and anything arriving while no log is
        // current, are dropped.
        if (type == QtWarningMsg && s_current != nullptr)
            s_current->lines.push_back(message.toStdString());
    }
    static inline WarningLog* s_current = nullptr;
    // The handler that was installed before this log, restored by the destructor.
    QtMessageHandler m_previous;
};

// Records every signal of the machine in order, as "+id" or "-id".
struct SignalTrace {
    // Entering gives "+id" and leaving gives "-id"; a change from 2 to 4 in the fixture tree reads
    // -2, -1, -0, +4.
    explicit SignalTrace(Mode& mode)
    {
        QObject::connect(&mode, &Mode::enterMode, [this](int id) { steps.push_back("+" + std::to_string(id)); });
        QObject::connect(&mode, &Mode::leaveMode, [this](int id) { steps.push_back("-" + std::to_string(id)); });
    }
    std::vector<std::string> steps;
};

// A machine with a root 0, its child 1, the grandchild 2, a second child 3
// of the root and a separate root 4; the ids come from the counter.
class ModeTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both two-argument forms draw the id from the counter, with the parent either before the
        // name or after it; -1 means no parent.
        EXPECT_EQ(mode.registerMode(-1, "root"), 0);
        EXPECT_EQ(mode.registerMode("child", 0), 1);
        EXPECT_EQ(mode.registerMode(1, "grandchild"), 2);
        EXPECT_EQ(mode.registerMode(0, "sibling"), 3);
        EXPECT_EQ(mode.registerMode(-1, "other"), 4);
    }
    Mode mode;
};

struct ChangeCase {
    const char* name;
    // The fixture tree is the same in every case, so only these earlier changes set up the state.
    std::vector<int> before;          // the changes made first, not traced
    int target;
    std::vector<std::string> steps;   // signals of the traced change
};

class ModeChange : public ModeTree, public ::testing::WithParamInterface<ChangeCase> {};

// The trace and the warning log are made after the earlier changes, so they see the target change
// alone.
TEST_P(ModeChange, LeavesUpwardsAndEntersFromTheRoot)
{
    for (int id : GetParam().before)
        mode.setMode(id);
    SignalTrace trace(mode);
    WarningLog warnings;
    mode.setMode(GetParam().target);
    EXPECT_EQ(trace.steps, GetParam().steps);
    EXPECT_EQ(mode.getMode(), GetParam().target);
    EXPECT_TRUE(warnings.lines.empty());
}

// Leaving always goes all the way to the root before entering, even through a shared parent. In
// the sibling case, 1 to 3 leaves 1 and 0, then re-enters 0 and 3. Each case's name becomes the
// test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Table, ModeChange,
    ::testing::Values(
        ChangeCase{"FirstChangeLeavesNothing", {}, 4, {"+4"}},
        ChangeCase{"FirstChangeEntersAncestorsFirst", {}, 2, {"+0", "+1", "+2"}},
        ChangeCase{"LeavingGrandchildLeavesAncestorsAfterIt", {2}, 4, {"-2", "-1", "-0", "+4"}},
        ChangeCase{"SiblingsLeaveAndReenterTheSharedParent", {1}, 3, {"-1", "-0", "+0", "+3"}},
        ChangeCase{"ReenteringTheCurrentModeRunsBothSteps", {4}, 4, {"-4", "+4"}},
        ChangeCase{"ReenteringANestedModeRunsTheWholeChain", {2}, 2,
                   {"-2", "-1", "-0", "+0", "+1", "+2"}}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.name); });

// The root's entering value is written before its enterMode is emitted, and the child's before its
// own. So the slot reads "root" at +0 and "child" at +1.
TEST_F(ModeTree, EnteringWritesParentValuesBeforeTheChildsOwn)
{
    QAction action(nullptr);
    mode.registerProp(0, Mode::Entering, &action, "text", QStringLiteral("root"));
    mode.registerProp(1, Mode::Entering, &action, "text", QStringLiteral("child"));
    std::vector<std::string> seen;
    QObject::connect(&mode, &Mode::enterMode, [&](int) { seen.push_back(action.text().toStdString()); });
    mode.setMode(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "child"}));
    EXPECT_EQ(action.text(), QStringLiteral("child"));
}

// A Leaving value for 4 is not written when 4 is entered, so the action stays enabled. Going to 0
// leaves 4, and the value is written before leaveMode reaches the slot.
TEST_F(ModeTree, LeavingValuesAreWrittenBeforeTheLeaveSignal)
{
    QAction action(nullptr);
    action.setEnabled(true);
    mode.registerProp(4, Mode::Leaving, &action, "enabled", false);
    bool enabledAtSignal = true;
    QObject::connect(&mode, &Mode::leaveMode, [&](int) { enabledAtSignal = action.isEnabled(); });
    mode.setMode(4);
    EXPECT_TRUE(action.isEnabled());
    mode.setMode(0);
    EXPECT_FALSE(enabledAtSignal);
    EXPECT_FALSE(action.isEnabled());
}

// A lookup on 2 finds no value of its own and walks up through 1 to the root's false. Mode 4 is a
// separate root, and the Leaving condition does not fall back on Entering values.
TEST_F(ModeTree, ChildWithoutItsOwnValueInheritsTheParents)
{
    QAction action(nullptr);
    mode.registerProp(0, Mode::Entering, &action, "enabled", false);
    EXPECT_EQ(mode.getModeProp(2, Mode::Entering, &action, "enabled"), QVariant(false));
    EXPECT_FALSE(mode.getModeProp(4, Mode::Entering, &action, "enabled").isValid());
    EXPECT_FALSE(mode.getModeProp(2, Mode::Leaving, &action, "enabled").isValid());
}

// Each row names a mode, the objects it enables and the objects it disables. Entering 4 enables
// logOff and disables logOn; entering 0 reverses both.
TEST_F(ModeTree, EnabledTableWritesEachRowOnEntering)
{
    QAction logOn(nullptr);
    QAction logOff(nullptr);
    mode.registerEnabled({{0, {&logOn}, {&logOff}}, {4, {&logOff}, {&logOn}}});
    mode.setMode(4);
    EXPECT_FALSE(logOn.isEnabled());
    EXPECT_TRUE(logOff.isEnabled());
    mode.setMode(0);
    EXPECT_TRUE(logOn.isEnabled());
    EXPECT_FALSE(logOff.isEnabled());
}

// A window that rebuilds a pane deletes the widgets it registered; the next
// change of mode must neither touch them nor keep them.
TEST_F(ModeTree, DeletedObjectsAreSkippedAndForgotten)
{
    // After 1 is entered, the pane and the action are deleted. The change to 4 leaves 1, whose
    // leaving value targets the deleted action, then applies the row for 4; only kept may be
    // touched.
    WarningLog warnings;
    QAction kept(nullptr);
    auto* pane = new QWidget;
    auto* rebuilt = new QAction(nullptr);
    mode.registerEnabled({{0, {&kept, pane, rebuilt}, {}}, {4, {}, {&kept, pane, rebuilt}}});
    mode.registerProp(1, Mode::Leaving, rebuilt, "visible", false);
    mode.setMode(1);
    delete pane;
    delete rebuilt;
    mode.setMode(4);
    EXPECT_FALSE(kept.isEnabled());
    mode.setMode(0);
    EXPECT_TRUE(kept.isEnabled());
    // An object made after the deletions starts with no values of its own.
    QAction successor(nullptr);
    successor.setEnabled(false);
    mode.registerProp(0, Mode::Entering, &successor, "enabled", true);
    mode.setMode(0);
    EXPECT_TRUE(successor.isEnabled());
    // The row for 4 held disable entries for all three objects, but successor was registered only
    // later, so it has no value for 4.
    EXPECT_FALSE(mode.getModeProp(4, Mode::Entering, &successor, "enabled").isValid());
    EXPECT_TRUE(warnings.lines.empty());
}

// A slot that runs while the mode is entered may delete an object whose value
// comes later in the same change.
TEST_F(ModeTree, ObjectDeletedDuringTheChangeIsSkipped)
{
    // The slot deletes the pane while 1 is entered, before 2's entering value for it would be
    // written. The change must skip the pane and still end at 2.
    auto* pane = new QWidget;
    pane->setEnabled(false);
    mode.registerProp(2, Mode::Entering, pane, "enabled", true);
    QObject::connect(&mode, &Mode::enterMode, [&pane](int id) {
        if (id == 1) {
            delete pane;
            pane = nullptr;
        }
    });
    mode.setMode(2);
    EXPECT_EQ(pane, nullptr);
    EXPECT_EQ(mode.getMode(), 2);
}

TEST(Mode, FreshMachineHasNoCurrentMode)
{
    Mode mode;
    // -1 stands for no current mode.
    EXPECT_EQ(mode.getMode(), -1);
}

TEST(Mode, EmptyNamesBecomeTheDecimalId)
{
    Mode mode;
    // Explicit ids may be negative; with an empty name, the name reported is the id in decimal.
    mode.registerMode(-5, "", -1);
    mode.registerMode(0, "", -1);
    EXPECT_EQ(mode.getModeName(-5), "-5");
    EXPECT_EQ(mode.getModeName(0), "0");
}

TEST(Mode, UnregisteredModesAreRefusedWithAWarning)
{
    Mode mode;
    mode.registerMode(1, "one", -1);
    mode.setMode(1);
    WarningLog warnings;
    // An unknown id gives an empty name and a warning; the refused setMode keeps the current mode
    // at 1.
    EXPECT_EQ(mode.getModeName(9), "");
    mode.setMode(9);
    EXPECT_EQ(mode.getMode(), 1);
    EXPECT_EQ(warnings.lines, (std::vector<std::string>{"Mode::getModeName: unregistered mode 9!",
                                                         "Mode::setMode: unregistered mode 9!"}));
}

TEST(Mode, SelfParentIsRefusedButTheCounterAdvances)
{
    Mode mode;
    WarningLog warnings;
    // A mode given itself as parent is not registered, so setting 5 later is refused as
    // unregistered.
    mode.registerMode(5, "five", 5);
    // The counter is still 0 here and the parent is 0, so this is refused too; the id is still
    // returned and the counter moves on to 1.
    EXPECT_EQ(mode.registerMode(0, "zero"), 0);   // refused: 0 would be its own parent
    EXPECT_EQ(mode.registerMode(-1, "one"), 1);
    EXPECT_EQ(warnings.lines,
              (std::vector<std::string>{"Mode::registerMode: a mode cannot have itself as a parent!",
                                        "Mode::registerMode: a mode cannot have itself as a parent!"}));
    EXPECT_EQ(mode.getModeName(1), "one");
    WarningLog more;
    mode.setMode(5);
    EXPECT_EQ(more.lines, (std::vector<std::string>{"Mode::setMode: unregistered mode 5!"}));
}

TEST(Mode, ExplicitIdCollidesWithTheCounter)
{
    Mode mode;
    mode.registerMode(0, "", -1);
    WarningLog warnings;
    // The counter's first id, 0, is already taken by the explicit registration, so this is refused
    // and the mode keeps its decimal name.
    EXPECT_EQ(mode.registerMode(-1, "auto"), 0);
    EXPECT_EQ(warnings.lines,
              (std::vector<std::string>{"Mode::registerMode: mode 0 is already registered!"}));
    EXPECT_EQ(mode.getModeName(0), "0");
}

TEST(Mode, ChildRegisteredBeforeItsParentStaysARoot)
{
    Mode mode;
    // Parent 1 does not exist yet when 2 is registered, so 2 stays a root, and entering it emits
    // only +2.
    mode.registerMode(2, "child", 1);
    mode.registerMode(1, "parent", -1);
    SignalTrace trace(mode);
    mode.setMode(2);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"+2"}));
}

TEST(Mode, TransitionsRestrictOnlyModesThatHaveThem)
{
    Mode mode;
    mode.registerMode(1, "", -1);
    mode.registerMode(2, "", -1);
    mode.registerMode(3, "", -1);
    // Once mode 1 has a registered transition, only listed targets may follow it, and 1 itself is
    // not listed.
    mode.registerTran(1, 2);
    mode.setMode(1);
    WarningLog warnings;
    mode.setMode(3);
    EXPECT_EQ(mode.getMode(), 1);
    mode.setMode(1);   // a transition to itself is not registered either
    EXPECT_EQ(warnings.lines,
              (std::vector<std::string>{"Mode::setMode: invalid transition from mode 1 to mode 3!",
                                        "Mode::setMode: invalid transition from mode 1 to mode 1!"}));
    mode.setMode(2);
    EXPECT_EQ(mode.getMode(), 2);
    mode.setMode(3);   // nothing registered from 2: any mode may follow
    EXPECT_EQ(mode.getMode(), 3);
}

TEST(Mode, TransitionMisuseIsRefusedInOrder)
{
    Mode mode;
    mode.registerMode(1, "a", -1);
    mode.registerMode(2, "b", -1);
    WarningLog warnings;
    // Checks run in order (source, then target, then duplicate), and each call reports only its
    // first failure; the duplicate message names the modes rather than their ids.
    mode.registerTran(7, 8);
    mode.registerTran(1, 8);
    mode.registerTran(1, 2);
    mode.registerTran(1, 2);
    EXPECT_EQ(warnings.lines,
              (std::vector<std::string>{
                  "Mode::registerTran: mode set does not contain source mode!",
                  "Mode::registerTran: mode set does not contain target mode!",
                  "Mode::registerTran: transition from mode a to mode b is already registered!"}));
}

TEST(Mode, PropertyMisuseIsRefusedInOrder)
{
    Mode mode;
    mode.registerMode(1, "one", -1);
    QAction action(nullptr);
    WarningLog warnings;
    // Checks run in order: mode, object, name, valid value, existing property; each call gets one
    // warning.
    mode.registerProp(9, Mode::Entering, &action, "enabled", true);
    mode.registerProp(1, Mode::Entering, nullptr, "enabled", true);
    mode.registerProp(1, Mode::Entering, &action, "", true);
    mode.registerProp(1, Mode::Entering, &action, "enabled", QVariant());
    mode.registerProp(1, Mode::Entering, &action, "noSuchProperty", true);
    EXPECT_EQ(warnings.lines, (std::vector<std::string>{"Mode::registerProp: unregistered mode 9!",
                                                         "Mode::registerProp: null object!",
                                                         "Mode::registerProp: empty name!",
                                                         "Mode::registerProp: invalid value!",
                                                         "Mode::registerProp: invalid property!"}));
}

TEST(Mode, FirstRegisteredValueStaysPerCondition)
{
    Mode mode;
    mode.registerMode(1, "one", -1);
    QAction action(nullptr);
    mode.registerProp(1, Mode::Entering, &action, "enabled", false);
    mode.registerProp(1, Mode::Leaving, &action, "enabled", true);
    // A condition outside Entering and Leaving is still stored, with a warning of its own on
    // duplicates.
    mode.registerProp(1, static_cast<Mode::Condition>(7), &action, "enabled", true);
    WarningLog warnings;
    // Only the first value per mode and condition stays; later ones are refused with a warning.
    mode.registerProp(1, Mode::Entering, &action, "enabled", true);
    mode.registerProp(1, Mode::Leaving, &action, "enabled", false);
    mode.registerProp(1, static_cast<Mode::Condition>(7), &action, "enabled", false);
    EXPECT_EQ(warnings.lines,
              (std::vector<std::string>{"Property value for entering mode one is already registered!",
                                        "Property value for leaving mode one is already registered!",
                                        "Property value for mode one is already registered!"}));
    mode.setMode(1);
    EXPECT_FALSE(action.isEnabled());   // the value under condition 7 is never applied
}

TEST(Mode, DynamicPropertyMustExistBeforeItIsRegistered)
{
    Mode mode;
    mode.registerMode(1, "one", -1);
    QObject object;
    // The dynamic property must exist when registerProp is called, or it is refused like
    // noSuchProperty.
    object.setProperty("selectedCount", 0);
    mode.registerProp(1, Mode::Entering, &object, "selectedCount", 3);
    mode.setMode(1);
    EXPECT_EQ(object.property("selectedCount"), QVariant(3));
}

} // namespace
