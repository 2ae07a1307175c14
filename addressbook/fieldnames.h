#pragma once
// The user's names for the ten data fields Data1 to Data10, and the three lists built from them:
// the extra label line (ComboD), the sort items (ComboNarabi) and the fields of the conditional
// check (ComboSearchCheck). The users of the lists work by position, so the fixed entries and
// their order never change; a rebuild keeps the selected positions.
#include <QString>
#include <QStringList>

namespace platform {
class Prompter;
}

namespace addressbook {

inline constexpr int kFieldItemCount = 10;
// The editor labels that hold the names: Label1(13) to Label1(22) beside Text1(10) to Text1(19).
inline constexpr int kFirstFieldItemLabel = 13;
inline constexpr int kLastFieldItemLabel = 22;

// The design names "データ 1" ... "データ 9", "データ10".
QStringList DesignFieldItemNames();

// The ten names, always in the order Data1 to Data10.
class FieldItemNames
{
public:
    FieldItemNames();
    explicit FieldItemNames(const QStringList &names); // missing names keep the design names

    const QStringList &names() const { return names_; }
    // field 0..9 = Data1..Data10
    QString name(int field) const { return names_.value(field); }
    void setName(int field, const QString &name);
    // Data field of an editor label index (13..22 → 0..9), -1 for any other label.
    static int fieldOfLabel(int labelIndex);

private:
    QStringList names_;
};

// The entries of the three lists, in order.
QStringList ExtraLineEntries(const QStringList &names);   // ComboD
QStringList SortItemEntries(const QStringList &names);    // ComboNarabi
QStringList SearchCheckEntries(const QStringList &names); // ComboSearchCheck

// A rebuilt list: its entries and the position to select (-1 selects nothing).
struct RebuiltList
{
    QStringList entries;
    int selected = 0;
};

// ComboD: the remembered position is selected again; nothing selected (-1) gives 0.
RebuiltList BuildExtraLineList(const QStringList &names, int selected);

// ComboNarabi and ComboSearchCheck: the remembered position, or 0 when the list was empty
// (wasEmpty), is selected again.
struct ItemLists
{
    RebuiltList sortItems;   // ComboNarabi
    RebuiltList searchCheck; // ComboSearchCheck
};
ItemLists BuildItemLists(const QStringList &names, int sortSelected, bool sortWasEmpty, int searchSelected,
                         bool searchWasEmpty);

// The double-click on editor label `labelIndex`: for Label1(13) to Label1(22) asks for a new name
// with the window caption as title and the current name preset. Returns true when the name was
// changed; an empty answer, a cancelled box or any other label changes nothing. The caller then
// runs BuildExtraLineList and BuildItemLists.
bool RenameFieldItem(FieldItemNames &names, int labelIndex, platform::Prompter &prompter, const QString &caption);

inline const QString kRenamePrompt = QStringLiteral("項目名称を入力してください");
inline const QString kFieldItemTooltip = QStringLiteral("ダブルクリックすると、この項目名称を変更できます");

} // namespace addressbook
