#pragma once
// What the tool keeps for its whole run: where the data and the exchange folder are, the group
// list, the current group and its entries. Start-up steps are separate so the window can run
// them in its own order between the steps that touch widgets.
#include "tool/groupentries.h"

#include <QString>
#include <QStringList>

namespace tool {

struct ToolPlaces
{
    QString driveRoot; // with a trailing "/"
    QString programFolder;
    QString applicationDataFolder;
};

// The places of the running program on this desktop.
ToolPlaces systemPlaces();

struct GroupChoice
{
    QStringList names;
    int selected = 0;
};

// The group list as the tool fills ComboG: names from tivex.ini (or, without it, the names the
// address book would take from tiv.ini on its first start), then default names for the
// numbered folders from 30 on. A negative or too large remembered group selects group 0.
GroupChoice readToolGroupNames(const QString &dataRoot);

// The lines of the older group names file the tool writes when it is missing.
QStringList toolLegacyGroupNameLines();

class ToolSession
{
public:
    explicit ToolSession(ToolPlaces places) : places_(std::move(places)) {}

    // Start-up steps.
    void resolveExchangeFolder();
    void resolveDataRoot();
    // Tiv_Data, its group folders and tiv.ini. False with the path that failed.
    bool ensureLayout(QString *failedPath);
    void loadGroups();

    const ToolPlaces &places() const { return places_; }
    const QString &dataRoot() const { return dataRoot_; }
    const QString &exchangeFolder() const { return exchangeFolder_; }
    QString manualPath() const;
    QString templatePath() const;
    const GroupChoice &groups() const { return groups_; }

    // For the command line, which names its own data root.
    void setDataRoot(const QString &root) { dataRoot_ = root; }

    int currentGroup() const { return current_; }
    QString currentGroupName() const;
    QString groupFolder() const;
    void selectGroup(int group);
    // Re-reads the current group folder.
    void refresh();
    GroupEntries &entries() { return entries_; }
    const GroupEntries &entries() const { return entries_; }

private:
    ToolPlaces places_;
    QString dataRoot_;
    QString exchangeFolder_;
    GroupChoice groups_;
    int current_ = 0;
    GroupEntries entries_;
};

} // namespace tool
