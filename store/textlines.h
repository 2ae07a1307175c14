#pragma once
// The line splitter of the data folder's text files, for decoded text and for code page 932
// bytes alike: a line ends at CR LF or at a lone CR, a lone LF is an ordinary character. Text
// after the last line end is a last line of its own; text that ends with a line end has no
// empty line after it. In code page 932 neither CR nor LF is ever the second byte of a pair, so
// bytes split before decoding give the same lines.
#include <QByteArrayView>
#include <QStringView>

namespace store {

// Calls take(line) for each line of text, a view into it, in order, while take returns true.
template <typename View, typename Take> void forEachLine(View text, Take &&take)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\r') {
            if (!take(text.sliced(start, i - start)))
                return;
            if (i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        take(text.sliced(start));
}

// Line `index` (from 0) of text; empty when the text has no such line.
template <typename View> View lineAt(View text, qsizetype index)
{
    View found;
    qsizetype at = 0;
    forEachLine(text, [&](View line) {
        if (at++ != index)
            return true;
        found = line;
        return false;
    });
    return found;
}

} // namespace store
