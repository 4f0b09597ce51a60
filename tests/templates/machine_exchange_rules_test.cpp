// The enabling rules of the machine-exchange window and the options its check boxes give.
#include "templates/machine_exchange_rules.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace MachineExchangeRuleTests {

TEST(MachineExchangeRules, ButtonsFollowTheSelectedNodesAndTheOpenSides)
{
    struct Case {
        const char *source, *destination;
        bool sourceOpen, destinationOpen;
        bool move, remove, save;
    };
    const Case cases[] = {
        {"M3", "I1", true, true, true, false, true},
        {"I2", "I1", true, true, false, false, true},    // a plant is not a machine
        {"M3", "M4", true, true, false, false, true},    // a machine is no destination
        {"M3", "N3", true, true, false, true, true},     // a mark can be removed
        {"M3", "R", true, false, false, false, false},
        {"", "", false, false, false, false, false},     // nothing selected
        {"M3", "I1", false, true, true, false, false},   // one side not open
        {"-", "-", false, false, false, false, false},   // "No active connection"
    };
    // Each key pair is streamed into the failure message, so a failing row of the table can be
    // told apart from the others.
    for (const Case &c : cases) {
        const auto states =
            MachineExchange::buttonStates(c.source, c.destination, c.sourceOpen, c.destinationOpen);
        EXPECT_EQ(states.move, c.move) << c.source << " " << c.destination;
        EXPECT_EQ(states.remove, c.remove) << c.source << " " << c.destination;
        EXPECT_EQ(states.save, c.save) << c.source << " " << c.destination;
    }
}

TEST(MachineExchangeRules, KeysAndOptions)
{
    // keyId reads the digits after the leading letter; a key with no digits ("R") or non-numeric
    // ones ("Mx") gives 0.
    EXPECT_EQ(MachineExchange::keyId("N123"), 123);
    EXPECT_EQ(MachineExchange::keyId("I7"), 7);
    EXPECT_EQ(MachineExchange::keyId("R"), 0);
    EXPECT_EQ(MachineExchange::keyId("Mx"), 0);
    // markKey goes the other way for marks: it puts N before the number.
    EXPECT_EQ(MachineExchange::markKey(42), "N42");

    // With the measurements the reference box passes checked, whatever it held.
    const auto all = MachineExchange::copyOptions(false, true, false);
    // The cases show the second argument turning on both measurements and reference-only even when
    // the first is false, and the third setting notes on its own; when the second is off,
    // reference-only comes from the first.
    EXPECT_TRUE(all.measurements && all.referenceOnly && !all.notes);
    const auto references = MachineExchange::copyOptions(true, false, true);
    EXPECT_TRUE(!references.measurements && references.referenceOnly && references.notes);
    const auto none = MachineExchange::copyOptions(false, false, false);
    EXPECT_FALSE(none.measurements || none.referenceOnly || none.notes);
}

// missingPlantText reports a side's zero plant count only when that side is open; the destination
// message comes first, with the source message after a newline.
TEST(MachineExchangeRules, TheStatusLineSaysWhyAndHowFar)
{
    const QString noDestinationPlant =
        "The destination database has no plant to copy machines into: add one in its database "
        "editor first.";
    const QString noSourcePlant = "The source database has no plant, so it has no machine to copy.";
    struct Case {
        bool sourceOpen;
        int sourcePlants;
        bool destinationOpen;
        int destinationPlants;
        QString text;
    };
    const Case cases[] = {
        {true, 4, true, 1, ""},
        {true, 4, true, 0, noDestinationPlant},
        {true, 0, true, 2, noSourcePlant},
        {true, 0, true, 0, noDestinationPlant + "\n" + noSourcePlant},
        // A side that is not open lists nothing, and OK and Save say that already.
        {false, 0, true, 1, ""},
        {true, 3, false, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MachineExchange::missingPlantText(c.sourceOpen, c.sourcePlants, c.destinationOpen,
                                                    c.destinationPlants),
                  c.text)
            << c.sourcePlants << " " << c.destinationPlants;

    // savedText takes the copied count, then the count not copied. Both zero gives its own
    // sentence, and one machine is singular. Once any machine was not copied, the copied count is
    // shown even when it is 0.
    EXPECT_EQ(MachineExchange::copyingText(3, 25), "Copying machine 3 of 25...");
    EXPECT_EQ(MachineExchange::savedText(0, 0), "No machine was marked for copying.");
    EXPECT_EQ(MachineExchange::savedText(1, 0), "1 machine copied.");
    EXPECT_EQ(MachineExchange::savedText(25, 0), "25 machines copied.");
    EXPECT_EQ(MachineExchange::savedText(2, 1), "2 machines copied, 1 machine not copied.");
    EXPECT_EQ(MachineExchange::savedText(0, 3), "0 machines copied, 3 machines not copied.");
}

} // namespace MachineExchangeRuleTests
