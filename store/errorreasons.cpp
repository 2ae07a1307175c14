/*
 * Turns a system error number into a Japanese reason for the user by looking it up in one table,
 * where each row gives one wording for failed writes and one for other file operations.
 */
#include "store/errorreasons.h"

#include <cerrno>
#include <cstring>

namespace store {
namespace {

struct Reason
{
    int errnoValue;
    const char16_t *write;     // nullptr: the write's usual text for other errors
    const char16_t *operation; // nullptr: the operation's usual text for other errors
};

const Reason kReasons[] = {
    {ENOENT, u"保存先のフォルダがありません", u"ファイルが見つかりません"},
    {ENOTDIR, u"保存先のフォルダがありません", u"フォルダが見つかりません"},
    {ENOSPC, u"ディスクの空き容量が足りません", u"ディスクの空き容量が足りません"},
    {EDQUOT, u"ディスクの空き容量が足りません", u"ディスクの空き容量が足りません"},
    {EACCES, u"書き込みが許可されていません", u"アクセスが許可されていません"},
    {EPERM, u"書き込みが許可されていません", u"アクセスが許可されていません"},
    {EROFS, u"書き込みが許可されていません", u"書き込みが許可されていません"},
    {ENAMETOOLONG, u"ファイル名が長すぎます", u"ファイル名が長すぎます"},
    {EBUSY, nullptr, u"ファイルが使用中です"},
    {ETXTBSY, nullptr, u"ファイルが使用中です"},
    {EISDIR, nullptr, u"同じ名前のフォルダがあります"},
    {EIO, nullptr, u"読み書きに失敗しました"},
};

} // namespace

QString errorReason(int errnoValue, ErrorUse use)
{
    for (const Reason &r : kReasons) {
        if (r.errnoValue != errnoValue)
            continue;
        // A nullptr text for this use ends the search just as a missing row does, so writes fall
        // back to the system's own strerror text and operations to a generic message that carries
        // the number.
        if (const char16_t *text = use == ErrorUse::Write ? r.write : r.operation)
            return QString::fromUtf16(text);
        break;
    }
    if (use == ErrorUse::Write)
        return QString::fromLocal8Bit(std::strerror(errnoValue));
    return QStringLiteral("ファイルを操作できませんでした（エラー %1）").arg(errnoValue);
}

} // namespace store
