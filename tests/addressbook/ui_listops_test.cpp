// The list operations on the real main window: the lists' double click, the search box, the
// history box, the menus, the six side panels and the sort state kept in the settings.
#include "tests/addressbook/listopswindow.h"

using namespace listopswindow;

TEST_F(ListOpsWindowTest, DoubleClickTogglesAndKeepsThePositionInBothLists)
{
    // Three entries, addresses c, a, b.
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("c"));
    storeEntry(on(QStringLiteral("井上")), QStringLiteral("a"));
    storeEntry(off(QStringLiteral("江藤")), QStringLiteral("b"));
    open();
    EntryListView *fileG = window->fileList();
    // The double click on row 0 flips 上田's mark, which renames its file and moves it to row 1.
    doubleClickRow(fileG, 0);
    EXPECT_TRUE(QFileInfo::exists(entryPath(off(QStringLiteral("上田")))));
    EXPECT_EQ(fileG->model()->index(1, 0).data().toString(), off(QStringLiteral("上田")));
    // The current row stays 0, so the selection keeps its position, not its entry, and the editor
    // shows 井上, now at row 0.
    EXPECT_EQ(fileG->currentIndex().row(), 0);
    EXPECT_TRUE(fileG->hasFocus());
    EXPECT_EQ(text(QStringLiteral("Text1_4")), QStringLiteral("井上"));
    // The count label reads three entries, one marked and two not.
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelInfo"))->text(), QStringLiteral("3件(■1件 □2件)"));

    // The sorted view by 住所: 井上 (a), 江藤 (b), 上田 (c).
    sortBy(2);
    EntryListView *sorted = window->sortedList();
    ASSERT_TRUE(sorted->isVisible());
    EXPECT_FALSE(fileG->isVisible());
    // Entering the sorted view empties the editor.
    EXPECT_EQ(text(QStringLiteral("Text1_4")), QString());
    // Row 1 is 江藤 (b). The toggle leaves the address order as it was, so the renamed entry stays
    // at row 1 and opens in the editor.
    doubleClickRow(sorted, 1);
    EXPECT_EQ(sorted->model()->index(1, 0).data().toString(), on(QStringLiteral("江藤")));
    EXPECT_EQ(sorted->currentIndex().row(), 1);
    EXPECT_EQ(text(QStringLiteral("Text1_4")), QStringLiteral("江藤"));
    // The opened entry heads both the history box and the stored history.
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboRireki"))->currentText(), line(on(QStringLiteral("江藤"))));
    EXPECT_EQ(historyLines().value(0), line(on(QStringLiteral("江藤"))));
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(ListOpsWindowTest, EnterInTheSearchBoxSelectsTheMatchAndPutsItOnTopOfTheHistory)
{
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("札幌"));
    // Only 井上 has the address 港区, so Enter selects row 1.
    storeEntry(on(QStringLiteral("井上")), QStringLiteral("港区"));
    open();
    auto *box = child<QLineEdit>(QStringLiteral("TextKensaku"));
    box->setFocus();
    typeText(box, QStringLiteral("港区"));
    QTest::keyClick(box, Qt::Key_Return);

    EXPECT_EQ(window->fileList()->currentIndex().row(), 1);
    EXPECT_EQ(text(QStringLiteral("Text1_4")), QStringLiteral("井上"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboRireki"))->currentText(), line(on(QStringLiteral("井上"))));
    // The test expects one beep during this search.
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_EQ(QApplication::focusWidget(), box);

    // Button 15 searches on from there: back at the start, nothing else matches.
    release(QStringLiteral("CommandOp_15"));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Information);
    EXPECT_EQ(prompter.last().title, QStringLiteral("検索"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("検索終了"));
    EXPECT_EQ(QApplication::focusWidget(), box);

    // Ctrl+F from the list: the box with its whole text selected; a click on 全グループ ends there too.
    window->fileList()->setFocus();
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectedText(), QStringLiteral("港区"));
    window->fileList()->setFocus();
    // A click on 全グループ also sends focus back to the search box.
    click(QStringLiteral("CheckAllGro"));
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("CheckAllGro"))->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), box);
}

TEST_F(ListOpsWindowTest, TheSearchBoxShowsBlanksForIdeographicSpacesBeforeTheRun)
{
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("札幌"));
    open();
    auto *box = child<QLineEdit>(QStringLiteral("TextKensaku"));
    box->setFocus();
    // The typed text holds an ideographic space between the words.
    typeText(box, QStringLiteral("港区　芝"));
    QString boxAtMessage;
    // The hook records the box text at the moment the message shows, which proves the spaces were
    // replaced before the search ran.
    prompter.onMessage = [&] { boxAtMessage = box->text(); };
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().text, QStringLiteral("検索終了"));
    EXPECT_EQ(boxAtMessage, QStringLiteral("港区 芝"));
    EXPECT_EQ(box->text(), QStringLiteral("港区 芝"));
}

TEST_F(ListOpsWindowTest, ChoosingAHistoryLineOpensItsEntryInItsGroup)
{
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("a"));
    // 井上 sits in group 3, 上田 in group 0.
    storeEntry(on(QStringLiteral("井上")), QStringLiteral("b"), 3);
    open();
    clickRow(window->fileList(), 0);
    auto *groups = child<QComboBox>(QStringLiteral("ComboG"));
    groups->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(groups, Qt::Key_Down);
    ASSERT_EQ(book.currentGroup(), 3);
    clickRow(window->fileList(), 0);
    // The history is newest first: the group-3 entry, then 上田 in group 0.
    ASSERT_EQ(historyLines(), QStringList({line(on(QStringLiteral("井上")), 3), line(on(QStringLiteral("上田")))}));

    auto *history = child<QComboBox>(QStringLiteral("ComboRireki"));
    history->setFocus();
    // One Down picks the second line. The group box returns to 0, 上田 opens at row 0, and that line
    // moves to the top.
    QTest::keyClick(history, Qt::Key_Down);
    EXPECT_EQ(groups->currentIndex(), 0);
    EXPECT_EQ(window->fileList()->currentIndex().row(), 0);
    EXPECT_EQ(text(QStringLiteral("Text1_4")), QStringLiteral("上田"));
    EXPECT_EQ(historyLines(), QStringList({line(on(QStringLiteral("上田"))), line(on(QStringLiteral("井上")), 3)}));
    EXPECT_EQ(history->currentIndex(), 0);
}

TEST_F(ListOpsWindowTest, GroupMenuComesFromButton23AndTheRightButtonOverEitherList)
{
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("a"));
    open();
    QMenu *menu = window->groupMenu();
    // Side panel 2 is open when button 23 is released.
    trigger(menu, QStringLiteral("mGro_2"));
    ASSERT_TRUE(panelShown(2));
    release(QStringLiteral("CommandOp_23"));
    EXPECT_FALSE(panelShown(2));
    EXPECT_TRUE(menu->isVisible());
    // These four items are enabled with only one entry in the group.
    for (const QString &item :
         {QStringLiteral("mGroA_1"), QStringLiteral("mGroA_2"), QStringLiteral("mGro_0"), QStringLiteral("mGro_3")})
        EXPECT_TRUE(menu->findChild<QAction *>(item)->isEnabled()) << item.toStdString();
    menu->hide();

    trigger(menu, QStringLiteral("mGroA_2"));
    ASSERT_TRUE(panelShown(5));
    // A right press over the file list's viewport hides panel 5 and opens the group menu.
    QTest::mousePress(window->fileList()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(panelShown(5));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // In the sorted view the same holds for the sorted list with the check menu's panel 6 open.
    sortBy(0);
    trigger(window->checkMenu(), QStringLiteral("mCheck_3"));
    ASSERT_TRUE(panelShown(6));
    QTest::mousePress(window->sortedList()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(panelShown(6));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST_F(ListOpsWindowTest, SortPanelBuildsAndClearsTheSortedView)
{
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("b"));
    storeEntry(off(QStringLiteral("井上")), QStringLiteral("a"));
    open();
    // The count label is teal while unsorted and turns blue when sorted.
    EXPECT_EQ(labelInfoColour(), QColor(0, 128, 128));
    EXPECT_FALSE(child(QStringLiteral("LabelNarabi"))->isVisible());
    clickRow(window->fileList(), 0);
    // The history is saved so the test can check that sorting leaves it alone.
    const QStringList history = historyLines();

    trigger(window->groupMenu(), QStringLiteral("mGroA_1"));
    ASSERT_TRUE(panelShown(4));
    EXPECT_EQ(QApplication::focusWidget(), child(QStringLiteral("ComboNarabi")));
    // Index 2 is 住所. 井上 (a) then leads the sorted view.
    child<QComboBox>(QStringLiteral("ComboNarabi"))->setCurrentIndex(2);
    click(QStringLiteral("CommandNarabi_0"));
    EXPECT_FALSE(panelShown(4));
    EXPECT_TRUE(window->sortedList()->isVisible());
    EXPECT_TRUE(window->sortedList()->hasFocus());
    EXPECT_EQ(window->sortedList()->model()->index(0, 0).data().toString(), off(QStringLiteral("井上")));
    auto *label = child<QLabel>(QStringLiteral("LabelNarabi"));
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("並べ替え：住所"));
    EXPECT_EQ(labelInfoColour(), QColor(0, 0, 255));
    // Building the sorted view empties and unties the editor.
    EXPECT_EQ(text(QStringLiteral("Text1_4")), QString());
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    EXPECT_EQ(historyLines(), history);

    // Marks from the check menu: the sorted view shows the new names.
    trigger(window->checkMenu(), QStringLiteral("mCheck_1"));
    // Check all renames 井上 to its marked name, and the sorted view shows the new name.
    EXPECT_EQ(window->sortedList()->model()->index(0, 0).data().toString(), on(QStringLiteral("井上")));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelInfo"))->text(), QStringLiteral("2件(■2件 □0件)"));

    // The conditional check panel's run.
    trigger(window->checkMenu(), QStringLiteral("mCheck_3"));
    // Index 3 with keyword a: the test expects 上田 (address b) to end unmarked while 井上 keeps its
    // mark.
    child<QComboBox>(QStringLiteral("ComboSearchCheck"))->setCurrentIndex(3);
    auto *keyword = child<QLineEdit>(QStringLiteral("TextSearchCheck"));
    keyword->setFocus();
    typeText(keyword, QStringLiteral("a"));
    click(QStringLiteral("CommandSearchCheck"));
    EXPECT_FALSE(panelShown(6));
    EXPECT_EQ(window->sortedList()->model()->index(1, 0).data().toString(), off(QStringLiteral("上田")));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelInfo"))->text(), QStringLiteral("2件(■1件 □1件)"));

    // Button 16 shows the sort panel, and its second button returns to the plain file list.
    release(QStringLiteral("CommandOp_16"));
    click(QStringLiteral("CommandNarabi_1"));
    EXPECT_FALSE(panelShown(4));
    EXPECT_FALSE(window->sortedList()->isVisible());
    EXPECT_TRUE(window->fileList()->isVisible());
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(labelInfoColour(), QColor(0, 128, 128));
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(ListOpsWindowTest, GroupNamePanelRenamesAndShowsTheGroupAnew)
{
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("a"));
    open();
    clickRow(window->fileList(), 0);
    trigger(window->groupMenu(), QStringLiteral("mGro_0"));
    ASSERT_TRUE(panelShown(3));
    auto *name = child<QLineEdit>(QStringLiteral("TextGName"));
    // The name box opens with the current group's name, wholly selected, so typing replaces it.
    EXPECT_EQ(name->text(), book.groups().names.value(0));
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(name->selectedText(), name->text());
    typeText(name, QStringLiteral("仕事/私用"));
    click(QStringLiteral("CommandGName"));
    // The ASCII slash becomes a full-width slash in the group box.
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboG"))->itemText(0), QStringLiteral("仕事／私用"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboG"))->currentIndex(), 0);
    EXPECT_FALSE(panelShown(3));
    // The rename clears the file list's selection.
    EXPECT_FALSE(window->fileList()->currentIndex().isValid());
    EXPECT_EQ(text(QStringLiteral("Text1_4")), QStringLiteral("上田")); // the editor stays
}

TEST_F(ListOpsWindowTest, BulkCopyDeleteAndRefreshReachTheFiles)
{
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("b"));
    storeEntry(off(QStringLiteral("井上")), QStringLiteral("a"));
    open();
    clickRow(window->fileList(), 0);
    auto *groups = child<QComboBox>(QStringLiteral("ComboG"));

    // Copy the checked entries into group 2: nothing here changes.
    trigger(window->groupMenu(), QStringLiteral("mGro_1"));
    ASSERT_TRUE(panelShown(1));
    auto *target = child<QComboBox>(QStringLiteral("ComboGCopy"));
    EXPECT_EQ(target->count(), groups->count());
    EXPECT_EQ(target->currentIndex(), 0);
    // The target is group 2. Option 0 copies only marked entries, so 上田 is copied and 井上 is not.
    target->setCurrentIndex(2);
    choose(QStringLiteral("OptionGCopy_0"));
    prompter.answer(Prompter::Answer::Yes);
    click(QStringLiteral("CommandGCopy"));
    EXPECT_TRUE(QFileInfo::exists(entryPath(on(QStringLiteral("上田")), 2)));
    EXPECT_FALSE(QFileInfo::exists(entryPath(off(QStringLiteral("井上")), 2)));
    EXPECT_EQ(prompter.messageTexts().back(), QStringLiteral("一括コピーが完了しました"));
    EXPECT_FALSE(panelShown(1));
    // Group 0 keeps both rows, its selection and its editor.
    EXPECT_EQ(window->fileList()->model()->rowCount(), 2);
    EXPECT_EQ(window->fileList()->currentIndex().row(), 0);
    EXPECT_EQ(text(QStringLiteral("Text1_4")), QStringLiteral("上田"));

    // A file added from outside shows after 最新の情報に更新.
    storeEntry(on(QStringLiteral("江藤")), QStringLiteral("c"));
    trigger(window->groupMenu(), QStringLiteral("mGro_3"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelInfo"))->text(), QStringLiteral("3件(■2件 □1件)"));
    EXPECT_TRUE(window->fileList()->hasFocus());

    // Delete them all while sorted: the sorted view is rebuilt empty; the editor stays.
    sortBy(2);
    clickRow(window->sortedList(), 0);
    const QStringList history = historyLines();
    trigger(window->groupMenu(), QStringLiteral("mGro_2"));
    // Option 1 removes every entry of the group, marked or not.
    choose(QStringLiteral("OptionGDel_1"));
    prompter.answer(Prompter::Answer::Yes);
    click(QStringLiteral("CommandGDel"));
    EXPECT_EQ(prompter.messageTexts().back(), QStringLiteral("一括削除が完了しました"));
    EXPECT_FALSE(panelShown(2));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelInfo"))->text(), QStringLiteral("0件(■0件 □0件)"));
    EXPECT_TRUE(window->sortedList()->isVisible());
    EXPECT_EQ(window->sortedList()->model()->rowCount(), 0);
    EXPECT_TRUE(window->sortedList()->hasFocus());
    // The editor keeps 井上 and the history is unchanged.
    EXPECT_EQ(text(QStringLiteral("Text1_4")), QStringLiteral("井上"));
    EXPECT_EQ(historyLines(), history);
    // Every queued answer was used.
    EXPECT_TRUE(prompter.exhausted());
}

TEST_F(ListOpsWindowTest, HonorificPanelListAndBulkChangeAndTheEnterKey)
{
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("a"));
    storeEntry(off(QStringLiteral("井上")), QStringLiteral("b"));
    open();
    clickRow(window->fileList(), 1);
    const QStringList history = historyLines();
    auto *box0 = window->honorificBox(0);
    auto *box1 = window->honorificBox(1);
    // The boxes' current texts are saved to check that registering does not change them.
    const QStringList shown = {box0->currentText(), box1->currentText()};

    trigger(window->groupMenu(), QStringLiteral("mGroA_2"));
    ASSERT_TRUE(panelShown(5));
    auto *honorific = child<QLineEdit>(QStringLiteral("TextKEISYOUop"));
    honorific->setFocus();
    typeText(honorific, QStringLiteral("先生"));
    // Registering adds 先生 as the fifth item of both boxes.
    click(QStringLiteral("CommandKEISYOUop_8"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("先生 を登録しました"));
    for (int k = 0; k < 2; ++k) {
        QComboBox *box = window->honorificBox(k);
        ASSERT_EQ(box->count(), 5);
        EXPECT_EQ(box->itemText(4), QStringLiteral("先生"));
        EXPECT_EQ(box->currentText(), shown[k]);
    }

    // Option 1 sets 先生 as the first honorific of every entry, marked or not.
    choose(QStringLiteral("OptionKEISYOUop_1"));
    prompter.answer(Prompter::Answer::Yes);
    click(QStringLiteral("CommandKEISYOUop_1"));
    EXPECT_EQ(prompter.messageTexts().back(), QStringLiteral("一括変更が完了しました"));
    EXPECT_EQ(store::ReadRecordFile(entryPath(on(QStringLiteral("上田")))).honorific1, QStringLiteral("先生"));
    EXPECT_EQ(store::ReadRecordFile(entryPath(off(QStringLiteral("井上")))).honorific1, QStringLiteral("先生"));
    EXPECT_FALSE(panelShown(5));
    // The bulk change empties the editor, while the first box now shows 先生.
    EXPECT_EQ(text(QStringLiteral("Text1_4")), QString());
    EXPECT_EQ(text(QStringLiteral("Text1_1")), QString());
    EXPECT_EQ(box0->currentText(), QStringLiteral("先生"));
    EXPECT_EQ(historyLines(), history);

    // Enter in the boxes moves on to Name2 and to the postal code.
    box0->setFocus();
    QTest::keyClick(box0, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child(QStringLiteral("Text1_5")));
    box1->setFocus();
    QTest::keyClick(box1, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), child(QStringLiteral("Text1_0")));
    EXPECT_EQ(box1->count(), 5);
}

TEST_F(ListOpsWindowTest, AGroupSwitchHidesEverySidePanel)
{
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("a"));
    open();
    // Button 16 and the five menu items below open all six side panels at once.
    release(QStringLiteral("CommandOp_16"));
    for (const char *item : {"mGroA_2", "mGro_0", "mGro_1", "mGro_2"})
        trigger(window->groupMenu(), QString::fromLatin1(item));
    trigger(window->checkMenu(), QStringLiteral("mCheck_3"));
    for (int n = 1; n <= 6; ++n)
        ASSERT_TRUE(panelShown(n)) << n;
    auto *groups = child<QComboBox>(QStringLiteral("ComboG"));
    groups->setFocus();
    // One Down moves to group 1 and hides every panel.
    QTest::keyClick(groups, Qt::Key_Down);
    EXPECT_EQ(book.currentGroup(), 1);
    for (int n = 1; n <= 6; ++n)
        EXPECT_FALSE(panelShown(n)) << n;
}

TEST_F(ListOpsWindowTest, SortStateAndHonorificListSurviveTheNextStart)
{
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("b"));
    storeEntry(off(QStringLiteral("井上")), QStringLiteral("a"));
    open();
    trigger(window->groupMenu(), QStringLiteral("mGroA_2"));
    auto *honorific = child<QLineEdit>(QStringLiteral("TextKEISYOUop"));
    honorific->setFocus();
    typeText(honorific, QStringLiteral("先生"));
    click(QStringLiteral("CommandKEISYOUop_8"));
    release(QStringLiteral("CommandOp_16"));
    // The radio choice is set before sorting, so it is saved with the sort.
    child<QRadioButton>(QStringLiteral("OptionNarabi_1"))->setChecked(true);
    sortBy(2);
    ASSERT_TRUE(window->sortedList()->isVisible());
    // The wiring goes before the window it refers to; both go before the next start reads the
    // settings.
    window->close();
    wiring.reset();
    window.reset();

    // The next run: the sort is restored, the first entry was opened before it.
    AddressBook book2(prompter, desktop);
    book2.setDataRoot(book.dataRoot());
    book2.setExchangeFolder(book.exchangeFolder());
    ListActions actions2(book2);
    MainWindow window2(book2);
    ListWiring wiring2(window2, actions2);
    ASSERT_TRUE(window2.startUp({}));
    EXPECT_TRUE(book2.sortedView());
    // The restored sort by 住所: 井上 (a) before 上田 (b).
    EXPECT_EQ(book2.listNarabi(), QStringList({off(QStringLiteral("井上")), on(QStringLiteral("上田"))}));
    EXPECT_EQ(window2.findChild<QLabel *>(QStringLiteral("LabelNarabi"))->text(), QStringLiteral("並べ替え：住所"));
    EXPECT_TRUE(window2.findChild<QRadioButton *>(QStringLiteral("OptionNarabi_1"))->isChecked());
    EXPECT_EQ(actions2.history().top(),
              listops::HistoryEntry(on(QStringLiteral("上田")), 0, book2.groups().names.value(0)));
    // The first entry went into the history while the editor stays empty.
    EXPECT_EQ(book2.field(store::Name1), QString());
    EXPECT_EQ(window2.honorificBox(1)->count(), 5);
    EXPECT_EQ(window2.honorificBox(1)->itemText(4), QStringLiteral("先生"));

    // Started by a sibling program, the list stays unsorted.
    AddressBook book3(prompter, desktop);
    book3.setDataRoot(book.dataRoot());
    book3.setExchangeFolder(book.exchangeFolder());
    ListActions actions3(book3);
    MainWindow window3(book3);
    ListWiring wiring3(window3, actions3);
    // The start argument alone makes the difference from the run above.
    ASSERT_TRUE(window3.startUp({QStringLiteral("vapp5")}));
    EXPECT_FALSE(book3.sortedView());
}
