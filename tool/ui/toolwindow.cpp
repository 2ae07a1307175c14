/*
 * Builds and runs the tool's single fixed-size window. The constructor builds every widget first
 * and then has load run the session's start-up steps in order: exchange folder, version text, data
 * root, layout check and groups. The group combo is filled with its signals blocked, and then the
 * remembered group is shown. The picture buttons and drops call the library's export, template and
 * import functions with the session's folder and entries, the prompter, the desktop and the window
 * itself as ProgressSink. Those functions report back through showProgress, setProgress and
 * entryWritten, which redraw at most every 40 ms unless forced. Hover over a picture button is
 * tracked through the event filter, which lays MaskShape over that button.
 */
#include "tool/ui/toolwindow.h"

#include "platform/desktop.h"
#include "platform/prompter.h"
#include "platform/releasebutton.h"
#include "store/recordnames.h"
#include "tool/importer.h"
#include "tool/importtemplate.h"
#include "tool/toolmessages.h"
#include "tool/ui/pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <qdrawutil.h>

namespace tool::ui {
namespace {

// The window is 8970 x 6345 twips: 598 x 423 pixels at 15 twips a pixel.
constexpr int kWidth = 598;
constexpr int kHeight = 423;
constexpr int kButtonSize = 64;
constexpr int kButtonLeft = 306;
constexpr int kButtonTop = 54;
constexpr int kButtonStep = 88;
constexpr int kCaptionLeft = 380;

const QColor kBannerColour(0x1F, 0x3A, 0x6E);
const QColor kPanelColour(0xE6, 0xEE, 0xF8);
const QColor kHighlight(0xFF, 0xFF, 0x80); // &H0080FFFF& is blue 80, green FF, red FF

// Converts every CR LF pair in a text from the tool library into a single LF before the text goes
// into a label.
QString displayText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Changes one palette role and leaves the others as they were. A Window colour only shows on
// widgets with auto-fill background, which the callers set where needed.
void colour(QWidget *w, QPalette::ColorRole role, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

} // namespace

namespace {

// A picture button: the picture on a white raised panel (drawn as a raised QFrame panel with a
// centred picture), acting on the left button's release. It tracks the mouse for the hover
// highlight and keeps those moves from the window behind.
platform::ReleaseButton *makePictureButton(int index, QWidget *parent)
{
    auto *b = new platform::ReleaseButton(parent);
    b->setObjectName(QStringLiteral("Image1_%1").arg(index));
    b->setActingButtons(Qt::LeftButton);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setMouseTracking(true);
    // The picture is 4 pixels smaller than the button, so a 64-pixel button gets a 60-pixel
    // picture centred in the 62-pixel area inside the 1-pixel shade line. The lambda captures the
    // pixmap by value, so each button keeps its own picture.
    const QPixmap picture = buttonPicture(index, kButtonSize - 4);
    b->setFacePainter([picture](QPainter &p, const platform::ReleaseButton &button) {
        const int line = 1;
        p.fillRect(button.rect(), Qt::white);
        qDrawShadePanel(&p, button.rect(), button.palette(), false, line);
        button.style()->drawItemPixmap(&p, button.rect().adjusted(line, line, -line, -line), Qt::AlignCenter, picture);
    });
    return b;
}

} // namespace

MaskShape::MaskShape(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ShapeCMask_0"));
    // Mouse events pass through the mask, so moves over the highlight still reach the button below
    // and keep its hover. With no system background, nothing is erased before paintEvent combines
    // the fill with the pixels below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void MaskShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The AND raster op keeps red and green and only the top bit of blue. A white pixel therefore
    // becomes light yellow and ink stays dark.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.fillRect(rect(), kHighlight);
}

ToolWindow::ToolWindow(const ToolPlaces &places, platform::Prompter &prompter, platform::Desktop &desktop,
                       QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      session_(places), prompter_(prompter), desktop_(desktop)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    // Widgets must exist before load, because load fills the combo, the version label and the file
    // list.
    buildControls();
    load();
    // Centres the window on the primary screen's available area. The window stays where it is when
    // there is no screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Starting the timer here makes the first throttled repaint count from construction.
    lastRepaint_.start();
}

void ToolWindow::buildControls()
{
    // Every label made here goes into captions_ and is filtered, so moving onto a caption clears
    // the hover highlight.
    auto label = [this](int index, const QString &text, const QRect &geometry) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("LabelW_%1").arg(index));
        l->setGeometry(geometry);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        captions_.append(l);
        return l;
    };

    banner_ = label(0, QStringLiteral("　Wendaloomアプリ　インポート＆エクスポート"), QRect(0, 0, kWidth, 36));
    banner_->setAutoFillBackground(true);
    colour(banner_, QPalette::Window, kBannerColour);
    colour(banner_, QPalette::WindowText, Qt::white);
    QFont bannerFont = banner_->font();
    bannerFont.setPixelSize(16);
    bannerFont.setBold(true);
    banner_->setFont(bannerFont);

    version_ = new QLabel(versionText(), this);
    version_->setObjectName(QStringLiteral("LabelVVer"));
    version_->setGeometry(kWidth - 130, 10, 120, 18);
    version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colour(version_, QPalette::WindowText, Qt::white);

    label(1, QStringLiteral("グループ"), QRect(12, 46, 120, 18));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("ComboG"));
    combo_->setEditable(false);
    combo_->setToolTip(QStringLiteral("グループの選択"));
    combo_->setGeometry(12, 66, 270, 24);

    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("FileG"));
    files_->setGeometry(12, 96, 270, 240);
    files_->setUniformItemSizes(true);

    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("LabelInfo"));
    info_->setGeometry(12, 340, 270, 34);
    QFont small = info_->font();
    small.setPixelSize(11);
    info_->setFont(small);

    bar_ = new QFrame(this);
    bar_->setObjectName(QStringLiteral("PictureNBar_0"));
    bar_->setGeometry(12, 380, 270, 16);
    bar_->setFrameShape(QFrame::Box);
    bar_->setAutoFillBackground(true);
    colour(bar_, QPalette::Window, Qt::white);
    barFill_ = new QFrame(bar_);
    barFill_->setObjectName(QStringLiteral("ShapeNBar_1"));
    // The fill starts at zero width inside a 2-pixel margin, and setProgress widens it.
    barFill_->setGeometry(2, 2, 0, 12);
    barFill_->setAutoFillBackground(true);
    colour(barFill_, QPalette::Window, QColor(0x2F, 0x8F, 0x4F));
    bar_->hide();

    // This panel-coloured label is created before the buttons, so the later siblings stack above
    // it. Being in captions_, its empty area clears the highlight. load sizes the export panel
    // from its geometry.
    exportPlace_ = label(8, QString(), QRect(296, 44, 292, 368));
    exportPlace_->setAutoFillBackground(true);
    colour(exportPlace_, QPalette::Window, kPanelColour);

    // Entry k is caption LabelW_(k+2). The -1 marks LabelW_8, which is exportPlace_ and is skipped
    // in the loop below.
    const int captionOf[] = {0, 1, 1, 2, 2, 3, -1, 3}; // LabelW 2..9 beside which button
    const QString texts[] = {QStringLiteral("説明書（よくお読みの上操作して下さい）"),
                             QStringLiteral("エクスポート（バックアップ）"),
                             QStringLiteral("Marbello帳⇒エクセル"),
                             QStringLiteral("インポート用テンプレート"),
                             QStringLiteral("(白紙のテンプレート)"),
                             QStringLiteral("インポート実行"),
                             QString(),
                             QStringLiteral("エクセル⇒Marbello帳")};
    for (int i = 0; i < 4; ++i) {
        platform::ReleaseButton *b = makePictureButton(i, this);
        b->setGeometry(kButtonLeft, kButtonTop + i * kButtonStep, kButtonSize, kButtonSize);
        b->installEventFilter(this);
        connect(b, &platform::ReleaseButton::activated, this, [this, i] { pictureClicked(i); });
        buttons_.append(b);
    }
    // Only the import button takes drops, and they go to importDropped through the dropped
    // connection below.
    buttons_[3]->setTakesDrops(true);
    // Off unless asked for: rows with a postal code and no address take the code's address.
    fillPostal_ = new QCheckBox(QStringLiteral("郵便番号から住所を補完する"), this);
    fillPostal_->setObjectName(QStringLiteral("CheckFillPostal"));
    // The checkbox sits 60 pixels below the top of the import button: 54 + 3 × 88 + 60 = 378.
    fillPostal_->setGeometry(kCaptionLeft, kButtonTop + 3 * kButtonStep + 60, 210, 20);
    connect(buttons_[3], &platform::ReleaseButton::dropped, this, &ToolWindow::importDropped);
    // second records whether a button already has its first caption. The first caption is bold at
    // top + 12 and the second is plain at top + 36. For button 1, top is 142, so the captions sit
    // at 154 and 178. Button 0 has a single caption at top + 22.
    bool second[4] = {};
    for (int k = 0; k < 8; ++k) {
        const int button = captionOf[k];
        if (button < 0)
            continue;
        const int top = kButtonTop + button * kButtonStep;
        const bool lower = second[button];
        second[button] = true;
        const int y = button == 0 ? top + 22 : (lower ? top + 36 : top + 12);
        QLabel *l = label(k + 2, texts[k], QRect(kCaptionLeft, y, 204, 20));
        if (button == 0) {
            // The manual's caption is the longest: a little smaller so it fits on one line.
            l->setGeometry(kCaptionLeft - 4, top + 22, 212, 20);
            QFont f = l->font();
            f.setPixelSize(11);
            f.setBold(true);
            l->setFont(f);
            continue;
        }
        if (!lower) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
    }

    // The mask is created after the buttons and captions, so it starts above them. hoverOver
    // raises it again each time anyway.
    mask_ = new MaskShape(this);

    exportPanel_ = new QFrame(this);
    exportPanel_->setObjectName(QStringLiteral("PictureOutPut"));
    exportPanel_->setFrameShape(QFrame::Panel);
    exportPanel_->setFrameShadow(QFrame::Raised);
    exportPanel_->setAutoFillBackground(true);
    // The panel is a child of the window and overlaps the buttons. load places it over
    // exportPlace_, and it stays hidden until showExportPanel.
    colour(exportPanel_, QPalette::Window, QColor(0xFF, 0xF7, 0xE0));
    auto *heading = new QLabel(QStringLiteral("CSVファイルに出力保存"), exportPanel_);
    heading->setObjectName(QStringLiteral("LabelOutPut_1"));
    heading->setGeometry(12, 10, 260, 22);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPixelSize(15);
    heading->setFont(hf);
    auto *nameLabel = new QLabel(QStringLiteral("ファイル名"), exportPanel_);
    nameLabel->setObjectName(QStringLiteral("LabelOutPut_2"));
    nameLabel->setGeometry(12, 44, 80, 22);
    csvTitle_ = new QLineEdit(exportPanel_);
    csvTitle_->setObjectName(QStringLiteral("TextCsvTitle"));
    csvTitle_->setGeometry(92, 44, 184, 24);
    options_[0] = new QRadioButton(QStringLiteral("すべて"), exportPanel_);
    options_[1] = new QRadioButton(QStringLiteral("チェックONのみ"), exportPanel_);
    for (int i = 0; i < 2; ++i) {
        options_[i]->setObjectName(QStringLiteral("OptionOutput_%1").arg(i));
        options_[i]->setGeometry(24 + i * 110, 82, 130, 24);
        // The radio button's index is cast straight to ExportMode, so the two options must stay in
        // the enum's order.
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { mode_ = ExportMode(i); });
    }
    // Checking the first option matches mode_'s default of All.
    options_[0]->setChecked(true);
    // Spreadsheet programs on Linux read UTF-8 with a byte-order mark; code page 932 stays the
    // default, as the older programs of the family read it.
    utf8_ = new QCheckBox(QStringLiteral("UTF-8で保存（LibreOfficeなど向け）"), exportPanel_);
    utf8_->setObjectName(QStringLiteral("CheckUtf8"));
    utf8_->setGeometry(24, 104, 250, 20);
    commands_[0] = new QPushButton(QStringLiteral("エクスポート"), exportPanel_);
    commands_[1] = new QPushButton(QStringLiteral("キャンセル"), exportPanel_);
    for (int i = 0; i < 2; ++i) {
        commands_[i]->setObjectName(QStringLiteral("CommandOutPut_%1").arg(i));
        commands_[i]->setGeometry(40 + i * 110, 130, 100, 30);
        // Enter presses the button that has the focus, as on any desktop form.
        commands_[i]->setAutoDefault(true);
        // exportCommand(0) runs the export, and exportCommand(1) only closes the panel.
        connect(commands_[i], &QPushButton::clicked, this, [this, i] { exportCommand(i); });
    }
    exportPanel_->hide();

    connect(combo_, &QComboBox::currentIndexChanged, this, &ToolWindow::groupSelected);
    // Picking the shown group again reads its folder again, as a click on the list does.
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        // For a different index, currentIndexChanged has already called groupSelected. This check
        // keeps that call from running twice.
        if (index == session_.currentGroup())
            groupSelected(index);
    });
}

void ToolWindow::load()
{
    session_.resolveExchangeFolder();
    version_->setText(versionText());
    session_.resolveDataRoot();
    // The panel takes exportPlace_'s position and width, with a fixed height of 172.
    exportPanel_->setGeometry(exportPlace_->x(), exportPlace_->y(), exportPlace_->width(), 172);
    QString failed;
    // A layout failure only warns, and the groups are still loaded.
    if (!session_.ensureLayout(&failed))
        prompter_.message(platform::Prompter::Icon::Warning, kCaption, folderFailedText(failed));
    session_.loadGroups();
    // The blocker keeps addItems and setCurrentIndex from calling groupSelected for index 0 and
    // then again for the chosen group. Instead, the remembered group is read once through the
    // explicit call below.
    const QSignalBlocker block(combo_);
    combo_->addItems(session_.groups().names);
    combo_->setCurrentIndex(session_.groups().selected);
    groupSelected(session_.groups().selected);
}

void ToolWindow::groupSelected(int index)
{
    session_.selectGroup(index);
    showEntries();
}

void ToolWindow::showEntries()
{
    // The list is rebuilt in full from the session's entries.
    files_->clear();
    files_->addItems(session_.entries().names());
    info_->setText(displayText(session_.entries().summaryText()));
}

void ToolWindow::pictureClicked(int index)
{
    switch (index) {
    case 0: {
        const QString manual = session_.manualPath();
        if (!desktop_.openWithDefaultHandler(manual))
            prompter_.message(platform::Prompter::Icon::Warning, kCaption,
                              QStringLiteral("説明書を開けません") + kCrLf + manual);
        break;
    }
    case 1:
        // An empty group gets a message instead of the export panel.
        if (session_.entries().isEmpty())
            prompter_.message(platform::Prompter::Icon::Information, kCaption, emptyGroupText());
        else
            showExportPanel();
        break;
    case 2:
        runImportTemplate(session_.templatePath(), prompter_, desktop_);
        break;
    case 3:
        // The import reads the clipboard text now and reports to this window as ProgressSink.
        // showEntries afterwards rebuilds the list, replacing any rows inserted by entryWritten.
        runClipboardImport(session_.groupFolder(), session_.entries(), desktop_.clipboardText(), prompter_, *this,
                           importOptions());
        showEntries();
        break;
    default:
        break;
    }
}

void ToolWindow::importDropped(const QMimeData *data)
{
    QString path;
    QString shown;
    // Only the first URL of a drop is used, and only a local file gives a path. A remote URL or a
    // plain-text drop leaves the path empty and only appears in the warning.
    if (data && data->hasUrls() && !data->urls().isEmpty()) {
        const QUrl url = data->urls().first();
        shown = url.toDisplayString();
        if (url.isLocalFile())
            path = url.toLocalFile();
    } else if (data && data->hasText()) {
        shown = data->text();
    }
    if (path.isEmpty()) {
        prompter_.message(platform::Prompter::Icon::Warning, kImportTitle, unreadableFileText(shown));
        return;
    }
    runFileImport(session_.groupFolder(), session_.entries(), path, prompter_, *this, importOptions());
    showEntries();
}

void ToolWindow::showExportPanel()
{
    // Each time the panel opens, the file name is reset to the current group's name.
    csvTitle_->setText(session_.currentGroupName());
    exportPanel_->show();
    exportPanel_->raise();
    // Focus goes to the export button so that Enter, through autoDefault, runs the export.
    commands_[0]->setFocus();
}

void ToolWindow::exportCommand(int index)
{
    exportPanel_->hide();
    if (index != 0)
        return;
    // The encoding follows the checkbox at the moment of the click.
    runExport(session_.groupFolder(), mode_, csvTitle_->text(), prompter_, desktop_, *this,
              utf8_->isChecked() ? CsvEncoding::Utf8 : CsvEncoding::Cp932);
}

void ToolWindow::showProgress(bool visible)
{
    bar_->setVisible(visible);
    // Forced, so showing or hiding the bar draws at once, even within 40 ms of the last repaint.
    repaintThrottled(true);
}

void ToolWindow::setProgress(double fraction)
{
    // The fill's inner width is the bar width less 2 pixels on each side. For a 270-pixel bar,
    // inner is 266, and a fraction of 0.5 gives 133. Values outside 0 to 1 are clamped to empty or
    // full.
    const int inner = bar_->width() - 4;
    barFill_->setFixedWidth(int(inner * qBound(0.0, fraction, 1.0)));
    repaintThrottled();
}

void ToolWindow::entryWritten(const GroupEntries &entries, const QString &name, bool added)
{
    // This is a lower-bound search by store::listOrderLess. For the list A, C and the name B: mid
    // 1 is C, which is not less, so high becomes 1; mid 0 is A, which is less, so low becomes 1,
    // and B is inserted at row 1. A name equal to an existing one goes before it. A rewritten
    // entry that was not added only updates the summary.
    if (added) {
        // The list is in list order: find the new entry's place by halving.
        int low = 0;
        int high = files_->count();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (store::listOrderLess(files_->item(mid)->text(), name))
                low = mid + 1;
            else
                high = mid;
        }
        files_->insertItem(low, name);
    }
    info_->setText(displayText(entries.summaryText()));
    repaintThrottled();
}

void ToolWindow::repaintThrottled(bool force)
{
    // A large import writes thousands of records a second; drawing each would cost more than
    // the writing.
    if (!force && lastRepaint_.isValid() && lastRepaint_.elapsed() < 40)
        return;
    lastRepaint_.restart();
    // The timer restarts even while the window is hidden.
    if (isVisible())
        repaint();
}

void ToolWindow::hoverOver(QWidget *button)
{
    if (button) {
        // The mask takes the button's geometry. The export panel is raised again because it
        // overlaps the button column, and this keeps the highlight from drawing over the open
        // panel.
        mask_->setGeometry(button->geometry());
        mask_->raise();
        if (exportPanel_->isVisible())
            exportPanel_->raise();
        mask_->show();
    } else {
        mask_->hide();
    }
}

void ToolWindow::mouseMoveEvent(QMouseEvent *)
{
    // A move that reaches the window itself means the pointer is not over any picture button.
    hoverOver(nullptr);
}

bool ToolWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is handled as well as MouseMove, so the highlight appears as soon as the pointer
    // crosses onto a button.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (auto *b = qobject_cast<platform::ReleaseButton *>(watched); b && buttons_.contains(b))
            hoverOver(b);
        else if (captions_.contains(watched))
            hoverOver(nullptr);
    }
    // The base filter returns false, so the event still reaches the watched widget.
    return QWidget::eventFilter(watched, event);
}

ImportOptions ToolWindow::importOptions() const
{
    ImportOptions options;
    // The checkbox is read when each import starts, not when it is toggled.
    options.fillPostal = fillPostal_->isChecked();
    return options;
}

} // namespace tool::ui
