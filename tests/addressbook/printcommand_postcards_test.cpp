// The batch print of address sides, "tivr print postcards|postcard ...", through the real PDF back
// end: the page of each form, the postal code digits in the form's red boxes, the entries the
// command picks, the sender in its area, and the errors with their exit statuses.
#include "addressbook/printcommand.h"
#include "print/postcardforms.h"
#include "print/qtprinters.h"
#include "store/datafolder.h"
#include "store/groupnames.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "tests/addressbook/printcommandfixture.h"
#include "tests/support/pdftext.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace addressbook;
using testsupport::PdfWord;

namespace {

// Group 2 gets two marked (■) entries around one unmarked (□) 井上, and group 5 holds only the
// unmarked 鷹野, used as the sender. Every entry shares the postal code 123-4567, whose digits the
// form tests look for in the boxes.
class PostcardCommandTest : public addressbook::printtest::PrintCommandFixture
{
protected:
    PostcardCommandTest()
    {
        add(2, QStringLiteral("■"), QStringLiteral("青木　一郎"));
        add(2, QStringLiteral("□"), QStringLiteral("井上　二郎"));
        add(2, QStringLiteral("■"), QStringLiteral("上田　三郎"));
        add(5, QStringLiteral("□"), QStringLiteral("鷹野　潤"));
    }
    // Stores one entry in `group` under the mark, the name gap and the name. An assertion failure
    // here only leaves this helper, so a missing entry shows up later as a failed expectation.
    void add(int group, const QString &mark, const QString &name)
    {
        store::AddressRecord r;
        r[store::PostalCode] = QStringLiteral("123-4567");
        r[store::Address1] = QStringLiteral("東京都千代田区丸の内");
        r[store::Name1] = name;
        ASSERT_TRUE(store::WriteRecordFile(store::EntryPath(dir.root(), group, mark + store::kNameGap + name), r).ok());
    }
    // Words whose text holds `ch`, on a page.
    static QVector<PdfWord> holding(const QVector<PdfWord> &words, const QString &ch, int page)
    {
        QVector<PdfWord> r;
        for (const PdfWord &w : words)
            if (w.page == page && w.text.contains(ch))
                r.push_back(w);
        return r;
    }
};

// The PDF-reading tests need both tools on the path and skip without them. The error and help
// tests read no PDF, so they run anyway.
bool havePdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// Runs the batch command once for each form, printing group 2 to a PDF named after the form's key.
// A failure reports that key through the trace.
TEST_F(PostcardCommandTest, MarkedEntriesOnePageEachOnThePaperOfEveryForm)
{
    if (!havePdfTools())
        GTEST_SKIP() << "pdftotext/pdfinfo are not installed";
    for (int f = 0; f < print::kPostcardFormCount; ++f) {
        const print::PostcardFormSpec &spec = print::postcardFormSpec(print::PostcardForm(f));
        SCOPED_TRACE(spec.key);
        const QString pdf = dir.path(QString::fromLatin1(spec.key) + QStringLiteral(".pdf"));
        ASSERT_EQ(run({QStringLiteral("print"), QStringLiteral("postcards"), QStringLiteral("2"),
                       QStringLiteral("--form"), QString::fromLatin1(spec.key), QStringLiteral("--pdf"), pdf}),
                  PrintDone)
            << err.toStdString();
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        // Two of the three group 2 entries are marked, so the command reports 2 sheets.
        EXPECT_TRUE(out.contains(QStringLiteral("2 枚を印刷しました"))) << out.toStdString();

        // Two marked entries: two pages, each of the form's size (turned for the Western envelope).
        const QVector<QSizeF> sizes = testsupport::pdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 2);
        for (const QSizeF &s : sizes) {
            EXPECT_NEAR(s.width(), spec.pageMm().width(), 0.3);
            EXPECT_NEAR(s.height(), spec.pageMm().height(), 0.3);
        }
        // The PDF page is wider than tall exactly when the spec says landscape. Checking both
        // sizes against `pageMm` alone would not show the turn.
        EXPECT_EQ(spec.landscape, sizes[0].width() > sizes[0].height());

        const QVector<PdfWord> words = testsupport::pdfWords(pdf);
        // The list's order, the unmarked entry left out.
        QStringList marked;
        // Rebuilds the expected order from the folder listing: only names starting with the
        // checked mark, taking the first character of each name part. Here that gives 青 then 上.
        for (const QString &entry : store::ListGroupFolder(store::GroupFolderPath(dir.root(), 2)))
            if (entry.startsWith(store::kChecked))
                marked << store::namePart(entry).left(1);
        ASSERT_EQ(marked.size(), 2);
        // The first marked entry is on page 0 and the second on page 1, and the second does not
        // also appear on page 0. No page carries the unmarked 井上.
        EXPECT_FALSE(holding(words, marked[0], 0).isEmpty());
        EXPECT_FALSE(holding(words, marked[1], 1).isEmpty());
        EXPECT_TRUE(holding(words, marked[1], 0).isEmpty());
        for (int page : {0, 1})
            EXPECT_TRUE(holding(words, QStringLiteral("井"), page).isEmpty());

        // Each digit of 123-4567 centred in its red box, on every page.
        if (spec.recipientBoxes) {
            for (int page : {0, 1}) {
                for (int i = 0; i < print::kPostalDigits; ++i) {
                    const QRectF box = (*spec.recipientBoxes)[size_t(i)];
                    const QString digit = QString::number(i + 1);
                    bool centred = false;
                    for (const PdfWord &w : words) {
                        const QPointF c((w.xMin + w.xMax) / 2, (w.yMin + w.yMax) / 2);
                        if (w.page == page && w.text == digit && box.contains(c))
                            centred = std::abs(c.x() - box.center().x()) < 0.5;
                    }
                    EXPECT_TRUE(centred) << "page " << page << " digit " << i;
                }
            }
        }
    }
}

// Prints one named entry of group 2 with the singular command, naming the sender by its group's
// name and the entry name. The sender's entry is found without its mark.
TEST_F(PostcardCommandTest, NamedEntriesAndTheSenderInItsArea)
{
    if (!havePdfTools())
        GTEST_SKIP() << "pdftotext/pdfinfo are not installed";
    // The sender's group by its name in the group list.
    store::GroupLoad groups = store::loadGroupList(dir.root());
    // Index 5 of the loaded group list names group 5, where the sender is stored.
    const QString senderGroup = groups.groups.names.value(5);
    ASSERT_FALSE(senderGroup.isEmpty());
    const QString pdf = dir.path(QStringLiteral("one.pdf"));
    ASSERT_EQ(
        run({QStringLiteral("print"), QStringLiteral("postcard"), QStringLiteral("2"), QStringLiteral("□  井上　二郎"),
             QStringLiteral("--form"), QStringLiteral("hagaki"), QStringLiteral("--sender"),
             senderGroup + QStringLiteral("/鷹野　潤"), QStringLiteral("--pdf"), pdf}),
        PrintDone)
        << err.toStdString();
    // Only the named 井上 is printed, so there is one page. The marked 青木 is not on it, because
    // naming an entry replaces the marked set.
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
    const QVector<PdfWord> words = testsupport::pdfWords(pdf);
    EXPECT_FALSE(holding(words, QStringLiteral("井"), 0).isEmpty());
    EXPECT_TRUE(holding(words, QStringLiteral("青"), 0).isEmpty());
    // The sender area is widened by 0.5 on each side, so words drawn right at its edge still count
    // as inside.
    const QRectF area = print::postcardFormSpec(print::PostcardForm::Hagaki).senderArea.adjusted(-0.5, -0.5, 0.5, 0.5);
    const QVector<PdfWord> sender = holding(words, QStringLiteral("鷹"), 0);
    ASSERT_FALSE(sender.isEmpty());
    for (const PdfWord &w : sender)
        EXPECT_TRUE(area.contains(QRectF(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax))))
            << w.xMin << "," << w.yMin << " " << w.xMax << "," << w.yMax;
}

// Each case checks the exit status, that the message appears in `err`, and that no PDF was left at
// `pdf`. The checks cover option errors (missing or unknown form, neither or both outputs, no
// name), unknown data (group number or name, entry, sender), and failures (nothing marked, unknown
// printer, unwritable path).
TEST_F(PostcardCommandTest, ErrorsEndWithTheStatusesOfTheOtherCommands)
{
    const QString pdf = dir.path(QStringLiteral("x.pdf"));
    struct Case
    {
        QStringList args;
        int status;
        QString message;
    };
    const QString p = QStringLiteral("print");
    const QString cards = QStringLiteral("postcards");
    const QString card = QStringLiteral("postcard");
    const QString form = QStringLiteral("--form");
    const QString hagaki = QStringLiteral("hagaki");
    const QString pdfOpt = QStringLiteral("--pdf");
    const std::vector<Case> cases = {
        {{p, cards, QStringLiteral("2"), pdfOpt, pdf}, PrintBadArguments, QStringLiteral("--form を指定してください")},
        {{p, cards, QStringLiteral("2"), form, QStringLiteral("a4"), pdfOpt, pdf},
         PrintBadArguments,
         QStringLiteral("用紙 a4 はありません")},
        {{p, cards, QStringLiteral("2"), form, hagaki},
         PrintBadArguments,
         QStringLiteral("--pdf か --printer のどちらか一方を指定して下さい")},
        {{p, cards, QStringLiteral("2"), form, hagaki, pdfOpt, pdf, QStringLiteral("--printer"), QStringLiteral("q")},
         PrintBadArguments,
         QStringLiteral("--pdf か --printer のどちらか一方を指定して下さい")},
        {{p, card, QStringLiteral("2"), form, hagaki, pdfOpt, pdf},
         PrintBadArguments,
         QStringLiteral("氏名を指定してください")},
        {{p, cards, QStringLiteral("60"), form, hagaki, pdfOpt, pdf},
         PrintUnknownData,
         QStringLiteral("グループが見つかりません: 60")},
        {{p, cards, QStringLiteral("どこにもない"), form, hagaki, pdfOpt, pdf},
         PrintUnknownData,
         QStringLiteral("グループが見つかりません: どこにもない")},
        {{p, card, QStringLiteral("2"), QStringLiteral("青木　一郎"), QStringLiteral("いない"), form, hagaki, pdfOpt,
          pdf},
         PrintUnknownData,
         QStringLiteral("データが見つかりません: いない")},
        {{p, cards, QStringLiteral("2"), form, hagaki, QStringLiteral("--sender"), QStringLiteral("5/いない"), pdfOpt,
          pdf},
         PrintUnknownData,
         QStringLiteral("差出人のデータが見つかりません: 5/いない")},
        {{p, cards, QStringLiteral("5"), form, hagaki, pdfOpt, pdf},
         PrintFailed,
         QStringLiteral("チェックON（■）のデータがありません")},
        {{p, cards, QStringLiteral("2"), form, hagaki, QStringLiteral("--printer"), QStringLiteral("no-such-queue")},
         PrintFailed,
         QStringLiteral("プリンタ「no-such-queue」が見つかりません。")},
        {{p, cards, QStringLiteral("2"), form, hagaki, pdfOpt, dir.path(QStringLiteral("no/folder/x.pdf"))},
         PrintFailed,
         QStringLiteral("に書き込めません。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// Besides the two postcard commands and their options, help must name the five form keys.
TEST_F(PostcardCommandTest, HelpNamesThePostcardCommandsAndForms)
{
    ASSERT_EQ(run({QStringLiteral("print"), QStringLiteral("--help")}), PrintDone);
    for (const char *word :
         {"postcards", "postcard", "--form", "--sender", "hagaki", "naga3", "naga4", "kaku2", "younaga3"})
        EXPECT_TRUE(out.contains(QLatin1String(word))) << word;
}

} // namespace
