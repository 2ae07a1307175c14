#pragma once
// Record file names: the check mark, two blanks and the name part (Name1, and for a numbered
// namesake a number right-aligned in four characters). The name is the entry's identity.
#include "store/batchwriter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace store {

inline const QChar kChecked = QChar(0x25A0);   // ■
inline const QChar kUnchecked = QChar(0x25A1); // □
inline const QString kNameGap = QStringLiteral("  ");

// Made usable in a file name: when the text holds one of \ / : , ; * ? < > | ", all of it
// becomes full-width; any backslash left becomes "￥".
QString MakeSafeName(const QString &text);

// The name part: the file name from its fourth character on.
QString namePart(const QString &fileName);
// Whether a file name's name part begins with name1 (case and width counted).
bool nameMatches(const QString &fileName, const QString &name1);
// 1 + the number read from the last four characters of a file name (blanks skipped, reading
// stops at the first non-digit, no digits give 0).
int nextDuplicateNumber(const QString &fileName);
// The file names of the group that match name1, in list order.
QStringList matchingFileNames(const QString &name1, const QStringList &fileNames);

// The file name for a new entry: acceptedExisting when the user agreed to overwrite that entry;
// otherwise "■  " + name1, numbered after the last match when there is one. A number is never
// one that an entry of either mark already carries, so a declined entry is never replaced.
QString NewRecordFileName(const QString &name1, const QStringList &fileNames,
                          const QString &acceptedExisting = QString());

// "■  " + name1 + n right-aligned in four characters (more digits simply follow).
QString numberedFileName(const QString &name1, int n);

// A name part that leaves room for the mark, the blanks and a number within the 255 bytes a
// Linux file name may have: name cut at the last character boundary that fits, or name itself.
inline constexpr int kMaxNamePartBytes = 255 - 5 - 8;
QString fittedNamePart(const QString &name, int maxBytes = kMaxNamePartBytes);

// Writes a new entry's file: under fileName, or, when that name is taken meanwhile (another
// program added an entry since the folder was listed), under the next free numbered name of
// name1. Never replaces a file. Gives 0 and the name written in *writtenName, or the errno value.
// The file and the folder are flushed to disk before it returns.
int CreateRecordFile(const QString &folder, const QString &name1, const QString &fileName, QByteArrayView bytes,
                     QString *writtenName);
// The same for a run of many: the file is staged in writer and gets its name (fileName, or the
// next free numbered name of name1) with writer.commit(). 0, or the errno value of the staging.
int StageNewRecordFile(BatchWriter &writer, const QString &folder, const QString &name1, const QString &fileName,
                       QByteArrayView bytes);
// The name to try after `taken` for a new entry of name1 in folder: the next number, skipping
// numbers an entry of the other mark carries.
QString nextFreeRecordFileName(const QString &folder, const QString &name1, const QString &taken);

// The group folder + "/" + the entry text.
QString EntryPath(const QString &dataRoot, int group, const QString &entry);

// The group whose folder holds the record file at path (EntryPath of that group), or -1 for a
// path outside the groups of dataRoot.
int GroupOfEntryPath(const QString &dataRoot, const QString &path);

enum class MarkResult { Renamed, Unchanged, Clash, Failed };
// Renames folder/from to folder/to unless a file of the new name exists; a file that appears
// under the new name meanwhile is never replaced. Failed leaves the file under its old name
// only: a rename that cannot be finished is undone.
MarkResult RenameIfFree(const QString &folder, const QString &from, const QString &to);
// Renames folder/fileName so that its first character is mark, when it carries the other mark
// and the new name is free (RenameIfFree).
MarkResult SetCheckMark(const QString &folder, const QString &fileName, QChar mark);
// fileName with its first character replaced by mark.
QString withMark(const QString &fileName, QChar mark);

// The entries of a group folder as the record list shows them: every ordinary, non-hidden file
// (temporary files of the safe writer are hidden), ordered by listOrderLess.
QStringList ListGroupFolder(const QString &folder);
// The same entries of a folder already open (folderFd stays open and may be listed again),
// unsorted (directory order) and in the file system's own encoding, for runs that read every
// entry and need no order.
std::vector<QByteArray> ListGroupFolderNative(int folderFd);
// The list order: by UTF-16 code units, so "■" entries come before "□" entries, and kana
// follow their syllabary order.
bool listOrderLess(const QString &a, const QString &b);

} // namespace store
