// Opens the address printer's window on a small fixture, for screenshots under Xvfb:
//   postcard_dialog_demo FORM [FOLDER [ENTRY]]
// writes a data folder with three marked entries and a sender into FOLDER (a fresh temporary
// folder when left out), selects FORM (hagaki, naga3, ...), shows entry ENTRY (from 0) and puts the
// window at the top-left.
#include "platform/realprompter.h"
#include "print/postcardsettings.h"
#include "print/ui/postcarddialog.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Builds a record from UTF-8 literals; only the first honorific is set, defaulting to 様.
store::AddressRecord entry(const char *postal, const char *a1, const char *a2, const char *company, const char *name1,
                           const char *name2, const char *honorific1 = "様")
{
    store::AddressRecord r;
    r[store::PostalCode] = QString::fromUtf8(postal);
    r[store::Address1] = QString::fromUtf8(a1);
    r[store::Address2] = QString::fromUtf8(a2);
    r[store::Company] = QString::fromUtf8(company);
    r[store::Name1] = QString::fromUtf8(name1);
    r[store::Name2] = QString::fromUtf8(name2);
    r.honorific1 = QString::fromUtf8(honorific1);
    return r;
}

} // namespace

// argv[1] picks the form key (hagaki when absent), argv[2] the data folder, argv[3] the entry
// index to show.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString form = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("hagaki");
    // Created even when a folder is given; it is removed when main returns, taking the generated
    // data with it when no folder was given.
    QTemporaryDir temp;
    // root ends in a slash so that folder names can be appended directly.
    const QString root = (argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path()) + u'/';
    QDir().mkpath(root);
    store::EnsureDataLayout(root);
    const QString exchange = root + QStringLiteral("exchange");
    QDir().mkpath(exchange);

    // Three group 0 entries whose names start with the marked box; the third has a postal code
    // that is not seven digits and empty address and name fields.
    const QList<QPair<QString, store::AddressRecord>> entries = {
        {QStringLiteral("■  山田　太郎"),
         entry("150-0001", "東京都渋谷区神宮前4-26-18", "原宿ハイツ305号", "", "山田　太郎", "花子")},
        {QStringLiteral("■  鈴木　一郎"),
         entry("060-0001", "北海道札幌市中央区北一条西二丁目12-345", "札幌中央グランドマンション南棟10階",
               "株式会社北洋商事", "鈴木　一郎", "")},
        {QStringLiteral("■  田中　花"), entry("12345", "", "", "", "", "")},
    };
    QStringList paths;
    for (const auto &[name, record] : entries) {
        const QString path = store::EntryPath(root, 0, name);
        store::WriteRecordFile(path, record);
        paths << path;
    }
    // The sender lives in group 1, unmarked, and the settings below point at it by group and name.
    store::WriteRecordFile(
        store::EntryPath(root, 1, QStringLiteral("□  佐藤　一郎")),
        entry("530-0001", "大阪府大阪市北区梅田三丁目2-15", "梅田タワー1502号室", "", "佐藤　一郎", ""));

    print::PostcardSettings settings;
    settings.formKey = form;
    settings.printSender = true;
    settings.senderGroup = 1;
    settings.senderName = QStringLiteral("佐藤　一郎");
    print::writePostcardSettings(print::PostcardSettingsPath(exchange), settings);

    platform::RealPrompter prompter;
    print::ui::PostcardDialog dialog(paths, root, exchange, prompter);
    // showEntry takes an index from 0; a non-number becomes 0 through toInt.
    if (argc > 3)
        dialog.showEntry(QString::fromLocal8Bit(argv[3]).toInt());
    dialog.resize(900, 720);
    dialog.move(0, 0);
    dialog.show();
    return app.exec();
}
