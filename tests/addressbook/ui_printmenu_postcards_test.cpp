// Item 17 of the print menu on the real window: without the family's postcard program it asks the
// first question and opens the address printer on the entries the answer chose, whose "印刷"
// goes through the printer dialog to the chosen printer with that printer's feed correction;
// with the program there, the hand-off starts it as before.
#include "tests/addressbook/printmenufixture.h"

#include "links/siblings.h"
#include "print/postcardjob.h"
#include "print/postcardsettings.h"
#include "print/ui/postcarddialog.h"
#include "store/record.h"

#include <QFile>
#include <QFileInfo>

using namespace printmenutest;

namespace {

class PostcardItemTest : public PrintMenuTest
{
protected:
    QString programFolder() const { return dir.path(QStringLiteral("program")); }
    void openWithProgramFolder()
    {
        QDir().mkpath(programFolder());
        open();
        wiring->setProgramFolder(programFolder());
    }
    // Releases item 17; while the address printer is up, `whileShown` runs on it, then it closes.
    // False when no address printer came up.
    bool releaseCardItem(const std::function<void(print::ui::PostcardDialog &)> &whileShown = {})
    {
        bool shown = false;
        QTimer::singleShot(0, window.get(), [&] {
            auto *d = window->findChild<print::ui::PostcardDialog *>();
            if (!d)
                return;
            shown = true;
            seen = d->job().recordPaths;
            seenNames.clear();
            for (const QString &path : seen)
                seenNames << store::ReadRecordFile(path)[store::Name1];
            if (whileShown)
                whileShown(*d);
            d->reject();
        });
        releaseItem(17);
        return shown;
    }
    QStringList entryPaths(const QStringList &entries) const
    {
        QStringList r;
        for (const QString &e : entries)
            r << store::EntryPath(dir.root(), 0, e);
        return r;
    }

    QStringList seen, seenNames;
};

TEST_F(PostcardItemTest, YesOpensTheAddressPrinterOnTheMarkedEntriesInTheShownOrder)
{
    openWithProgramFolder();
    // The marked entries of a list, in its order, as their files' names.
    auto markedNames = [](const QStringList &list) {
        QStringList r;
        for (const QString &entry : list)
            if (entry.startsWith(store::kChecked))
                r << entry.mid(1).remove(QStringLiteral("  "));
        return r;
    };
    // The plain list.
    const QStringList fileG = book.fileG();
    ASSERT_EQ(fileG.size(), 3);
    prompter.answer(Prompter::Answer::Yes);
    ASSERT_TRUE(releaseCardItem());
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].text, links::printMarkedQuestionText());
    EXPECT_EQ(seenNames, markedNames(fileG));
    EXPECT_EQ(seenNames.size(), 2);
    for (const QString &path : seen)
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(store::EntryPath(dir.root(), 0, fileG[0])).absolutePath());
    EXPECT_FALSE(window->printMenuPanel()->isVisible());
    EXPECT_TRUE(dir.readBytes(QStringLiteral("exchange/tiv5.sys")).startsWith("1\r\n"));
    EXPECT_TRUE(desktop.started.empty());

    // The sorted view shown, in the other order: its order, still only the marked entries.
    window->showPrintMenu();
    const QStringList reversed{fileG[2], fileG[1], fileG[0]};
    book.setSortedView(true, reversed);
    prompter.answer(Prompter::Answer::Yes);
    ASSERT_TRUE(releaseCardItem());
    EXPECT_EQ(seenNames, markedNames(reversed));
    EXPECT_NE(seenNames, markedNames(fileG));
    EXPECT_TRUE(dir.readBytes(QStringLiteral("exchange/tiv5.sys")).startsWith("2\r\n"));
}

TEST_F(PostcardItemTest, NoOpensItOnTheEntryInTheEditorAndCancelOnNothing)
{
    openWithProgramFolder();
    ASSERT_TRUE(book.selectEntryText(QStringLiteral("□井上  二郎")));
    prompter.answer(Prompter::Answer::No);
    ASSERT_TRUE(releaseCardItem());
    EXPECT_EQ(seenNames, (QStringList{QStringLiteral("井上二郎")}));
    // The editor's values are handed over as they stand; nothing is left behind in the data.
    EXPECT_FALSE(QFile::exists(seen.value(0)));
    EXPECT_EQ(QDir(book.groupFolder()).entryList(QDir::Files).size(), 3);

    window->showPrintMenu();
    prompter.answer(Prompter::Answer::Cancel);
    EXPECT_FALSE(releaseCardItem());
    EXPECT_TRUE(window->printMenuPanel()->isVisible());
    EXPECT_TRUE(printers.made.empty());
}

TEST_F(PostcardItemTest, PrintGoesThroughThePrinterDialogWithTheChosenPrintersFeedCorrection)
{
    // The address printer remembers "Other" (gone since); the printer dialog falls back to
    // "Office", whose feed correction must be the one applied.
    print::PostcardSettings settings;
    settings.feedOffsets.insert(QStringLiteral("Office"), QPointF(4, -2));
    settings.feedOffsets.insert(QStringLiteral("Other"), QPointF(0, 0));
    ASSERT_TRUE(print::writePostcardSettings(print::PostcardSettingsPath(book.exchangeFolder()), settings).ok());
    dir.writeLines(QStringLiteral("exchange/qzprttivr"), {QStringLiteral("Other"), {}, {}, {}, {}});
    openWithProgramFolder();
    prompter.answer(Prompter::Answer::Yes);
    print::PostcardJob shownJob;
    ASSERT_TRUE(releaseCardItem([&](print::ui::PostcardDialog &d) {
        shownJob = d.job();
        whenDialogShows("CommandPrt_0");
        d.printClicked();
    }));
    EXPECT_EQ(shownJob.options.feedOffsetMm, QPointF(0, 0));
    EXPECT_EQ(printers.made, (std::vector<QString>{QStringLiteral("queue:Office")}));
    EXPECT_EQ(printers.job.setup.paperMm, QSizeF(100, 148));
    EXPECT_TRUE(printers.job.ended);

    // What the printer got is the job drawn with Office's correction, not the dialog's.
    auto glyphs = [](const print::testing::RecordingPrinter &p) {
        QVector<QPointF> r;
        for (const Item &it : p.items)
            if (it.kind == Item::Kind::Glyphs)
                r += it.positions;
        return r;
    };
    print::PostcardJob corrected = shownJob;
    corrected.options.feedOffsetMm = QPointF(4, -2);
    print::testing::RecordingPrinter expected, uncorrected;
    ASSERT_EQ(print::printPostcards(corrected, expected).cards, 2);
    ASSERT_EQ(print::printPostcards(shownJob, uncorrected).cards, 2);
    ASSERT_FALSE(glyphs(expected).isEmpty());
    EXPECT_EQ(glyphs(printers.job), glyphs(expected));
    EXPECT_NE(glyphs(printers.job), glyphs(uncorrected));
}

TEST_F(PostcardItemTest, WithTheFamilysProgramTheHandOffStaysAsItWas)
{
    dir.writeBytes(QStringLiteral("program/kusto"), "#!/bin/sh\n");
    QFile kusto(programFolder() + QStringLiteral("/kusto"));
    ASSERT_TRUE(kusto.setPermissions(kusto.permissions() | QFile::ExeOwner));
    openWithProgramFolder();
    prompter.answer(Prompter::Answer::No);
    EXPECT_FALSE(releaseCardItem());
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].text, links::printMarkedQuestionText());
    EXPECT_EQ(desktop.started, (std::vector<QString>{programFolder() + QStringLiteral("/kusto vapp5")}));
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_TRUE(printers.made.empty());
    EXPECT_TRUE(dir.readBytes(QStringLiteral("exchange/tiv5.sys")).startsWith("0\r\n"));
    EXPECT_FALSE(window->printMenuPanel()->isVisible());
}

} // namespace
