/*
 * Pure helpers for the editor that take plain values and return a result, leaving the widgets to
 * the caller. Wheel and focus scrolling work in whole millimetres and are kept within the scroll
 * range. nextOnEnter gives the Enter-key chain through the record fields and honorific boxes. The
 * last two functions build the code page 932 question and apply its "?" replacement.
 */
#include "addressbook/editorrules.h"

#include <algorithm>
#include <cmath>

namespace addressbook {

int wheelScrollValue(int value, int maximum, int delta)
{
    // Example: a delta of 120 at value 50 with maximum 100 gives step -30 and a result of 20.
    // max(0, maximum) keeps clamp's upper bound from falling below its lower bound of 0.
    const int step = delta > 0 ? -kWheelStepMm : delta < 0 ? kWheelStepMm : 0;
    return std::clamp(value + step, 0, std::max(0, maximum));
}

int focusScrollValue(double fieldTopMm, int value, double visibleHeightMm, int maximum)
{
    // Both edges count as visible, so a field whose top sits exactly at the bottom edge does not
    // scroll.
    if (fieldTopMm >= value && fieldTopMm <= value + visibleHeightMm)
        return value;
    // Example: a top of 57.6 mm with value 0 and a height of 40 gives 58, or maximum if that is
    // smaller.
    return std::min(int(std::lround(fieldTopMm)), maximum);
}

int nextOnEnter(int from)
{
    using namespace store;
    switch (from) {
    case IndexMark:
        return Name1;
    case Name1:
        return FocusHonorific1;
    case FocusHonorific1:
        return Name2;
    case Name2:
        return FocusHonorific2;
    case FocusHonorific2:
        return PostalCode;
    case PostalCode:
        return Address1;
    case Address1:
        return Address2;
    case Address2:
        return Company;
    case Company:
        return Phone1;
    case Phone1:
        return Phone2;
    case Phone2:
        return Mail;
    case Mail:
        return Url;
    case Url:
        return Memo1;
    // Data10 closes the loop back to IndexMark.
    case Data10:
        return IndexMark;
    case Memo1:
    case Memo2:
        return FocusNone;
    default:
        // Data1 up to Data9 move to the next enum value; Data10 is handled above, so the range
        // stops before it.
        if (from >= Data1 && from < Data10)
            return from + 1;
        return FocusNone;
    }
}

QString unmappableQuestionText(const QString &unmappable)
{
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("次の文字は保存できません。") + crLf + crLf + QStringLiteral("　") + unmappable + crLf +
           crLf + QStringLiteral("これらの文字を「?」に置き換えて保存しますか？") + crLf +
           QStringLiteral("[いいえ]を選ぶと保存せずに入力に戻ります。");
}

QString replacedByQuestionMarks(const QString &text, const QString &unmappable)
{
    const QList<uint> bad = unmappable.toUcs4();
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (bad.contains(c))
            out += QLatin1Char('?');
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

} // namespace addressbook
