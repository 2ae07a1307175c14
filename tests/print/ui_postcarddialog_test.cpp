/*
 * Exercises PostcardDialog, which previews address cards for the given record files, hands a
 * PostcardJob to a print handler and saves its settings in the exchange folder. The Fixture lays
 * out a data folder with three group-0 entries: a full one, one holding a private-use character no
 * font has, and a nearly empty one. It also adds a sender in group 2 and writes settings choosing
 * that sender. Tests count dark preview pixels inside the form's areas, inspect the job handed on
 * and the settings file kept, and check the notes and prompts for faulty entries or an unwritable
 * exchange folder.
 */
#include "platform/testing/scriptedprompter.h"
#include "print/postcardsettings.h"
#include "print/ui/postcarddialog.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace print;
using namespace print::ui;

namespace {

// Only the postal code, first address line and first name are set; every other field keeps its
// default.
store::AddressRecord entry(const QString &postal, const QString &address, const QString &name)
{
    store::AddressRecord r;
    r[store::PostalCode] = postal;
    r[store::Address1] = address;
    r[store::Name1] = name;
    return r;
}

struct Fixture
{
    testsupport::TempDir dir;
    QStringList paths;
    QString exchange;
    platform::testing::ScriptedPrompter prompter;

    Fixture()
    {
        store::EnsureDataLayout(dir.root());
        exchange = dir.path(QStringLiteral("exchange"));
        QDir().mkpath(exchange);
        // The third entry, with postal code "123" and an empty address and name, produces the
        // three notes checked in TheNotesSayWhatIsWrongWithAnEntry.
        const QList<QPair<QString, store::AddressRecord>> entries = {
            {QStringLiteral("■  山田　太郎"),
             entry(QStringLiteral("150-0001"), QStringLiteral("東京都渋谷区神宮前4-26-18"),
                   QStringLiteral("山田　太郎"))},
            // A user-defined character (外字, F040 in the file) that no installed font has.
            {QStringLiteral("■  \uE000田　一"),
             entry(QStringLiteral("1000001"), QStringLiteral("東京都千代田区千代田1"), QStringLiteral("\uE000田　一"))},
            {QStringLiteral("■  空"), entry(QStringLiteral("123"), QString(), QString())},
        };
        for (const auto &[name, record] : entries) {
            // paths follows the list order, which "1 / 3" in LabelPosition and currentIndex() rely
            // on.
            paths << store::EntryPath(dir.root(), 0, name);
            EXPECT_TRUE(store::WriteRecordFile(paths.back(), record).ok());
        }
        // The sender lives in group 2 and is not in paths, so it is never one of the cards.
        store::WriteRecordFile(
            store::EntryPath(dir.root(), 2, QStringLiteral("□  佐藤　一郎")),
            entry(QStringLiteral("530-0001"), QStringLiteral("大阪府大阪市北区梅田3-2"), QStringLiteral("佐藤　一郎")));
        PostcardSettings s;
        s.printSender = true;
        s.senderGroup = 2;
        s.senderName = QStringLiteral("佐藤　一郎");
        writePostcardSettings(PostcardSettingsPath(exchange), s);
    }
};

template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Dark pixels of the preview inside a rectangle given in millimetres.
int inkIn(const QImage &image, double pxPerMm, const QRectF &mm)
{
    int n = 0;
    // The millimetre rectangle is scaled to pixels, rounded outward by toAlignedRect and clipped
    // to the image. For example, with 4 px/mm, a 10×5 mm rect at (2,3) covers pixels x 8..47 and y
    // 12..31.
    const QRect r = QRectF(mm.topLeft() * pxPerMm, mm.size() * pxPerMm).toAlignedRect() & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return n;
}

} // namespace

TEST(PostcardDialog, PreviewDrawsTheCardOnTheForm)
{
    Fixture f;
    PostcardDialog dialog(f.paths, f.dir.root(), f.exchange, f.prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("各種はがき・封筒への宛名書き"));
    EXPECT_EQ(child<QLabel>(dialog, "LabelPosition")->text(), QStringLiteral("1 / 3 件　山田　太郎"));
    EXPECT_TRUE(child<QCheckBox>(dialog, "CheckSender")->isChecked());
    EXPECT_EQ(child<QComboBox>(dialog, "ComboSender")->currentText(), QStringLiteral("佐藤　一郎"));

    // k is pixels per millimetre: a 100 mm wide render is 400 px, and a 148 mm tall card gives
    // ceil(592) rows.
    const double k = 4;
    QImage image = dialog.preview()->render(int(100 * k));
    EXPECT_EQ(image.height(), int(std::ceil(148 * k)));
    const PostcardFormSpec &hagaki = postcardFormSpec(PostcardForm::Hagaki);
    EXPECT_GT(inkIn(image, k, hagaki.addressArea), 200);
    EXPECT_GT(inkIn(image, k, hagaki.nameArea), 500);
    EXPECT_GT(inkIn(image, k, hagaki.senderArea), 100);
    // The digits sit in the red boxes.
    EXPECT_GT(inkIn(image, k, (*hagaki.recipientBoxes)[0].adjusted(1, 1, -1, -1)), 5);

    // Another form: the preview takes its shape and the card moves with it.
    child<QComboBox>(dialog, "ComboForm")->setCurrentIndex(int(PostcardForm::Naga3));
    image = dialog.preview()->render(int(120 * k));
    EXPECT_EQ(image.height(), int(std::ceil(235 * k)));
    EXPECT_GT(inkIn(image, k, postcardFormSpec(PostcardForm::Naga3).addressArea), 200);
    EXPECT_EQ(dialog.job().options.form, PostcardForm::Naga3);
}

TEST(PostcardDialog, PrintHandsTheJobOnAndKeepsTheSettings)
{
    Fixture f;
    QVector<PostcardJob> jobs;
    {
        // Only the first entry is passed, which avoids the missing-character prompt the second
        // entry would raise.
        PostcardDialog dialog(f.paths.mid(0, 1), f.dir.root(), f.exchange, f.prompter);
        dialog.setPrintHandler([&](const PostcardJob &job) {
            jobs.push_back(job);
            return true;
        });
        child<QDoubleSpinBox>(dialog, "SpinFormX")->setValue(1.5);
        child<QDoubleSpinBox>(dialog, "SpinFormY")->setValue(-0.5);
        child<QCheckBox>(dialog, "CheckKanji")->setChecked(false);
        child<QPushButton>(dialog, "CommandPrint")->click();
        ASSERT_EQ(jobs.size(), 1);
        const PostcardJob &job = jobs[0];
        EXPECT_EQ(job.recordPaths, f.paths.mid(0, 1));
        EXPECT_EQ(job.options.form, PostcardForm::Hagaki);
        EXPECT_EQ(job.options.formOffsetMm, QPointF(1.5, -0.5));
        EXPECT_FALSE(job.options.kanjiNumerals);
        ASSERT_TRUE(job.sender);
        EXPECT_EQ((*job.sender)[store::Name1], QStringLiteral("佐藤　一郎"));
        // The preview moved with the offset.
        const auto postal = dialog.currentCard().columnsOf(LaidColumn::Role::RecipientPostal);
        ASSERT_EQ(postal.size(), 7);
        // The first box of the form's row (44.3 mm from the left edge), 1.5 mm further right.
        const double firstBox = (*postcardFormSpec(PostcardForm::Hagaki).recipientBoxes)[0].left();
        EXPECT_NEAR(firstBox, 44.3, 1e-6);
        EXPECT_NEAR(postal[0].rect.left(), firstBox + 1.5, 1e-6);
        EXPECT_TRUE(f.prompter.calls().empty());
    }
    // The settings are read after the dialog is destroyed; the offset is stored under the "hagaki"
    // key and CheckKanji maps to kanjiVertical.
    const PostcardSettings kept = readPostcardSettings(PostcardSettingsPath(f.exchange));
    EXPECT_EQ(kept.formOffsets.value(QStringLiteral("hagaki")), QPointF(1.5, -0.5));
    EXPECT_FALSE(kept.kanjiVertical);
    EXPECT_TRUE(kept.printSender);
    EXPECT_EQ(kept.senderGroup, 2);
}

TEST(PostcardDialog, CharactersTheFontLacksAreNamedBeforePrinting)
{
    Fixture f;
    int printed = 0;
    PostcardDialog dialog(f.paths, f.dir.root(), f.exchange, f.prompter);
    // The handler counts each call and returns true.
    dialog.setPrintHandler([&](const PostcardJob &) { return ++printed > 0; });
    // The queued No answers the missing-character warning, so the job is never handed on; a later
    // Yes lets it through.
    f.prompter.answer(platform::Prompter::Answer::No);
    dialog.printClicked();
    EXPECT_EQ(printed, 0);
    ASSERT_EQ(f.prompter.calls().size(), 1u);
    const auto &call = f.prompter.last();
    EXPECT_EQ(call.icon, platform::Prompter::Icon::Warning);
    EXPECT_EQ(call.buttons, platform::Prompter::Buttons::YesNo);
    EXPECT_EQ(call.title, QStringLiteral("各種はがき・封筒への宛名書き"));
    // The message names the font currently selected in ComboAtenaFont and lists the missing
    // character on its own line.
    EXPECT_EQ(call.text, QStringLiteral("次の文字はフォント「%1」にないため印刷されません。\n\uE000\n\n印刷しますか？")
                             .arg(child<QComboBox>(dialog, "ComboAtenaFont")->currentText()));
    f.prompter.answer(platform::Prompter::Answer::Yes);
    dialog.printClicked();
    EXPECT_EQ(printed, 1);
}

TEST(PostcardDialog, TheNotesSayWhatIsWrongWithAnEntry)
{
    Fixture f;
    PostcardDialog dialog(f.paths, f.dir.root(), f.exchange, f.prompter);
    QLabel *notes = child<QLabel>(dialog, "LabelNotes");
    EXPECT_EQ(notes->text(), QString());
    child<QPushButton>(dialog, "CommandNext")->click();
    EXPECT_EQ(notes->text(), QStringLiteral("フォントにない文字は印刷されません：\uE000"));
    child<QPushButton>(dialog, "CommandNext")->click();
    EXPECT_EQ(dialog.currentIndex(), 2);
    // Next is disabled on the last entry.
    EXPECT_FALSE(child<QPushButton>(dialog, "CommandNext")->isEnabled());
    EXPECT_EQ(
        notes->text(),
        QStringLiteral(
            "氏名が空です\n住所が空です\n郵便番号「123」が7桁の数字ではありません（郵便番号枠には何も印刷しません）"));
    // No sender chosen: said too.
    child<QComboBox>(dialog, "ComboSenderGroup")->setCurrentIndex(0);
    EXPECT_TRUE(notes->text().endsWith(QStringLiteral("差出人のデータが選ばれていません")));
}

TEST(PostcardDialog, SettingsTheExchangeFolderRefusesAreToldOnceAndTheOldFileKept)
{
    Fixture f;
    const QString file = PostcardSettingsPath(f.exchange);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    QVector<PostcardJob> jobs;
    {
        // The test is skipped where the folder cannot be made unwritable.
        testsupport::UnwritableFolder locked(f.exchange);
        if (!locked.active())
            GTEST_SKIP() << "the exchange folder cannot be made to refuse a write here";
        {
            PostcardDialog dialog(f.paths.mid(0, 1), f.dir.root(), f.exchange, f.prompter);
            dialog.setPrintHandler([&](const PostcardJob &job) {
                jobs.push_back(job);
                return true;
            });
            child<QDoubleSpinBox>(dialog, "SpinFormX")->setValue(2.5);
            // The settings are saved before the job is handed on: the refusal is told, the job goes on.
            child<QPushButton>(dialog, "CommandPrint")->click();
            // A single Warning prompt gives the settings file path between CRLFs.
            ASSERT_EQ(f.prompter.calls().size(), 1u);
            EXPECT_EQ(f.prompter.last().icon, platform::Prompter::Icon::Warning);
            EXPECT_EQ(f.prompter.last().title, QStringLiteral("各種はがき・封筒への宛名書き"));
            EXPECT_EQ(f.prompter.last().text, QStringLiteral("ファイルに書き込めませんでした\r\n") + file +
                                                  QStringLiteral("\r\n（書き込みが許可されていません）"));
            ASSERT_EQ(jobs.size(), 1);
            EXPECT_EQ(jobs[0].options.formOffsetMm, QPointF(2.5, 0));
            // A second print and the close save again and fail the same way: not told again.
            child<QPushButton>(dialog, "CommandPrint")->click();
            dialog.reject();
        }
        // The second print and the reject do not prompt again, yet both jobs were delivered.
        EXPECT_EQ(f.prompter.calls().size(), 1u);
        EXPECT_EQ(jobs.size(), 2);
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The refused writes leave the old settings bytes untouched.
    EXPECT_EQ(kept.readAll(), before);
    // Hidden files are listed too, so the folder holds atena.ini and no other file.
    EXPECT_EQ(QDir(f.exchange).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("atena.ini")});
}
