#pragma once
// The main window's layout rules as arithmetic: the design positions in twips, and what every
// resize does to the controls, in millimetres (the window and the editor body measure in mm).
// The widgets apply the result; nothing here knows a widget.
#include <array>
#include <optional>

namespace addressbook::layout {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kMmPerInch = 25.4;
constexpr double twipsToMm(double twips)
{
    return twips * kMmPerInch / kTwipsPerInch;
}
constexpr double mmToTwips(double mm)
{
    return mm * kTwipsPerInch / kMmPerInch;
}
// Device pixels for a length in millimetres at the given logical dots per inch.
constexpr double mmToPixels(double mm, double dpi)
{
    return mm * dpi / kMmPerInch;
}
constexpr double pixelsToMm(double px, double dpi)
{
    return px * kMmPerInch / dpi;
}

struct RectTwips
{
    int left, top, width, height;
};

// Design positions (twips, relative to their container).
namespace design {
inline constexpr RectTwips TitleBand{0, 0, 11295, 1020};      // LabelVVer(0)
inline constexpr RectTwips SearchBand{0, 960, 10575, 495};    // Label2
inline constexpr RectTwips RecordList{120, 1920, 3135, 4710}; // FileG, ListNarabi
inline constexpr RectTwips StatusStrip{120, 6960, 3135, 495}; // PictureGSubMenu(0)
inline constexpr RectTwips Picture2{3600, 3120, 6495, 4455};  // editor body frame
inline constexpr RectTwips VScroll1{10080, 3120, 255, 4455};
inline constexpr RectTwips Picture1{0, 0, 6495, 9751}; // editor body inside Picture2
inline constexpr int LabelLeft = 120;                  // Label1(0) and the body's labels/buttons
inline constexpr int FieldLeft = 1080;                 // field boxes of the body
inline constexpr int FieldWidth = 5295;
inline constexpr int PostalCodeHeight = 270; // Text1(0)
inline constexpr int Memo1Top = 2760;        // Label1(11), Text1(21)
inline constexpr int Memo1Height = 1575;     // Text1(21)
inline constexpr int Memo2Top = 4440;        // Label1(23), Text1(22)
inline constexpr int Memo2Height = 1575;     // Text1(22)
inline constexpr int DataRowHeight = 255;    // Label1(13..22), Text1(10..19)
inline constexpr int DataLabelWidth = 885;
constexpr int dataRowTop(int field)
{
    return 6120 + 360 * field;
} // field 0..9 = Label1(13+field)
inline constexpr int CloseButtonRuleWidth = 11190; // outer width for moving close buttons
inline constexpr double CloseButtonRightMm = 3.4;
} // namespace design

// The geometry remembered once at start-up before anything moves (mm), in the controls' own
// scale. By default the design values above.
struct DesignGeometry
{
    double picture1Height = twipsToMm(design::Picture1.height); // about 172 mm
    double memo1Height = twipsToMm(design::Memo1Height);
    double memo2Top = twipsToMm(design::Memo2Top);
    double memo2Height = twipsToMm(design::Memo2Height);
    double memo1LabelTop = twipsToMm(design::Memo1Top); // Label1(11)
    std::array<double, 10> dataRowTops = [] {
        std::array<double, 10> tops{};
        for (int i = 0; i < 10; ++i)
            tops[i] = twipsToMm(design::dataRowTop(i));
        return tops;
    }();
};

struct PanelFrames
{
    // Inner frames PictureN2 and PictureLPO2 and the heights of their title bands (mm).
    double printFrameWidth = 0, printFrameHeight = 0, printBandHeight = twipsToMm(design::TitleBand.height);
    double settingsFrameWidth = 0, settingsFrameHeight = 0, settingsBandHeight = twipsToMm(design::TitleBand.height);
    // Widths of the close buttons CommandOp(5), CommandOp(4), CommandOp(28) (mm).
    double printCloseWidth = twipsToMm(720), settingsCloseWidth = twipsToMm(720), selectCloseWidth = twipsToMm(720);
};

struct LayoutInput
{
    double innerWidth = 0;                                             // mm
    double innerHeight = 0;                                            // mm
    double outerWidthTwips = 0;                                        // the window's outer width
    double currentPicture2Height = twipsToMm(design::Picture2.height); // used when step 5 cannot run
    DesignGeometry design;
    PanelFrames panels;
};

struct RectMm
{
    double left = 0, top = 0, width = 0, height = 0;
};

// What a resize sets. A value that is nullopt belongs to a step that could not run (a negative
// size, as in a minimised window); the control keeps what it has.
struct LayoutResult
{
    double titleBandWidth = 0;              // LabelVVer(0)
    double searchBandWidth = 0;             // Label2
    double statusStripTop = 0;              // PictureGSubMenu(0)
    std::optional<double> recordListHeight; // FileG and ListNarabi
    int scrollValue = 0;                    // VScroll1 back to 0
    std::optional<double> picture2Height;
    double editorFrameHeight = 0; // the height of Picture2 the rest works with

    bool bodyFits = false;        // no scroll bar, rows spread
    bool scrollBarVisible = true; // VScroll1
    double picture1Height = 0;
    int scrollMax = 0, scrollSmallStep = 0, scrollLargeStep = 0; // only when the body scrolls
    std::array<double, 10> dataRowTops{};                        // Label1(13..22) and Text1(10..19)
    double memo1Height = 0;                                      // Text1(21)
    double memo2Top = 0;                                         // Text1(22) and Label1(23)
    double memo2Height = 0;

    std::optional<double> picture2Width; // Picture1 takes the same width
    double scrollBarLeft = 0;            // VScroll1
    double scrollBarHeight = 0;
    std::optional<double> stretchedFieldWidth; // Text1 1, 2, 3, 8, 9, 10-19, 21, 22

    RectMm printPanel, settingsPanel;                   // PictureN, PictureLPO: the whole inner area
    double printFrameLeft = 0, printFrameTop = 0;       // PictureN2
    double settingsFrameLeft = 0, settingsFrameTop = 0; // PictureLPO2
    double selectPanelWidth = 0;                        // PictureSelect; LabelVVer(3) takes the same
    bool moveCloseButtons = false;                      // outer width at least 11190 twips
    double printCloseLeft = 0, settingsCloseLeft = 0, selectCloseLeft = 0;
};

// The resize rules, each step on its own.
LayoutResult Relayout(const LayoutInput &in);

} // namespace addressbook::layout
