/*
 * Resolves a label font name to an installed family, builds print fonts from it, and measures text
 * in millimetres. printFamily resolves each name once and caches the result. MmMetrics reads its
 * metrics from one cached 1000-pixel font per family and scales them by points × 25.4 / 72 / 1000,
 * so widths grow strictly with the size. MeasureText and lineHeightMm build a fresh MmMetrics on
 * each call, which is cheap because the design metrics are shared.
 */
#include "print/textmeasure.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

namespace print {

QString printFamily(const QString &fontName)
{
    // The cache is keyed by the requested name, so a name that needs a fallback also queries the
    // font database only once.
    static QHash<QString, QString> resolved;
    auto it = resolved.constFind(fontName);
    if (it != resolved.constEnd())
        return *it;
    QString family = fontName;
    if (!QFontDatabase::hasFamily(fontName)) {
        // A Gothic face first: the default label font is a Gothic one.
        const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
        for (const char *candidate : {"IPAGothic", "IPAexGothic", "Noto Sans CJK JP", "IPAPGothic"}) {
            if (japanese.contains(QLatin1String(candidate))) {
                family = QLatin1String(candidate);
                break;
            }
        }
        // When none of the listed Gothic families is installed, the first Japanese family is used;
        // with no Japanese family at all, the name is returned unchanged.
        if (family == fontName && !japanese.isEmpty())
            family = japanese.first();
    }
    resolved.insert(fontName, family);
    return family;
}

QFont printFont(const QString &fontName, double points)
{
    QFont f(printFamily(fontName));
    // A size of zero or less becomes 1 point, as in MmMetrics.
    f.setPointSizeF(points > 0 ? points : 1);
    // Widths must scale with the size alone, so the screen measure and paper agree.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

namespace {

constexpr int kDesignPixels = 1000;

// One set of metrics per family at the design size, made once.
const QFontMetricsF &designMetrics(const QString &family)
{
    static QHash<QString, QFontMetricsF *> cache;
    // operator[] adds a null slot for a new family, and the reference lets the creation below fill
    // that slot.
    QFontMetricsF *&m = cache[family];
    if (!m) {
        QFont f(family);
        f.setPixelSize(kDesignPixels);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(false);
        m = new QFontMetricsF(f);
    }
    return *m;
}

} // namespace

// At 10 pt the scale is 10 × 25.4 / 72 / 1000 ≈ 0.003528 mm per design pixel, so an advance of 500
// design pixels measures about 1.764 mm.
MmMetrics::MmMetrics(const QString &fontName, double points)
    : metrics_(&designMetrics(printFamily(fontName))), scale_((points > 0 ? points : 1) * 25.4 / 72 / kDesignPixels),
      height_(metrics_->height() * scale_), ascent_(metrics_->ascent() * scale_)
{
}

double MmMetrics::width(const QString &text) const
{
    return metrics_->horizontalAdvance(text) * scale_;
}

QSizeF MeasureText(const QString &fontName, double points, const QString &text)
{
    const MmMetrics m(fontName, points);
    // Only CR LF separates lines, so a lone LF stays inside a line; empty text still counts as one
    // line of width 0.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    double width = 0;
    for (const QString &line : lines)
        width = std::max(width, m.width(line));
    return {width, m.height() * lines.size()};
}

double lineHeightMm(const QString &fontName, double points)
{
    return MmMetrics(fontName, points).height();
}

} // namespace print
