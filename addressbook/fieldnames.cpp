/*
 * Holds the user's names for the ten data fields, builds the three combo entry lists from them,
 * and runs the rename prompt. Names start as the design names and are replaced only by position,
 * so there are always ten. Each list builder puts fixed entries around the names, so every fixed
 * entry keeps its position whatever the names are. RenameFieldItem loops on the prompter until a
 * name is stored or the user gives up, settling code page 932 characters before anything is
 * stored.
 */
#include "addressbook/fieldnames.h"

#include "addressbook/editorrules.h"
#include "platform/prompter.h"
#include "store/cp932.h"

namespace addressbook {

QStringList DesignFieldItemNames()
{
    QStringList names;
    for (int i = 1; i <= 9; ++i)
        names << QStringLiteral("データ ") + QString::number(i);
    names << QStringLiteral("データ10");
    return names;
}

FieldItemNames::FieldItemNames() : names_(DesignFieldItemNames()) {}

// Names past the tenth are ignored; a shorter list keeps the design names from its end onward.
FieldItemNames::FieldItemNames(const QStringList &names) : names_(DesignFieldItemNames())
{
    for (int i = 0; i < kFieldItemCount && i < names.size(); ++i)
        names_[i] = names[i];
}

void FieldItemNames::setName(int field, const QString &name)
{
    // A field outside 0..9 is ignored without notice.
    if (field >= 0 && field < kFieldItemCount)
        names_[field] = name;
}

int FieldItemNames::fieldOfLabel(int labelIndex)
{
    if (labelIndex < kFirstFieldItemLabel || labelIndex > kLastFieldItemLabel)
        return -1;
    // Example: label 13 gives field 0 and label 22 gives field 9.
    return labelIndex - kFirstFieldItemLabel;
}

QStringList ExtraLineEntries(const QStringList &names)
{
    // With ten names, data field i sits at position i + 1 and the two phones at 11 and 12; mid()
    // drops any name past the tenth.
    return QStringList{QStringLiteral("データ項目を印刷しない")} + names.mid(0, kFieldItemCount) +
           QStringList{QStringLiteral("電話(1)"), QStringLiteral("電話(2)")};
}

QStringList SortItemEntries(const QStringList &names)
{
    // The data fields follow the five fixed sort entries, starting at position 5.
    return QStringList{QStringLiteral("Index"), QStringLiteral("郵便番号"), QStringLiteral("住所"),
                       QStringLiteral("電話"), QStringLiteral("メールアドレス")} +
           names.mid(0, kFieldItemCount);
}

QStringList SearchCheckEntries(const QStringList &names)
{
    // The data fields follow the twelve fixed entries, starting at position 12.
    return QStringList{QStringLiteral("すべての項目"), QStringLiteral("Index"),      QStringLiteral("郵便番号"),
                       QStringLiteral("住所"),         QStringLiteral("会社名など"), QStringLiteral("氏名１"),
                       QStringLiteral("氏名２"),       QStringLiteral("電話"),       QStringLiteral("メールアドレス"),
                       QStringLiteral("URL"),          QStringLiteral("メモ１"),     QStringLiteral("メモ２")} +
           names.mid(0, kFieldItemCount);
}

RebuiltList BuildExtraLineList(const QStringList &names, int selected)
{
    // Example: selected -1 gives 0, and so does a remembered 15 against 13 entries.
    RebuiltList list{ExtraLineEntries(names), selected < 0 ? 0 : selected};
    if (list.selected >= list.entries.size())
        list.selected = 0;
    return list;
}

namespace {
RebuiltList rebuilt(QStringList entries, int selected, bool wasEmpty)
{
    // A list that was empty gets position 0; a position past the end becomes -1, which selects
    // nothing.
    int position = wasEmpty ? 0 : selected;
    if (position >= entries.size())
        position = -1;
    return RebuiltList{std::move(entries), position};
}
} // namespace

ItemLists BuildItemLists(const QStringList &names, int sortSelected, bool sortWasEmpty, int searchSelected,
                         bool searchWasEmpty)
{
    return ItemLists{rebuilt(SortItemEntries(names), sortSelected, sortWasEmpty),
                     rebuilt(SearchCheckEntries(names), searchSelected, searchWasEmpty)};
}

bool RenameFieldItem(FieldItemNames &names, int labelIndex, platform::Prompter &prompter, const QString &caption)
{
    const int field = FieldItemNames::fieldOfLabel(labelIndex);
    if (field < 0)
        return false;
    QString preset = names.name(field);
    for (;;) {
        const std::optional<QString> answer = prompter.input(caption, kRenamePrompt, preset);
        // A cancelled box or an empty answer returns false and leaves the names as they were.
        if (!answer || answer->isEmpty())
            return false;
        // A name is one line: a pasted line break would break the settings file's line layout.
        QString name = *answer;
        // The pair goes first, so CR LF becomes one space and not two.
        name.replace(QLatin1String("\r\n"), QLatin1String(" "));
        name.replace(QLatin1Char('\r'), QLatin1Char(' '));
        name.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // The settings file holds code page 932 only: the user decides now, not at exit, what
        // becomes of a character it cannot hold. No goes back to the input with what was typed.
        const QString unmappable = store::unmappableCp932(name);
        if (!unmappable.isEmpty()) {
            if (prompter.message(platform::Prompter::Icon::Question, caption, unmappableQuestionText(unmappable),
                                 platform::Prompter::Buttons::YesNo) != platform::Prompter::Answer::Yes) {
                // The name as typed, its line breaks already spaces, becomes the preset for the
                // next prompt.
                preset = name;
                continue;
            }
            name = replacedByQuestionMarks(name, unmappable);
        }
        names.setName(field, name);
        return true;
    }
}

} // namespace addressbook
