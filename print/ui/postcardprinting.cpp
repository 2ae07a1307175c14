#include "print/ui/postcardprinting.h"

#include "platform/prompter.h"
#include "print/postcardsettings.h"
#include "print/ui/formprt.h"

namespace print::ui {

bool printPostcardJob(const PostcardJob &job, const PostcardPrinting &with)
{
    PrintRequest request;
    request.page = postcardPageSetup(job.options.form);
    request.preview = [&job](Printer &printer, int) { drawPostcards(job, printer); };
    const PrinterChoice choice = with.formPrt.ChoosePrinter(request);
    if (!choice)
        return false;

    // The feed correction belongs to the printer the cards go to, which the dialog may just have
    // changed; the dialog has saved its settings before handing the job on.
    PostcardJob onPrinter = job;
    onPrinter.options.feedOffsetMm = readPostcardSettings(PostcardSettingsPath(with.exchangeFolder))
                                         .feedOffsets.value(with.formPrt.selectedPrinter());
    if (with.setBusy)
        with.setBusy(true);
    PostcardPrintResult drawn;
    const bool ok = runJob(*choice.printer, request.page,
                           [&](Printer &printer) { drawn = drawPostcards(onPrinter, printer); });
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
