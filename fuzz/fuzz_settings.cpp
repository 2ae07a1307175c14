// tiv13.ini of any bytes: read and applied as the start-up does; the record written back always
// has its 42 lines.
#include "fuzz/fuzzinput.h"
#include "print/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzing::writeScratch(QStringLiteral("tiv13.ini"), fuzzing::bytesOf(data, size));
    const print::SettingsFileContent file = print::readSettingsFile(path);
    print::SettingsRecord record;
    print::applySettings(file, record);
    print::applySettings(file, record, 3, {QStringLiteral("IPAmj明朝")});
    if (print::settingsLines(record).size() != 42)
        std::abort();
    return 0;
}
