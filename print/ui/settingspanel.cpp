/*
 * Builds the settings panel: a tinted full-size widget with a dark title band and two command
 * buttons, and a fixed-size white inner frame holding captions, line edits, combos and check boxes
 * placed in 96-dpi design pixels. Values go in and out through text/setText keyed by
 * SettingsControls::Text, and fillRecord/setRecord move them as a whole to and from a
 * SettingsRecord. setRecord raises quiet_ so that ticking the auto-save box shows no notice. The
 * column and row edits drive LabelSheetPicture through updateSheet, and captions stay zero wide
 * until the first showEvent. PanelSettingsControls hands each SettingsControls call to the panel,
 * or to an outside callback that is skipped when empty.
 */
#include "print/ui/settingspanel.h"

#include "platform/placement.h"
#include "platform/prompter.h"
#include "platform/releasebutton.h"
#include "store/textforms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

namespace print::ui {

namespace {

// Always added to the font list by setFontNames, and selected whenever the previous choice is
// gone.
const QString kDesignFont = QStringLiteral("ＭＳ ゴシック");
// The panel is drawn up in pixels of the 96-dpi design; platform::designRect places them.
using platform::designPixels;
using platform::designRect;
// Converted for the given widget by platform::twipsToPixels on every call, so the constructor and
// resizeEvent give the band the same height.
constexpr int kBandTwips = 1020; // 68 design pixels
// In design pixels; the constructor scales it once with designPixels and fixes the frame at that
// size, after which resizeEvent only moves the frame.
constexpr QSize kFrameSize(800, 430);

int bandHeight(const QWidget *w)
{
    return platform::twipsToPixels(w, kBandTwips);
}

// A caption as wide as its text. Measuring the text waits until the panel first shows (see
// showEvent): nothing shows the captions before, and start-up need not lay out their texts.
QLabel *caption(QWidget *parent, const QString &text, int x, int y, int h = 22)
{
    // Position and height come from the design rectangle, but the width is forced to 0; showEvent
    // later widens exactly those labels still at width 0.
    auto *label = new QLabel(text, parent);
    const QRect place = designRect(parent, x, y, 0, h);
    label->setGeometry(place.x(), place.y(), 0, place.height());
    return label;
}

QLineEdit *lineEdit(QWidget *parent, const QString &name, int x, int y, int w)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // Every line edit is 22 design pixels high; the right alignment suits the numbers typed into
    // them.
    e->setGeometry(designRect(parent, x, y, w, 22));
    e->setAlignment(Qt::AlignRight);
    return e;
}

int countOf(const QString &text)
{
    // A negative result becomes 0, which makes paintEvent draw the bare sheet. A huge one is
    // capped at 100000, and paintEvent caps it again at kMaxDrawn.
    return std::clamp(store::wholeNumberOfText(text), 0, 100000);
}

} // namespace

// ---------------------------------------------------------------------------------------------

LabelSheetPicture::LabelSheetPicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageYoushi"));
}

void LabelSheetPicture::setCounts(int columns, int rows)
{
    // textChanged calls this on every keystroke, so unchanged counts skip the repaint.
    if (columns == columns_ && rows == rows_)
        return;
    columns_ = columns;
    rows_ = rows;
    update();
}

void LabelSheetPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // An A4 sheet (210 x 297) as large as the picture allows, with a shadow.
    const QRectF area = QRectF(rect()).adjusted(2, 2, -5, -5);
    // Fits A4 proportions into the area. For a 170 x 212 picture the area is 163 x 205: h = 163 ×
    // 297 / 210 ≈ 230.5 is too tall, so h becomes 205 and w ≈ 145.
    qreal w = area.width();
    qreal h = w * 297.0 / 210.0;
    if (h > area.height()) {
        h = area.height();
        w = h * 210.0 / 297.0;
    }
    const QRectF sheet(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w, h);
    // The shadow is offset by 3 pixels, which is why the area gives up 5 pixels on the right and
    // bottom but only 2 on the left and top.
    p.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60));
    p.fillRect(sheet, Qt::white);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.drawRect(sheet);

    // With 50 columns typed, 20 are drawn. A zero or negative count leaves the empty sheet.
    const int cols = std::min(columns_, kMaxDrawn);
    const int rows = std::min(rows_, kMaxDrawn);
    if (cols <= 0 || rows <= 0)
        return;
    // The label area keeps a margin of 5% of the sheet's width at the sides and 4% of its height
    // at the top and bottom.
    const QRectF inner = sheet.adjusted(w * 0.05, h * 0.04, -w * 0.05, -h * 0.04);
    const qreal cw = inner.width() / cols;
    const qreal ch = inner.height() / rows;
    // The gap is at most 2 pixels, and shrinks to 10% of the smaller cell side for small cells:
    // cells 6 pixels wide get a gap of 0.6.
    const qreal gap = std::min<qreal>(2, std::min(cw, ch) * 0.1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QRectF cell(inner.left() + c * cw + gap / 2, inner.top() + r * ch + gap / 2, cw - gap, ch - gap);
            // The first label (top left) gets a red outline and fill; all the others are blue.
            const bool first = r == 0 && c == 0;
            p.setPen(QPen(first ? QColor(0xd6, 0x45, 0x3d) : QColor(0x8a, 0xa4, 0xc8), first ? 1.5 : 1));
            p.setBrush(first ? QColor(0xfd, 0xe8, 0xe6) : QColor(0xee, 0xf3, 0xfa));
            p.drawRoundedRect(cell, 2, 2);
        }
    }
}

// ---------------------------------------------------------------------------------------------

namespace {

// An image button acting when any mouse button is released over it (as the toolbar's buttons
// do), with Qt's tool button face; the main window gives it its picture.
platform::ReleaseButton *makeCommandButton(QWidget *parent)
{
    auto *b = new platform::ReleaseButton(parent);
    // Flat until hovered and never takes focus, so clicking it leaves the keyboard focus where it
    // was.
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------------------------

SettingsPanel::SettingsPanel(platform::Prompter &prompter, const QString &windowCaption, QWidget *parent)
    : QWidget(parent), prompter_(prompter), caption_(windowCaption)
{
    setObjectName(QStringLiteral("PictureLPO"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf2, 0xf4, 0xf7));
    setPalette(pal);

    band_ = new QLabel(QStringLiteral("　設定"), this);
    band_->setObjectName(QStringLiteral("LabelVVer_2"));
    band_->setAlignment(Qt::AlignCenter);
    band_->setStyleSheet(QStringLiteral("background-color:#2b3f5c; color:white; font-size:16pt;"));
    // Uses the width at construction; resizeEvent sets the band again on each resize.
    band_->setGeometry(0, 0, width(), bandHeight(this));

    commandOp3_ = makeCommandButton(this);
    commandOp3_->setObjectName(QStringLiteral("CommandOp_3"));
    commandOp3_->setToolTip(QStringLiteral("アドレスデータをインポート、エクスポートします"));
    commandOp3_->setText(QStringLiteral("インポート\nエクスポート"));
    commandOp3_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    commandOp3_->setIconSize(QSize(40, 40));
    commandOp3_->setGeometry(designRect(this, 8, 10, 156, 48));
    commandOp3_->setStyleSheet(QStringLiteral("QToolButton{color:white;}"));
    connect(commandOp3_, &platform::ReleaseButton::activated, this, [this] { Q_EMIT importExportRequested(); });

    commandOp4_ = makeCommandButton(this);
    commandOp4_->setObjectName(QStringLiteral("CommandOp_4"));
    commandOp4_->setToolTip(QStringLiteral("戻る"));
    commandOp4_->setText(QStringLiteral("戻る"));
    commandOp4_->setIconSize(QSize(40, 40));
    commandOp4_->setGeometry(designRect(this, 0, 10, 48, 48));
    // Right-aligned 13 design pixels from the panel's edge. resizeEvent repeats this placement,
    // because the width here is only the initial one.
    commandOp4_->move(width() - commandOp4_->width() - designPixels(this, 13), commandOp4_->y());
    commandOp4_->setStyleSheet(QStringLiteral("QToolButton{color:white;}"));
    connect(commandOp4_, &platform::ReleaseButton::activated, this, [this] { Q_EMIT backRequested(); });

    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("PictureLPO2"));
    // Fixed, so the frame keeps its design size whatever the panel's size; the panel only centres
    // it.
    frame_->setFixedSize(designPixels(this, kFrameSize.width()), designPixels(this, kFrameSize.height()));
    frame_->setAutoFillBackground(true);
    QPalette fp = frame_->palette();
    fp.setColor(QPalette::Window, Qt::white);
    frame_->setPalette(fp);
    QWidget *f = frame_;

    // Left half: the label sheet.
    QFont bold = font();
    bold.setBold(true);
    title_ = caption(f, QStringLiteral("●宛名ラベル　印刷設定"), 12, 8);
    title_->setFont(bold);
    caption(f, QStringLiteral("■用紙設定"), 12, 34);

    // Column count above the sheet, the label width below the count.
    suu_[0] = lineEdit(f, QStringLiteral("TextLSuu_0"), 214, 58, 40);
    caption(f, QStringLiteral("個"), 258, 58);
    naga_[0] = lineEdit(f, QStringLiteral("TextLNaga_0"), 204, 84, 50);
    caption(f, QStringLiteral("mm"), 258, 84);
    sheet_ = new LabelSheetPicture(f);
    sheet_->setGeometry(designRect(f, 170, 112, 170, 212));
    // Row count at the left of the sheet, the label height beside it.
    suu_[1] = lineEdit(f, QStringLiteral("TextLSuu_1"), 10, 206, 36);
    caption(f, QStringLiteral("個"), 48, 206);
    naga_[1] = lineEdit(f, QStringLiteral("TextLNaga_1"), 70, 206, 50);
    caption(f, QStringLiteral("mm"), 124, 206);

    caption(f, QStringLiteral("■印刷位置調節(mm)"), 12, 336);
    caption(f, QStringLiteral("上へ(-)下へ(+)"), 24, 362);
    ichi_[0] = lineEdit(f, QStringLiteral("TextLIchi_0"), 150, 362, 60);
    caption(f, QStringLiteral("左へ(-)右へ(+)"), 24, 390);
    ichi_[1] = lineEdit(f, QStringLiteral("TextLIchi_1"), 150, 390, 60);

    // Right half: font, extra line, data printing, auto-save, shortcuts.
    const int x = 410;
    caption(f, QStringLiteral("■フォント"), x, 8);
    comboFont_ = new QComboBox(f);
    comboFont_->setObjectName(QStringLiteral("ComboFont"));
    comboFont_->setGeometry(designRect(f, x + 12, 30, 260, 24));
    // QComboBox::activated fires only on a user choice, so setFontNames and setRecord change the
    // selection silently; chooseFont emits fontChosen itself.
    connect(comboFont_, &QComboBox::activated, this, [this](int) { Q_EMIT fontChosen(comboFont_->currentText()); });
    caption(f, QStringLiteral("基本サイズ(ラベル印刷)"), x + 12, 62);
    textLFS_ = new QComboBox(f);
    textLFS_->setObjectName(QStringLiteral("TextLFS"));
    textLFS_->setEditable(true);
    // Sizes typed outside the list are not added to it; text() reads them from currentText.
    textLFS_->setInsertPolicy(QComboBox::NoInsert);
    textLFS_->addItems(
        {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")});
    textLFS_->setGeometry(designRect(f, x + 190, 60, 70, 24));

    caption(f, QStringLiteral("■宛名ラベル・タックシール印刷設定"), x, 98);
    comboD_ = new QComboBox(f);
    comboD_->setObjectName(QStringLiteral("ComboD"));
    comboD_->setGeometry(designRect(f, x + 12, 120, 260, 24));

    caption(f, QStringLiteral("■データ印刷設定"), x, 158);
    checkDPOp_ = new QCheckBox(QStringLiteral("データ印刷時に枠線・罫線を印刷しない"), f);
    checkDPOp_->setObjectName(QStringLiteral("CheckDPOp"));
    checkDPOp_->setGeometry(designRect(f, x + 12, 180, 370, 22));
    caption(f, QStringLiteral("余白（上）"), x + 12, 208);
    ichi_[2] = lineEdit(f, QStringLiteral("TextLIchi_2"), x + 100, 208, 60);
    caption(f, QStringLiteral("mm"), x + 164, 208);
    caption(f, QStringLiteral("余白（左）"), x + 12, 236);
    ichi_[3] = lineEdit(f, QStringLiteral("TextLIchi_3"), x + 100, 236, 60);
    caption(f, QStringLiteral("mm"), x + 164, 236);

    caption(f, QStringLiteral("■自動保存機能"), x, 274);
    checkAutoSave_ = new QCheckBox(QStringLiteral("登録済みのデータの修正や追記を自動で上書き保存　しない"), f);
    checkAutoSave_->setObjectName(QStringLiteral("CheckAutoSave"));
    checkAutoSave_->setGeometry(designRect(f, x + 12, 296, 380, 22));
    connect(checkAutoSave_, &QCheckBox::toggled, this, [this](bool on) {
        // QCheckBox::toggled fires only when the state really changes. quiet_ keeps setRecord's
        // filling from showing the notice or emitting autoSaveOffChanged.
        if (quiet_)
            return;
        showAutoSaveNotice(prompter_, caption_, on);
        Q_EMIT autoSaveOffChanged(on);
    });

    checkSC_[0] = new QCheckBox(QStringLiteral("デスクトップにショートカット"), f);
    checkSC_[0]->setObjectName(QStringLiteral("CheckSC_0"));
    checkSC_[0]->setGeometry(designRect(f, x + 12, 340, 370, 22));
    checkSC_[1] = new QCheckBox(QStringLiteral("クイック起動にショートカット"), f);
    checkSC_[1]->setObjectName(QStringLiteral("CheckSC_1"));
    checkSC_[1]->setGeometry(designRect(f, x + 12, 366, 370, 22));
    // i is captured by value, so each box reports its own index. clicked comes only from the user,
    // not from setChecked.
    for (int i = 0; i < 2; ++i)
        connect(checkSC_[i], &QCheckBox::clicked, this, [this, i](bool on) { Q_EMIT shortcutToggled(i, on); });

    // Any change to the counts or the sizes refreshes the sheet picture, although only the two
    // counts affect it.
    for (QLineEdit *e : {suu_[0], suu_[1], naga_[0], naga_[1]})
        connect(e, &QLineEdit::textChanged, this, &SettingsPanel::updateSheet);

    // Filling the font list before setRecord matters: setRecord can only select a font that is
    // already listed. Here the default record's font is not sought beyond the list, and the design
    // font stays selected.
    setFontNames(japaneseFontNames());
    setExtraLineEntries({QStringLiteral("データ項目を印刷しない"), QStringLiteral("データ 1"),
                         QStringLiteral("データ 2"), QStringLiteral("データ 3"), QStringLiteral("データ 4"),
                         QStringLiteral("データ 5"), QStringLiteral("データ 6"), QStringLiteral("データ 7"),
                         QStringLiteral("データ 8"), QStringLiteral("データ 9"), QStringLiteral("データ10"),
                         QStringLiteral("電話(1)"), QStringLiteral("電話(2)")},
                        0);
    setRecord(SettingsRecord());
    resize(frame_->width(), frame_->height() + bandHeight(this));
}

QStringList SettingsPanel::japaneseFontNames()
{
    QStringList names = QFontDatabase::families(QFontDatabase::Japanese);
    // Families starting with '@' are dropped; these are the vertical-writing variants of the same
    // fonts.
    names.removeIf([](const QString &n) { return n.startsWith(QLatin1Char('@')); });
    return names;
}

void SettingsPanel::setFontNames(const QStringList &names)
{
    QStringList sorted = names;
    // The design font is appended before sorting, so it sits in alphabetical order with the rest;
    // removeDuplicates guards against names given twice.
    if (!sorted.contains(kDesignFont))
        sorted << kDesignFont;
    sorted.removeDuplicates();
    std::sort(sorted.begin(), sorted.end());
    const QString current = comboFont_->currentText();
    comboFont_->clear();
    comboFont_->addItems(sorted);
    // Keeps the previous choice if it survives the new list. Otherwise, and at construction when
    // nothing is chosen yet, the design font is selected.
    const int i = comboFont_->findText(current.isEmpty() ? kDesignFont : current);
    comboFont_->setCurrentIndex(i >= 0 ? i : comboFont_->findText(kDesignFont));
}

QStringList SettingsPanel::fontNames() const
{
    QStringList names;
    for (int i = 0; i < comboFont_->count(); ++i)
        names << comboFont_->itemText(i);
    return names;
}

bool SettingsPanel::hasFont(const QString &name) const
{
    return comboFont_->findText(name, Qt::MatchExactly) >= 0;
}

void SettingsPanel::chooseFont(const QString &name)
{
    const int i = comboFont_->findText(name, Qt::MatchExactly);
    if (i < 0)
        return;
    comboFont_->setCurrentIndex(i);
    Q_EMIT fontChosen(name);
}

QString SettingsPanel::fontName() const
{
    return comboFont_->currentText();
}

void SettingsPanel::setExtraLineEntries(const QStringList &entries, int selected)
{
    // Blocks comboD_'s signals, so clearing and refilling the list does not report a selection
    // change to listeners.
    const QSignalBlocker block(comboD_);
    comboD_->clear();
    comboD_->addItems(entries);
    // A position past the end of the new list falls back to the first entry.
    comboD_->setCurrentIndex(selected < entries.size() ? selected : 0);
}

int SettingsPanel::extraLine() const
{
    return comboD_->currentIndex();
}

int SettingsPanel::extraLineCount() const
{
    return comboD_->count();
}

void SettingsPanel::selectExtraLine(int index)
{
    // An index out of range is ignored and the current entry stays selected.
    if (index >= 0 && index < comboD_->count())
        comboD_->setCurrentIndex(index);
}

QLineEdit *SettingsPanel::edit(SettingsControls::Text which) const
{
    using T = SettingsControls::Text;
    // BaseFontSize lives in the editable combo textLFS_ and has no line edit; text and setText
    // handle it before calling this function.
    switch (which) {
    case T::LabelWidth:
        return naga_[0];
    case T::LabelHeight:
        return naga_[1];
    case T::Columns:
        return suu_[0];
    case T::Rows:
        return suu_[1];
    case T::VerticalAdjust:
        return ichi_[0];
    case T::HorizontalAdjust:
        return ichi_[1];
    case T::TopMargin:
        return ichi_[2];
    case T::LeftMargin:
        return ichi_[3];
    case T::BaseFontSize:
        return nullptr;
    }
    return nullptr;
}

QString SettingsPanel::text(SettingsControls::Text which) const
{
    if (which == SettingsControls::Text::BaseFontSize)
        return textLFS_->currentText();
    // Every other value maps to a line edit, so the pointer returned here is never null.
    return edit(which)->text();
}

void SettingsPanel::setText(SettingsControls::Text which, const QString &value)
{
    if (which == SettingsControls::Text::BaseFontSize) {
        // setEditText shows the value even when it is not one of the listed sizes.
        textLFS_->setEditText(value);
        return;
    }
    edit(which)->setText(value);
}

bool SettingsPanel::autoSaveOff() const
{
    return checkAutoSave_->isChecked();
}

void SettingsPanel::setAutoSaveOff(bool ticked)
{
    checkAutoSave_->setChecked(ticked); // toggled → notice, only when it changes
}

bool SettingsPanel::noFrameLines() const
{
    return checkDPOp_->isChecked();
}

void SettingsPanel::setNoFrameLines(bool ticked)
{
    checkDPOp_->setChecked(ticked);
}

void SettingsPanel::fillRecord(SettingsRecord &r) const
{
    using T = SettingsControls::Text;
    r.baseFontSize = text(T::BaseFontSize);
    r.labelWidth = text(T::LabelWidth);
    r.columns = text(T::Columns);
    r.verticalAdjust = text(T::VerticalAdjust);
    r.labelHeight = text(T::LabelHeight);
    r.rows = text(T::Rows);
    r.horizontalAdjust = text(T::HorizontalAdjust);
    r.topMargin = text(T::TopMargin);
    r.leftMargin = text(T::LeftMargin);
    // An empty ComboD gives index -1; the record stores 0 instead.
    r.extraLine = std::max(0, extraLine());
    r.autoSaveOff = autoSaveOff();
    r.noFrameLines = noFrameLines();
    r.fontName = fontName();
}

SettingsRecord SettingsPanel::record() const
{
    SettingsRecord r;
    fillRecord(r);
    return r;
}

void SettingsPanel::setRecord(const SettingsRecord &r)
{
    using T = SettingsControls::Text;
    // Every setter below runs with quiet_ raised, so the auto-save box toggles silently.
    quiet_ = true;
    setText(T::BaseFontSize, r.baseFontSize);
    setText(T::LabelWidth, r.labelWidth);
    setText(T::Columns, r.columns);
    setText(T::VerticalAdjust, r.verticalAdjust);
    setText(T::LabelHeight, r.labelHeight);
    setText(T::Rows, r.rows);
    setText(T::HorizontalAdjust, r.horizontalAdjust);
    setText(T::TopMargin, r.topMargin);
    setText(T::LeftMargin, r.leftMargin);
    selectExtraLine(r.extraLine);
    checkAutoSave_->setChecked(r.autoSaveOff);
    checkDPOp_->setChecked(r.noFrameLines);
    // A font missing from the list leaves the current choice in place. setCurrentIndex does not
    // fire activated, so no fontChosen is emitted.
    const int i = comboFont_->findText(r.fontName, Qt::MatchExactly);
    if (i >= 0)
        comboFont_->setCurrentIndex(i);
    quiet_ = false;
    // setText emits textChanged only when a text really changes, so the sheet picture is refreshed
    // explicitly here.
    updateSheet();
}

platform::ReleaseButton *SettingsPanel::commandOp(int index) const
{
    // The indexes follow the object names CommandOp_3 and CommandOp_4; any other index gives
    // nullptr.
    return index == 3 ? commandOp3_ : index == 4 ? commandOp4_ : nullptr;
}

void SettingsPanel::placeFrame(const QPoint &topLeft)
{
    // The next resizeEvent centres the frame again and overrides this position.
    frame_->move(topLeft);
}

void SettingsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    band_->setGeometry(0, 0, width(), bandHeight(this));
    commandOp4_->move(width() - commandOp4_->width() - designPixels(this, 13), designPixels(this, 10));
    // Centred horizontally, and vertically in the space below the title band.
    frame_->move((width() - frame_->width()) / 2,
                 (height() - bandHeight(this) - frame_->height()) / 2 + bandHeight(this));
}

void SettingsPanel::showEvent(QShowEvent *event)
{
    // The captions take the width of their texts, the title (in bold) its whole size.
    if (title_) {
        // Only the frame's direct QLabel children still at width 0, which are the captions made by
        // caption(), are widened to their text. Each keeps its design height.
        for (QLabel *label : frame_->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (label->width() == 0)
                label->resize(label->sizeHint().width(), label->height());
        title_->adjustSize();
        // Clearing title_ makes this sizing run only on the first show.
        title_ = nullptr;
    }
    QWidget::showEvent(event);
}

void SettingsPanel::updateSheet()
{
    // The top edit (suu_[0]) holds the column count and the left one (suu_[1]) the row count.
    sheet_->setCounts(countOf(suu_[0]->text()), countOf(suu_[1]->text()));
}

// ---------------------------------------------------------------------------------------------

PanelSettingsControls::PanelSettingsControls(SettingsPanel &panel, Outside outside)
    : panel_(panel), outside_(std::move(outside))
{
}

void PanelSettingsControls::setText(Text which, const QString &text)
{
    panel_.setText(which, text);
}

int PanelSettingsControls::extraLineCount() const
{
    return panel_.extraLineCount();
}

void PanelSettingsControls::selectExtraLine(int index)
{
    panel_.selectExtraLine(index);
}

void PanelSettingsControls::setItemName(int field, const QString &name)
{
    // Callbacks left empty make these forwarded calls do nothing.
    if (outside_.setItemName)
        outside_.setItemName(field, name);
}

void PanelSettingsControls::buildExtraLineList()
{
    if (outside_.buildExtraLineList)
        outside_.buildExtraLineList();
}

void PanelSettingsControls::setAutoSaveOff(bool ticked)
{
    panel_.setAutoSaveOff(ticked);
}

void PanelSettingsControls::setNoFrameLines(bool ticked)
{
    panel_.setNoFrameLines(ticked);
}

void PanelSettingsControls::setHonorifics(const QStringList &entries)
{
    if (outside_.setHonorifics)
        outside_.setHonorifics(entries);
}

bool PanelSettingsControls::hasFont(const QString &name) const
{
    return panel_.hasFont(name);
}

void PanelSettingsControls::selectFont(const QString &name)
{
    // A name not in the list is ignored. A listed one is selected and emits fontChosen, as if the
    // user had chosen it.
    panel_.chooseFont(name);
}

void PanelSettingsControls::selectSortKind(int kind)
{
    if (outside_.selectSortKind)
        outside_.selectSortKind(kind);
}

void PanelSettingsControls::restoreSortedView(std::optional<int> item)
{
    if (outside_.restoreSortedView)
        outside_.restoreSortedView(item);
}

} // namespace print::ui
