#include "print/printerchoice.h"

#include "store/textfile.h"

namespace print {

QString readPrinterChoice(const QString &path)
{
    const std::optional<QStringList> lines = store::readTextLines(path);
    if (!lines || lines->isEmpty())
        return {};
    // A line without a comma is returned whole.
    return lines->first().section(QLatin1Char(','), 0, 0);
}

} // namespace print
