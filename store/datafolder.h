#pragma once
// Where the data lives. DataRoot is a path prefix ending in "/": every path below is formed by
// joining it directly with a relative name ("Tiv_Data/Gro3"), nothing inserted in between.
#include <QString>

namespace store {

inline constexpr int kGroupCount = 60;

// How the first line of qzpath.txt is taken: the address book uses the whole line unchanged,
// the import/export tool only its first comma-separated field with surrounding quotes removed.
enum class QzPathRule { WholeLine, FirstField };

// DataRoot: the text of qzpath.txt in driveRoot when it names an existing folder, else
// driveRoot itself (the home folder with a trailing "/").
QString ResolveDataRoot(const QString &driveRoot, QzPathRule rule = QzPathRule::WholeLine);
// ExchangeFolder: the application-data folder joined with the name of the program's folder,
// created (one level) when missing. Without an application-data folder, the program folder's
// name directly below driveRoot. Returned without a trailing "/".
QString ResolveExchangeFolder(const QString &applicationDataFolder, const QString &programFolder,
                              const QString &driveRoot);

// DataRoot + "Tiv_Data".
QString DataFolderPath(const QString &dataRoot);
// DataRoot + "Tiv_Data/Gro" + n.
QString GroupFolderPath(const QString &dataRoot, int n);

enum class Layout { AddressBook, Tool };
// Creates what is missing of the fixed layout, in order: "Tiv_Data", Gro0..Gro59, then (for
// the address book only) the four sibling folders and "Image". False, with the path that could
// not be created, when a folder could not be made.
bool EnsureDataLayout(const QString &dataRoot, Layout layout = Layout::AddressBook, QString *failedPath = nullptr);

} // namespace store
