// The window driven as a user does: the four picture buttons, the export panel, a dropped
// file, a clipboard import and the hover highlight.
#include "platform/testing/recordingdesktop.h"
#include "store/groupnames.h"
#include "tests/tool/toolfixture.h"
#include "tool/csvlayout.h"
#include "tool/toolmessages.h"
#include "tool/ui/toolwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

using namespace tooltest;
using namespace tool;

namespace {

// Each test gets a home folder with the tool's layout and a tivex.ini that selects group 1 and
// names groups 0 and 1. Group 1 holds a marked 山田 with a memo and an unmarked 佐藤. The window is
// shown and exposed before any test runs, since visibility and focus checks need that.
class ToolWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(dir.path(QStringLiteral("home")));
        places = ToolPlaces{dir.path(QStringLiteral("home/")), dir.path(QStringLiteral("prog/marbello")),
                            dir.path(QStringLiteral("config"))};
        root = places.driveRoot;
        // The layout has to exist before putRecord writes into group 1's folder.
        store::EnsureDataLayout(root, store::Layout::Tool);
        QStringList tivex{QStringLiteral("1"), QStringLiteral("家族"), QStringLiteral("友人")};
        dir.writeLines(QStringLiteral("home/Tiv_Data/tivex.ini"), tivex);
        putRecord(root, 1, QStringLiteral("■  山田"), record(QStringLiteral("山田"), QStringLiteral("メモ")));
        putRecord(root, 1, QStringLiteral("□  佐藤"), record(QStringLiteral("佐藤")));
        // The scripted prompter and the recording desktop take the window's messages, dialogs and
        // opened files, so tests read them back instead of showing them.
        window = std::make_unique<ui::ToolWindow>(places, prompter, desktop);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Looks a child up by object name. A missing name is reported by name, and null is returned.
    template <typename T = QWidget> T *find(const QString &name)
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // The texts of the group's list, in the order shown.
    QStringList fileList()
    {
        QStringList out;
        auto *list = find<QListWidget>(QStringLiteral("FileG"));
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    QString info() { return find<QLabel>(QStringLiteral("LabelInfo"))->text(); }
    // QTest clicks at the widget's centre when no position is given.
    void click(const QString &name) { QTest::mouseClick(find(name), Qt::LeftButton); }

    testsupport::TempDir dir;
    ToolPlaces places;
    QString root;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    std::unique_ptr<ui::ToolWindow> window;
};

} // namespace

TEST_F(ToolWindowTest, StartsWithItsControlsAndTheRememberedGroup)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Travik[Wendaloomアプリ]"));
    // The window has a fixed starting size.
    EXPECT_EQ(window->size(), QSize(598, 423));
    EXPECT_EQ(find<QLabel>(QStringLiteral("LabelVVer"))->text(), QStringLiteral("Ver. 23.00"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("LabelW_0"))->text(),
              QStringLiteral("　Wendaloomアプリ　インポート＆エクスポート"));
    auto *combo = find<QComboBox>(QStringLiteral("ComboG"));
    // 60 groups; index 1 is the one remembered in tivex.ini. Group 2 has no name there, so it
    // shows the placeholder, and group 30 shows its default name.
    EXPECT_EQ(combo->count(), 60);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("友人"));
    EXPECT_EQ(combo->itemText(2), store::kPlaceholderGroupName);
    EXPECT_EQ(combo->itemText(30), QStringLiteral("ｸﾞﾙｰﾌﾟ 30"));
    EXPECT_EQ(combo->toolTip(), QStringLiteral("グループの選択"));
    EXPECT_EQ(fileList(), (QStringList{QStringLiteral("■  山田"), QStringLiteral("□  佐藤")}));
    // The label holds LF where summaryText writes CR LF.
    EXPECT_TRUE(info().startsWith(QStringLiteral("保存：2件(■1件 □1件)\nサイズ：")));
    const QStringList captions = {QStringLiteral("説明書（よくお読みの上操作して下さい）"),
                                  QStringLiteral("エクスポート（バックアップ）"),
                                  QStringLiteral("Marbello帳⇒エクセル"),
                                  QStringLiteral("インポート用テンプレート"),
                                  QStringLiteral("(白紙のテンプレート)"),
                                  QStringLiteral("インポート実行")};
    // LabelW_2 to LabelW_7 carry these captions in order.
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(find<QLabel>(QStringLiteral("LabelW_%1").arg(i + 2))->text(), captions[i]);
    EXPECT_EQ(find<QLabel>(QStringLiteral("LabelW_9"))->text(), QStringLiteral("エクセル⇒Marbello帳"));
    // The export panel starts hidden and sits at LabelW_8's position with its width.
    QWidget *panel = find(QStringLiteral("PictureOutPut"));
    QWidget *place = find(QStringLiteral("LabelW_8"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->x(), place->x());
    EXPECT_EQ(panel->y(), place->y());
    EXPECT_EQ(panel->width(), place->width());
    EXPECT_FALSE(find(QStringLiteral("PictureNBar_0"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("ShapeCMask_0"))->isVisible());
    // tiv.ini is written when the window starts.
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("Tiv_Data/tiv.ini")));

    // Another group.
    combo->setCurrentIndex(0);
    // Group 0 has no entries; switching groups asks nothing.
    EXPECT_TRUE(fileList().isEmpty());
    EXPECT_EQ(info(), QStringLiteral("保存：0件(■0件 □0件)\nサイズ：0Bytes"));
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(ToolWindowTest, ManualTemplateAndEmptyGroup)
{
    // Image1_0 opens the manual and Image1_2 writes the template and opens it; each goes to the
    // desktop, in that order.
    click(QStringLiteral("Image1_0"));
    click(QStringLiteral("Image1_2"));
    ASSERT_EQ(desktop.opened.size(), 2u);
    EXPECT_EQ(desktop.opened[0], places.programFolder + QStringLiteral("/kolvo.htm"));
    const QString templ = dir.path(QStringLiteral("config/marbello/インポート用雛型.csv"));
    EXPECT_EQ(desktop.opened[1], templ);
    // The template is the header line in CP932 followed by CR LF.
    EXPECT_EQ(readAll(templ), cp932(csvHeaderLine()) + "\r\n");
    EXPECT_TRUE(prompter.calls().empty());

    // Group 5 is empty, so the export button gives an information message instead of the panel.
    find<QComboBox>(QStringLiteral("ComboG"))->setCurrentIndex(5);
    click(QStringLiteral("Image1_1"));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("このグループにはデータの登録がありません\r\nバックアップを中止します"));
    EXPECT_EQ(prompter.last().icon, Icon::Information);
    EXPECT_EQ(prompter.last().title, kCaption);
    EXPECT_FALSE(find(QStringLiteral("PictureOutPut"))->isVisible());
}

TEST_F(ToolWindowTest, ExportPanel)
{
    // Opening the panel fills the title with the group's name, focuses the export button and
    // starts in mode 0.
    click(QStringLiteral("Image1_1"));
    QWidget *panel = find(QStringLiteral("PictureOutPut"));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("TextCsvTitle"))->text(), QStringLiteral("友人"));
    EXPECT_EQ(window->focusWidget(), find(QStringLiteral("CommandOutPut_0")));
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("OptionOutput_0"))->isChecked());

    // Cancel closes the panel without any message.
    click(QStringLiteral("CommandOutPut_1"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(prompter.calls().empty());

    click(QStringLiteral("Image1_1"));
    click(QStringLiteral("OptionOutput_1"));
    // Option 1 exports the marked entries only, so 山田 is written and 佐藤 is not.
    EXPECT_EQ(window->exportMode(), ExportMode::MarkedOnly);
    const QString out = dir.path(QStringLiteral("友人.csv"));
    prompter.answerFile(out);
    click(QStringLiteral("CommandOutPut_0"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(prompter.calls()[0].kind, platform::testing::ScriptedPrompter::Call::SaveFile);
    // The save dialog proposes the title as the file name.
    EXPECT_EQ(QFileInfo(prompter.calls()[0].text).fileName(), QStringLiteral("友人"));
    EXPECT_EQ(prompter.last().text, out + QStringLiteral("\r\nエクスポート完了"));
    const QByteArray csv = readAll(out);
    EXPECT_TRUE(csv.contains(cp932(QStringLiteral("山田"))));
    EXPECT_FALSE(csv.contains(cp932(QStringLiteral("佐藤"))));
    // After the message, the written CSV is opened on the desktop.
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], out);
    EXPECT_FALSE(find(QStringLiteral("PictureNBar_0"))->isVisible());

    // The mode stays for the rest of the run.
    click(QStringLiteral("Image1_1"));
    // The mode chosen stays checked when the panel opens again.
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("OptionOutput_1"))->isChecked());
}

TEST_F(ToolWindowTest, ExportPanelWritesUtf8WhenAsked)
{
    click(QStringLiteral("Image1_1"));
    auto *utf8 = find<QCheckBox>(QStringLiteral("CheckUtf8"));
    ASSERT_TRUE(utf8->isVisible());
    // Exports are in code page 932 unless this box is checked.
    EXPECT_FALSE(utf8->isChecked()); // code page 932 unless asked
    utf8->click();
    const QString out = dir.path(QStringLiteral("utf8.csv"));
    prompter.answerFile(out);
    click(QStringLiteral("CommandOutPut_0"));
    EXPECT_EQ(prompter.last().text, out + QStringLiteral("\r\nエクスポート完了"));
    const QByteArray csv = readAll(out);
    // A UTF-8 export begins with the byte order mark, then the header line in UTF-8.
    EXPECT_TRUE(csv.startsWith(QByteArray(QByteArray("\xEF\xBB\xBF") + csvHeaderLine().toUtf8())));
    EXPECT_TRUE(csv.contains(QStringLiteral("山田").toUtf8()));
}

TEST_F(ToolWindowTest, EnterPressesTheFocusedExportButton)
{
    click(QStringLiteral("Image1_1"));
    ASSERT_EQ(window->focusWidget(), find(QStringLiteral("CommandOutPut_0")));
    prompter.answerFile(QString()); // the save dialog, cancelled
    // Enter on the focused export button acts as a click; the cancelled save dialog still closes
    // the panel and adds no further message.
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(find(QStringLiteral("PictureOutPut"))->isVisible());
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].kind, platform::testing::ScriptedPrompter::Call::SaveFile);
    EXPECT_EQ(prompter.calls()[0].title, QStringLiteral("CSVファイルにデータを保存"));

    // On the cancel button Enter only closes the panel.
    click(QStringLiteral("Image1_1"));
    find(QStringLiteral("CommandOutPut_1"))->setFocus();
    // Enter on the cancel button closes the panel without a save dialog, so the call count stays
    // at one.
    QTest::keyClick(find(QStringLiteral("CommandOutPut_1")), Qt::Key_Return);
    EXPECT_FALSE(find(QStringLiteral("PictureOutPut"))->isVisible());
    EXPECT_EQ(prompter.calls().size(), 1u);
}

TEST_F(ToolWindowTest, ClipboardImportThroughTheButton)
{
    // A header row and two rows, tab-separated; 山田 already exists in group 1.
    desktop.clipboard = QStringLiteral("郵便番号\t住所１\t住所２\t会社名など\t氏名１\r\n"
                                       "1\t\t\t\t山田\r\n"
                                       "2\t\t\t\t鈴木\r\n");
    prompter.answer(Answer::Yes); // start
    // Answers are used in order: Yes to start the import, then No to the question about the
    // existing 山田.
    prompter.answer(Answer::No);  // 山田 exists: keep it
    click(QStringLiteral("Image1_3"));
    EXPECT_TRUE(prompter.exhausted());
    const std::vector<QString> texts = prompter.messageTexts();
    // Four messages: the start question, the question about 山田, the new name, then the result. The
    // header row is not counted, so 2 rows succeed.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2], QStringLiteral("■  山田   1として登録します"));
    EXPECT_EQ(texts[3], QStringLiteral("2件成功　0件失敗しました"));
    // Keeping the old 山田 stores the new row under the name with "   1" added.
    EXPECT_EQ(fileList(), (QStringList{QStringLiteral("■  山田"), QStringLiteral("■  山田   1"),
                                       QStringLiteral("■  鈴木"), QStringLiteral("□  佐藤")}));
    EXPECT_TRUE(info().startsWith(QStringLiteral("保存：4件(■3件 □1件)")));
    EXPECT_FALSE(find(QStringLiteral("PictureNBar_0"))->isVisible());
}

TEST_F(ToolWindowTest, FileDroppedOnTheImportButton)
{
    dir.writeLines(QStringLiteral("drop.csv"), {csvHeaderLine(), QStringLiteral("1,,,,中村,,,,,,,,,,,,,,,,,メモ")});
    // Sends the button a drag-enter and then a drop carrying data.
    auto drop = [this](QMimeData *data) {
        QWidget *target = find(QStringLiteral("Image1_3"));
        // Without a drag in progress the application routes no drop; hand it to the button
        // as its own event handling would receive it.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // QWidget::event is protected, so it is called through the public QObject base.
        static_cast<QObject *>(target)->event(&enter);
        // An accepted drag-enter means the button takes this data.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject *>(target)->event(&event);
    };
    QMimeData file;
    // The second URL names a file that is not there; the result counts the one row of drop.csv.
    file.setUrls({QUrl::fromLocalFile(dir.path(QStringLiteral("drop.csv"))),
                  QUrl::fromLocalFile(dir.path(QStringLiteral("x")))});
    prompter.answer(Answer::Yes);
    drop(&file);
    ASSERT_FALSE(prompter.calls().empty());
    EXPECT_EQ(prompter.last().text, QStringLiteral("1件成功　0件失敗しました"));
    EXPECT_TRUE(fileList().contains(QStringLiteral("■  中村")));
    // 中村 is stored as marked, bringing the group to 3 entries.
    EXPECT_TRUE(info().startsWith(QStringLiteral("保存：3件(■2件 □1件)")));

    prompter.clear();
    QMimeData text;
    text.setText(QStringLiteral("ただの文字"));
    drop(&text);
    ASSERT_EQ(prompter.calls().size(), 1u);
    // Dropped plain text gives the unreadable-file message with the text itself in place of a
    // path.
    EXPECT_EQ(prompter.last().text, QStringLiteral("ファイルを読み込めません\r\nただの文字"));
    // Nothing is added by the text drop.
    EXPECT_EQ(fileList().size(), 3);
}

namespace {
// A mouse move over a widget as the window system delivers it to the widget under the pointer.
void moveOver(QWidget *w, QPoint at)
{
    // A move with no buttons pressed, with both the local and the global position.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Sent straight to the widget, without going through the window system.
    QCoreApplication::sendEvent(w, &move);
}
} // namespace

TEST_F(ToolWindowTest, HoverHighlightFollowsThePictureButtons)
{
    QWidget *mask = find(QStringLiteral("ShapeCMask_0"));
    // Over each of the four picture buttons, the mask shows with that button's geometry.
    for (int i = 0; i < 4; ++i) {
        QWidget *button = find(QStringLiteral("Image1_%1").arg(i));
        moveOver(button, QPoint(20, 20));
        EXPECT_TRUE(mask->isVisible()) << i;
        EXPECT_EQ(mask->geometry(), button->geometry()) << i;
    }
    // Over a caption label the mask hides.
    moveOver(find(QStringLiteral("LabelW_7")), QPoint(5, 5));
    EXPECT_FALSE(mask->isVisible());
    moveOver(find(QStringLiteral("Image1_1")), QPoint(20, 20));
    EXPECT_TRUE(mask->isVisible());
    // Over the window background the mask hides.
    moveOver(window.get(), QPoint(290, 410)); // the window background
    EXPECT_FALSE(mask->isVisible());
}

TEST_F(ToolWindowTest, AManualWithoutAViewerIsTold)
{
    // The desktop fails to open the file, so the manual cannot be shown.
    desktop.openSucceeds = false;
    click(QStringLiteral("Image1_0"));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Icon::Warning);
    EXPECT_EQ(prompter.last().title, kCaption);
    // The warning names the manual's full path.
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("説明書を開けません\r\n") + places.programFolder + QStringLiteral("/kolvo.htm"));
}

TEST_F(ToolWindowTest, ADataFolderThatCannotBeMadeIsTold)
{
    // A file stands where the data folder belongs.
    dir.writeBytes(QStringLiteral("other/Tiv_Data"), "in the way");
    // Another home whose Tiv_Data is taken by a file, with its own config folder.
    const ToolPlaces other{dir.path(QStringLiteral("other/")), places.programFolder,
                           dir.path(QStringLiteral("config2"))};
    platform::testing::ScriptedPrompter told;
    // The constructor reports the failure through the prompter it is given.
    ui::ToolWindow blocked(other, told, desktop);
    ASSERT_FALSE(told.calls().empty());
    EXPECT_EQ(told.calls()[0].icon, Icon::Warning);
    EXPECT_EQ(told.calls()[0].title, kCaption);
    EXPECT_TRUE(told.calls()[0].text.startsWith(QStringLiteral("データフォルダを作成できません\r\n")))
        << told.calls()[0].text;
    // The file in the way is left as it was.
    EXPECT_EQ(dir.readBytes(QStringLiteral("other/Tiv_Data")), QByteArray("in the way"));
}
