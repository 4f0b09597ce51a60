/*
 * Tests how ReadPrinterSettings fills globals().PrinterPage from a printer reader that the test
 * installs, and how PrinterSetup behaves with a printer and without one. Also covered are the
 * table of paper names and DefaultPrinter::pageFacts, which turns a QPageLayout into paper code
 * and twips, at 1440 per inch. The fixture's answer installs a reader that returns fixed facts,
 * and TearDown removes it so no reader passes from one test to the next.
 */
#include "shared/globals.h"
#include "shared/printer_page.h"
#include "shell/forms/default_printer.h"
#include "support/scripted_prompter.h"

#include <QPageLayout>
#include <gtest/gtest.h>

namespace {

// Installs a printer reader for one test and takes it away again.
class PrinterSettingsTest : public testing::Test {
protected:
    // An empty reader behaves as no reader installed, which the first test reads as having no
    // printer.
    void TearDown() override { SetPrinterReader({}); }

    static void answer(std::optional<PrinterPageFacts> facts)
    {
        // The facts are captured by copy, and a nullopt stands for no default printer.
        SetPrinterReader([facts] { return facts; });
    }
    static const PrinterPageRecord &page() { return globals().PrinterPage; }

    static void expectA4WithoutPrinter()
    {
        EXPECT_FALSE(page().PrinterPresent);
        // Paper kind 9 is named A4 by PaperName, and each margin of 1440 twips is one inch.
        EXPECT_EQ(page().PaperKind, 9);
        EXPECT_FLOAT_EQ(page().PageWidth, 11808.0f);
        EXPECT_FLOAT_EQ(page().PageHeight, 16732.8f);
        EXPECT_FLOAT_EQ(page().PrintableWidth, 11808.0f);
        EXPECT_FLOAT_EQ(page().PrintableHeight, 16732.8f);
        EXPECT_EQ(page().PaperName, QStringLiteral("A4, 210 x 297 mm"));
        for (float margin : page().Margins)
            EXPECT_FLOAT_EQ(margin, 1440.0f);
    }
};

} // namespace

TEST_F(PrinterSettingsTest, WithoutPrinterThePageIsA4)
{
    SCOPED_TRACE("no reader installed");
    modGeneral::ReadPrinterSettings();
    expectA4WithoutPrinter();

    SCOPED_TRACE("the reader finds no default printer");
    // The page is reset so the second check cannot pass on values left by the first read.
    globals().PrinterPage = PrinterPageRecord{};
    answer(std::nullopt);
    modGeneral::ReadPrinterSettings();
    expectA4WithoutPrinter();
}

TEST_F(PrinterSettingsTest, APrinterGivesItsPageAndAFreshSetOfMargins)
{
    // Margins of 1 to 4 show that a read puts a fresh 1440 in each, rather than keeping old ones.
    globals().PrinterPage.Margins = {1, 2, 3, 4};
    // The fields are paper kind, page width, page height, printable width and printable height.
    // Letter paper of 8.5 by 11 inches is 12240 by 15840 twips.
    answer(PrinterPageFacts{1, 12240.0f, 15840.0f, 11900.5f, 15500.25f});
    modGeneral::ReadPrinterSettings();

    EXPECT_TRUE(page().PrinterPresent);
    EXPECT_EQ(page().PaperKind, 1);
    EXPECT_FLOAT_EQ(page().PageWidth, 12240.0f);
    EXPECT_FLOAT_EQ(page().PageHeight, 15840.0f);
    EXPECT_FLOAT_EQ(page().PrintableWidth, 11900.5f);
    EXPECT_FLOAT_EQ(page().PrintableHeight, 15500.25f);
    EXPECT_EQ(page().PaperName, QStringLiteral("Letter, 8 1/2 x 11 in."));
    for (float margin : page().Margins)
        EXPECT_FLOAT_EQ(margin, 1440.0f);
}

TEST_F(PrinterSettingsTest, WhatAPrinterCannotTellKeepsTheLastValue)
{
    modGeneral::ReadPrinterSettings();   // the A4 page of no printer
    PrinterPageFacts facts;
    facts.pageHeight = 20000.0f;
    // Only the page height has a value, so every other field keeps what the A4 read left. The
    // printer counts as present because the reader returned facts.
    answer(facts);
    modGeneral::ReadPrinterSettings();

    EXPECT_TRUE(page().PrinterPresent);
    EXPECT_EQ(page().PaperKind, 9);
    EXPECT_FLOAT_EQ(page().PageWidth, 11808.0f);
    EXPECT_FLOAT_EQ(page().PageHeight, 20000.0f);
    EXPECT_FLOAT_EQ(page().PrintableWidth, 11808.0f);
    EXPECT_EQ(page().PaperName, QStringLiteral("A4, 210 x 297 mm"));
}

TEST_F(PrinterSettingsTest, PrinterSetUpWithoutPrinterSaysSoAndReadsNothing)
{
    ScopedPrompter prompts;
    globals().PrinterPage = PrinterPageRecord{};
    int reads = 0;
    // The reader counts its calls and would report no printer.
    SetPrinterReader([&reads] { ++reads; return std::optional<PrinterPageFacts>{}; });
    prompts.expectMessage(QStringLiteral("No printer is set up on this computer."), MsgButtons::OK,
                          MsgIcon::Information, 1, MsgResult::OK);
    modGeneral::PrinterSetup();
    // The reset page has no printer present. PrinterSetup reports that without calling the reader
    // at all.
    EXPECT_EQ(reads, 0);
    prompts.verifyDone();
    EXPECT_EQ(prompts.log().size(), 1u);
}

TEST_F(PrinterSettingsTest, PrinterSetUpReadsThePageAgainWhetherAcceptedOrCancelled)
{
    PrinterPageFacts letter;
    letter.paperKind = 1;
    letter.pageWidth = 12240;
    letter.pageHeight = 15840;
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "cancelled");
        ScopedPrompter prompts;
        // Facts with no field set make a printer present while leaving the page as it was.
        answer(PrinterPageFacts{});
        modGeneral::ReadPrinterSettings();
        ASSERT_TRUE(page().PrinterPresent);

        // The user picks letter paper in the dialog.
        answer(letter);
        // The scripted setup dialog is accepted or cancelled. In both cases the page is then read
        // again from the reader, which now answers letter paper.
        prompts.expectPrinterSetup(accepted);
        modGeneral::PrinterSetup();
        EXPECT_EQ(page().PaperKind, 1);
        EXPECT_FLOAT_EQ(page().PageWidth, 12240.0f);
        EXPECT_EQ(page().PaperName, QStringLiteral("Letter, 8 1/2 x 11 in."));
    }
}

TEST(PaperNameTest, NamesTheCommonPapersAndCallsTheRestCustom)
{
    // Kinds without their own name, such as 0, 2, 12, 256 and -1, all give "Custom size".
    const std::pair<int, const char *> cases[] = {
        {1, "Letter, 8 1/2 x 11 in."},   {5, "Legal, 8 1/2 x 14 in."},
        {7, "Executive, 7 1/2 x 10 1/2 in."}, {8, "A3, 297 x 420 mm"},
        {9, "A4, 210 x 297 mm"},         {10, "A4 Small, 210 x 297 mm"},
        {11, "A5, 148 x 210 mm"},        {16, " 10 x 14 in."},
        {17, "11 x 17 in."},             {18, "Note, 8 1/2 x 11 in."},
        {0, "Custom size"},              {2, "Custom size"},
        {12, "Custom size"},             {256, "Custom size"},
        {-1, "Custom size"},
    };
    for (const auto &[kind, name] : cases)
        EXPECT_EQ(modGeneral::PaperName(kind), QString::fromLatin1(name)) << "kind " << kind;
}

TEST(DefaultPrinterTest, APageLayoutGivesItsPaperCodeWholePageTwipsAndPrintableArea)
{
    struct Case {
        const char *name;
        QPageLayout layout;
        int kind;
        float width, height, printableWidth, printableHeight;
    };
    // A4 of 210 by 297 mm is 11906 by 16838 twips, and 10 mm margins leave 190 by 277 mm. Letter
    // in landscape swaps to 15840 by 12240, and half-inch margins take 720 twips off each side,
    // leaving 14400 by 10800. A 100 mm square has no classic code and gets 256, with 100 / 25.4 *
    // 1440, about 5669.3, rounded to 5669.
    const Case cases[] = {
        {"A4 portrait, 10 mm margins",
         QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                     QPageLayout::Millimeter),
         9, 11906.0f, 16838.0f, float(190 / 25.4 * 1440), float(277 / 25.4 * 1440)},
        {"Letter landscape, half-inch margins",
         QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                     QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch),
         1, 15840.0f, 12240.0f, 14400.0f, 10800.0f},
        {"a size without a classic code",
         QPageLayout(QPageSize(QSizeF(100, 100), QPageSize::Millimeter), QPageLayout::Portrait,
                     QMarginsF(), QPageLayout::Millimeter),
         256, 5669.0f, 5669.0f, float(100 / 25.4 * 1440), float(100 / 25.4 * 1440)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PrinterPageFacts facts = DefaultPrinter::pageFacts(c.layout);
        EXPECT_EQ(facts.paperKind, c.kind);
        EXPECT_EQ(facts.pageWidth, c.width);
        EXPECT_EQ(facts.pageHeight, c.height);
        // The printable sizes must have values before they are read.
        ASSERT_TRUE(facts.printableWidth && facts.printableHeight);
        // A tolerance of half a twip allows for rounding.
        EXPECT_NEAR(*facts.printableWidth, c.printableWidth, 0.5);
        EXPECT_NEAR(*facts.printableHeight, c.printableHeight, 0.5);
    }

    // An invalid page layout gives facts with no field set.
    const PrinterPageFacts none = DefaultPrinter::pageFacts(QPageLayout());
    EXPECT_FALSE(none.paperKind || none.pageWidth || none.pageHeight || none.printableWidth ||
                 none.printableHeight);
}
