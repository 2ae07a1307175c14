/*
 * Generates deterministic Japanese address records and writes them into a data folder. makeRecord
 * seeds a small xorshift generator from the seed and the index and draws every field from fixed
 * word tables or number ranges, so the same pair always gives the same record. generateDataFolder
 * creates the layout, then stages each record's code page 932 lines under a marked file name in
 * one batch writer. It commits whenever the writer is full and once at the end, counting the files
 * whose commit reported no error. syncFolder flushes a folder's file system and then the folder
 * itself.
 */
#include "bench/datagen.h"

#include "store/batchwriter.h"
#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/groupnames.h"
#include "store/recordnames.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace benchdata {
namespace {

// A xorshift generator with shifts 13, 7 and 17; each next() updates the shared state s, so every
// draw depends on all draws before it.
struct Rng
{
    uint64_t s;
    uint64_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // Gives 0 to n-1 by taking the modulo of the next value, so n must be positive.
    int below(int n) { return int(next() % uint64_t(n)); }
};

// Converts the first n UTF-8 strings of list, so n must not exceed the array's length.
QStringList words(const char *const *list, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::fromUtf8(list[i]);
    return out;
}

const char *const kFamily[] = {"佐藤", "鈴木", "高橋",   "田中", "伊藤", "渡辺", "山本", "中村",   "小林", "加藤",
                               "吉田", "山田", "佐々木", "山口", "松本", "井上", "木村", "林",     "斎藤", "清水",
                               "山崎", "森",   "池田",   "橋本", "阿部", "石川", "髙橋", "長谷川", "近藤", "岡田"};
const char *const kGiven[] = {"太郎", "花子", "一郎", "美咲", "健太", "陽菜", "翔太", "結衣",   "大輔", "さくら",
                              "直樹", "愛",   "浩二", "由美", "誠",   "恵子", "拓也", "真由美", "修",   "あかり"};
const char *const kPrefecture[] = {"東京都", "大阪府", "神奈川県", "愛知県", "北海道",
                                   "福岡県", "京都府", "兵庫県",   "埼玉県", "千葉県"};
const char *const kCity[] = {"港区芝",
                             "中央区日本橋",
                             "横浜市中区山下町",
                             "名古屋市中区栄",
                             "札幌市中央区北一条",
                             "福岡市博多区博多駅前",
                             "京都市下京区四条通",
                             "神戸市中央区三宮町",
                             "さいたま市浦和区高砂",
                             "千葉市中央区富士見"};
// Four of the ten entries are empty, so about four records in ten have no company.
const char *const kCompany[] = {"",
                                "",
                                "株式会社マルベロ商事",
                                "㈱東京ロジスティクス",
                                "有限会社やまだ工務店",
                                "合同会社サクラ企画",
                                "",
                                "医療法人　青葉会",
                                "",
                                "株式会社ＡＢＣ"};
// These memos cover CRLF multi-line text (one ending in a CRLF), half-width katakana, full-width
// symbols and one empty memo.
const char *const kMemo[] = {"年賀状：毎年送付",
                             "お中元、お歳暮あり",
                             "①新規取引先\r\n②担当：営業部",
                             "ﾒﾓ：半角ｶﾅを含む",
                             "",
                             "誕生日　４月１日\r\n趣味：釣り、ゴルフ\r\n",
                             "～連絡は平日のみ～"};

} // namespace

store::AddressRecord makeRecord(uint64_t seed, int i)
{
    // The static lists are built on the first call only and shared by every later call.
    static const QStringList family = words(kFamily, std::size(kFamily));
    static const QStringList given = words(kGiven, std::size(kGiven));
    static const QStringList prefecture = words(kPrefecture, std::size(kPrefecture));
    static const QStringList city = words(kCity, std::size(kCity));
    static const QStringList company = words(kCompany, std::size(kCompany));
    static const QStringList memo = words(kMemo, std::size(kMemo));

    // The seed and the index are mixed with two odd 64-bit multipliers plus one, and the state is
    // advanced four times before the first draw.
    Rng rng{seed * 0x9E3779B97F4A7C15ull + uint64_t(i) * 0xBF58476D1CE4E5B9ull + 1};
    for (int k = 0; k < 4; ++k)
        rng.next();
    // Fields are drawn in a fixed order, so adding, removing or reordering any draw changes every
    // later field of every record for the same seed.
    store::AddressRecord r;
    const QString fam = family[rng.below(int(family.size()))];
    const QString giv = given[rng.below(int(given.size()))];
    // Appending i keeps names unique within one seed even though there are only 30 × 20 = 600
    // family and given pairs, because the tables hold no digits.
    r[store::Name1] = fam + giv + QString::number(i);
    if (rng.below(4) == 0)
        r[store::Name2] = fam + given[rng.below(int(given.size()))];
    // The first part is 100 to 999 and the second is zero-padded to four digits: draws of 23 and
    // 45 give "123-0045".
    r[store::PostalCode] = QStringLiteral("%1-%2")
                               .arg(100 + rng.below(900), 3, 10, QLatin1Char('0'))
                               .arg(rng.below(10000), 4, 10, QLatin1Char('0'));
    r[store::Address1] =
        prefecture[rng.below(int(prefecture.size()))] + city[rng.below(int(city.size()))] +
        QStringLiteral("%1丁目%2番%3号").arg(1 + rng.below(9)).arg(1 + rng.below(30)).arg(1 + rng.below(20));
    if (rng.below(3) == 0)
        r[store::Address2] = QStringLiteral("マンション青葉%1号室").arg(101 + rng.below(900));
    r[store::Company] = company[rng.below(int(company.size()))];
    // The area digit is 3 to 9, giving numbers such as 03-1234-5678.
    r[store::Phone1] =
        QStringLiteral("0%1-%2-%3").arg(3 + rng.below(7)).arg(1000 + rng.below(9000)).arg(1000 + rng.below(9000));
    if (rng.below(2) == 0)
        r[store::Phone2] = QStringLiteral("090-%1-%2").arg(1000 + rng.below(9000)).arg(1000 + rng.below(9000));
    if (rng.below(3) != 0)
        r[store::Mail] = QStringLiteral("user%1@example.jp").arg(i);
    if (rng.below(10) == 0)
        r[store::Url] = QStringLiteral("https://example.jp/~u%1").arg(i);
    r[store::Data1] = QStringLiteral("%1").arg(rng.below(1000));
    if (rng.below(5) == 0)
        r[store::Data2] = QStringLiteral("取引先,重要");
    // Picks one of the 40 consecutive code points starting at あ.
    r[store::IndexMark] = QString(QChar(u'あ' + rng.below(40)));
    r[store::Memo1] = memo[rng.below(int(memo.size()))];
    if (rng.below(4) == 0)
        r[store::Memo2] = QStringLiteral("追記：%1").arg(memo[rng.below(int(memo.size()))]);
    // Roughly one record in six gets 御中 as its first honorific; the rest keep the record's
    // default.
    if (rng.below(6) == 0)
        r.honorific1 = QStringLiteral("御中");
    return r;
}

Generated generateDataFolder(const QString &dataRoot, int groupCount, int perGroup, uint64_t seed)
{
    Generated g;
    // The layout is made before any file is staged in a group folder.
    store::EnsureDataLayout(dataRoot);
    // Written as a bulk run writes: a batch at a time, each batch flushed once.
    store::BatchWriter writer;
    const auto commit = [&] {
        // commit returns one entry per staged file; a zero error counts as one written record (the
        // bool is added as 0 or 1).
        for (const store::BatchWriter::Named &named : writer.commit())
            g.records += named.error == 0;
    };
    for (int group = 0; group < groupCount; ++group) {
        const QString folder = store::GroupFolderPath(dataRoot, group);
        for (int i = 0; i < perGroup; ++i) {
            // Each group has its own stream: group 2 of seed 1 holds the same records as group 0
            // of seed 3.
            const store::AddressRecord r = makeRecord(seed + uint64_t(group), i);
            // Entries 0, 5, 10 and so on are checked, so 10,000 entries per group give 2,000
            // checked.
            const QChar mark = (i % 5 == 0) ? store::kChecked : store::kUnchecked;
            const QString name = QString(mark) + store::kNameGap + r[store::Name1];
            // Committing before staging keeps every batch within the writer's capacity; the commit
            // after the loop flushes the last partial batch.
            if (writer.full())
                commit();
            writer.stage(folder + QLatin1Char('/') + name,
                         store::encodeCp932(store::joinedLines(store::recordLines(r))).bytes);
        }
        // Counts the groups looped over, whatever their commits reported.
        ++g.groups;
    }
    commit();
    return g;
}

void syncFolder(const QString &folder)
{
    // syncfs flushes the whole file system that holds the folder, and fsync on the directory then
    // flushes its entries.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::syncfs(fd);
    ::fsync(fd);
    ::close(fd);
}

} // namespace benchdata
