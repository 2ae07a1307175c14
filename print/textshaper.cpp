#include "print/textshaper.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QMap>
#include <QPainterPath>

#include <hb.h>

namespace print {

namespace {

// HarfBuzz asks for tables one by one; each comes from the QRawFont that draws the glyphs.
hb_blob_t *referenceTable(hb_face_t *, hb_tag_t tag, void *user)
{
    const auto *raw = static_cast<const QRawFont *>(user);
    const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
    auto *data = new QByteArray(raw->fontTable(name));
    if (data->isEmpty()) {
        delete data;
        return nullptr;
    }
    return hb_blob_create(data->constData(), unsigned(data->size()), HB_MEMORY_MODE_READONLY, data,
                          [](void *p) { delete static_cast<QByteArray *>(p); });
}

// IPA明朝 through the font database when it knows the file (a font from the database keeps its
// file name, so a PDF embeds it as text); read from the file itself otherwise.
QRawFont defaultRawFont()
{
    static const QRawFont font = [] {
        const QRawFont fromFile(QString::fromLatin1(kDefaultPostcardFontFile), 10);
        QFont installed(fromFile.familyName());
        installed.setPixelSize(10);
        const QRawFont fromDatabase = QRawFont::fromFont(installed, QFontDatabase::Japanese);
        if (fromDatabase.isValid() && fromDatabase.familyName() == fromFile.familyName() &&
            fromDatabase.styleName() == fromFile.styleName())
            return fromDatabase;
        return fromFile;
    }();
    return font;
}

} // namespace

double ShapedText::advance(int from, int to) const
{
    double sum = 0;
    for (int i = from; i < to && i < charAdvance.size(); ++i)
        sum += charAdvance[i];
    return sum;
}

TextShaper::TextShaper(const QRawFont &font) : raw_(font)
{
    if (!raw_.isValid())
        return;
    hb_face_t *face = hb_face_create_for_tables(referenceTable, &raw_, nullptr);
    upem_ = hb_face_get_upem(face);
    if (upem_ <= 0)
        upem_ = 1000;
    font_ = hb_font_create(face);
    hb_face_destroy(face);
    hb_font_set_scale(font_, int(upem_), int(upem_));
}

TextShaper::~TextShaper()
{
    if (font_)
        hb_font_destroy(font_);
}

QString TextShaper::defaultFamily()
{
    static const QString family = defaultRawFont().familyName();
    return family;
}

std::shared_ptr<TextShaper> TextShaper::forFamily(const QString &family)
{
    static QMap<QString, std::shared_ptr<TextShaper>> cache;
    const QString key = family.isEmpty() ? defaultFamily() : family;
    auto found = cache.find(key);
    if (found != cache.end())
        return found.value();
    std::shared_ptr<TextShaper> shaper;
    if (key != defaultFamily()) {
        QFont font(key);
        font.setPixelSize(10);
        QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Japanese);
        // The font database falls back to another family for a name it does not know; that is not
        // the font the user chose, so the default serves instead.
        if (raw.isValid() && raw.familyName().compare(key, Qt::CaseInsensitive) == 0)
            shaper = std::make_shared<TextShaper>(raw);
    }
    if (!shaper || !shaper->isValid())
        shaper = std::make_shared<TextShaper>(defaultRawFont());
    cache.insert(key, shaper);
    return shaper;
}

ShapedText TextShaper::shape(const QString &text, bool vertical) const
{
    ShapedText out;
    out.text = text;
    out.vertical = vertical;
    out.upem = upem_;
    out.charAdvance.fill(0, text.size());
    if (!font_ || text.isEmpty())
        return out;

    hb_buffer_t *buf = hb_buffer_create();
    hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), 0, int(text.size()));
    hb_buffer_set_script(buf, HB_SCRIPT_HAN);
    hb_buffer_set_language(buf, hb_language_from_string("ja", -1));
    hb_buffer_set_direction(buf, vertical ? HB_DIRECTION_TTB : HB_DIRECTION_LTR);
    hb_shape(font_, buf, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buf, &count);
    out.glyphs.reserve(int(count));
    out.positions.reserve(int(count));
    out.clusters.reserve(int(count));
    // HarfBuzz's y grows upward; the page's grows downward. For vertical text the pen starts at
    // the top centre of the column and HarfBuzz gives offsets from there to each glyph's
    // horizontal origin, so a glyph's baseline origin is pen + offset.
    double penX = 0, penY = 0;
    for (unsigned i = 0; i < count; ++i) {
        const int cluster = int(info[i].cluster);
        out.glyphs.push_back(info[i].codepoint);
        out.positions.push_back(QPointF(penX + pos[i].x_offset, penY - pos[i].y_offset));
        out.clusters.push_back(cluster);
        const double adv = vertical ? -pos[i].y_advance : pos[i].x_advance;
        if (cluster >= 0 && cluster < text.size())
            out.charAdvance[cluster] += adv;
        if (info[i].codepoint == 0 && cluster >= 0 && cluster < text.size()) {
            QString ch = text.mid(cluster, text.at(cluster).isHighSurrogate() ? 2 : 1);
            if (!out.missing.contains(ch))
                out.missing += ch;
        }
        penX += pos[i].x_advance;
        penY -= pos[i].y_advance;
    }
    hb_buffer_destroy(buf);
    return out;
}

QRawFont TextShaper::rawFont(double sizeMm) const
{
    const qint64 key = qRound64(sizeMm * 10000);
    auto found = sized_.constFind(key);
    if (found != sized_.constEnd())
        return found.value();
    QRawFont sized = raw_;
    sized.setPixelSize(sizeMm);
    sized_.insert(key, sized);
    return sized;
}

QRectF TextShaper::glyphOutline(quint32 glyph, double sizeMm) const
{
    constexpr double kMeasureSize = 1000;
    const QRectF box = rawFont(kMeasureSize).pathForGlyph(glyph).boundingRect();
    const double k = sizeMm / kMeasureSize;
    return QRectF(box.x() * k, box.y() * k, box.width() * k, box.height() * k);
}

double TextShaper::ascentEm() const
{
    return raw_.pixelSize() > 0 ? raw_.ascent() / raw_.pixelSize() : 0.88;
}

QGlyphRun TextShaper::run(const ShapedText &shaped, int from, int to, double sizeMm, QPointF origin,
                          double trackMm) const
{
    QGlyphRun run;
    run.setRawFont(rawFont(sizeMm));
    const double scale = sizeMm / shaped.upem;
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    // The run starts at the pen position of its first character, so a slice of a column sets as
    // if it were shaped alone.
    QPointF start;
    bool first = true;
    for (int i = 0; i < shaped.glyphs.size(); ++i) {
        const int c = shaped.clusters[i];
        if (c < from || c >= to)
            continue;
        if (first) {
            const double before = shaped.advance(0, from);
            start = shaped.vertical ? QPointF(0, before) : QPointF(before, 0);
            first = false;
        }
        glyphs.push_back(shaped.glyphs[i]);
        const double track = trackMm * (c - from);
        const QPointF tracked = shaped.vertical ? QPointF(0, track) : QPointF(track, 0);
        positions.push_back(origin + (shaped.positions[i] - start) * scale + tracked);
    }
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

} // namespace print
