// Address labels for 1,000 marked entries written to a PDF by the batch command line
// ("tivr print labels GROUP --pdf OUT"), beside gLabels' batch program merging the same 1,000
// addresses from a CSV file onto a template of the same 2 x 6 sheet (87.6 x 42.3 mm labels at
// 20.3 mm from the top-left corner). Both are whole program runs: start-up, reading, layout,
// PDF writing. gLabels is not part of the project; without glabels-3-batch its run is skipped.
// In the same run, the address sides of the same 1,000 entries on postcards and on 長形3号
// envelopes ("tivr print postcards GROUP --form F --pdf OUT": vertical shaping, one page a card);
// items_per_second counts entries, so the time per card and per label read off one column.
#include "bench/datagen.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 1000;

QString csvField(QString text)
{
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

struct Fixture
{
    QTemporaryDir dir;
    QString root;
    QString tivr;
    QString glabels;
    QString templatePath;

    Fixture()
    {
        root = dir.path() + QLatin1Char('/');
        store::EnsureDataLayout(root);
        const QString folder = store::GroupFolderPath(root, 0);
        QString csv = QStringLiteral("postal,address1,address2,company,name,honorific\n");
        for (int i = 0; i < kEntries; ++i) {
            const store::AddressRecord r = benchdata::makeRecord(11, i);
            store::WriteRecordFile(folder + QLatin1Char('/') + QString(store::kChecked) + store::kNameGap +
                                       r[store::Name1] + QString::number(i),
                                   r);
            csv += csvField(r[store::PostalCode]) + QLatin1Char(',') + csvField(r[store::Address1]) + QLatin1Char(',') +
                   csvField(r[store::Address2]) + QLatin1Char(',') + csvField(r[store::Company]) + QLatin1Char(',') +
                   csvField(r[store::Name1]) + QLatin1Char(',') + csvField(r.honorific1) + QLatin1Char('\n');
        }
        QFile c(dir.path() + QStringLiteral("/addresses.csv"));
        c.open(QIODevice::WriteOnly);
        c.write(csv.toUtf8());
        c.close();

        // The same sheet and the same rows of text for gLabels.
        templatePath = dir.path() + QStringLiteral("/labels.glabels");
        QFile t(templatePath);
        t.open(QIODevice::WriteOnly);
        t.write(QStringLiteral(R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Marbello" part="2x6" size="A4" width="210mm" height="297mm" description="2 x 6">
    <Meta category="label"/>
    <Label-rectangle id="0" width="87.6mm" height="42.3mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="0mm"/>
      <Layout nx="2" ny="6" x0="20.3mm" y0="20.3mm" dx="87.6mm" dy="42.3mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="5mm" y="5mm" w="72.6mm" h="32mm" justify="Left" valign="Top" auto_shrink="True" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span color="0x000000ff" font_family="IPAGothic" font_size="9" font_weight="Regular" font_italic="False" line_spacing="1">〒<Field name="postal"/><NL/><Field name="address1"/><NL/><Field name="address2"/><NL/><Field name="company"/><NL/><Field name="name"/> <Field name="honorific"/></Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="%1"/>
</Glabels-document>
)")
                    .arg(c.fileName())
                    .toUtf8());
        t.close();

        tivr = QCoreApplication::applicationDirPath() + QStringLiteral("/../marbello/tivr");
        glabels = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Pages of a PDF by pdfinfo (0 when it cannot tell), so both runs show they laid out every label.
int pageCount(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000))
        return 0;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

bool runProgram(const QString &program, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), fixture().dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), fixture().dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, arguments);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void BM_TivrPrintLabels(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString out = f.dir.path() + QStringLiteral("/tivr.pdf");
    for (auto _ : state) {
        if (!runProgram(f.tivr, {QStringLiteral("--data-root"), f.root, QStringLiteral("print"),
                                 QStringLiteral("labels"), QStringLiteral("0"), QStringLiteral("--pdf"), out})) {
            state.SkipWithError("tivr print labels failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.counters["pdf_bytes"] = double(QFileInfo(out).size());
    state.counters["pages"] = pageCount(out);
}
BENCHMARK(BM_TivrPrintLabels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TivrPrintPostcards(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString form = QString::fromLatin1(state.range(0) == 0 ? "hagaki" : "naga3");
    state.SetLabel(form.toStdString());
    const QString out = f.dir.path() + QLatin1Char('/') + form + QStringLiteral(".pdf");
    for (auto _ : state) {
        if (!runProgram(f.tivr,
                        {QStringLiteral("--data-root"), f.root, QStringLiteral("print"), QStringLiteral("postcards"),
                         QStringLiteral("0"), QStringLiteral("--form"), form, QStringLiteral("--pdf"), out})) {
            state.SkipWithError("tivr print postcards failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.counters["pdf_bytes"] = double(QFileInfo(out).size());
    state.counters["pages"] = pageCount(out);
}
BENCHMARK(BM_TivrPrintPostcards)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_GlabelsBatch(benchmark::State &state)
{
    Fixture &f = fixture();
    if (f.glabels.isEmpty()) {
        state.SkipWithError("glabels-3-batch is not installed");
        return;
    }
    const QString out = f.dir.path() + QStringLiteral("/glabels.pdf");
    for (auto _ : state) {
        if (!runProgram(f.glabels, {QStringLiteral("-o"), out, f.templatePath})) {
            state.SkipWithError("glabels-3-batch failed");
            break;
        }
    }
    state.counters["pdf_bytes"] = double(QFileInfo(out).size());
    state.counters["pages"] = pageCount(out);
}
BENCHMARK(BM_GlabelsBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
