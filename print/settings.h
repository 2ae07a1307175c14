#pragma once
// The settings file tiv13.ini: what the settings panel, the field item names, the honorific list
// and the sort state keep between runs. It is read once at start-up and written once at exit.
//
// Numbers are kept as the text the user typed; reading takes the leading number of a line and
// writes it back as text in its shortest decimal form, so "10.5pt" comes back as "10.5".
#include "store/textfile.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace platform {
class Prompter;
}

namespace print {

inline constexpr int kSettingsLineCount = 42;
inline constexpr int kFieldItemCount = 10;

// The file's place: the exchange folder joined with "tiv13.ini".
QString SettingsFilePath(const QString &exchangeFolder);

// The leading number of a text written back as text in its shortest decimal form: "87.60" gives
// "87.6", "10.5pt" gives "10.5", " 9" gives "9", letters give "0".
QString numberAsText(QStringView text);
// The leading number of a text taken to the nearest integer (halves to even), within int.
int roundedNumberOfText(QStringView text);

// Every value the file keeps, with the defaults of the settings panel.
struct SettingsRecord
{
    QString baseFontSize = QStringLiteral("9");        // TextLFS, line 1
    QString labelWidth = QStringLiteral("87.6");       // TextLNaga(0), line 2
    QString columns = QStringLiteral("2");             // TextLSuu(0), line 3
    QString verticalAdjust = QStringLiteral("20.3");   // TextLIchi(0), line 4
    QString labelHeight = QStringLiteral("42.3");      // TextLNaga(1), line 5
    QString rows = QStringLiteral("6");                // TextLSuu(1), line 6
    QString horizontalAdjust = QStringLiteral("20.3"); // TextLIchi(1), line 7
    QString reservedLine9;                             // line 9, kept as it was read
    int extraLine = 0;                                 // ComboD index, line 10
    int sortKind = 0;                                  // OptionNarabi: 0 数値, 1 文字列, line 11
    QString sortLine;                                  // line 12: ComboNarabi index while sorted, else empty
    std::array<QString, kFieldItemCount> itemNames = { // Data1..Data10, lines 13-22
        QStringLiteral("データ 1"), QStringLiteral("データ 2"), QStringLiteral("データ 3"), QStringLiteral("データ 4"),
        QStringLiteral("データ 5"), QStringLiteral("データ 6"), QStringLiteral("データ 7"), QStringLiteral("データ 8"),
        QStringLiteral("データ 9"), QStringLiteral("データ10")};
    bool autoSaveOff = false;                  // CheckAutoSave, line 23
    bool noFrameLines = false;                 // CheckDPOp, line 24
    QString topMargin = QStringLiteral("0");   // TextLIchi(2), line 26
    QString leftMargin = QStringLiteral("15"); // TextLIchi(3), line 27
    QStringList honorifics = {QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("殿"),
                              QStringLiteral("宛")};    // HonorificList, line 28
    QString fontName = QStringLiteral("ＭＳ ゴシック"); // ComboFont, line 29

    bool operator==(const SettingsRecord &) const = default;
};

// What a settings file holds, line by line, before anything is applied. A value is nullopt when
// its line is missing (the file ended early) or, for lines 26 to 29, when the line is empty.
// Index and box values are given as read; whether a control can take them is the caller's
// decision (see applySettings and LoadSettings).
struct SettingsFileContent
{
    bool exists = false;
    // The file is there but cannot be read (no read permission, an I/O error): nothing of it
    // applies, and the exit must not write the defaults over it.
    bool unreadable = false;
    std::optional<QString> baseFontSize, labelWidth, columns, verticalAdjust, labelHeight, rows,
        horizontalAdjust;                                          // lines 1-7, as numbers written back
    QString reservedLine9;                                         // empty when there was none
    std::optional<int> extraLine;                                  // line 10, rounded
    std::optional<int> sortKind;                                   // line 11, rounded
    std::optional<QString> sortLine;                               // line 12 as it stands
    std::array<std::optional<QString>, kFieldItemCount> itemNames; // lines 13-22, first character dropped
    std::optional<int> autoSaveOff;                                // line 23, rounded
    std::optional<int> noFrameLines;                               // line 24, rounded
    std::optional<QString> topMargin, leftMargin;                  // lines 26, 27 when not empty
    std::optional<QStringList> honorifics;                         // line 28 split at "|", when not empty
    std::optional<QString> fontName;                               // line 29 when not empty
};

SettingsFileContent readSettingsFile(const QString &path);

// Applies what was read to a record, as the start-up does: an index of ComboD outside
// 0..extraLineCount-1 and a box value other than 0 or 1 are not applied, a font that is not in
// installedFonts is not applied (an empty installedFonts list accepts every name), the sort kind
// is applied only when it is 0 or 1. Line 9 always comes from the file (empty when there was none).
void applySettings(const SettingsFileContent &file, SettingsRecord &record, int extraLineCount = 13,
                   const QStringList &installedFonts = {});

// The 42 lines of the file for a record.
QStringList settingsLines(const SettingsRecord &record);

// Writes the file safely. A character that code page 932 cannot hold does not stop the write
// (the settings of the run would be lost otherwise): the file is written with "?" in its place
// and the result says Unmappable with the characters, so the caller can tell the user.
store::WriteResult writeSettingsFile(const QString &path, const SettingsRecord &record);

// The one Japanese message for a failed save at exit of the group names file and/or the settings
// file; empty when both were written cleanly.
QString closingSaveFailureText(const store::WriteResult &groupNames, const store::WriteResult &settings);

// The notice shown when CheckAutoSave is ticked (auto-save off) or unticked (auto-save on), by the
// user or by the stored settings at start-up: warning icon when off, information icon when on.
QString autoSaveNoticeText(bool autoSaveOff);
void showAutoSaveNotice(platform::Prompter &prompter, const QString &caption, bool autoSaveOff);

// The controls that the settings touch, as the main window sees them. LoadSettings drives them in
// the order of the start-up; each setter behaves as the control does when its value is set by
// code (a change of CheckAutoSave shows its notice, choosing a font sets the label font).
class SettingsControls
{
public:
    virtual ~SettingsControls() = default;

    enum class Text {
        BaseFontSize,
        LabelWidth,
        Columns,
        VerticalAdjust,
        LabelHeight,
        Rows,
        HorizontalAdjust,
        TopMargin,
        LeftMargin
    };
    virtual void setText(Text which, const QString &text) = 0;

    virtual int extraLineCount() const = 0;                       // entries of ComboD
    virtual void selectExtraLine(int index) = 0;                  // ComboD
    virtual void setItemName(int field, const QString &name) = 0; // field 0..9 = Data1..Data10
    virtual void buildExtraLineList() = 0;                        // refill ComboD, keep its position
    virtual void setAutoSaveOff(bool ticked) = 0;                 // CheckAutoSave
    virtual void setNoFrameLines(bool ticked) = 0;                // CheckDPOp
    virtual void setHonorifics(const QStringList &entries) = 0;   // both ComboKEISYOU lists, text = first
    virtual bool hasFont(const QString &name) const = 0;          // an entry of ComboFont
    virtual void selectFont(const QString &name) = 0;             // a choice in ComboFont
    virtual void selectSortKind(int kind) = 0;                    // OptionNarabi(kind), 0 or 1
    // Starts the sorted view at start-up: select entry `item` of ComboNarabi when there is one and
    // the list can take it (else keep what it shows), open the first entry, build the sorted view.
    virtual void restoreSortedView(std::optional<int> item) = 0;
};

// Reads the file at `path` and applies it to the controls in the start-up order. The sort state
// is restored only when the program was started without command-line arguments. Returns what was
// read (line 9 is to be kept for writing back).
SettingsFileContent LoadSettings(const QString &path, SettingsControls &controls, bool startedWithArguments);

// Writes the file at exit (the same as writeSettingsFile). The close goes on whatever happens;
// the caller reports a failure with reportClosingSaveFailure together with the group names file.
store::WriteResult SaveSettings(const QString &path, const SettingsRecord &record);

// The message at start-up for a settings file that is there but cannot be read.
QString unreadableSettingsText(const QString &path);

// Tells the user once, titled `caption`, when the group names file or the settings file could not
// be written cleanly at exit. Nothing is shown when both were written.
void reportClosingSaveFailure(platform::Prompter &prompter, const QString &caption,
                              const store::WriteResult &groupNames, const store::WriteResult &settings);

} // namespace print
