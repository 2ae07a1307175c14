/*
 * The main window of the address book. It builds its controls in twips from design measures and
 * connects each control's edits to the AddressBook, while the book's signals are shown back in the
 * controls. A syncing_ flag keeps a displayed value from being written back. Every numbered button
 * goes through dispatchCommand, which does the window's own part and then emits commandOpReleased
 * for the wiring objects. startUp loads the book and settings, and closeEvent saves them. Layout
 * is recomputed through layout::Relayout on each resize, and work that looks up fonts or makes
 * list windows waits for the first paint through AfterFirstPaint.
 */
#include "addressbook/ui/mainwindow.h"

#include "addressbook/addressbook.h"
#include "addressbook/editorrules.h"
#include "addressbook/fieldnames.h"
#include "addressbook/layout.h"
#include "addressbook/ui/afterfirstpaint.h"
#include "addressbook/ui/dropdownheight.h"
#include "addressbook/ui/entrylist.h"
#include "addressbook/ui/fieldedit.h"
#include "addressbook/ui/hoverhighlight.h"
#include "addressbook/ui/icons.h"
#include "addressbook/ui/imagebutton.h"
#include "addressbook/ui/mailwiring.h"
#include "addressbook/ui/panels.h"
#include "addressbook/ui/signalwiring.h"
#include "picture/ui/pictureuser.h"
#include "platform/desktop.h"
#include "platform/folders.h"
#include "platform/placement.h"
#include "platform/prompter.h"
#include "print/ui/settingspanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace addressbook::ui {

namespace {

namespace d = layout::design;

// Design measures, in twips.
constexpr int kWindowWidth = 11970;
// Only startUp uses these two measures: it turns them into pixels and then centres the window on
// the primary screen.
constexpr int kWindowHeight = 8595;

// Backgrounds painted through paintBackground: the window and status strip, the title band, the
// search band, and the editor body.
const QColor kWindowColour(0xC0, 0xFF, 0xC0);
const QColor kTitleBandColour(0x40, 0x40, 0x40);
const QColor kSearchBandColour(0x60, 0xB0, 0x60);
const QColor kBodyColour(0xE0, 0xFF, 0xE0);

QString commandName(int index)
{
    // Command buttons are named CommandOp_<index>. addSidePanel relies on this prefix to find the
    // buttons inside a panel.
    return QStringLiteral("CommandOp_") + QString::number(index);
}

// The fields that stretch to the right edge of the editor body.
bool stretches(int field)
{
    // Used by relayout. Only fields for which this is true take the stretched width. The postal
    // code, both names, both phones and the index mark keep their design widths.
    return field != store::PostalCode && field != store::Name1 && field != store::Name2 && field != store::Phone1 &&
           field != store::Phone2 && field != store::IndexMark;
}

} // namespace

// buildControls fills commandButtons_ and fields_, and registerHover looks buttons up in them, so
// the build steps must come before registerHover. PreparedGlyphs gets only the buttons that
// makeButton created and that are visible at this point.
MainWindow::MainWindow(AddressBook &book, QWidget *parent) : QWidget(parent), book_(book)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    paintBackground(this, kWindowColour);
    // Made before any control so that buildControls and buildPanels can queue work on it.
    afterPaint_ = new AfterFirstPaint(*this);
    hover_ = new HoverHighlight(this);
    buildControls();
    buildMenus();
    buildPanels();
    // The pictures of the buttons the first paint shows are drawn meanwhile on a second thread.
    QList<platform::ReleaseButton *> shown;
    // isVisibleTo judges the button within this window's own hierarchy, so a button under a hidden
    // parent is left out even before the window shows.
    for (const auto &[index, button] : commandButtons_)
        if (button->isVisibleTo(this))
            shown.append(button);
    preparedGlyphs_ = std::make_unique<PreparedGlyphs>(shown);
    registerHover();
    connectBook();
    new SignalWiring(*this);
    // MailWiring's constructor parents it to this window and connects it to commandOpReleased, so
    // it ends with the window.
    new MailWiring(*this);
}

MainWindow::~MainWindow()
{
    // The application-wide filter installed in startUp is also removed in closeEvent. Removing it
    // here as well covers a window that is destroyed without being closed.
    qApp->removeEventFilter(this);
}

int MainWindow::twips(double value) const
{
    // Turns a design measure in twips into pixels for this window's screen.
    return platform::twipsToPixels(this, value);
}

double MainWindow::pixelsPerMm() const
{
    // Logical vertical DPI divided by 25.4 mm per inch. At 96 dpi this is about 3.78 pixels per
    // mm.
    return logicalDpiY() / 25.4;
}

int MainWindow::px(double mm) const
{
    // Rounds to the nearest pixel. For example, 10 mm at 96 dpi is 37.8, which gives 38.
    return int(std::lround(mm * pixelsPerMm()));
}

void MainWindow::place(QWidget *w, int left, int top, int width, int height)
{
    // Each of the four values is converted on its own, so a widget's right edge is rounded
    // separately from its left.
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

QLabel *MainWindow::makeLabel(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // The text sets the label's size; only its position comes from the design measures.
    label->adjustSize();
    label->move(twips(left), twips(top));
    return label;
}

platform::ReleaseButton *MainWindow::makeButton(QWidget *parent, int index, const QString &tip, int left, int top,
                                                int width, int height)
{
    platform::ReleaseButton *b = makeImageButton(commandName(index), tip, parent);
    // registerHover and the constructor look buttons up by index here. A second button made with
    // the same index would overwrite the first entry.
    commandButtons_[index] = b;
    place(b, left, top, width, height);
    // Every button made here sends its release to dispatchCommand, with its own index and the
    // mouse button that released it.
    connect(b, &platform::ReleaseButton::activated, this,
            [this, index](Qt::MouseButton button) { dispatchCommand(index, button); });
    return b;
}

// Builds the window's controls at their design positions in twips. A sibling created later stacks
// above earlier ones, which is why the title band's buttons are made after the search band.
void MainWindow::buildControls()
{
    // Title band with the version; the toolbar's buttons sit on it.
    labelVVer0_ = new QLabel(this);
    labelVVer0_->setObjectName(QStringLiteral("LabelVVer_0"));
    // The version stands at the top right, above the buttons of the band.
    labelVVer0_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    paintBackground(labelVVer0_, kTitleBandColour);
    {
        QPalette p = labelVVer0_->palette();
        // The version text is drawn white on the dark band.
        p.setColor(QPalette::WindowText, Qt::white);
        labelVVer0_->setPalette(p);
    }
    place(labelVVer0_, d::TitleBand.left, d::TitleBand.top, d::TitleBand.width, d::TitleBand.height);

    // Search and history band.
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    paintBackground(label2_, kSearchBandColour);
    place(label2_, d::SearchBand.left, d::SearchBand.top, d::SearchBand.width, d::SearchBand.height);
    makeLabel(this, QStringLiteral("Label1_25"), QStringLiteral("検索："), 120, 1140);
    textKensaku_ = new QLineEdit(this);
    textKensaku_->setObjectName(QStringLiteral("TextKensaku"));
    place(textKensaku_, 600, 1080, 1815, 270);
    checkAllGro_ = new QCheckBox(QStringLiteral("全グループ"), this);
    checkAllGro_->setObjectName(QStringLiteral("CheckAllGro"));
    place(checkAllGro_, 2520, 1080, 1168, 255);
    // Button 15 runs the search. dispatchCommand emits searchRequested and then puts the focus
    // back in TextKensaku.
    makeButton(this, 15, QString(), 3720, 1080, 855, 270);
    makeLabel(this, QStringLiteral("Label1_24"), QStringLiteral("履歴："), 5040, 1140);
    comboRireki_ = new QComboBox(this);
    comboRireki_->setObjectName(QStringLiteral("ComboRireki"));
    place(comboRireki_, 5520, 1080, 4335, 300);

    // The title band's buttons come after the search band so they stay on top of it.
    struct Tool
    {
        int index;
        int left;
        const char16_t *tip;
    };
    // Each tool button is 720 twips square at top 240. Lefts step by 720, with wider jumps between
    // some groups, such as 2160 to 3960 and 7200 to 9720.
    const Tool tools[] = {
        {50, 0, u"チェックメニュー"},  {20, 720, u"削除"},      {16, 1440, u"並べ替え"},
        {12, 2160, u"メール一斉送信"}, {11, 3960, u"各種印刷"}, {8, 5760, u"クリア"},
        {9, 6480, u"コピー"},          {10, 7200, u"保存"},     {61, 9720, u"Wendaloomホームページへアクセスします"},
        {60, 10440, u"説明書"},        {6, 11160, u"設定"},
    };
    for (const Tool &t : tools)
        makeButton(this, t.index, QString::fromUtf16(t.tip), t.left, 240, 720, 720);

    // Left column: group and record list, the status strip.
    makeButton(this, 23, QStringLiteral("グループ名称変更・一括コピー・一括削除・更新"), 120, 1560, 855, 270);
    comboG_ = new QComboBox(this);
    comboG_->setObjectName(QStringLiteral("ComboG"));
    comboG_->setToolTip(QStringLiteral("グループの選択"));
    place(comboG_, 1080, 1560, 2145, 300);
    // activated fires only on a user choice, not on setCurrentIndex. So the refill in
    // connectBook's groupsChanged handler does not select a group again.
    connect(comboG_, &QComboBox::activated, this, [this](int n) { book_.SelectGroup(n); });

    // Two models over the same book, one for the group's file list and one for the sorted list.
    // connectBook reloads both on listChanged, and sortedViewChanged switches which view is
    // visible.
    fileModel_ = new EntryListModel(book_, EntryListModel::Source::FileG, this);
    sortedModel_ = new EntryListModel(book_, EntryListModel::Source::ListNarabi, this);
    fileG_ = new EntryListView(QStringLiteral("FileG"), this);
    fileG_->setModel(fileModel_);
    listNarabi_ = new EntryListView(QStringLiteral("ListNarabi"), this);
    listNarabi_->setModel(sortedModel_);
    // Only one of the two lists shows at a time, and the sorted list starts hidden.
    listNarabi_->hide();
    // Both lists share one geometry and the same handlers. Row numbers go to the book unchanged,
    // whichever list sends them.
    for (EntryListView *list : {fileG_, listNarabi_}) {
        place(list, d::RecordList.left, d::RecordList.top, d::RecordList.width, d::RecordList.height);
        connect(list, &EntryListView::entryChosen, this, [this](int row) { book_.selectEntry(row); });
        connect(list, &EntryListView::entryDoubleClicked, this, [this](int row) { book_.toggleMark(row); });
        // A right press closes any open side panel before the group menu pops up at the press
        // position.
        connect(list, &EntryListView::rightPressed, this, [this](const QPoint &pos) {
            hideSidePanels();
            showGroupMenu(pos);
        });
    }

    statusStrip_ = new QFrame(this);
    statusStrip_->setObjectName(QStringLiteral("PictureGSubMenu_0"));
    paintBackground(statusStrip_, kWindowColour);
    place(statusStrip_, d::StatusStrip.left, d::StatusStrip.top, d::StatusStrip.width, d::StatusStrip.height);
    labelInfo_ = new QLabel(statusStrip_);
    labelInfo_->setObjectName(QStringLiteral("LabelInfo"));
    // LabelInfo and LabelNarabi are two 240-twip rows inside the strip, inset 60 twips on each
    // side.
    place(labelInfo_, 60, 0, d::StatusStrip.width - 120, 240);
    labelNarabi_ = new QLabel(statusStrip_);
    labelNarabi_->setObjectName(QStringLiteral("LabelNarabi"));
    place(labelNarabi_, 60, 240, d::StatusStrip.width - 120, 240);

    // Editor head.
    QFont large = font();
    large.setPointSizeF(21.75);
    QFont name2Font = font();
    name2Font.setPointSizeF(11.25);
    makeLabel(this, QStringLiteral("Label1_4"), QStringLiteral("氏　名 1"), 3720, 1680);
    makeLabel(this, QStringLiteral("Label1_12"), QStringLiteral("Index"), 8640, 1680);
    makeLabel(this, QStringLiteral("Label1_5"), QStringLiteral("氏　名 2"), 3720, 2640);
    auto *name1 = new FieldEdit(store::Name1, this);
    place(name1, 3720, 1920, 3855, 495);
    auto *index = new FieldEdit(store::IndexMark, this);
    // The index mark holds a single character, centred, white on dark grey.
    index->setMaxLength(1);
    index->setAlignment(Qt::AlignCenter);
    {
        QPalette p = index->palette();
        p.setColor(QPalette::Base, QColor(0x40, 0x40, 0x40));
        p.setColor(QPalette::Text, Qt::white);
        index->setPalette(p);
    }
    place(index, 8640, 1920, 495, 495);
    auto *name2 = new FieldEdit(store::Name2, this);
    place(name2, 4680, 2640, 2175, 270);
    // Looking for the fonts of the empty name fields waits until the window has painted, or until
    // one of the fields is to show a text (showField).
    headFontsPending_ = true;
    afterPaint_->run([this, name1, index, name2, large, name2Font] {
        // Clearing the flag first means that once the fonts are applied, showField no longer
        // forces a flush.
        headFontsPending_ = false;
        name1->setFont(large);
        index->setFont(large);
        name2->setFont(name2Font);
    });
    fields_[store::Name1] = name1;
    fields_[store::IndexMark] = index;
    fields_[store::Name2] = name2;
    // Two honorific boxes: k 0 beside name 1 and k 1 beside name 2. Each starts with the book's
    // current honorific, which need not be one of the listed items.
    for (int k = 0; k < 2; ++k) {
        auto *box = new QComboBox(this);
        box->setObjectName(QStringLiteral("ComboKEISYOU_") + QString::number(k));
        box->setEditable(true);
        // NoInsert keeps typed text out of the item list, so honorificList reports only the listed
        // entries.
        box->setInsertPolicy(QComboBox::NoInsert);
        // The box takes exactly what is typed: no completion fills in the rest of a listed
        // honorific ("御" stays "御"); the list is there to choose from.
        box->setCompleter(nullptr);
        box->addItems({QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("殿"), QStringLiteral("宛")});
        box->setEditText(book_.honorific(k));
        k == 0 ? place(box, 7680, 2040, 720, 300) : place(box, 6960, 2640, 720, 300);
        // Choosing an item stores its text. Typing stores each edit unless syncing_ marks the
        // change as coming from the book.
        connect(box, &QComboBox::activated, this, [this, k, box](int i) { book_.setHonorific(k, box->itemText(i)); });
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, k](const QString &text) {
            if (!syncing_)
                book_.setHonorific(k, text);
        });
        // The filter sits on both the box and its line edit to catch Return. eventFilter turns
        // Return into a move to the next field.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        honorific_[size_t(k)] = box;
    }
    // A plain placeholder. startUp replaces it through setPictureWidget, and the picture widget
    // takes over this geometry.
    pictureUser_ = new QWidget(this);
    pictureUser_->setObjectName(QStringLiteral("PictureUser"));
    place(pictureUser_, 9360, 1560, 1455, 1455);

    // The hidden label that carries the label printing font and measures text for printing.
    labelName2_ = new QLabel(QStringLiteral("ラベル（氏名２）用"), this);
    labelName2_->setObjectName(QStringLiteral("LabelName2"));
    {
        QFont f(QStringLiteral("ＭＳ ゴシック"));
        f.setPointSizeF(9.75);
        labelName2_->setFont(f);
    }
    // Sizing it looks for the font (a font that is not installed is looked for at length).
    afterPaint_->run([this] { labelName2_->adjustSize(); });
    // The label stays hidden; only its font and measured size are used.
    labelName2_->hide();

    // Editor body: Picture1 slides inside the frame Picture2.
    picture2_ = new QWidget(this);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    paintBackground(picture2_, kBodyColour);
    place(picture2_, d::Picture2.left, d::Picture2.top, d::Picture2.width, d::Picture2.height);
    picture1_ = new QWidget(picture2_);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    paintBackground(picture1_, kBodyColour);
    place(picture1_, 0, 0, d::Picture1.width, d::Picture1.height);
    vScroll1_ = new QScrollBar(Qt::Vertical, this);
    vScroll1_->setObjectName(QStringLiteral("VScroll1"));
    place(vScroll1_, d::VScroll1.left, d::VScroll1.top, d::VScroll1.width, d::VScroll1.height);
    // For example, a value of 10 at 96 dpi moves Picture1 to y = -38 pixels.
    connect(vScroll1_, &QScrollBar::valueChanged, this, [this](int mm) { picture1_->move(0, -px(mm)); });

    // bodyField makes a FieldEdit on Picture1 and records it under its store field number, so
    // fields_ is indexed by field.
    auto bodyField = [this](int field, int left, int top, int width, int height) {
        auto *edit = new FieldEdit(field, picture1_);
        place(edit, left, top, width, height);
        fields_[size_t(field)] = edit;
    };
    // The postal code button starts the postal code search (a family program).
    auto *postal = makeImageButton(QStringLiteral("CommandVApp_28"), QStringLiteral("Sarvonne"), picture1_);
    postalButton_ = postal;
    postal->setText(QStringLiteral("〒"));
    place(postal, d::LabelLeft, 120, 855, 270);
    // The postal button does not go through dispatchCommand. It resets the hover tint and the
    // current folder, then emits vappReleased(28) instead of commandOpReleased.
    connect(postal, &platform::ReleaseButton::activated, this, [this](Qt::MouseButton button) {
        hideHoverHighlight();
        QDir::setCurrent(platform::programFolder());
        Q_EMIT vappReleased(28, button);
    });
    bodyField(store::PostalCode, d::FieldLeft, 120, 1455, 270);
    makeLabel(picture1_, QStringLiteral("Label1_1"), QStringLiteral("住　　　所"), d::LabelLeft, 480);
    bodyField(store::Address1, d::FieldLeft, 480, d::FieldWidth, 270);
    bodyField(store::Address2, d::FieldLeft, 840, d::FieldWidth, 270);
    makeLabel(picture1_, QStringLiteral("Label1_3"), QStringLiteral("会社名など"), d::LabelLeft, 1200);
    bodyField(store::Company, d::FieldLeft, 1200, d::FieldWidth, 270);
    makeLabel(picture1_, QStringLiteral("Label1_6"), QStringLiteral("電　　　話"), d::LabelLeft, 1560);
    bodyField(store::Phone1, d::FieldLeft, 1560, 2535, 270);
    bodyField(store::Phone2, 3840, 1560, 2535, 270);
    bodyField(store::Mail, d::FieldLeft, 1920, d::FieldWidth, 270);
    bodyField(store::Url, d::FieldLeft, 2280, d::FieldWidth, 270);
    makeLabel(picture1_, QStringLiteral("Label1_11"), QStringLiteral("メ　モ 1"), d::LabelLeft, d::Memo1Top);
    memo2Label_ =
        makeLabel(picture1_, QStringLiteral("Label1_23"), QStringLiteral("メ　モ 2"), d::LabelLeft, d::Memo2Top);
    // The memos are MemoEdit, not FieldEdit. The wiring loop below tells the two kinds apart by
    // qobject_cast.
    for (int field : {int(store::Memo1), int(store::Memo2)}) {
        auto *memo = new MemoEdit(field, picture1_);
        if (field == store::Memo1)
            place(memo, d::FieldLeft, d::Memo1Top, d::FieldWidth, d::Memo1Height);
        else
            place(memo, d::FieldLeft, d::Memo2Top, d::FieldWidth, d::Memo2Height);
        fields_[size_t(field)] = memo;
    }
    const QStringList designNames = DesignFieldItemNames();
    // Each data item gets a boxed label named Label1_<n> and an edit. itemLabels_ is keyed by n -
    // kFirstFieldItemLabel, while the edit's field number is n - 3.
    for (int n = kFirstFieldItemLabel; n <= kLastFieldItemLabel; ++n) {
        const int field = n - kFirstFieldItemLabel;
        auto *label = new QLabel(picture1_);
        label->setObjectName(QStringLiteral("Label1_") + QString::number(n));
        // QStringList::value gives an empty string when the design list is shorter than the label
        // range.
        label->setText(designNames.value(field));
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        itemLabels_[size_t(field)] = label;
        place(label, d::LabelLeft, d::dataRowTop(field), d::DataLabelWidth, d::DataRowHeight);
        bodyField(n - 3, d::FieldLeft, d::dataRowTop(field), d::FieldWidth, d::DataRowHeight);
    }
    struct BodyButton
    {
        int index;
        int top;
        const char16_t *tip;
    };
    const BodyButton bodyButtons[] = {
        {21, 1920, u"右のメールアドレス宛にメールを送信します"},
        {22, 2280, u"右のホームページアドレスへアクセスします"},
        {25, 3480, u"メモ2欄の上部にコピーします"},
        {26, 3840, u"メモ2欄の下部にコピーします"},
    };
    // Body buttons sit on Picture1, so they scroll with the fields. They still reach
    // dispatchCommand like the window's own buttons.
    for (const BodyButton &bb : bodyButtons)
        makeButton(picture1_, bb.index, QString::fromUtf16(bb.tip), d::LabelLeft, bb.top, 855, 270);

    // Widget → book for every field.
    for (int i = 0; i < store::RecordFieldCount; ++i) {
        if (auto *edit = qobject_cast<FieldEdit *>(fields_[size_t(i)])) {
            connect(edit, &QLineEdit::textChanged, this, [this, i](const QString &text) {
                if (!syncing_)
                    book_.setField(i, text);
            });
            // Return in a line field moves the focus to the target nextOnEnter names. focused
            // scrolls the body to keep the field in view.
            connect(edit, &FieldEdit::enterPressed, this, [this](int f) { focusTarget(nextOnEnter(f)); });
            connect(edit, &FieldEdit::focused, this, &MainWindow::scrollToField);
        } else if (auto *memo = qobject_cast<MemoEdit *>(fields_[size_t(i)])) {
            connect(memo, &QPlainTextEdit::textChanged, this, [this, i, memo] {
                if (!syncing_)
                    book_.setField(i, memo->crLfText());
            });
            connect(memo, &MemoEdit::focused, this, &MainWindow::scrollToField);
        }
    }

    // Tab from the index mark goes to name 1. The other widgets keep Qt's default order, which is
    // the order of creation.
    setTabOrder(fields_[store::IndexMark], fields_[store::Name1]);
}

// Builds the group and check pop-up menus. Their items only emit signals of this window, so an
// item works only once another object connects to that signal.
void MainWindow::buildMenus()
{
    // Pop-up menus only: they never stand in a menu bar.
    menuGroup_ = new QMenu(QStringLiteral("グループ"), this);
    menuGroup_->setObjectName(QStringLiteral("menuGroup"));
    auto addItem = [](QMenu *menu, const QString &name, const char16_t *text) {
        QAction *a = menu->addAction(QString::fromUtf16(text));
        a->setObjectName(name);
        return a;
    };
    QAction *sortItem = addItem(menuGroup_, QStringLiteral("mGroA_1"), u"並べ替え");
    QAction *honorificItem = addItem(menuGroup_, QStringLiteral("mGroA_2"), u"敬称");
    menuGroup_->addSeparator();
    // The four group items emit groupOperationRequested with their position, 0 to 3.
    const char16_t *groupTexts[] = {u"グループ名称変更", u"他グループへ一括コピー", u"グループ内一括削除",
                                    u"最新の情報に更新"};
    std::array<QAction *, 4> groupItems{};
    for (int n = 0; n <= 3; ++n)
        groupItems[size_t(n)] = addItem(menuGroup_, QStringLiteral("mGro_") + QString::number(n), groupTexts[n]);
    // Sort from the menu hides the side panels first, as button 16 does.
    connect(sortItem, &QAction::triggered, this, [this] {
        hideSidePanels();
        Q_EMIT sortPanelRequested();
    });
    connect(honorificItem, &QAction::triggered, this, [this] { Q_EMIT honorificPanelRequested(); });
    for (int n = 0; n <= 3; ++n)
        connect(groupItems[size_t(n)], &QAction::triggered, this, [this, n] { Q_EMIT groupOperationRequested(n); });

    menuCheck_ = new QMenu(QStringLiteral("チェックメニュー"), this);
    menuCheck_->setObjectName(QStringLiteral("menuCheck"));
    const std::pair<const char16_t *, const char16_t *> checkItems[] = {
        {u"mCheck_1", u"すべてチェック"},
        {u"mCheck_2", u"すべてのチェックを入れ替え"},
        {u"mCheck_3", u"条件チェック"},
    };
    // Check items are numbered from 1 in the order listed, matching the digit in their object
    // names.
    int n = 1;
    for (const auto &[name, text] : checkItems) {
        QAction *a = addItem(menuCheck_, QString::fromUtf16(name), text);
        connect(a, &QAction::triggered, this, [this, item = n] { Q_EMIT checkMenuItemChosen(item); });
        ++n;
    }

    // An item is offered once its operation is connected.
    connect(menuGroup_, &QMenu::aboutToShow, this, [this, sortItem, honorificItem, groupItems] {
        const bool sort = isSignalConnected(QMetaMethod::fromSignal(&MainWindow::sortPanelRequested));
        const bool honorifics = isSignalConnected(QMetaMethod::fromSignal(&MainWindow::honorificPanelRequested));
        const bool group = isSignalConnected(QMetaMethod::fromSignal(&MainWindow::groupOperationRequested));
        sortItem->setEnabled(sort);
        honorificItem->setEnabled(honorifics);
        for (QAction *item : groupItems)
            item->setEnabled(group);
    });
    connect(menuCheck_, &QMenu::aboutToShow, this, [this] {
        // All three check items share one signal, so they are enabled or disabled together.
        const bool wired = isSignalConnected(QMetaMethod::fromSignal(&MainWindow::checkMenuItemChosen));
        for (QAction *a : menuCheck_->actions())
            a->setEnabled(wired);
    });
}

// Makes the print menu, the calendar and the settings panel. Their close and action buttons go
// through dispatchCommand with fixed indices (5, 28, 27, 3 and 4), so they take the same path as
// the window's buttons.
void MainWindow::buildPanels()
{
    pictureN_ = makePrintMenuPanel(this);
    connect(pictureN_->closeButton(), &platform::ReleaseButton::activated, this,
            [this](Qt::MouseButton button) { dispatchCommand(5, button); });

    pictureSelect_ = makeCalendarPanel(this);
    connect(pictureSelect_->closeButton(), &platform::ReleaseButton::activated, this,
            [this](Qt::MouseButton button) { dispatchCommand(28, button); });
    // Index 27 is connected only when the calendar has an action button.
    if (auto *send = pictureSelect_->actionButton())
        connect(send, &platform::ReleaseButton::activated, this,
                [this](Qt::MouseButton button) { dispatchCommand(27, button); });

    settingsPanel_ = new print::ui::SettingsPanel(book_.prompter(), kCaption, this);
    settingsPanel_->hide();
    // Opening before the window's first paint has passed, it gets what waits for it now.
    afterPaint_->flushWhenShown(settingsPanel_);
    // The same dark band as the window's other panels.
    settingsPanel_->titleBand()->setStyleSheet(
        QStringLiteral("background-color:#404040; color:white; font-size:15.75pt; font-weight:bold;"));
    for (int index : {3, 4}) {
        platform::ReleaseButton *b = settingsPanel_->commandOp(index);
        // Drawn when the panel may first show: after the window's first paint, or as it opens.
        afterPaint_->run([b, index] { b->setIcon(icons::commandOpIcon(index)); });
        // Button 4 gets a 40-pixel icon and button 3 a 36-pixel one.
        b->setIconSize(index == 4 ? QSize(40, 40) : QSize(36, 36));
        connect(b, &platform::ReleaseButton::activated, this,
                [this, index](Qt::MouseButton button) { dispatchCommand(index, button); });
    }
    connect(settingsPanel_, &print::ui::SettingsPanel::fontChosen, this, [this](const QString &name) {
        // A chosen font changes only LabelName2's family and keeps its point size. The resize that
        // looks up the font waits for the first paint.
        QFont f = labelName2_->font();
        f.setFamily(name);
        labelName2_->setFont(f);
        afterPaint_->run([this] { labelName2_->adjustSize(); });
    });
    connect(settingsPanel_, &print::ui::SettingsPanel::autoSaveOffChanged, this,
            [this](bool off) { book_.setAutoSave(!off); });
}

// Registers each button with the widget it sits on. commandButtons_.at throws for an index that
// makeButton never made, so these index lists must match buildControls.
void MainWindow::registerHover()
{
    // Shape 0: the window's buttons; 8: the editor body's; 1, 2, 3: the full panels'.
    for (int index : {6, 8, 9, 10, 11, 12, 15, 16, 20, 23, 50, 60, 61})
        hover_->addButton(commandButtons_.at(index), this);
    for (int index : {21, 22, 25, 26})
        hover_->addButton(commandButtons_.at(index), picture1_);
    hover_->addButton(postalButton_, picture1_);
    hover_->addButton(pictureN_->closeButton(), pictureN_);
    hover_->addButton(settingsPanel_->commandOp(3), settingsPanel_);
    hover_->addButton(settingsPanel_->commandOp(4), settingsPanel_);
    hover_->addButton(pictureSelect_->closeButton(), pictureSelect_);
    hover_->addButton(pictureSelect_->actionButton(), pictureSelect_);

    // Moves over these hide the tint.
    for (QWidget *w :
         {static_cast<QWidget *>(this), static_cast<QWidget *>(label2_), static_cast<QWidget *>(labelVVer0_),
          static_cast<QWidget *>(pictureN_), pictureN_->frame(), static_cast<QWidget *>(pictureN_->titleBand()),
          static_cast<QWidget *>(settingsPanel_->titleBand()), static_cast<QWidget *>(pictureSelect_->titleBand()),
          picture1_})
        hover_->addQuietArea(w);
    // Every field is also a quiet area, so moving from a button into a field hides the tint.
    for (QWidget *field : fields_)
        hover_->addQuietArea(field);
}

// Book to widget: each of the book's signals is shown in a widget. Changes that would come back as
// user edits are made under syncing_.
void MainWindow::connectBook()
{
    connect(&book_, &AddressBook::groupsChanged, this, [this] {
        // ComboG is refilled under syncing_. Clearing and refilling change the index but do not
        // emit activated, so SelectGroup is not called.
        const QScopedValueRollback sync(syncing_, true);
        comboG_->clear();
        comboG_->addItems(book_.groups().names);
        comboG_->setCurrentIndex(book_.currentGroup());
    });
    connect(&book_, &AddressBook::groupSelected, this, [this](int n) {
        // Compared first so that a group already shown is not set again.
        if (comboG_->currentIndex() != n)
            comboG_->setCurrentIndex(n);
    });
    connect(&book_, &AddressBook::listChanged, this, [this] {
        fileModel_->reload();
        sortedModel_->reload();
    });
    connect(&book_, &AddressBook::selectionChanged, this,
            [this](int row) { (book_.sortedView() ? listNarabi_ : fileG_)->showSelection(row); });
    connect(&book_, &AddressBook::sortedViewChanged, this, [this](bool on) {
        listNarabi_->setVisible(on);
        fileG_->setVisible(!on);
    });
    connect(&book_, &AddressBook::countsChanged, labelInfo_, &QLabel::setText);
    connect(&book_, &AddressBook::fieldChanged, this, &MainWindow::showField);
    connect(&book_, &AddressBook::honorificChanged, this, [this](int k) {
        QComboBox *box = honorific_[size_t(k)];
        // Only a differing text is written back, so echoing the user's own typing leaves the box
        // untouched.
        if (box->currentText() != book_.honorific(k)) {
            const QScopedValueRollback sync(syncing_, true);
            box->setEditText(book_.honorific(k));
        }
    });
    connect(&book_, &AddressBook::busyChanged, this, [](bool busy) {
        // Each true pushes a wait cursor and each false pops one, so the book must pair them to
        // keep the override stack balanced.
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
    connect(&book_, &AddressBook::sidePanelsHideRequested, this, &MainWindow::hideSidePanels);
    connect(&book_, &AddressBook::focusListRequested, this,
            [this] { (book_.sortedView() ? listNarabi_ : fileG_)->setFocus(); });
}

// ---- the switchboard ----------------------------------------------------------------------

void MainWindow::dispatchCommand(int index, Qt::MouseButton button)
{
    // Every command index comes through here. The window's own part runs first. commandOpReleased
    // is then emitted for every index, including those handled here, so wiring objects can add to
    // any button.
    hideHoverHighlight();
    // Family programs and the tool are found next to this program.
    QDir::setCurrent(platform::programFolder());
    switch (index) {
    case 50:
        // The check menu opens at the pointer, not under the button.
        menuCheck_->popup(QCursor::pos());
        break;
    case 20:
        book_.DeleteEntry();
        break;
    case 16:
        hideSidePanels();
        Q_EMIT sortPanelRequested();
        break;
    case 11:
        showPrintMenu();
        break;
    case 8:
        book_.clearEntry();
        // After clearing, the focus goes to name 1, ready for a new entry.
        fields_[store::Name1]->setFocus();
        break;
    case 9:
        book_.CopyEntryToClipboard();
        break;
    case 10:
        book_.SaveEntry();
        break;
    case 60: {
        // Without a program for web pages nothing opens: said as kolvo says it.
        const QString manual = platform::programFolder() + QStringLiteral("/tivr.htm");
        // When no handler opens the manual, a warning shows the full path that was tried.
        if (!book_.desktop().openWithDefaultHandler(manual))
            book_.prompter().message(platform::Prompter::Icon::Warning, book_.caption(),
                                     QStringLiteral("説明書を開けません\r\n") + manual);
        break;
    }
    case 6:
        showSettingsPanel();
        break;
    case 15:
        Q_EMIT searchRequested();
        textKensaku_->setFocus();
        break;
    case 23:
        hideSidePanels();
        // Button 23 opens the same group menu as a right press on a list, at the pointer.
        showGroupMenu(QCursor::pos());
        break;
    case 25:
        book_.CopyMemoToMemo2(AddressBook::MemoCopy::Top);
        break;
    case 26:
        book_.CopyMemoToMemo2(AddressBook::MemoCopy::Bottom);
        break;
    case 5:
        hidePrintMenu();
        break;
    case 4:
        hideSettingsPanel();
        break;
    case 28:
        hideCalendarPanel();
        break;
    default:
        break; // 3, 12, 61, 21, 22, 27: the links connect to commandOpReleased
    }
    // Emitted after the switch, so a listener sees the window's own step already done.
    Q_EMIT commandOpReleased(index, button);
}

void MainWindow::focusSearchBox()
{
    // ShortcutFocusReason and selectAll let a newly typed keyword replace the old one at once.
    textKensaku_->setFocus(Qt::ShortcutFocusReason);
    textKensaku_->selectAll();
}

void MainWindow::hideHoverHighlight()
{
    hover_->hide();
}

// ---- panels -------------------------------------------------------------------------------

void MainWindow::arrangeSidePanelsLater()
{
    // The list's rectangle is taken on every call. Repeated calls before the queued arrange runs
    // only update it, so the arrange uses the last rectangle.
    sidePanelArea_ = fileG_->geometry();
    if (sidePanelsPending_)
        return;
    sidePanelsPending_ = true;
    afterPaint_->run([this] { arrangeSidePanels(); });
}

void MainWindow::arrangeSidePanels()
{
    sidePanelsPending_ = false;
    // The side panels are small boxes of one size: as wide as the widest of them must be, and
    // at least the list's width less the margins; as tall as the tallest is at that width. A
    // panel without a layout keeps the size it was given.
    sidePanels_.removeAll(nullptr);
    // Starts at the list width less a LabelLeft margin on each side; a panel needing more widens
    // all of them. For example, a 400-pixel list with 30-pixel margins gives 340, and a panel with
    // a minimum of 360 raises it to 360.
    int width = sidePanelArea_.width() - 2 * twips(d::LabelLeft);
    for (const QPointer<QWidget> &panel : std::as_const(sidePanels_))
        width = std::max(width, panel->layout() ? panel->minimumSizeHint().width() : panel->width());
    int height = 0;
    for (const QPointer<QWidget> &panel : std::as_const(sidePanels_)) {
        QLayout *layout = panel->layout();
        // A panel without a layout gives its fixed height, a height-for-width layout is asked at
        // the common width, and any other layout gives its size hint.
        if (!layout)
            height = std::max(height, panel->height());
        else if (layout->hasHeightForWidth())
            height = std::max(height, layout->totalHeightForWidth(width));
        else
            height = std::max(height, panel->sizeHint().height());
    }
    // If every panel reports zero or less, 2400 twips is used.
    if (height <= 0)
        height = twips(2400);
    // Centred over the list as it stood when asked; a box wider or taller than the list still
    // starts inside the window.
    const QRect list = sidePanelArea_;
    for (const QPointer<QWidget> &panel : std::as_const(sidePanels_)) {
        panel->resize(width, height);
        // For example, a list at x 8, 200 wide, with a 300-wide panel gives 8 + (200 - 300) / 2 =
        // -42, which is clamped to 0.
        panel->move(std::max(0, list.x() + (list.width() - width) / 2),
                    std::max(0, list.y() + (list.height() - height) / 2));
    }
}

void MainWindow::addSidePanel(QWidget *panel)
{
    if (!panel)
        return;
    // The panel becomes the window's child and starts hidden. Destroyed panels drop out through
    // removeAll(nullptr), and a panel added twice is listed once.
    panel->setParent(this);
    panel->hide();
    sidePanels_.removeAll(nullptr);
    if (!sidePanels_.contains(panel))
        sidePanels_ << panel;
    afterPaint_->flushWhenShown(panel);
    arrangeSidePanelsLater();
    // A move anywhere over a panel but on its buttons hides the tint.
    hover_->addQuietPanel(panel);
    for (QWidget *child : panel->findChildren<QWidget *>()) {
        // A panel's buttons are recognised by the CommandOp_ object-name prefix, the same one
        // commandName gives.
        if (child->objectName().startsWith(QLatin1String("CommandOp_")))
            hover_->addButton(child, panel);
    }
}

void MainWindow::hideSidePanels()
{
    for (const QPointer<QWidget> &panel : std::as_const(sidePanels_))
        if (panel)
            panel->hide();
}

void MainWindow::showGroupMenu(const QPoint &globalPos)
{
    menuGroup_->popup(globalPos);
}

QWidget *MainWindow::printMenuPanel() const
{
    return pictureN_;
}
QWidget *MainWindow::printMenuFrame() const
{
    return pictureN_->frame();
}
QWidget *MainWindow::calendarPanel() const
{
    return pictureSelect_;
}

void MainWindow::showPrintMenu()
{
    // Shown and raised before placePanels, which sizes it to the current window.
    pictureN_->show();
    pictureN_->raise();
    placePanels();
}

void MainWindow::hidePrintMenu()
{
    pictureN_->hide();
}

void MainWindow::showSettingsPanel()
{
    settingsPanel_->show();
    settingsPanel_->raise();
    // The panel places its frame itself when it is first shown; the window's rules come after.
    placePanels();
}

void MainWindow::hideSettingsPanel()
{
    settingsPanel_->hide();
}

void MainWindow::showCalendarPanel()
{
    pictureN_->hide();
    settingsPanel_->hide();
    // The calendar covers the window from the top edge down to the search band, after the print
    // menu and settings panel are hidden.
    pictureSelect_->move(0, 0);
    pictureSelect_->resize(pictureSelect_->width(), label2_->y());
    pictureSelect_->titleBand()->resize(pictureSelect_->titleBand()->width(), label2_->y());
    pictureSelect_->show();
    pictureSelect_->raise();
    placePanels();
}

void MainWindow::hideCalendarPanel()
{
    pictureSelect_->hide();
}

// ---- field item names ---------------------------------------------------------------------

QLabel *MainWindow::dataLabel(int labelIndex) const
{
    // Memo 2's label is not in itemLabels_, so it is answered separately. A label index with no
    // field gives null.
    if (labelIndex == kMemo2Label)
        return memo2Label_;
    const int field = FieldItemNames::fieldOfLabel(labelIndex);
    return field >= 0 ? itemLabels_[size_t(field)] : nullptr;
}

QStringList MainWindow::fieldItemNames() const
{
    return book_.fieldItemNames().names();
}

void MainWindow::setFieldItemName(int field, const QString &name)
{
    // Out-of-range fields are ignored. The label shows the name read back from the book after
    // setName, not the argument.
    if (field < 0 || field >= kFieldItemCount)
        return;
    book_.fieldItemNames().setName(field, name);
    if (QLabel *label = dataLabel(kFirstFieldItemLabel + field))
        label->setText(book_.fieldItemNames().name(field));
}

void MainWindow::renameFieldItem(int labelIndex)
{
    // Nothing changes when the rename does not go through. After a rename, the extra-line list and
    // the item lists are rebuilt from the new names.
    if (!RenameFieldItem(book_.fieldItemNames(), labelIndex, book_.prompter(), kCaption))
        return;
    const int field = FieldItemNames::fieldOfLabel(labelIndex);
    dataLabel(labelIndex)->setText(book_.fieldItemNames().name(field));
    buildExtraLineList();
    buildItemLists();
}

void MainWindow::buildExtraLineList()
{
    // The panel's current extra-line choice is passed in, and the rebuilt list comes back with the
    // entry to select.
    const RebuiltList list = BuildExtraLineList(fieldItemNames(), settingsPanel_->extraLine());
    settingsPanel_->setExtraLineEntries(list.entries, list.selected);
}

void MainWindow::buildItemLists()
{
    // Listeners rebuild their item lists from the names sent with the signal.
    Q_EMIT fieldItemNamesChanged(fieldItemNames());
}

// ---- settings -----------------------------------------------------------------------------

QString MainWindow::settingsPath() const
{
    return book_.exchangeFolder().isEmpty() ? QString() : print::SettingsFilePath(book_.exchangeFolder());
}

QComboBox *MainWindow::fontCombo() const
{
    return settingsPanel_->fontCombo();
}

QString MainWindow::labelFontName() const
{
    return labelName2_->font().family();
}

void MainWindow::setHonorificList(const QStringList &entries, bool textToFirst)
{
    // Both boxes are refilled under syncing_, so clearing them does not store an empty honorific.
    // With textToFirst, the first entry becomes both honorifics in the book; an empty list gives
    // an empty text. Otherwise each box keeps the book's current text.
    for (int k = 0; k < 2; ++k) {
        QComboBox *box = honorific_[size_t(k)];
        {
            const QScopedValueRollback sync(syncing_, true);
            box->clear();
            box->addItems(entries);
        }
        const QString text = textToFirst ? entries.value(0) : book_.honorific(k);
        if (textToFirst)
            book_.setHonorific(k, text);
        const QScopedValueRollback sync(syncing_, true);
        box->setEditText(text);
    }
}

QStringList MainWindow::honorificList() const
{
    QStringList entries;
    // Read from box 0 only; setHonorificList fills both boxes alike.
    for (int i = 0; i < honorific_[0]->count(); ++i)
        entries << honorific_[0]->itemText(i);
    return entries;
}

print::SettingsRecord MainWindow::settingsRecord() const
{
    print::SettingsRecord r;
    settingsPanel_->fillRecord(r);
    r.reservedLine9 = reservedLine9_;
    // Until something provides sortSettings_, the sort kind last read from the file is written
    // back unchanged and the sort line stays empty.
    r.sortKind = sortSettings_ ? sortSettings_->sortKindForSettings() : loadedSortKind_;
    const std::optional<int> item = sortSettings_ ? sortSettings_->sortItemForSettings() : std::nullopt;
    // A missing item gives an empty line; item 3 gives "3".
    r.sortLine = item ? QString::number(*item) : QString();
    const QStringList names = fieldItemNames();
    // Missing names are saved as empty strings.
    for (int k = 0; k < kFieldItemCount; ++k)
        r.itemNames[size_t(k)] = names.value(k);
    r.honorifics = honorificList();
    return r;
}

void MainWindow::loadSettings(bool startedWithArguments)
{
    const QString path = settingsPath();
    if (path.isEmpty()) {
        settingsPanel_->selectExtraLine(0);
        return;
    }
    print::ui::PanelSettingsControls::Outside outside;
    // The file reader calls back into the window through these. The sort state goes out as
    // signals, and only the loaded kind is kept here, for settingsRecord.
    outside.setItemName = [this](int field, const QString &name) { setFieldItemName(field, name); };
    outside.buildExtraLineList = [this] { buildExtraLineList(); };
    outside.setHonorifics = [this](const QStringList &entries) { setHonorificList(entries, true); };
    outside.selectSortKind = [this](int kind) {
        loadedSortKind_ = kind;
        Q_EMIT sortKindLoaded(kind);
    };
    outside.restoreSortedView = [this](std::optional<int> item) { Q_EMIT sortedViewRestoreRequested(item); };
    print::ui::PanelSettingsControls controls(*settingsPanel_, std::move(outside));
    // Whether the program started with arguments is passed on to LoadSettings unchanged.
    const print::SettingsFileContent read = print::LoadSettings(path, controls, startedWithArguments);
    reservedLine9_ = read.reservedLine9;
    // The defaults stand in for a file that cannot be read, which the exit then leaves alone.
    keepSettingsFile_ = read.unreadable;
    if (read.unreadable)
        book_.prompter().message(platform::Prompter::Icon::Warning, kCaption, print::unreadableSettingsText(path));
}

// ---- editor -------------------------------------------------------------------------------

void MainWindow::showField(int field)
{
    // Shows the book's value of one field. A non-empty name or index text flushes the queued head
    // fonts at once, so that text never shows in the default font first.
    const QString text = book_.field(field);
    if (headFontsPending_ && !text.isEmpty() &&
        (field == store::Name1 || field == store::IndexMark || field == store::Name2))
        afterPaint_->flush();
    // syncing_ stays set for the rest of the call, so the change handlers do not write the value
    // back. A widget that already holds the text is not touched.
    const QScopedValueRollback sync(syncing_, true);
    if (auto *edit = qobject_cast<FieldEdit *>(fields_[size_t(field)])) {
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto *memo = qobject_cast<MemoEdit *>(fields_[size_t(field)])) {
        if (memo->crLfText() != text)
            memo->setCrLfText(text);
    }
}

QWidget *MainWindow::fieldWidget(int field) const
{
    // Null for a number outside fields_; focusTarget relies on this for targets that are not
    // fields.
    return field >= 0 && field < int(fields_.size()) ? fields_[size_t(field)] : nullptr;
}

void MainWindow::focusTarget(int target)
{
    // The two honorific targets map to the boxes, FocusHonorific1 to box 0.
    if (target == FocusHonorific1 || target == FocusHonorific2)
        honorific_[size_t(target - FocusHonorific1)]->setFocus(Qt::TabFocusReason);
    else if (QWidget *w = fieldWidget(target))
        w->setFocus(Qt::TabFocusReason);
}

void MainWindow::scrollToField(int field)
{
    // Only fields in the scrolling body, and only while the bar shows, move the body. Positions
    // are passed to focusScrollValue in millimetres, the unit of the bar's range.
    if (!inEditorBody(field) || !vScroll1_->isVisible())
        return;
    const double topMm = fields_[size_t(field)]->y() / pixelsPerMm();
    const double visibleMm = picture2_->height() / pixelsPerMm();
    vScroll1_->setValue(focusScrollValue(topMm, vScroll1_->value(), visibleMm, vScroll1_->maximum()));
}

void MainWindow::wheelNotch(int delta)
{
    // While the whole body fits, the bar is hidden and there is nothing to scroll.
    if (!vScroll1_->isEnabled() || vScroll1_->isHidden())
        return;
    // wheelScrollValue gets the maximum so it can keep the result within the bar's range.
    vScroll1_->setValue(wheelScrollValue(vScroll1_->value(), vScroll1_->maximum(), delta));
}

void MainWindow::setPictureWidget(QWidget *widget)
{
    // The new widget takes the placeholder's name and geometry, and the placeholder is then
    // deleted. The window parents the new widget from here on.
    widget->setParent(this);
    widget->setObjectName(QStringLiteral("PictureUser"));
    widget->setGeometry(pictureUser_->geometry());
    widget->show();
    delete pictureUser_;
    pictureUser_ = widget;
}

// ---- start-up and shut-down ---------------------------------------------------------------

bool MainWindow::startUp(const QStringList &arguments)
{
    // The window's own hook: the wheel over the window scrolls the editor body.
    qApp->installEventFilter(this);
    // Drop-down lists of the group and history boxes open 385 pixels tall (at 15 twips a
    // pixel), under their boxes and as wide as they are.
    // Their list windows are made for it, which nothing needs before the window has painted.
    afterPaint_->run([this] {
        for (QComboBox *box : {comboG_, comboRireki_})
            setDropDownHeight(box, twips(385 * 15));
    });
    // The label font list: the panel fills it and selects LabelName2's font.
    settingsPanel_->setFontNames(print::ui::SettingsPanel::japaneseFontNames());
    // Only a font the list holds is chosen, so a label font that is not installed leaves the
    // panel's own selection.
    if (settingsPanel_->hasFont(labelName2_->font().family()))
        settingsPanel_->chooseFont(labelName2_->font().family());
    setWindowTitle(kCaption);
    QGuiApplication::setApplicationDisplayName(kCaption);
    labelVVer0_->setText(versionLabelText());
    pictureN_->move(0, 0);
    settingsPanel_->move(0, 0);
    picture1_->move(0, 0);
    // The frames get the panels' own window colour as their painted background.
    paintBackground(pictureN_->frame(), pictureN_->palette().color(QPalette::Window));
    paintBackground(settingsPanel_->frame(), settingsPanel_->palette().color(QPalette::Window));
    // Side panels sit over the record list as it stands before the first layout.
    arrangeSidePanelsLater();
    for (int n = kFirstFieldItemLabel; n <= kLastFieldItemLabel; ++n)
        if (QLabel *label = dataLabel(n))
            label->setToolTip(kFieldItemTooltip);
    // The window is resized before centring, so rect() already has the final size. For example, a
    // 1000-pixel window on a screen area centred at x 960 gets its left edge at 460.
    resize(twips(kWindowWidth), twips(kWindowHeight));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The record picture beside the editor.
    if (!book_.recordPicture()) {
        auto *picture = new picture::PictureUser(book_.dataRoot(), book_.prompter(), kCaption, this);
        // A dropped picture belongs to the entry the editor is tied to, in that entry's group.
        picture->setCurrentEntry([this] {
            return picture::PictureUser::CurrentEntry{book_.currentRecordPath(), book_.currentRecordGroup()};
        });
        setPictureWidget(picture);
        book_.setRecordPicture(picture);
    }

    // A failed book start returns false before any settings are read.
    if (!book_.startUp())
        return false;

    // The lists of data items, the stored settings, and the lists once more with the stored names.
    buildExtraLineList();
    // Names are set once from the book and the lists built. The settings are then loaded, which
    // may rename items and replace the honorifics, and the lists are built again.
    for (int k = 0; k < kFieldItemCount; ++k)
        setFieldItemName(k, book_.fieldItemNames().name(k));
    buildItemLists();
    loadSettings(!arguments.isEmpty());
    buildItemLists();

    // vapp5Started is emitted only after the settings are loaded.
    startedWithVapp5_ = isVapp5Argument(arguments);
    if (startedWithVapp5_)
        Q_EMIT vapp5Started();
    // relayout runs last, so it sees the final window size and the loaded settings.
    relayout();
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The filter is removed first, so no wheel or move reaches the window while the files are
    // saved.
    qApp->removeEventFilter(this);
    const store::WriteResult groupNames = book_.shutDown();
    store::WriteResult settings;
    const QString path = settingsPath();
    // The settings file is not written when there is no path, or when the file read at start was
    // unreadable, so the defaults do not replace it.
    if (!path.isEmpty() && !keepSettingsFile_)
        settings = print::SaveSettings(path, settingsRecord());
    // One message for both files; the close goes on.
    print::reportClosingSaveFailure(book_.prompter(), kCaption, groupNames, settings);
    // The close is always accepted, whatever the saves returned.
    event->accept();
}

// ---- layout -------------------------------------------------------------------------------

void MainWindow::relayout()
{
    // Passes the window's size in millimetres to layout::Relayout and applies the result. Width
    // uses the horizontal DPI and height the vertical one; optional parts of the result are
    // applied only when set.
    const double dpiX = logicalDpiX();
    layout::LayoutInput in;
    in.innerWidth = layout::pixelsToMm(width(), dpiX);
    in.innerHeight = height() / pixelsPerMm();
    in.outerWidthTwips = frameGeometry().width() * layout::kTwipsPerInch / dpiX;
    in.currentPicture2Height = picture2_->height() / pixelsPerMm();
    const layout::LayoutResult r = layout::Relayout(in);

    labelVVer0_->resize(px(r.titleBandWidth), labelVVer0_->height());
    label2_->resize(px(r.searchBandWidth), label2_->height());
    statusStrip_->move(statusStrip_->x(), px(r.statusStripTop));
    if (r.recordListHeight) {
        fileG_->resize(fileG_->width(), px(*r.recordListHeight));
        listNarabi_->resize(listNarabi_->width(), px(*r.recordListHeight));
    }

    // The value is set before the range below changes, and QScrollBar clamps it to the range it
    // has at that moment.
    vScroll1_->setValue(r.scrollValue);
    if (r.picture2Height)
        picture2_->resize(picture2_->width(), px(*r.picture2Height));
    vScroll1_->setVisible(r.scrollBarVisible);
    picture1_->resize(picture1_->width(), px(r.picture1Height));
    // When the body fits, the bar's range and steps are left as they were.
    if (!r.bodyFits) {
        vScroll1_->setMaximum(r.scrollMax);
        vScroll1_->setSingleStep(r.scrollSmallStep);
        vScroll1_->setPageStep(r.scrollLargeStep);
    }
    // Data rows and their labels move to the computed tops; Data1 + i ties row i to its field.
    for (int i = 0; i < kFieldItemCount; ++i) {
        const int top = px(r.dataRowTops[size_t(i)]);
        if (QLabel *label = dataLabel(kFirstFieldItemLabel + i))
            label->move(label->x(), top);
        QWidget *field = fields_[size_t(store::Data1 + i)];
        field->move(field->x(), top);
    }
    QWidget *memo1 = fields_[store::Memo1];
    QWidget *memo2 = fields_[store::Memo2];
    memo1->resize(memo1->width(), px(r.memo1Height));
    memo2->setGeometry(memo2->x(), px(r.memo2Top), memo2->width(), px(r.memo2Height));
    if (QLabel *label = dataLabel(kMemo2Label))
        label->move(label->x(), px(r.memo2Top));

    if (r.picture2Width) {
        picture2_->resize(px(*r.picture2Width), picture2_->height());
        picture1_->resize(px(*r.picture2Width), picture1_->height());
    }
    vScroll1_->setGeometry(px(r.scrollBarLeft), picture2_->y(), vScroll1_->width(), px(r.scrollBarHeight));
    if (r.stretchedFieldWidth) {
        // Only the fields stretches accepts take the new width; the rest keep theirs.
        for (int i = 0; i < store::RecordFieldCount; ++i)
            if (stretches(i))
                fields_[size_t(i)]->resize(px(*r.stretchedFieldWidth), fields_[size_t(i)]->height());
    }
    // placePanels runs Relayout a second time, this time with the panels' own sizes.
    placePanels();
}

void MainWindow::placePanels()
{
    // Recomputes the layout with the panels' current frame, band and close-button sizes, each
    // converted to millimetres.
    const double dpiX = logicalDpiX();
    layout::LayoutInput in;
    in.innerWidth = layout::pixelsToMm(width(), dpiX);
    in.innerHeight = height() / pixelsPerMm();
    in.outerWidthTwips = frameGeometry().width() * layout::kTwipsPerInch / dpiX;
    in.panels.printFrameWidth = pictureN_->frame()->width() / pixelsPerMm();
    in.panels.printFrameHeight = pictureN_->frame()->height() / pixelsPerMm();
    in.panels.printBandHeight = pictureN_->titleBand()->height() / pixelsPerMm();
    in.panels.settingsFrameWidth = settingsPanel_->frame()->width() / pixelsPerMm();
    in.panels.settingsFrameHeight = settingsPanel_->frame()->height() / pixelsPerMm();
    in.panels.settingsBandHeight = settingsPanel_->titleBand()->height() / pixelsPerMm();
    in.panels.printCloseWidth = pictureN_->closeButton()->width() / pixelsPerMm();
    in.panels.settingsCloseWidth = settingsPanel_->commandOp(4)->width() / pixelsPerMm();
    in.panels.selectCloseWidth = pictureSelect_->closeButton()->width() / pixelsPerMm();
    const layout::LayoutResult r = layout::Relayout(in);

    pictureN_->setGeometry(px(r.printPanel.left), px(r.printPanel.top), px(r.printPanel.width),
                           px(r.printPanel.height));
    pictureN_->titleBand()->resize(pictureN_->width(), pictureN_->titleBand()->height());
    pictureN_->frame()->move(px(r.printFrameLeft), px(r.printFrameTop));
    settingsPanel_->setGeometry(px(r.settingsPanel.left), px(r.settingsPanel.top), px(r.settingsPanel.width),
                                px(r.settingsPanel.height));
    settingsPanel_->placeFrame(QPoint(px(r.settingsFrameLeft), px(r.settingsFrameTop)));
    pictureSelect_->resize(px(r.selectPanelWidth), pictureSelect_->height());
    pictureSelect_->titleBand()->resize(pictureSelect_->width(), pictureSelect_->titleBand()->height());
    if (auto *send = pictureSelect_->actionButton())
        send->move((pictureSelect_->width() - send->width()) / 2, send->y());
    // The close buttons follow the right edge in a window of at least the rule's width; in a
    // narrower one they stay where they last stood (the settings panel would follow the edge on
    // its own, so its button is put back).
    const std::array<QWidget *, 3> closers = {pictureN_->closeButton(), settingsPanel_->commandOp(4),
                                              pictureSelect_->closeButton()};
    const std::array<double, 3> lefts = {r.printCloseLeft, r.settingsCloseLeft, r.selectCloseLeft};
    for (size_t i = 0; i < closers.size(); ++i) {
        // closeLefts_ starts negative, so the first pass records each button's own position. Later
        // passes change it only when the rule moves the buttons.
        if (closeLefts_[i] < 0)
            closeLefts_[i] = closers[i]->x();
        if (r.moveCloseButtons)
            closeLefts_[i] = px(lefts[i]);
        closers[i]->move(closeLefts_[i], closers[i]->y());
    }
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before buildControls has made fileG_, so relayout waits until the
    // controls exist.
    if (fileG_)
        relayout();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        // The filter is application-wide, so the widget must belong to this window before the move
        // goes to the hover tint.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this)
            hover_->mouseMovedOver(widget);
        break;
    }
    case QEvent::MouseButtonDblClick: {
        // A double click on a data item label renames that item and is consumed.
        const auto label = std::find(itemLabels_.begin(), itemLabels_.end(), watched);
        if (label != itemLabels_.end()) {
            renameFieldItem(kFirstFieldItemLabel + int(label - itemLabels_.begin()));
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (int k = 0; k < 2; ++k) {
                // Return in either honorific box moves on to the target nextOnEnter gives, and the
                // key is consumed.
                if (watched == honorific_[size_t(k)] || watched == honorific_[size_t(k)]->lineEdit()) {
                    focusTarget(nextOnEnter(FocusHonorific1 + k));
                    return true;
                }
            }
        }
        break;
    }
    case QEvent::Wheel: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this) {
            // Lists and the memos scroll themselves; a drop-down box turns its entries only while
            // it has the focus, so a wheel passing over ComboG or an honorific box neither
            // switches the group nor rewrites the entry.
            for (QWidget *w = widget; w && w != this; w = w->parentWidget()) {
                if (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w))
                    return false;
                if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->hasFocus())
                    return false;
            }
            auto *wheel = static_cast<QWheelEvent *>(event);
            // A mouse sends 120 a notch; finer wheels add up to whole notches.
            wheelRemainder_ += wheel->angleDelta().y();
            // For example, a touchpad sending 40 three times reaches 120 on the third event and
            // scrolls one notch. A single -240 gives two notches of sign -1.
            while (std::abs(wheelRemainder_) >= 120) {
                const int sign = wheelRemainder_ > 0 ? 1 : -1;
                wheelNotch(sign);
                wheelRemainder_ -= sign * 120;
            }
            // The wheel is consumed even when the body cannot scroll, so nothing else under the
            // pointer scrolls instead.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace addressbook::ui
