/*
 * Checks the group panels (rename, bulk copy, bulk delete, honorifics), the Enter-moves-focus
 * helper and the group menu wiring. Each test uses a shown window and events sent through
 * QApplication::sendEvent. A ScriptedPrompter records every message in calls(), and answer() sets
 * its reply to the following questions. Panels get their group from a GroupSnapshot lambda naming
 * the data root, the group and its entry file names, which Data writes into a temporary folder.
 * Each panel test first checks the frame with expectFrame, then drives the buttons and checks
 * files, signals and prompts.
 */
#include "listops/ui/bulkcopypanel.h"
#include "listops/ui/bulkdeletepanel.h"
#include "listops/ui/groupnamepanel.h"
#include "listops/ui/honorificpanel.h"

#include "picture/picturename.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace listops;
using namespace listops::ui;
using platform::Prompter;
using platform::testing::ScriptedPrompter;

namespace {

// Passed to every panel as its caption; no test here checks where it appears.
const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");
// Entry file name with the checked mark: mark, two-blank gap, name.
QString on(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}
QString off(const QString &name)
{
    return QString(store::kUnchecked) + store::kNameGap + name;
}

// Mouse and key input delivered as the window system would deliver it.
void mouseClick(QWidget *w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // The point is in widget coordinates. The release carries NoButton as the held-buttons state
    // because nothing is held once the button comes up.
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Press and release both carry the text, so a line edit inserts it as if typed.
void keyClick(QWidget *w, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Failure on a missing name is recorded, but null is still returned.
template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Radio buttons are clicked 8 pixels in from the left edge, at their indicator; other widgets are
// clicked at the centre.
void click(QWidget *w, const char *name)
{
    QWidget *c = child<QWidget>(w, name);
    if (auto *radio = qobject_cast<QRadioButton *>(c))
        mouseClick(radio, QPoint(8, radio->height() / 2));
    else
        mouseClick(c, c->rect().center());
}

// Types text into a line edit a character at a time.
void typeInto(QLineEdit *edit, const QString &text)
{
    // Clearing first makes the typed text replace the contents, including text the panel
    // preselected.
    edit->clear();
    for (const QChar ch : text)
        keyClick(edit, Qt::Key_unknown, QString(ch));
}

// Every panel starts hidden, so the frame is checked before any open().
void expectFrame(QWidget *panel, const char *name, const char *band, const QString &title, const char *close)
{
    EXPECT_EQ(panel->objectName(), QString::fromLatin1(name));
    EXPECT_EQ(child<QLabel>(panel, band)->text(), title);
    EXPECT_EQ(child<QToolButton>(panel, close)->toolTip(), QStringLiteral("閉じる"));
    EXPECT_TRUE(panel->isHidden());
}

// One name per group, "グループ" followed by the group number, for kGroupCount groups.
QStringList groupNames()
{
    QStringList names;
    for (int i = 0; i < store::kGroupCount; ++i)
        names << QStringLiteral("グループ%1").arg(i);
    return names;
}

// The constructor creates the folder layout, so put() can write to any group's EntryPath straight
// away.
struct Data
{
    testsupport::TempDir dir;
    Data() { store::EnsureDataLayout(dir.root()); }
    QString root() const { return dir.root(); }
    void put(int group, const QString &entry, const store::AddressRecord &r) const
    {
        store::WriteRecordFile(store::EntryPath(root(), group, entry), r);
    }
};

store::AddressRecord named(const QString &name1)
{
    store::AddressRecord r;
    r[store::Name1] = name1;
    return r;
}

} // namespace

// Rename panel: open() shows and preselects the current name, and the run sends the group, the new
// name and the whole name list.
TEST(GroupPanels, RenamePanelShowsTheNameAndSendsTheSafeName)
{
    QWidget window;
    auto *panel = new GroupNamePanel(&window);
    window.resize(400, 300);
    window.show();
    expectFrame(panel, "PictureGSubMenu_3", "LabelVVer_6", QStringLiteral("　グループ名称"), "CommandOp_33");
    EXPECT_EQ(child<QPushButton>(panel, "CommandGName")->text(), QStringLiteral("変　更"));
    struct Renamed
    {
        int group;
        QString name;
        QStringList names;
    };
    std::vector<Renamed> renamed;
    // Every emission is recorded, so the final size check shows that closing the panel emits
    // nothing.
    QObject::connect(panel, &GroupNamePanel::groupRenamed, [&](int g, const QString &n, const QStringList &l) {
        renamed.push_back({g, n, l});
    });

    // open takes the full name list and the group index; the label and the box both show entry 7.
    panel->open(groupNames(), 7);
    EXPECT_TRUE(panel->isVisible());
    auto *typed = child<QLineEdit>(panel, "TextGName");
    EXPECT_EQ(child<QLabel>(panel, "LabelGName")->text(), QStringLiteral("グループ7"));
    EXPECT_EQ(typed->selectedText(), QStringLiteral("グループ7"));

    // The typed "/" comes back as full-width "／" in the signal's name, in the list at index 7 and
    // in the box itself.
    typeInto(typed, QStringLiteral("仕事/私用"));
    click(panel, "CommandGName");
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(renamed[0].group, 7);
    EXPECT_EQ(renamed[0].name, QStringLiteral("仕事／私用"));
    EXPECT_EQ(renamed[0].names[7], QStringLiteral("仕事／私用"));
    EXPECT_EQ(typed->text(), QStringLiteral("仕事／私用"));
    EXPECT_TRUE(panel->isHidden());

    panel->open(groupNames(), 2);
    click(panel, "CommandOp_33");
    EXPECT_TRUE(panel->isHidden());
    panel->open(groupNames(), 2);
    auto *close = child<QToolButton>(panel, "CommandOp_33");
    // The close button also reacts to a right click.
    mouseClick(close, close->rect().center(), Qt::RightButton);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(renamed.size(), 1);
}

// Copy panel: it refuses the current group as target, then requires a copy option, then asks for
// confirmation before copying.
TEST(GroupPanels, CopyPanelRunsTheCopyIntoTheChosenGroup)
{
    Data d;
    const QString a = on(QStringLiteral("A")), b = off(QStringLiteral("B"));
    d.put(3, a, named(QStringLiteral("A")));
    d.put(3, b, named(QStringLiteral("B")));
    // A picture file is written for A only, so its arrival in group 12 shows the copy carries
    // pictures along.
    d.dir.writeBytes(picture::PictureFileName(d.root(), 3, a).mid(d.root().size()), "BMpicture");
    ScriptedPrompter prompter;
    QWidget window;
    auto *panel = new BulkCopyPanel(
        prompter, kCaption,
        [&] {
            return GroupSnapshot{d.root(), 3, {a, b}};
        },
        &window);
    window.resize(400, 300);
    window.show();
    expectFrame(panel, "PictureGSubMenu_1", "LabelVVer_5", QStringLiteral("　一括コピー"), "CommandOp_31");
    EXPECT_EQ(child<QRadioButton>(panel, "OptionGCopy_0")->text(), QStringLiteral("■（チェックON）のみ一括コピー"));
    EXPECT_EQ(child<QRadioButton>(panel, "OptionGCopy_1")->text(), QStringLiteral("すべてを一括コピー"));
    EXPECT_EQ(child<QPushButton>(panel, "CommandGCopy")->text(), QStringLiteral("実　行"));
    std::vector<int> copied;
    QObject::connect(panel, &BulkCopyPanel::copied, [&](int target) { copied.push_back(target); });

    // The target combo starts on the current group, 3, so the first run hits the same-group
    // message.
    panel->open(groupNames(), 3);
    auto *target = child<QComboBox>(panel, "ComboGCopy");
    EXPECT_EQ(target->count(), store::kGroupCount);
    EXPECT_EQ(target->currentIndex(), 3);
    click(panel, "CommandGCopy");
    EXPECT_EQ(prompter.last().text, QStringLiteral("同じグループへのコピーはできません"));
    // With a different target but no option chosen, the panel asks for the option and stays open.
    target->setCurrentIndex(12);
    click(panel, "CommandGCopy");
    EXPECT_EQ(prompter.last().text, QStringLiteral("コピー方式を選択して下さい"));
    EXPECT_TRUE(panel->isVisible());

    click(panel, "OptionGCopy_0");
    EXPECT_EQ(panel->option(), BulkOption::MarkedOnly);
    // Yes answers the confirmation that comes before the copy.
    prompter.answer(Prompter::Answer::Yes);
    click(panel, "CommandGCopy");
    EXPECT_EQ(prompter.last().text, QStringLiteral("一括コピーが完了しました"));
    EXPECT_EQ(copied.size(), 1);
    EXPECT_EQ(copied[0], 12);
    EXPECT_TRUE(panel->isHidden());
    // Marked-only copies just A, the one entry with ■.
    EXPECT_EQ(store::ListGroupFolder(store::GroupFolderPath(d.root(), 12)), QStringList{a});
    EXPECT_TRUE(QFileInfo::exists(picture::PictureFileName(d.root(), 12, a)));

    // Opened again, the choice of option stays and the target follows the current group.
    panel->open(groupNames(), 3);
    // Reopening resets the target to the current group but keeps the option chosen before.
    EXPECT_EQ(target->currentIndex(), 3);
    EXPECT_EQ(panel->option(), BulkOption::MarkedOnly);
}

// Delete panel: it needs an option, a No at the confirmation cancels, and a Yes deletes every
// entry.
TEST(GroupPanels, DeletePanelDeletesAndAsksForARefreshBeforeItsMessage)
{
    Data d;
    const QString a = on(QStringLiteral("A")), b = off(QStringLiteral("B"));
    d.put(5, a, named(QStringLiteral("A")));
    d.put(5, b, named(QStringLiteral("B")));
    ScriptedPrompter prompter;
    QWidget window;
    auto *panel = new BulkDeletePanel(
        prompter, kCaption,
        [&] {
            return GroupSnapshot{d.root(), 5, {a, b}};
        },
        &window);
    window.resize(400, 300);
    window.show();
    expectFrame(panel, "PictureGSubMenu_2", "LabelVVer_4", QStringLiteral("　一括削除"), "CommandOp_32");
    EXPECT_EQ(child<QRadioButton>(panel, "OptionGDel_0")->text(), QStringLiteral("■（チェックON）のみ一括削除"));
    EXPECT_EQ(child<QRadioButton>(panel, "OptionGDel_1")->text(), QStringLiteral("すべてを一括削除"));
    // Records how many prompts were already shown when entriesDeleted fires. -1 means it never
    // fired.
    int messagesAtRefresh = -1;
    QObject::connect(panel, &BulkDeletePanel::entriesDeleted,
                     [&] { messagesAtRefresh = int(prompter.calls().size()); });

    panel->open();
    click(panel, "CommandGDel");
    EXPECT_EQ(prompter.last().text, QStringLiteral("削除方式を選択して下さい"));
    click(panel, "OptionGDel_1");
    // A No leaves the files and the panel as they were and emits nothing.
    prompter.answer(Prompter::Answer::No);
    click(panel, "CommandGDel");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(messagesAtRefresh, -1);

    prompter.answer(Prompter::Answer::Yes);
    click(panel, "CommandGDel");
    // The three prompts are the missing option, the confirmation answered No and the one answered
    // Yes. entriesDeleted therefore fires before the completion message, which is the fourth.
    EXPECT_EQ(messagesAtRefresh, 3);
    EXPECT_EQ(prompter.last().text, QStringLiteral("一括削除が完了しました"));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(store::ListGroupFolder(store::GroupFolderPath(d.root(), 5)).isEmpty());
}

// Honorific panel: it adds and removes list entries and bulk-changes honorific 2 for the checked
// entries of group 2.
TEST(GroupPanels, HonorificPanelEditsTheListAndChangesTheGroup)
{
    Data d;
    const QString a = on(QStringLiteral("A")), b = off(QStringLiteral("B"));
    d.put(2, a, named(QStringLiteral("A")));
    d.put(2, b, named(QStringLiteral("B")));
    ScriptedPrompter prompter;
    // The panel reads the list through the lambda below, and the honorificListChanged handler
    // writes changes back here, so each read sees the last change.
    QStringList list = defaultHonorificList();
    QWidget window;
    auto *panel = new HonorificPanel(
        prompter, kCaption,
        [&] {
            return GroupSnapshot{d.root(), 2, {a, b}};
        },
        [&] { return list; }, &window);
    window.resize(400, 400);
    window.show();
    expectFrame(panel, "PictureGSubMenu_5", "LabelVVer_8", QStringLiteral("　敬称"), "CommandOp_35");
    EXPECT_EQ(child<QPushButton>(panel, "CommandKEISYOUop_8")->toolTip(),
              QStringLiteral("この敬称を敬称コンボボックスに追加します"));
    EXPECT_EQ(child<QPushButton>(panel, "CommandKEISYOUop_1")->text(), QStringLiteral("氏名1の敬称を変更"));
    EXPECT_EQ(child<QPushButton>(panel, "CommandKEISYOUop_2")->text(), QStringLiteral("氏名2の敬称を変更"));
    QObject::connect(panel, &HonorificPanel::honorificListChanged, [&](const QStringList &l) { list = l; });
    struct Finished
    {
        bool opened;
        QString path;
    };
    std::vector<Finished> finished;
    QObject::connect(panel, &HonorificPanel::bulkChangeFinished,
                     [&](bool opened, const QString &path, const QString &, const QString &) {
                         finished.push_back({opened, path});
                     });
    panel->open();

    auto *text = child<QLineEdit>(panel, "TextKEISYOUop");
    // _8 registers the box's text at the end of the list and confirms it with a message.
    typeInto(text, QStringLiteral("先生"));
    click(panel, "CommandKEISYOUop_8");
    EXPECT_EQ(list.last(), QStringLiteral("先生"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("先生 を登録しました"));
    // _9 removes the text in the box. A second removal of the same text gets the not-registered
    // message.
    typeInto(text, QStringLiteral("殿"));
    click(panel, "CommandKEISYOUop_9");
    EXPECT_FALSE(list.contains(QStringLiteral("殿")));
    click(panel, "CommandKEISYOUop_9");
    EXPECT_EQ(prompter.last().text, QStringLiteral("登録されていません"));

    // Without an option chosen, the change asks for one first.
    click(panel, "CommandKEISYOUop_2");
    EXPECT_EQ(prompter.last().text, QStringLiteral("変更方式を選択して下さい"));
    click(panel, "OptionKEISYOUop_0");
    prompter.answer(Prompter::Answer::Yes);
    click(panel, "CommandKEISYOUop_2");
    // The second-to-last call is the confirmation and the last is the completion message.
    EXPECT_EQ(prompter.calls()[prompter.calls().size() - 2].text,
              QStringLiteral("このグループの氏名2の敬称の一括変更を実行しますか?"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("一括変更が完了しました"));
    EXPECT_TRUE(panel->isHidden());
    // Only the checked entry A takes the box's text 殿. B, which is not checked, still reads back
    // 様.
    EXPECT_EQ(store::ReadRecordFile(store::EntryPath(d.root(), 2, a)).honorific2, QStringLiteral("殿"));
    EXPECT_EQ(store::ReadRecordFile(store::EntryPath(d.root(), 2, b)).honorific2, QStringLiteral("様"));
    ASSERT_EQ(finished.size(), 1);
    // bulkChangeFinished reports opened as true and A's file path.
    EXPECT_TRUE(finished[0].opened);
    EXPECT_EQ(finished[0].path, store::EntryPath(d.root(), 2, a));
}

// Return or Enter in an editable honorific combo moves focus to the widget given to install, and
// the typed text is not added to the list.
TEST(GroupPanels, EnterInTheHonorificBoxesMovesOnAndTheListKeepsTheShownText)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box0 = new QComboBox(&window);
    box0->setEditable(true);
    auto *name2 = new QLineEdit(&window);
    auto *box1 = new QComboBox(&window);
    box1->setEditable(true);
    auto *postalCode = new QLineEdit(&window);
    for (QWidget *w : {static_cast<QWidget *>(box0), static_cast<QWidget *>(name2), static_cast<QWidget *>(box1),
                       static_cast<QWidget *>(postalCode)})
        layout->addWidget(w);
    applyHonorificList(box0, defaultHonorificList());
    applyHonorificList(box1, defaultHonorificList());
    box0->setEditText(QStringLiteral("先生"));
    EnterMovesFocus::install(box0, name2);
    EnterMovesFocus::install(box1, postalCode);
    window.show();
    window.activateWindow();
    // Lets the show and activation take effect before focus is set, so focusWidget() reflects
    // setFocus.
    QApplication::processEvents();

    box0->setFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The key goes to whatever widget holds focus, not to the combo object, as real input would.
    keyClick(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), name2);
    EXPECT_EQ(box0->count(), 4); // the typed text was not added to the list
    box1->setFocus();
    keyClick(QApplication::focusWidget(), Qt::Key_Enter, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), postalCode);

    // Refilling with a list that contains the shown text keeps that text shown.
    applyHonorificList(box0, {QStringLiteral("様"), QStringLiteral("先生")});
    EXPECT_EQ(box0->count(), 2);
    EXPECT_EQ(box0->currentText(), QStringLiteral("先生"));
}

// Menu actions are found by object name. connectGroupMenu opens the matching panel on the current
// group (4) or calls openSort and refresh, each of which is counted once.
TEST(GroupPanels, GroupMenuItemsOpenThePanels)
{
    ScriptedPrompter prompter;
    QWidget window;
    // An empty snapshot is enough, since no panel is run in this test.
    auto snapshot = [] { return GroupSnapshot{}; };
    GroupMenuTargets t;
    t.rename = new GroupNamePanel(&window);
    t.copy = new BulkCopyPanel(prompter, kCaption, snapshot, &window);
    t.remove = new BulkDeletePanel(prompter, kCaption, snapshot, &window);
    t.honorifics = new HonorificPanel(
        prompter, kCaption, snapshot, [] { return defaultHonorificList(); }, &window);
    t.groupNames = groupNames;
    t.currentGroup = [] { return 4; };
    int sorts = 0, refreshes = 0;
    t.openSort = [&] { ++sorts; };
    t.refresh = [&] { ++refreshes; };
    // The window's menu, built as the window builds it.
    auto *menu = new QMenu(QStringLiteral("グループ"), &window);
    for (const char *name : {"mGroA_1", "mGroA_2", "mGro_0", "mGro_1", "mGro_2", "mGro_3"})
        menu->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
    // Wiring is keyed on the action object names set above, not on the action text.
    connectGroupMenu(menu, t);
    window.resize(400, 400);
    window.show();

    auto trigger = [&](const char *name) { menu->findChild<QAction *>(QString::fromLatin1(name))->trigger(); };
    trigger("mGro_0");
    EXPECT_TRUE(t.rename->isVisible());
    EXPECT_EQ(child<QLineEdit>(t.rename, "TextGName")->text(), QStringLiteral("グループ4"));
    trigger("mGro_1");
    EXPECT_TRUE(t.copy->isVisible());
    EXPECT_EQ(child<QComboBox>(t.copy, "ComboGCopy")->currentText(), QStringLiteral("グループ4"));
    trigger("mGro_2");
    EXPECT_TRUE(t.remove->isVisible());
    trigger("mGroA_2");
    EXPECT_TRUE(t.honorifics->isVisible());
    trigger("mGroA_1");
    trigger("mGro_3");
    // Between them, mGroA_1 and mGro_3 produced one openSort call and one refresh call.
    EXPECT_EQ(sorts, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(prompter.calls().empty());
}
