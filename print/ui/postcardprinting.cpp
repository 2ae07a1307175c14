#include "print/ui/postcardprinting.h"

#include "platform/prompter.h"
#include "print/postcardsettings.h"
#include "print/ui/formprt.h"

namespace print::ui {

bool printPostcardJob(const PostcardJob &job, const PostcardPrinting &with)
{
    // The feed correction belongs to the printer the cards go to, which may be another than the
    // one the address printer showed: the one selected in the printer dialog (for its preview
    // too). The address printer has saved its settings before handing the job on.
    auto onSelectedPrinter = [&] {
        PostcardJob j = job;
        j.options.feedOffsetMm = readPostcardSettings(PostcardSettingsPath(with.exchangeFolder))
                                     .feedOffsets.value(with.formPrt.selectedPrinter());
        return j;
    };
    PrintRequest request;
    request.page = postcardPageSetup(job.options.form);
    request.preview = [&](Printer &printer, int) { drawPostcards(onSelectedPrinter(), printer); };
    const PrinterChoice choice = with.formPrt.ChoosePrinter(request);
    if (!choice)
        return false;

    const PostcardJob onPrinter = onSelectedPrinter();
    if (with.setBusy)
        with.setBusy(true);
    PostcardPrintResult drawn;
    const bool ok =
        runJob(*choice.printer, request.page, [&](Printer &printer) { drawn = drawPostcards(onPrinter, printer); });
    if (with.setBusy)
        with.setBusy(false);
    if (!ok) {
        const QString error = choice.printer->errorText();
        with.prompter.warn(with.caption, error.isEmpty() ? QStringLiteral("印刷できませんでした") : error);
    }
    return ok && drawn.ok;
}

PostcardPrintHandler postcardPrintHandler(PostcardPrinting with)
{
    return [with = std::move(with)](const PostcardJob &job) { return printPostcardJob(job, with); };
}

} // namespace print::ui
