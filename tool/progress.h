#pragma once
// How a long run shows itself: the progress bar, the refreshed file list and the start of each
// imported row. The window draws them; the command line and the tests may ignore them.
#include <QString>

namespace tool {

class GroupEntries;

class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    virtual void showProgress(bool /*visible*/) {}
    // fraction from 0 to 1 of the bar's inner width
    virtual void setProgress(double /*fraction*/) {}
    // An import wrote the entry `name`; entries is the group as it now stands.
    virtual void entryWritten(const GroupEntries & /*entries*/, const QString & /*name*/, bool /*added*/) {}
    // The import begins with the next row (questions asked after this belong to it).
    virtual void rowStarted() {}
};

} // namespace tool
