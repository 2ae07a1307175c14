#include "print/postcardforms.h"

namespace print {

namespace {

// Seven boxes from the left edge of the first box: the three digits of the first group at a
// pitch of 7.0 mm, the four of the second at 6.8 mm, 1.9 mm between the groups (where the
// printed hyphen stands).
std::array<QRectF, kPostalDigits> boxRow(double firstLeft, double top, double width, double height, double pitch3,
                                         double groupGap, double pitch4)
{
    std::array<QRectF, kPostalDigits> boxes;
    double x = firstLeft;
    for (int i = 0; i < kPostalDigits; ++i) {
        boxes[size_t(i)] = QRectF(x, top, width, height);
        if (i < 2)
            x += pitch3;
        else if (i == 2)
            x += width + groupGap;
        else
            x += pitch4;
    }
    return boxes;
}

// The recipient's row: 5.7 x 8.0 mm boxes, 1.3 mm apart in the first group (a pitch of 7.0 mm),
// 1.9 mm between the groups (where the printed hyphen stands), 1.1 mm apart in the second group
// (a pitch of 6.8 mm); 47.7 mm from the left edge of the first box to the right edge of the last.
constexpr double kBoxWidth = 5.7, kBoxHeight = 8.0, kPitch3 = 7.0, kGroupGap = 1.9, kPitch4 = 6.8;
constexpr double kRowWidth =
    3 * kBoxWidth + 2 * (kPitch3 - kBoxWidth) + kGroupGap + 4 * kBoxWidth + 3 * (kPitch4 - kBoxWidth);

std::array<QRectF, kPostalDigits> recipientRow(double firstLeft, double top)
{
    return boxRow(firstLeft, top, kBoxWidth, kBoxHeight, kPitch3, kGroupGap, kPitch4);
}
// Upright cards and envelopes: the row's right edge 8 mm from the paper's right edge.
std::array<QRectF, kPostalDigits> envelopeRow(double paperWidth)
{
    return recipientRow(paperWidth - 8.0 - kRowWidth, 12.0);
}

// Where the boxes stand. Sources, as Japan Post publishes them for the address side read by its
// sorting machines:
// - Postcards (通常はがき, 100 x 148 mm) and envelopes used upright share one rule for the
//   recipient's 郵便番号枠 (日本郵便「郵便番号枠の位置及び大きさ」, given with the 私製はがき rules of the
//   内国郵便約款): boxes 8.0 mm high and 5.7 mm wide, 1.3 mm apart for the first three digits,
//   1.9 mm between the third and fourth, 1.1 mm apart for the last four (47.7 mm in all); the top
//   edge 12.0 mm below the top of the card and the right edge 8.0 mm from its right edge (each
//   within 1.5 mm). On a postcard the first box's left edge is then 44.3 mm from the left edge.
// - The sender's boxes printed on Japan Post's own cards, lower left: top edge 128 mm, first box
//   5.7 mm from the left, boxes 3.6 x 6.5 mm at a pitch of 4.0 mm, 1.3 mm more between the groups.
// - Envelopes 長形3号, 長形4号 (定形) and 角形2号 (定形外) with printed boxes: the same rule, top edge
//   12 mm below the top, right edge 8 mm from the right edge. 洋形長3号 used in landscape is sold without boxes: the
//   postal code is printed as text before the address.
// The user corrects what a particular stock differs by with the per-form offset.
const std::array<PostcardFormSpec, kPostcardFormCount> &formTable()
{
    static const std::array<PostcardFormSpec, kPostcardFormCount> table = {{
        {PostcardForm::Hagaki, "hagaki", QStringLiteral("通常はがき"), QSizeF(100, 148), false, true, envelopeRow(100),
         boxRow(5.7, 128.0, 3.6, 6.5, 4.0, 0.4 + 1.3, 4.0), QRectF(60, 24, 33, 100), QRectF(30, 32, 40, 108),
         QRectF(5, 70, 28, 56), 5.6, 11.0, 3.8, 2.4},
        {PostcardForm::Naga3, "naga3", QStringLiteral("長形3号"), QSizeF(120, 235), false, true, envelopeRow(120),
         std::nullopt, QRectF(76, 28, 37, 175), QRectF(35, 40, 50, 180), QRectF(6, 150, 32, 78), 7.0, 14.0, 4.5, 3.0},
        {PostcardForm::Naga4, "naga4", QStringLiteral("長形4号"), QSizeF(90, 205), false, true, envelopeRow(90),
         std::nullopt, QRectF(58, 26, 26, 150), QRectF(25, 38, 40, 155), QRectF(4, 130, 24, 70), 6.0, 12.0, 4.0, 2.8},
        {PostcardForm::Kaku2, "kaku2", QStringLiteral("角形2号"), QSizeF(240, 332), false, true, envelopeRow(240),
         std::nullopt, QRectF(165, 32, 62, 230), QRectF(80, 50, 80, 250), QRectF(12, 220, 55, 105), 9.0, 20.0, 6.0,
         3.5},
        {PostcardForm::YouNaga3, "younaga3", QStringLiteral("洋形長3号"), QSizeF(120, 235), true, false, std::nullopt,
         std::nullopt, QRectF(75, 28, 145, 32), QRectF(75, 62, 145, 26), QRectF(12, 90, 90, 25), 5.5, 9.0, 3.5, 2.5},
    }};
    return table;
}

} // namespace

const PostcardFormSpec &postcardFormSpec(PostcardForm form)
{
    return formTable()[size_t(form)];
}

std::optional<PostcardForm> postcardFormFromKey(QStringView key)
{
    for (const auto &spec : formTable())
        if (key == QLatin1String(spec.key))
            return spec.form;
    return std::nullopt;
}

QStringList postcardFormKeys()
{
    QStringList keys;
    for (const auto &spec : formTable())
        keys << QLatin1String(spec.key);
    return keys;
}

} // namespace print
