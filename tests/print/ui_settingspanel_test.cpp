/*
 * Drives a SettingsPanel with made-up mouse and key events and checks its default controls, its
 * layout, the notices it raises and loading settings into it. Each test builds the panel over a
 * ScriptedPrompter and reads that prompter's calls() list to count and inspect the notices the
 * panel asks for. Controls are found by object name through child, which records a failure for a
 * missing name and returns null. Most tests then guard the pointer with ASSERT_TRUE before using
 * it. Mouse clicks go through the panel's native window, so a test must show the panel before it
 * clicks.
 */
#include "platform/testing/scriptedprompter.h"
#include "print/ui/settingspanel.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

using namespace print;
using namespace print::ui;

namespace {

// The caption handed to the panel. The notice test expects it back as the title of each prompt.
const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");

// Searches every descendant for an object of type T with that object name. A missing one is
// recorded as a failure without stopping the test, and null is returned, so the caller must check
// the result before use.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The test programs do not link Qt Test: press and release through the top-level window, so the
// widget under the pointer and the mouse grab are found as with a real mouse.
void click(QWidget *w, Qt::MouseButton button, QPoint at = QPoint(-1, -1))
{
    // The default point (-1, -1) stands for the centre of the widget.
    if (at == QPoint(-1, -1))
        at = w->rect().center();
    QWindow *window = w->window()->windowHandle();
    // A widget that has not been shown has no window handle. The ASSERT then leaves this helper
    // early and the click never happens.
    ASSERT_NE(window, nullptr);
    // The QWindow takes coordinates relative to the top-level widget, so the point is mapped there
    // rather than kept local to w.
    const QPointF local(w->mapTo(w->window(), at));
    const QPointF global(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    // The release carries no held buttons, because the only button was let go by this event.
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
}

// Each character is sent straight to the widget as a KeyPress and KeyRelease pair with
// Qt::Key_unknown and the character as the event text. A QLineEdit inserts that text, and keyboard
// focus is not needed.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Collects the text of every QLabel anywhere below w, in the order findChildren returns them.
QStringList labelTexts(QWidget &w)
{
    QStringList texts;
    for (QLabel *l : w.findChildren<QLabel *>())
        texts << l->text();
    return texts;
}

} // namespace

TEST(SettingsPanel, ShowsEveryControlWithItsCaptionAndDefault)
{
    platform::testing::ScriptedPrompter prompter;
    SettingsPanel panel(prompter, kCaption);
    panel.show();

    // Pairs each line edit's object name with the text it must show when the panel is new.
    const struct
    {
        const char *name;
        const char *value;
    } edits[] = {{"TextLNaga_0", "87.6"}, {"TextLNaga_1", "42.3"}, {"TextLSuu_0", "2"},  {"TextLSuu_1", "6"},
                 {"TextLIchi_0", "20.3"}, {"TextLIchi_1", "20.3"}, {"TextLIchi_2", "0"}, {"TextLIchi_3", "15"}};
    for (const auto &e : edits) {
        // A missing edit has already been recorded as a failure by child, so the loop only skips
        // it.
        if (auto *edit = child<QLineEdit>(panel, e.name)) {
            EXPECT_EQ(edit->text(), QString::fromUtf8(e.value)) << e.name;
        }
    }

    auto *lfs = child<QComboBox>(panel, "TextLFS");
    ASSERT_TRUE(lfs);
    EXPECT_TRUE(lfs->isEditable());
    EXPECT_EQ(lfs->currentText(), QStringLiteral("9"));
    // Five preset sizes, from "8" to "12". The current text "9" is checked separately.
    EXPECT_EQ(lfs->count(), 5);
    EXPECT_EQ(lfs->itemText(0), QStringLiteral("8"));
    EXPECT_EQ(lfs->itemText(4), QStringLiteral("12"));

    auto *font = child<QComboBox>(panel, "ComboFont");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->currentText(), QStringLiteral("ＭＳ ゴシック"));
    // The font list must already be sorted, which is shown by comparing it with a sorted copy of
    // itself.
    QStringList fonts = panel.fontNames();
    QStringList sorted = fonts;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(fonts, sorted);

    auto *comboD = child<QComboBox>(panel, "ComboD");
    ASSERT_TRUE(comboD);
    EXPECT_EQ(comboD->currentIndex(), 0);
    // Thirteen entries, with the option not to print a data item at index 0 as the default.
    EXPECT_EQ(comboD->count(), 13);
    EXPECT_EQ(comboD->itemText(0), QStringLiteral("データ項目を印刷しない"));

    auto *dpop = child<QCheckBox>(panel, "CheckDPOp");
    auto *autoSave = child<QCheckBox>(panel, "CheckAutoSave");
    ASSERT_TRUE(dpop && autoSave);
    EXPECT_FALSE(dpop->isChecked());
    EXPECT_FALSE(autoSave->isChecked());
    EXPECT_EQ(dpop->text(), QStringLiteral("データ印刷時に枠線・罫線を印刷しない"));
    EXPECT_EQ(autoSave->text(), QStringLiteral("登録済みのデータの修正や追記を自動で上書き保存　しない"));
    EXPECT_EQ(child<QCheckBox>(panel, "CheckSC_0")->text(), QStringLiteral("デスクトップにショートカット"));
    EXPECT_EQ(child<QCheckBox>(panel, "CheckSC_1")->text(), QStringLiteral("クイック起動にショートカット"));
    EXPECT_FALSE(child<QCheckBox>(panel, "CheckSC_0")->isChecked());

    const QStringList texts = labelTexts(panel);
    for (const char *caption : {"■フォント", "基本サイズ(ラベル印刷)", "上へ(-)下へ(+)", "■印刷位置調節(mm)",
                                "左へ(-)右へ(+)", "■宛名ラベル・タックシール印刷設定", "■データ印刷設定", "余白（上）",
                                "余白（左）", "■自動保存機能", "●宛名ラベル　印刷設定", "■用紙設定", "個", "mm"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(caption))) << caption;

    EXPECT_TRUE(child<QWidget>(panel, "PictureLPO2"));
    EXPECT_TRUE(child<QLabel>(panel, "LabelVVer_2"));
    EXPECT_EQ(child<QWidget>(panel, "CommandOp_3")->toolTip(),
              QStringLiteral("アドレスデータをインポート、エクスポートします"));
    EXPECT_EQ(child<QWidget>(panel, "CommandOp_4")->toolTip(), QStringLiteral("戻る"));
    // A new panel holds a default-constructed record, and building it raises no notice.
    EXPECT_EQ(panel.record(), SettingsRecord());
    EXPECT_TRUE(prompter.calls().empty());
}

TEST(SettingsPanel, TheSheetPictureFollowsTheCountsAndSizesSitAroundIt)
{
    platform::testing::ScriptedPrompter prompter;
    SettingsPanel panel(prompter, kCaption);
    panel.show();
    auto *sheet = child<LabelSheetPicture>(panel, "ImageYoushi");
    auto *columns = child<QLineEdit>(panel, "TextLSuu_0");
    auto *rows = child<QLineEdit>(panel, "TextLSuu_1");
    auto *width = child<QLineEdit>(panel, "TextLNaga_0");
    auto *height = child<QLineEdit>(panel, "TextLNaga_1");
    ASSERT_TRUE(sheet && columns && rows && width && height);
    EXPECT_EQ(sheet->columns(), 2);
    EXPECT_EQ(sheet->rows(), 6);

    // selectAll makes the typed text replace the field's content instead of adding to it.
    columns->selectAll();
    typeText(columns, QStringLiteral("3"));
    rows->selectAll();
    // The picture reads 8 rows from "8x", while the record keeps the text exactly as typed.
    typeText(rows, QStringLiteral("8x"));
    EXPECT_EQ(sheet->columns(), 3);
    EXPECT_EQ(sheet->rows(), 8);
    EXPECT_EQ(panel.record().rows, QStringLiteral("8x")); // kept as typed

    // Column count above the sheet, the label width below it; row count left of the sheet, the
    // label height beside the row count.
    const QRect s = sheet->geometry();
    EXPECT_LT(columns->geometry().bottom(), width->geometry().top());
    EXPECT_LE(width->geometry().bottom(), s.top());
    EXPECT_LT(rows->geometry().right(), height->geometry().left());
    EXPECT_LE(height->geometry().right(), s.left());
    EXPECT_TRUE(s.top() <= rows->geometry().top() && rows->geometry().bottom() <= s.bottom());

    // The picture draws the labels: the first label's marking colour appears inside the sheet.
    const QImage image = sheet->grab().toImage();
    bool marked = false;
    for (int y = 0; y < image.height() && !marked; ++y)
        for (int x = 0; x < image.width() && !marked; ++x)
            marked = image.pixelColor(x, y) == QColor(0xfd, 0xe8, 0xe6);
    EXPECT_TRUE(marked);
}

TEST(SettingsPanel, TickingAutoSaveShowsItsNotice)
{
    platform::testing::ScriptedPrompter prompter;
    SettingsPanel panel(prompter, kCaption);
    panel.show();
    auto *box = child<QCheckBox>(panel, "CheckAutoSave");
    ASSERT_TRUE(box);
    int changed = 0;
    QObject::connect(&panel, &SettingsPanel::autoSaveOffChanged, [&](bool) { ++changed; });
    // The click lands 8 pixels from the left, on the check indicator, rather than at the centre of
    // a possibly wide box. Each click that toggles the box raises one notice: a Warning when it
    // becomes ticked and an Information when it is cleared.
    click(box, Qt::LeftButton, QPoint(8, box->height() / 2));
    ASSERT_TRUE(box->isChecked());
    click(box, Qt::LeftButton, QPoint(8, box->height() / 2));
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls()[0].icon, platform::Prompter::Icon::Warning);
    EXPECT_EQ(prompter.calls()[0].title, kCaption);
    EXPECT_EQ(prompter.calls()[0].text,
              QStringLiteral(
                  "自動保存機能：OFF\r\n登録済みデータの内容を変更したり追記した際は、必ず[保存]をクリックして下さい"));
    EXPECT_EQ(prompter.calls()[1].icon, platform::Prompter::Icon::Information);
    EXPECT_EQ(prompter.calls()[1].text,
              QStringLiteral("自動保存機能：ON\r\n登録済みデータの内容を変更したり追記した際は、自動で保存されます"));
    EXPECT_EQ(changed, 2);

    // Filling the panel from a record shows nothing.
    SettingsRecord r;
    r.autoSaveOff = true;
    panel.setRecord(r);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(prompter.calls().size(), 2u);
}

TEST(SettingsPanel, LoadSettingsThroughThePanel)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("tiv13.ini"));
    platform::testing::ScriptedPrompter prompter;
    SettingsPanel panel(prompter, kCaption);
    // The font list is set so that the stored font, IPAMincho, is one of the choices.
    panel.setFontNames({QStringLiteral("IPAGothic"), QStringLiteral("IPAMincho")});

    SettingsRecord stored;
    stored.baseFontSize = QStringLiteral("11");
    stored.labelWidth = QStringLiteral("70");
    stored.extraLine = 12;
    stored.autoSaveOff = true;
    stored.noFrameLines = true;
    stored.topMargin = QStringLiteral("5");
    stored.fontName = QStringLiteral("IPAMincho");
    stored.itemNames[0] = QStringLiteral("会員番号");
    stored.sortLine = QStringLiteral("6");
    ASSERT_TRUE(writeSettingsFile(path, stored).ok());

    QStringList names;
    bool sorted = false;
    // Only the first and fifth callbacks do any work. The first joins each field number with its
    // name, so field 0 with 会員番号 gives "0会員番号". The fifth marks sorted when it gets item 6, which
    // matches the stored sortLine "6".
    PanelSettingsControls controls(panel,
                                   {
                                       [&](int field, const QString &name) { names << QString::number(field) + name; },
                                       [&] {},
                                       {},
                                       {},
                                       [&](std::optional<int> item) { sorted = item == 6; },
                                   });
    QStringList fontChosen;
    QObject::connect(&panel, &SettingsPanel::fontChosen, [&](const QString &name) { fontChosen << name; });
    LoadSettings(path, controls, false);

    SettingsRecord shown = panel.record();
    EXPECT_EQ(shown.baseFontSize, QStringLiteral("11"));
    EXPECT_EQ(shown.labelWidth, QStringLiteral("70"));
    EXPECT_EQ(shown.extraLine, 12);
    EXPECT_TRUE(shown.autoSaveOff);
    EXPECT_TRUE(shown.noFrameLines);
    EXPECT_EQ(shown.topMargin, QStringLiteral("5"));
    EXPECT_EQ(shown.fontName, QStringLiteral("IPAMincho"));
    EXPECT_EQ(fontChosen, QStringList{QStringLiteral("IPAMincho")});
    EXPECT_EQ(names.first(), QStringLiteral("0会員番号"));
    EXPECT_TRUE(sorted);
    // The stored value ticked the box: the notice shows once during start-up.
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].icon, platform::Prompter::Icon::Warning);
}

TEST(SettingsPanel, ButtonsActOnAnyMouseButtonAndTheFrameIsCentred)
{
    platform::testing::ScriptedPrompter prompter;
    SettingsPanel panel(prompter, kCaption);
    // The panel is sized before it is shown, so the centring checks below work from a fixed 1200
    // by 800 area.
    panel.resize(1200, 800);
    panel.show();
    int back = 0;
    int tool = 0;
    QObject::connect(&panel, &SettingsPanel::backRequested, [&] { ++back; });
    QObject::connect(&panel, &SettingsPanel::importExportRequested, [&] { ++tool; });
    QWidget *b4 = child<QWidget>(panel, "CommandOp_4");
    QWidget *b3 = child<QWidget>(panel, "CommandOp_3");
    ASSERT_TRUE(b3 && b4);
    // The back button reacts to the right mouse button as well as the left.
    click(b4, Qt::RightButton);
    click(b3, Qt::LeftButton);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(tool, 1);
    // The back button keeps to the right edge.
    EXPECT_GT(b4->geometry().left(), 1100);

    const QRect f = panel.frame()->geometry();
    const int band = panel.titleBand()->height();
    EXPECT_EQ(panel.titleBand()->width(), 1200);
    // The frame is centred across, and it is centred down within the space below the title band.
    // For example, with a band of 40 and a frame 600 high, the top is (800 - 40 - 600) / 2 + 40 =
    // 120.
    EXPECT_EQ(f.left(), (1200 - f.width()) / 2);
    EXPECT_EQ(f.top(), (800 - band - f.height()) / 2 + band);
}
