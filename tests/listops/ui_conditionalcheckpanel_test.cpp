/*
 * Drives ConditionalCheckPanel with mouse and key events sent to its child widgets, which are
 * found by object name. runRequested is connected to runConditionalCheck with a GroupView of a
 * temporary folder and a ScriptedPrompter, so clicking the run button performs the check. The
 * tests then read the renamed files, the view's fileG, the keyword box and the prompter's recorded
 * calls.
 */
#include "listops/ui/conditionalcheckpanel.h"

#include "platform/testing/scriptedprompter.h"
#include "search_testdata.h"
#include "search_uievents.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace listops;
using namespace listopstest;
using platform::testing::ScriptedPrompter;

namespace {

// The order is "all items", eleven named fields, then data 1 to 9 and データ10, for 22 entries. Index
// 5 is 氏名１.
QStringList checkItems()
{
    QStringList items = {QStringLiteral("すべての項目"), QStringLiteral("Index"),      QStringLiteral("郵便番号"),
                         QStringLiteral("住所"),         QStringLiteral("会社名など"), QStringLiteral("氏名１"),
                         QStringLiteral("氏名２"),       QStringLiteral("電話"),       QStringLiteral("メールアドレス"),
                         QStringLiteral("URL"),          QStringLiteral("メモ１"),     QStringLiteral("メモ２")};
    for (int i = 1; i <= 9; ++i)
        items << QStringLiteral("データ ") + QString::number(i);
    items << QStringLiteral("データ10");
    return items;
}

// A missing child is reported as a test failure but still returned as null, so the caller's
// dereference would crash the test.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

TEST(ConditionalCheckPanel, RunChecksByFieldShowsTheNormalizedKeywordAndCloses)
{
    DataFolder data;
    data.addEntry(0, QStringLiteral("山田太郎"), false);
    data.addEntry(0, QStringLiteral("佐藤"), true);
    GroupView view = data.view(0);
    ScriptedPrompter prompter;

    ui::ConditionalCheckPanel panel;
    panel.setItems(checkItems());
    EXPECT_EQ(panel.objectName(), QStringLiteral("PictureGSubMenu_6"));
    EXPECT_EQ(child<QLabel>(panel, "LabelVVer_9")->text(), QStringLiteral("　条件チェック"));
    EXPECT_EQ(
        child<QLabel>(panel, "Label4_6")->text(),
        QStringLiteral(
            "選択した項目内にキーワードを含むデータのみを■（チェックON）、含まないデータは□（チェックOFF）にします"));
    EXPECT_EQ(child<QToolButton>(panel, "CommandOp_36")->toolTip(), QStringLiteral("閉じる"));
    // The panel only emits runRequested; the check runs because this handler passes it the view
    // and the prompter.
    QObject::connect(&panel, &ui::ConditionalCheckPanel::runRequested,
                     [&] { panel.runConditionalCheck(view, prompter); });

    panel.openPanel();
    auto *combo = child<QComboBox>(panel, "ComboSearchCheck");
    ASSERT_EQ(combo->count(), 22);
    combo->setCurrentIndex(5); // 氏名１
    auto *box = child<QLineEdit>(panel, "TextSearchCheck");
    // The keyword is typed with a full-width space between the words and in the reverse of the
    // stored name's order.
    typeText(box, QStringLiteral("太郎　山田"));
    click(child<QPushButton>(panel, "CommandSearchCheck"), Qt::LeftButton);

    // Only 山田太郎 holds both words, so it gets ■. 佐藤, which started checked, is switched to □
    // because it lacks them.
    EXPECT_EQ(data.list(0), (QStringList{checked(QStringLiteral("山田太郎")), unchecked(QStringLiteral("佐藤"))}));
    // The view's fileG is reread after the renames, so it matches the folder.
    EXPECT_EQ(view.fileG, data.list(0));
    // The full-width space is written back to the box as an ASCII space.
    EXPECT_EQ(box->text(), QStringLiteral("太郎 山田"));
    EXPECT_FALSE(panel.isVisible());
    // A run that finds entries shows no message.
    EXPECT_TRUE(prompter.calls().empty());
    // The field and the keyword stay for the next run.
    EXPECT_EQ(panel.position(), 5);
    EXPECT_EQ(panel.keyword(), QStringLiteral("太郎 山田"));
}

TEST(ConditionalCheckPanel, EmptyGroupKeepsThePanelOpen)
{
    DataFolder data;
    // Group 3 has no entry files.
    GroupView view = data.view(3);
    ScriptedPrompter prompter;
    ui::ConditionalCheckPanel panel;
    panel.setItems(checkItems());
    QObject::connect(&panel, &ui::ConditionalCheckPanel::runRequested,
                     [&] { panel.runConditionalCheck(view, prompter); });
    panel.openPanel();
    click(child<QPushButton>(panel, "CommandSearchCheck"), Qt::LeftButton);
    // The empty group produces exactly one message, and the panel is not closed.
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().title, QStringLiteral("条件チェック"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("このグループには登録がありません"));
    EXPECT_TRUE(panel.isVisible());
    // The close button acts on the release of any mouse button.
    click(child<QToolButton>(panel, "CommandOp_36"), Qt::RightButton);
    EXPECT_FALSE(panel.isVisible());
}

} // namespace
