#pragma once
// "印刷" of the address printer on the real printers: the printer dialog FormPrt picks a printer,
// a PDF file or shows the preview, as for labels; the cards go out on the paper of their form,
// moved by the feed correction kept for the printer actually chosen.
#include "print/ui/postcarddialog.h"

namespace platform {
class Prompter;
}

namespace print::ui {

class FormPrt;

struct PostcardPrinting
{
    FormPrt &formPrt;
    platform::Prompter &prompter;
    QString caption;        // title of the warnings
    QString exchangeFolder; // where the address printer keeps its settings
    // The hourglass around the run (may be empty).
    std::function<void(bool busy)> setBusy;
};

// Shows FormPrt for the job and prints it on the choice; false when cancelled or when the
// printer or PDF file failed (the user has been told why).
bool printPostcardJob(const PostcardJob &job, const PostcardPrinting &with);

// The dialog's print handler running printPostcardJob.
PostcardPrintHandler postcardPrintHandler(PostcardPrinting with);

} // namespace print::ui
