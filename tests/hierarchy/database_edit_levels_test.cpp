/*
 * Tests the editor's pure mapping helpers, each as a table of cases run in a loop. parseNodeKey
 * turns a tree node's key text into a Level and an id. The Level it yields is what buttonsFor,
 * panelsFor, popupFor and newItemUnder take to set the buttons, panels and popup items and to pick
 * the item an add creates. Level::Other is the catch-all for any key that does not parse, and each
 * helper that takes a Level is checked to offer nothing for it.
 */
#include "hierarchy/database_edit_levels.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace DatabaseEdit;

// A key is one letter followed by decimal digits only, except R, which stands alone. H, T and Z
// all read as ValuePoint. The id must fit a signed 32-bit int: 2147483647 parses, while 2147483648
// falls to Other with id 0 instead of wrapping. A sign, a space, trailing text, a missing number,
// an unknown letter or an empty string all give Other with id 0.
TEST(DatabaseEditKeys, KeysReadAsALevelAndA32BitId)
{
    struct Case {
        const char *key;
        Level level;
        int id;
    };
    const Case cases[] = {
        {"R", Level::Root, 0},
        {"I12", Level::Plant, 12},
        {"M7", Level::Machine, 7},
        {"S3", Level::VibrationPoint, 3},
        {"H3", Level::ValuePoint, 3},
        {"T4", Level::ValuePoint, 4},
        {"Z5", Level::ValuePoint, 5},
        {"D2147483647", Level::Direction, 2147483647},
        // Damaged keys name no item: nothing is done to a guessed row.
        {"D2147483648", Level::Other, 0},
        {"M", Level::Other, 0},
        {"M7 OR 1=1", Level::Other, 0},
        {"M-7", Level::Other, 0},
        {"M 7", Level::Other, 0},
        {"X7", Level::Other, 0},
        {"", Level::Other, 0},
    };
    for (const Case &c : cases) {
        const NodeKey key = parseNodeKey(QString::fromLatin1(c.key));
        // The key is streamed into the failure message so that a failing row names itself.
        EXPECT_EQ(key.level, c.level) << c.key;
        EXPECT_EQ(key.id, c.id) << c.key;
    }
}

// Rename always mirrors delete's picture and enabled state, which is why both are checked against
// the delete columns. Only Machine offers the template copies, setAlarm is on only for ValuePoint
// and Direction, and setRoute only for Direction. Add is disabled on the two lowest levels, and
// delete on the root.
TEST(DatabaseEditLevels, ButtonsFollowTheSelectedLevel)
{
    struct Case {
        Level level;
        int addPicture;
        bool addEnabled;
        int deletePicture;
        bool deleteEnabled;
        int showPicture;
        bool setAlarm, setRoute, templates;
    };
    const Case cases[] = {
        {Level::Root, 3, true, 3, false, 3, false, false, false},
        {Level::Plant, 4, true, 3, true, 3, false, false, false},
        {Level::Machine, 5, true, 4, true, 4, false, false, true},
        {Level::VibrationPoint, 6, true, 5, true, 5, false, false, false},
        {Level::ValuePoint, 53, false, 53, true, 25, true, false, false},
        {Level::Direction, 6, false, 6, true, 25, true, true, false},
    };
    for (const Case &c : cases) {
        const LevelButtons b = buttonsFor(c.level);
        EXPECT_EQ(b.add.picture, c.addPicture);
        EXPECT_EQ(b.add.enabled, c.addEnabled);
        EXPECT_EQ(b.remove.picture, c.deletePicture);
        EXPECT_EQ(b.remove.enabled, c.deleteEnabled);
        EXPECT_EQ(b.rename.picture, c.deletePicture);
        EXPECT_EQ(b.rename.enabled, c.deleteEnabled);
        EXPECT_EQ(b.show.picture, c.showPicture);
        EXPECT_EQ(b.setAlarm, c.setAlarm);
        EXPECT_EQ(b.setRoute, c.setRoute);
        EXPECT_EQ(b.copyToTemplate, c.templates);
        EXPECT_EQ(b.copyFromTemplate, c.templates);
    }
    // For Other, every checked field comes back zero or false.
    const LevelButtons other = buttonsFor(Level::Other);
    EXPECT_FALSE(other.add.picture || other.add.enabled || other.show.enabled
                 || other.copyToTemplate)
        << "an unknown key leaves the buttons as they are";
    EXPECT_FALSE(other.setAlarm || other.setRoute);
}

// MachineOf says how far up the tree the machine sits from the selected node: the node itself for
// Machine, one step up for a vibration or value point, and two steps up for a direction.
TEST(DatabaseEditLevels, PanelsAndTheMachineFollowed)
{
    struct Case {
        Level level;
        bool machine, settings, list;
        MachineOf of;
    };
    const Case cases[] = {
        {Level::Root, false, false, false, MachineOf::None},
        {Level::Plant, false, false, false, MachineOf::None},
        {Level::Machine, true, true, false, MachineOf::Node},
        {Level::VibrationPoint, true, true, false, MachineOf::Parent},
        {Level::ValuePoint, false, true, true, MachineOf::Parent},
        {Level::Direction, false, true, true, MachineOf::Grandparent},
        {Level::Other, false, false, false, MachineOf::None},
    };
    for (const Case &c : cases) {
        const LevelPanels p = panelsFor(c.level);
        EXPECT_EQ(p.machinePanel, c.machine);
        EXPECT_EQ(p.settingsFrame, c.settings);
        EXPECT_EQ(p.measurementList, c.list);
        EXPECT_EQ(p.machine, c.of);
    }
}

// The second argument gates paste and the third gates show, as the Machine calls and the Direction
// calls differ only in them. Other yields no popup at all.
TEST(DatabaseEditLevels, PopupItemsByLevel)
{
    const auto root = popupFor(Level::Root, true, true);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->add);
    EXPECT_FALSE(root->remove || root->rename || root->copy || root->paste || root->show);

    const auto machine = popupFor(Level::Machine, false, false);
    EXPECT_TRUE(machine->copy && machine->add && machine->remove && machine->rename
                && machine->copyToTemplate && machine->copyFromTemplate);
    EXPECT_FALSE(machine->paste);
    EXPECT_TRUE(popupFor(Level::Machine, true, false)->paste);

    const auto point = popupFor(Level::ValuePoint, true, true);
    EXPECT_TRUE(point->add && point->remove && point->rename);
    EXPECT_FALSE(point->show || point->paste);

    EXPECT_FALSE(popupFor(Level::Direction, false, false)->show);
    const auto direction = popupFor(Level::Direction, false, true);
    EXPECT_TRUE(direction->show && direction->remove && direction->rename);
    EXPECT_FALSE(direction->add);

    EXPECT_FALSE(popupFor(Level::Other, true, true));
}

// newItemUnder is empty where nothing can be added below. newPointOfKind maps kinds 0 to 3 onto S,
// H, T and Z, and an out-of-range kind such as 9 falls back to the same point as kind 0.
TEST(DatabaseEditLevels, NewItemsUnderEachLevel)
{
    EXPECT_EQ(newItemUnder(Level::Root)->letter, QLatin1Char('I'));
    EXPECT_EQ(newItemUnder(Level::Root)->message, 114);
    EXPECT_EQ(newItemUnder(Level::Plant)->picture, 4);
    EXPECT_EQ(newItemUnder(Level::Machine)->message, 116);
    EXPECT_EQ(newItemUnder(Level::VibrationPoint)->letter, QLatin1Char('D'));
    for (Level none : {Level::ValuePoint, Level::Direction, Level::Other})
        EXPECT_FALSE(newItemUnder(none));

    const std::pair<int, std::pair<char, int>> kinds[] = {
        {0, {'S', 5}}, {1, {'H', 53}}, {2, {'T', 65}}, {3, {'Z', 70}}, {9, {'S', 5}}};
    for (const auto &[kind, expected] : kinds) {
        EXPECT_EQ(newPointOfKind(kind).letter, QLatin1Char(expected.first)) << kind;
        EXPECT_EQ(newPointOfKind(kind).picture, expected.second) << kind;
    }
}
