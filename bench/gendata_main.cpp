// gendata DATAROOT [GROUPS [PER_GROUP [SEED]]]: writes a generated data folder for trying the
// programs and for the end-to-end runs.
#include "bench/datagen.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "使い方: gendata DATAROOT [グループ数 [1グループの件数 [種]]]\n";
        return 2;
    }
    QString root = QDir(args[1]).absolutePath();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    QDir().mkpath(root);
    const int groups = args.size() > 2 ? args[2].toInt() : 3;
    const int per = args.size() > 3 ? args[3].toInt() : 50;
    const uint64_t seed = args.size() > 4 ? args[4].toULongLong() : 1;
    const auto g = benchdata::generateDataFolder(root, groups, per, seed);
    QTextStream(stdout) << g.groups << " groups, " << g.records << " records in " << root << "Tiv_Data\n";
    return 0;
}
