#pragma once
// Address labels on sheets of equal labels in columns and rows: one entry on one label or on the
// whole sheet, or every marked entry on consecutive labels, sheet after sheet.
#include "print/printjob.h"

namespace print {

// The sheet and text settings, read from the settings when a job starts.
struct LabelGeometry
{
    double width = 87.6, height = 42.3; // W, H (mm)
    int columns = 2, rows = 6;          // C, R
    double vertical = 20.3;             // V (mm, plus = down)
    double horizontal = 20.3;           // Z (mm, plus = right)
    double baseSize = 9;                // B (points)
    QString fontName = QStringLiteral("ＭＳ ゴシック");
    int extraField = 0; // k: 0 none, 1-10 Data1-Data10, 11 Phone1, 12 Phone2

    int positions() const { return columns > 0 && rows > 0 ? columns * rows : 0; }
    // The usable text width W − 15; a label this narrow or narrower prints at B unreduced.
    double textWidth() const { return width - 15; }
};

LabelGeometry labelGeometry(const SettingsRecord &settings, const QString &fontName);

// The column and row of the label being printed; a job's own state.
struct LabelCursor
{
    int column = 0;
    int row = 1;
    // Position p (1-based, across and then down).
    void setPosition(int p, int columns);
};

// Prints a record on one label. With advance the cursor first moves to the next position (a new
// sheet after the last one); otherwise it prints where the cursor stands.
void RenderLabel(Printer &printer, const LabelGeometry &g, LabelCursor &cursor, const store::AddressRecord &record,
                 bool advance);

// The positions a single-mode answer prints on: all of them for 0, a number past the sheet or no
// number; nothing for a negative number (asked again instead); else the one position. Full-width
// digits count as digits.
enum class PositionAnswer { Sheet, One, Negative };
PositionAnswer parsePositionAnswer(const QString &answer, int positions, int *position);

// The label print of the menu: mode "0" prints the editor's entry on a chosen label or the whole
// sheet, "1" and "2" every marked entry of the list shown. Returns false when nothing was sent
// (cancelled, no entry, or the printer failed; the printer's error is then in errorText).
bool PrintLabels(PrintContext &context, const QString &mode, QString *errorText = nullptr);

// The label run on its own: `count` records, fetched in order, on consecutive labels from
// startPosition on.
void renderLabelRun(Printer &printer, const LabelGeometry &g, int count,
                    const std::function<store::AddressRecord(int)> &record, int startPosition);
// One record on one position, or on every position of the sheet for position 0.
void renderLabelSheet(Printer &printer, const LabelGeometry &g, const store::AddressRecord &record, int position);

// The text of extra field k of a record ("" for 0 and unknown k).
QString extraFieldText(const store::AddressRecord &record, int k);

} // namespace print
