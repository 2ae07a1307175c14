// The exchange files family programs hand back, of any bytes, through each of their readers:
// tiv5r.sys (an entry), pSelectCW.sys and pSelectCWreq.sys (a first line), snpC.sys (a postal
// code and its address). An entry handed back has its one-line fields on one line each, no
// second memo, and the honorifics only as the file gives them; the first lines are those the
// whole file decoded and split gives.
#include "fuzz/fuzzinput.h"
#include "store/exchangefiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const QString handedPath = fuzzing::writeScratch(store::kHandedRecordFile, bytes);
    if (const auto handed = store::ReadHandedRecord(handedPath)) {
        for (int i = store::PostalCode; i < store::Memo1; ++i)
            if (handed->record[i].contains(QLatin1Char('\r')))
                std::abort();
        if (!handed->record[store::Memo2].isEmpty())
            std::abort();
        if (!handed->honorificsGiven && (handed->record.honorific1 != store::kDefaultHonorific ||
                                         handed->record.honorific2 != store::kDefaultHonorific))
            std::abort();
    }
    // The first lines, decoded on their own, are those of the whole file decoded and split.
    const QStringList whole = store::splitLines(store::decodeCp932(bytes));
    for (const QString &name : {store::kCalendarWindowFile, store::kCalendarRequestFile}) {
        const auto line = store::ReadFirstExchangeLine(fuzzing::writeScratch(name, bytes));
        if (line.has_value() == whole.value(0).isEmpty() || (line && *line != whole.value(0)))
            std::abort();
    }
    const auto answer = store::ReadPostalAnswer(fuzzing::writeScratch(store::kPostalAnswerFile, bytes));
    if (!answer || answer->postalCode != whole.value(0) || answer->address != whole.value(1) ||
        answer->postalCode.contains(QLatin1Char('\r')) || answer->address.contains(QLatin1Char('\r')))
        std::abort();
    return 0;
}
