#pragma once
// The entries of one group folder as the tool lists them (FileG), with their sizes for the
// summary line. The import keeps it up to date in memory as it writes, so later rows see the
// files of earlier rows without the folder being read again.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <set>
#include <utility>

namespace tool {

class GroupEntries
{
public:
    // Reads the folder afresh: its entries in list order and their sizes.
    void load(const QString &folder);
    void clear();

    // The entries in list order.
    const QStringList &names() const;
    int count() const { return int(sizes_.size()); }
    bool isEmpty() const { return sizes_.isEmpty(); }
    int markedCount() const { return marked_; }
    qint64 totalBytes() const { return bytes_; }
    bool contains(const QString &name) const { return sizes_.contains(name); }

    // Adds a new entry or updates the size of an existing one. True when it was new.
    bool put(const QString &name, qint64 size);

    // The entries whose name part (from the fourth character on) begins with name1, in list order.
    QStringList matching(const QString &name1) const;
    // The file name for a new entry named name1 next to its namesakes: "■  " + name1, and when an
    // entry matches, a number right-aligned in four characters: one more than the number that
    // the last match ends in, and never one that an entry of either mark already carries.
    QString newEntryName(const QString &name1) const;

    // "保存：N件(■C件 □M件)" CR LF "サイズ：S" with its unit.
    QString summaryText() const;

private:
    struct ListOrder
    {
        bool operator()(const QString &a, const QString &b) const;
    };
    std::set<QString, ListOrder> ordered_;
    mutable QStringList names_; // ordered_ as a list, made when asked for
    mutable bool namesStale_ = false;
    QHash<QString, qint64> sizes_;
    // The index for namesakes, made at the first question about them and kept up to date after.
    void ensureIndex() const;
    void index(const QString &name) const;
    mutable bool indexed_ = false;
    mutable std::set<std::pair<QString, QString>> byNamePart_; // (name part, file name)
    mutable QSet<QString> unmarked_;                           // file names without their first character
    int marked_ = 0;
    qint64 bytes_ = 0;
};

QString summaryText(int count, int marked, qint64 bytes);

} // namespace tool
