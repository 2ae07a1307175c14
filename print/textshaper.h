#pragma once
// Shaping of address text with HarfBuzz, vertically (top to bottom, with the font's vert/vrt2
// forms, so "ー", "。", brackets and the long vowel take their vertical glyphs from the font) or
// horizontally, into glyph runs the Printer interface draws. The font is a QRawFont, and
// HarfBuzz reads its tables from that same QRawFont, so the glyph ids shaped are the ones drawn.
#include <QGlyphRun>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>

struct hb_font_t;

namespace print {

// The font the address printer uses unless the user picks another: IPA明朝.
inline constexpr char kDefaultPostcardFontFile[] = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";

// A shaped text in font units: one entry per glyph, with the UTF-16 index of the character it
// came from. Positions are the pen position of each glyph plus HarfBuzz's offset, with y growing
// downward; for vertical text the origin is the top centre of the first character cell and the
// glyph positions are baseline origins, ready for drawing.
struct ShapedText
{
    QString text;
    bool vertical = false;
    QVector<quint32> glyphs;
    QVector<QPointF> positions;  // font units
    QVector<int> clusters;       // index into text of each glyph
    QVector<double> charAdvance; // per character of text: the advance it takes (font units)
    double upem = 1000;
    // Characters of the text the font has no glyph for, each once, in order.
    QString missing;

    // The advance of text[from, to) in font units.
    double advance(int from, int to) const;
};

class TextShaper
{
public:
    // The default font (IPA明朝 from its file), or an installed family found through the font
    // database. A family that cannot be loaded gives the default.
    static std::shared_ptr<TextShaper> forFamily(const QString &family);
    // The family name of the default font.
    static QString defaultFamily();

    explicit TextShaper(const QRawFont &font);
    ~TextShaper();
    TextShaper(const TextShaper &) = delete;
    TextShaper &operator=(const TextShaper &) = delete;

    bool isValid() const { return font_ != nullptr; }
    QString familyName() const { return raw_.familyName(); }

    ShapedText shape(const QString &text, bool vertical) const;

    // The glyphs of text[from, to) as a run at the given size (mm per em): for vertical text
    // `origin` is the top centre of the column, for horizontal text the left end of the baseline.
    // trackMm adds that much space after every character (letter spacing of a name).
    QGlyphRun run(const ShapedText &shaped, int from, int to, double sizeMm, QPointF origin, double trackMm = 0) const;
    QGlyphRun run(const ShapedText &shaped, double sizeMm, QPointF origin) const
    {
        return run(shaped, 0, int(shaped.text.size()), sizeMm, origin);
    }

    // The raw font at a size in mm per em (kept for reuse).
    QRawFont rawFont(double sizeMm) const;
    // The outline's bounding box of a glyph at a size (mm per em), relative to its baseline
    // origin; measured unhinted at a large size, since boxes at a few pixels are rounded.
    QRectF glyphOutline(quint32 glyph, double sizeMm) const;
    // Ascent of the font in em, for placing horizontal lines by their top.
    double ascentEm() const;

private:
    QRawFont raw_;
    hb_font_t *font_ = nullptr;
    double upem_ = 1000;
    mutable QHash<qint64, QRawFont> sized_;
};

} // namespace print
