#pragma once
// Why a file operation failed, in Japanese for the user, from the system's error number. One
// table serves the messages of failed writes (the safe writer, the export, the template) and
// those of the operations on entries (copy, delete, rename, honorifics), each with its own
// wording where the two say it differently.
#include <QString>

namespace store {

enum class ErrorUse {
    Write,         // a file was being written: ENOENT means the folder to save into is missing
    FileOperation, // an existing entry was being copied, moved or changed
};

QString errorReason(int errnoValue, ErrorUse use);

} // namespace store
