#pragma once
// The printer choice file ("qzprt" + program name in the exchange folder): the printer dialog
// remembers there the printer it printed on last, for the next run and for the postcard printer's
// feed correction.
#include <QString>

namespace print {

// The printer the choice file at `path` names: line 1 up to its first comma. Empty when the file
// is missing, unreadable or empty.
QString readPrinterChoice(const QString &path);

} // namespace print
