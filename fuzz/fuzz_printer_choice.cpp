// The printer choice file ("qzprttivr") of any bytes, read as the printer dialog preselects its
// printer and as the postcard printer picks its feed correction: the name is line 1 up to its
// first comma, so it holds neither a comma nor a line end.
#include "fuzz/fuzzinput.h"
#include "print/postcardsettings.h"
#include "print/printerchoice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzing::writeScratch(QStringLiteral("qzprttivr"), fuzzing::bytesOf(data, size));
    const QString name = print::readPrinterChoice(path);
    if (name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('\r')))
        std::abort();
    if (print::rememberedPrinterName(fuzzing::scratchFolder()) != name)
        std::abort();
    return 0;
}
