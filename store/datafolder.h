#pragma once
// Where the data lives. DataRoot is a path prefix ending in "/": every path below is formed by
// joining it directly with a relative name ("Tiv_Data/Gro3"), nothing inserted in between.
#include <QString>

namespace store {

inline constexpr int kGroupCount = 60;

// DataRoot, the same for both programs: the folder that the first line of qzpath.txt in
// driveRoot names, when it is an existing absolute folder, else driveRoot itself (the home
// folder with a trailing "/"). The line is taken whole, or, when that names no folder, its first
// comma-separated field with surrounding double quotes removed. The folder named is where
// Tiv_Data goes: a "/" is added when the line has none at its end, except where the older
// programs' glued name (the line followed directly by "Tiv_Data") already holds the data and
// the folder itself has none.
QString ResolveDataRoot(const QString &driveRoot);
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
