#include "addressbook/layout.h"

#include <cmath>

namespace addressbook::layout {

LayoutResult Relayout(const LayoutInput &in)
{
    LayoutResult r;
    const double W = in.innerWidth;
    const double H = in.innerHeight;
    const DesignGeometry &d = in.design;
    const double margin = twipsToMm(design::RecordList.left); // the left margin of FileG, used everywhere

    // The bands take the full width.
    r.titleBandWidth = W;
    r.searchBandWidth = W;

    // The status strip sits at the bottom, the record list grows down to it.
    const double stripHeight = twipsToMm(design::StatusStrip.height);
    r.statusStripTop = H - stripHeight;
    const double listHeight = H - twipsToMm(design::RecordList.top) - stripHeight;
    if (listHeight >= 0)
        r.recordListHeight = listHeight;

    r.scrollValue = 0;

    // The editor frame grows down to the bottom margin.
    const double frameHeight = H - twipsToMm(design::Picture2.top) - margin;
    if (frameHeight >= 0)
        r.picture2Height = frameHeight;
    r.editorFrameHeight = r.picture2Height.value_or(in.currentPicture2Height);

    if (r.editorFrameHeight > d.picture1Height) {
        // The whole body fits: the data rows keep their distance from the bottom, the memos share
        // what lies between the first memo label and the first data row.
        r.bodyFits = true;
        r.scrollBarVisible = false;
        r.picture1Height = r.editorFrameHeight;
        for (int i = 9; i >= 0; --i)
            r.dataRowTops[i] = r.picture1Height - (d.picture1Height - d.dataRowTops[i]);
        const double gap = d.memo2Top - d.memo1LabelTop - d.memo1Height;
        const double space = r.dataRowTops[0] - d.memo1LabelTop;
        r.memo1Height = space / 2 - gap;
        r.memo2Height = space / 2 - gap;
        r.memo2Top = d.memo1LabelTop + space / 2;
    } else {
        r.bodyFits = false;
        r.picture1Height = d.picture1Height;
        r.scrollMax = int(std::nearbyint(d.picture1Height - r.editorFrameHeight));
        r.scrollSmallStep = int(std::nearbyint(twipsToMm(design::PostalCodeHeight)));
        r.scrollLargeStep = r.scrollSmallStep * 2;
        r.scrollBarVisible = true;
        r.dataRowTops = d.dataRowTops;
        r.memo1Height = d.memo1Height;
        r.memo2Top = d.memo2Top;
        r.memo2Height = d.memo2Height;
    }

    // Widths: the frame reaches the right margin, less the scroll bar when it shows.
    const double scrollWidth = twipsToMm(design::VScroll1.width);
    const double frameWidth = W - twipsToMm(design::Picture2.left) - margin - (r.scrollBarVisible ? scrollWidth : 0);
    if (frameWidth >= 0)
        r.picture2Width = frameWidth;
    r.scrollBarLeft = W - margin - scrollWidth;
    r.scrollBarHeight = r.editorFrameHeight;

    // The stretched fields end at the labels' left margin from the body's right edge.
    const double bodyWidth = r.picture2Width.value_or(twipsToMm(design::Picture1.width));
    const double fieldWidth = bodyWidth - twipsToMm(design::FieldLeft) - twipsToMm(design::LabelLeft);
    if (r.picture2Width && fieldWidth >= 0)
        r.stretchedFieldWidth = fieldWidth;

    // The full panels cover the window, their frames centred below their title bands.
    const PanelFrames &p = in.panels;
    r.printPanel = RectMm{0, 0, W, H};
    r.settingsPanel = RectMm{0, 0, W, H};
    r.printFrameLeft = (W - p.printFrameWidth) / 2;
    r.printFrameTop = (H - p.printBandHeight - p.printFrameHeight) / 2 + p.printBandHeight;
    r.settingsFrameLeft = (W - p.settingsFrameWidth) / 2;
    r.settingsFrameTop = (H - p.settingsBandHeight - p.settingsFrameHeight) / 2 + p.settingsBandHeight;
    r.selectPanelWidth = W;

    // Close buttons follow the right edge only in a window at least this wide.
    r.moveCloseButtons = in.outerWidthTwips >= design::CloseButtonRuleWidth;
    if (r.moveCloseButtons) {
        r.printCloseLeft = W - p.printCloseWidth - design::CloseButtonRightMm;
        r.settingsCloseLeft = W - p.settingsCloseWidth - design::CloseButtonRightMm;
        r.selectCloseLeft = W - p.selectCloseWidth - design::CloseButtonRightMm;
    }
    return r;
}

} // namespace addressbook::layout
