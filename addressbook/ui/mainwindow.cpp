#include "addressbook/ui/mainwindow.h"

#include "addressbook/addressbook.h"
#include "addressbook/editorrules.h"
#include "addressbook/ui/entrylist.h"
#include "addressbook/ui/fieldedit.h"
#include "addressbook/ui/imagebutton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace addressbook::ui {

namespace {

// Design measures, in twips.
constexpr int kWindowWidth = 11970;
constexpr int kWindowHeight = 8595;
constexpr int kFileGLeft = 120, kFileGTop = 1920, kFileGWidth = 3135, kFileGHeight = 4710;
constexpr int kStripHeight = 495;
constexpr int kPicture2Left = 3600, kPicture2Top = 3120, kPicture2Width = 6495, kPicture2Height = 4455;
constexpr int kVScrollWidth = 255;
constexpr int kPicture1Height = 9751;
constexpr int kFieldLeft = 1080, kFieldWidth = 5295, kLabelLeft = 120;
constexpr double kTwipsPerMm = 1440.0 / 25.4;

const QColor kWindowColour(0xC0, 0xFF, 0xC0);
const QColor kTitleBandColour(0x40, 0x40, 0x40);
const QColor kSearchBandColour(0x60, 0xB0, 0x60);
const QColor kBodyColour(0xE0, 0xFF, 0xE0);

void paintBackground(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

MainWindow::MainWindow(AddressBook &book, QWidget *parent) : QWidget(parent), book_(book)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    paintBackground(this, kWindowColour);
    buildControls();
    connectBook();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
}

int MainWindow::twips(double value) const
{
    return int(std::lround(value * logicalDpiX() / 1440.0));
}

double MainWindow::pixelsPerMm() const
{
    return logicalDpiY() / 25.4;
}

void MainWindow::place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

QLabel *MainWindow::makeLabel(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->adjustSize();
    label->move(twips(left), twips(top));
    return label;
}

void MainWindow::buildControls()
{
    // Title band with the version and the editor's buttons of the toolbar.
    labelVVer0_ = new QLabel(this);
    labelVVer0_->setObjectName(QStringLiteral("LabelVVer_0"));
    labelVVer0_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paintBackground(labelVVer0_, kTitleBandColour);
    {
        QPalette p = labelVVer0_->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        labelVVer0_->setPalette(p);
    }
    place(labelVVer0_, 0, 0, 11295, 1020);

    // Search and history band.
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    paintBackground(label2_, kSearchBandColour);
    place(label2_, 0, 960, 10575, 495);
    makeLabel(this, QStringLiteral("Label1_25"), QStringLiteral("検索："), 120, 1140);
    textKensaku_ = new QLineEdit(this);
    textKensaku_->setObjectName(QStringLiteral("TextKensaku"));
    place(textKensaku_, 600, 1080, 1815, 270);
    checkAllGro_ = new QCheckBox(QStringLiteral("全グループ"), this);
    checkAllGro_->setObjectName(QStringLiteral("CheckAllGro"));
    place(checkAllGro_, 2520, 1080, 1168, 255);
    auto *search = new ImageButton(QStringLiteral("CommandOp_15"), QString(), this);
    search->setText(QStringLiteral("検索"));
    place(search, 3720, 1080, 855, 270);
    makeLabel(this, QStringLiteral("Label1_24"), QStringLiteral("履歴："), 5040, 1140);
    comboRireki_ = new QComboBox(this);
    comboRireki_->setObjectName(QStringLiteral("ComboRireki"));
    place(comboRireki_, 5520, 1080, 4335, 300);

    // The title band's buttons come after the search band so they stay on top of it.
    struct Tool { int index; int left; const char16_t *tip; };
    const Tool tools[] = {
        {20, 720, u"削除"}, {8, 5760, u"クリア"}, {9, 6480, u"コピー"}, {10, 7200, u"保存"},
    };
    for (const Tool &t : tools) {
        auto *b = new ImageButton(QStringLiteral("CommandOp_") + QString::number(t.index),
                                  QString::fromUtf16(t.tip), this);
        place(b, t.left, 240, 720, 720);
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, Qt::white);
        b->setPalette(p);
        connect(b, &ImageButton::activated, this, [this, index = t.index] {
            switch (index) {
            case 20: book_.DeleteEntry(); break;
            case 8:
                book_.ClearEntry();
                fields_[store::Name1]->setFocus();
                break;
            case 9: book_.CopyEntryToClipboard(); break;
            case 10: book_.SaveEntry(); break;
            }
        });
    }

    // Left column: group and record list, the status strip.
    auto *groupButton = new ImageButton(QStringLiteral("CommandOp_23"),
                                        QStringLiteral("グループ名称変更・一括コピー・一括削除・更新"), this);
    groupButton->setText(QStringLiteral("グループ"));
    place(groupButton, 120, 1560, 855, 270);
    connect(groupButton, &ImageButton::activated, this, [this] {
        hideSidePanels();
        showGroupMenu(QCursor::pos());
    });
    comboG_ = new QComboBox(this);
    comboG_->setObjectName(QStringLiteral("ComboG"));
    comboG_->setToolTip(QStringLiteral("グループの選択"));
    place(comboG_, 1080, 1560, 2145, 300);
    connect(comboG_, &QComboBox::activated, this, [this](int n) { book_.SelectGroup(n); });

    fileModel_ = new EntryListModel(book_, EntryListModel::Source::FileG, this);
    sortedModel_ = new EntryListModel(book_, EntryListModel::Source::ListNarabi, this);
    fileG_ = new EntryListView(QStringLiteral("FileG"), this);
    fileG_->setModel(fileModel_);
    listNarabi_ = new EntryListView(QStringLiteral("ListNarabi"), this);
    listNarabi_->setModel(sortedModel_);
    listNarabi_->hide();
    for (EntryListView *list : {fileG_, listNarabi_}) {
        place(list, kFileGLeft, kFileGTop, kFileGWidth, kFileGHeight);
        connect(list, &EntryListView::entryChosen, this, [this](int row) { book_.selectEntry(row); });
        connect(list, &EntryListView::entryDoubleClicked, this, [this](int row) { book_.toggleMark(row); });
        connect(list, &EntryListView::rightPressed, this, [this](const QPoint &pos) {
            hideSidePanels();
            showGroupMenu(pos);
        });
    }

    statusStrip_ = new QFrame(this);
    statusStrip_->setObjectName(QStringLiteral("PictureGSubMenu_0"));
    paintBackground(statusStrip_, kWindowColour);
    place(statusStrip_, kFileGLeft, 6960, kFileGWidth, kStripHeight);
    labelInfo_ = new QLabel(statusStrip_);
    labelInfo_->setObjectName(QStringLiteral("LabelInfo"));
    place(labelInfo_, 60, 0, kFileGWidth - 120, 240);
    labelNarabi_ = new QLabel(statusStrip_);
    labelNarabi_->setObjectName(QStringLiteral("LabelNarabi"));
    place(labelNarabi_, 60, 240, kFileGWidth - 120, 240);

    // The group menu: its items are wired by the list operations.
    menuGroup_ = new QMenu(QStringLiteral("グループ"), this);
    menuGroup_->setObjectName(QStringLiteral("menuGroup"));
    const std::pair<const char16_t *, const char16_t *> items[] = {
        {u"mGroA_1", u"並べ替え"}, {u"mGroA_2", u"敬称"}, {nullptr, nullptr},
        {u"mGro_0", u"グループ名称変更"}, {u"mGro_1", u"他グループへ一括コピー"},
        {u"mGro_2", u"グループ内一括削除"}, {u"mGro_3", u"最新の情報に更新"},
    };
    for (const auto &[name, text] : items) {
        if (!name) {
            menuGroup_->addSeparator();
            continue;
        }
        QAction *a = menuGroup_->addAction(QString::fromUtf16(text));
        a->setObjectName(QString::fromUtf16(name));
        a->setEnabled(false);
    }

    // Editor head.
    QFont large = font();
    large.setPointSizeF(21.75);
    QFont name2Font = font();
    name2Font.setPointSizeF(11.25);
    makeLabel(this, QStringLiteral("Label1_4"), QStringLiteral("氏　名 1"), 3720, 1680);
    makeLabel(this, QStringLiteral("Label1_12"), QStringLiteral("Index"), 8640, 1680);
    makeLabel(this, QStringLiteral("Label1_5"), QStringLiteral("氏　名 2"), 3720, 2640);
    auto *name1 = new FieldEdit(store::Name1, this);
    name1->setFont(large);
    place(name1, 3720, 1920, 3855, 495);
    auto *index = new FieldEdit(store::IndexMark, this);
    index->setFont(large);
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
    name2->setFont(name2Font);
    place(name2, 4680, 2640, 2175, 270);
    fields_[store::Name1] = name1;
    fields_[store::IndexMark] = index;
    fields_[store::Name2] = name2;
    for (int k = 0; k < 2; ++k) {
        auto *box = new QComboBox(this);
        box->setObjectName(QStringLiteral("ComboKEISYOU_") + QString::number(k));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems({QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("殿"), QStringLiteral("宛")});
        box->setEditText(book_.honorific(k));
        k == 0 ? place(box, 7680, 2040, 720, 300) : place(box, 6960, 2640, 720, 300);
        connect(box, &QComboBox::activated, this, [this, k, box](int i) { book_.setHonorific(k, box->itemText(i)); });
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, k](const QString &text) {
            if (!syncing_)
                book_.setHonorific(k, text);
        });
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        honorific_[size_t(k)] = box;
    }
    pictureUser_ = new QWidget(this);
    pictureUser_->setObjectName(QStringLiteral("PictureUser"));
    place(pictureUser_, 9360, 1560, 1455, 1455);

    // Editor body: Picture1 slides inside the frame Picture2.
    picture2_ = new QWidget(this);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    paintBackground(picture2_, kBodyColour);
    place(picture2_, kPicture2Left, kPicture2Top, kPicture2Width, kPicture2Height);
    picture1_ = new QWidget(picture2_);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    paintBackground(picture1_, kBodyColour);
    place(picture1_, 0, 0, kPicture2Width, kPicture1Height);
    vScroll1_ = new QScrollBar(Qt::Vertical, this);
    vScroll1_->setObjectName(QStringLiteral("VScroll1"));
    place(vScroll1_, 10080, kPicture2Top, kVScrollWidth, kPicture2Height);
    connect(vScroll1_, &QScrollBar::valueChanged, this,
            [this](int mm) { picture1_->move(0, -int(std::lround(mm * pixelsPerMm()))); });

    auto bodyField = [this](int field, int left, int top, int width, int height) {
        auto *edit = new FieldEdit(field, picture1_);
        place(edit, left, top, width, height);
        fields_[size_t(field)] = edit;
    };
    makeLabel(picture1_, QStringLiteral("Label1_0"), QStringLiteral("〒"), kLabelLeft, 120);
    bodyField(store::PostalCode, kFieldLeft, 120, 1455, 270);
    makeLabel(picture1_, QStringLiteral("Label1_1"), QStringLiteral("住　　　所"), kLabelLeft, 480);
    bodyField(store::Address1, kFieldLeft, 480, kFieldWidth, 270);
    bodyField(store::Address2, kFieldLeft, 840, kFieldWidth, 270);
    makeLabel(picture1_, QStringLiteral("Label1_3"), QStringLiteral("会社名など"), kLabelLeft, 1200);
    bodyField(store::Company, kFieldLeft, 1200, kFieldWidth, 270);
    makeLabel(picture1_, QStringLiteral("Label1_6"), QStringLiteral("電　　　話"), kLabelLeft, 1560);
    bodyField(store::Phone1, kFieldLeft, 1560, 2535, 270);
    bodyField(store::Phone2, 3840, 1560, 2535, 270);
    bodyField(store::Mail, kFieldLeft, 1920, kFieldWidth, 270);
    bodyField(store::Url, kFieldLeft, 2280, kFieldWidth, 270);
    makeLabel(picture1_, QStringLiteral("Label1_11"), QStringLiteral("メ　モ 1"), kLabelLeft, 2760);
    makeLabel(picture1_, QStringLiteral("Label1_23"), QStringLiteral("メ　モ 2"), kLabelLeft, 4440);
    for (int field : {int(store::Memo1), int(store::Memo2)}) {
        auto *memo = new MemoEdit(field, picture1_);
        place(memo, kFieldLeft, field == store::Memo1 ? 2760 : 4440, kFieldWidth, 1575);
        fields_[size_t(field)] = memo;
    }
    for (int n = 13; n <= 22; ++n) {
        const int top = 6120 + 360 * (n - 13);
        auto *label = new QLabel(picture1_);
        label->setObjectName(QStringLiteral("Label1_") + QString::number(n));
        label->setText(n < 22 ? QStringLiteral("データ ") + QString::number(n - 12) : QStringLiteral("データ10"));
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        place(label, kLabelLeft, top, 885, 255);
        bodyField(n - 3, kFieldLeft, top, kFieldWidth, 255);
    }
    struct BodyButton { int index; int top; const char16_t *tip; const char16_t *text; };
    const BodyButton bodyButtons[] = {
        {21, 1920, u"右のメールアドレス宛にメールを送信します", u"メール"},
        {22, 2280, u"右のホームページアドレスへアクセスします", u"URL"},
        {25, 3480, u"メモ2欄の上部にコピーします", u"↓上へ"},
        {26, 3840, u"メモ2欄の下部にコピーします", u"↓下へ"},
    };
    for (const BodyButton &bb : bodyButtons) {
        auto *b = new ImageButton(QStringLiteral("CommandOp_") + QString::number(bb.index),
                                  QString::fromUtf16(bb.tip), picture1_);
        b->setText(QString::fromUtf16(bb.text));
        place(b, kLabelLeft, bb.top, 855, 270);
        if (bb.index == 25)
            connect(b, &ImageButton::activated, this, [this] { book_.CopyMemoToMemo2(AddressBook::MemoCopy::Top); });
        else if (bb.index == 26)
            connect(b, &ImageButton::activated, this, [this] { book_.CopyMemoToMemo2(AddressBook::MemoCopy::Bottom); });
    }

    // Widget → book for every field.
    for (int i = 0; i < store::RecordFieldCount; ++i) {
        if (auto *edit = qobject_cast<FieldEdit *>(fields_[size_t(i)])) {
            connect(edit, &QLineEdit::textChanged, this, [this, i](const QString &text) {
                if (!syncing_)
                    book_.setField(i, text);
            });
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

    // The font list for label printing; it lives in the settings panel once that exists.
    comboFont_ = new QComboBox(this);
    comboFont_->setObjectName(QStringLiteral("ComboFont"));
    comboFont_->hide();

    setTabOrder(fields_[store::IndexMark], fields_[store::Name1]);
}

void MainWindow::connectBook()
{
    connect(&book_, &AddressBook::groupsChanged, this, [this] {
        syncing_ = true;
        comboG_->clear();
        comboG_->addItems(book_.groups().names);
        comboG_->setCurrentIndex(book_.currentGroup());
        syncing_ = false;
    });
    connect(&book_, &AddressBook::groupSelected, this, [this](int n) {
        if (comboG_->currentIndex() != n)
            comboG_->setCurrentIndex(n);
    });
    connect(&book_, &AddressBook::listChanged, this, [this] {
        fileModel_->reload();
        sortedModel_->reload();
    });
    connect(&book_, &AddressBook::selectionChanged, this, [this](int row) {
        (book_.sortedView() ? listNarabi_ : fileG_)->showSelection(row);
    });
    connect(&book_, &AddressBook::sortedViewChanged, this, [this](bool on) {
        listNarabi_->setVisible(on);
        fileG_->setVisible(!on);
    });
    connect(&book_, &AddressBook::countsChanged, labelInfo_, &QLabel::setText);
    connect(&book_, &AddressBook::fieldChanged, this, &MainWindow::showField);
    connect(&book_, &AddressBook::honorificChanged, this, [this](int k) {
        QComboBox *box = honorific_[size_t(k)];
        if (box->currentText() != book_.honorific(k)) {
            syncing_ = true;
            box->setEditText(book_.honorific(k));
            syncing_ = false;
        }
    });
    connect(&book_, &AddressBook::busyChanged, this, [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
    connect(&book_, &AddressBook::sidePanelsHideRequested, this, &MainWindow::hideSidePanels);
    connect(&book_, &AddressBook::focusListRequested, this,
            [this] { (book_.sortedView() ? listNarabi_ : fileG_)->setFocus(); });
}

void MainWindow::showField(int field)
{
    const QString text = book_.field(field);
    syncing_ = true;
    if (auto *edit = qobject_cast<FieldEdit *>(fields_[size_t(field)])) {
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto *memo = qobject_cast<MemoEdit *>(fields_[size_t(field)])) {
        if (memo->crLfText() != text)
            memo->setCrLfText(text);
    }
    syncing_ = false;
}

QWidget *MainWindow::fieldWidget(int field) const
{
    return field >= 0 && field < int(fields_.size()) ? fields_[size_t(field)] : nullptr;
}

void MainWindow::focusTarget(int target)
{
    if (target == FocusHonorific1 || target == FocusHonorific2)
        honorific_[size_t(target - FocusHonorific1)]->setFocus(Qt::TabFocusReason);
    else if (QWidget *w = fieldWidget(target))
        w->setFocus(Qt::TabFocusReason);
}

void MainWindow::scrollToField(int field)
{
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
    vScroll1_->setValue(wheelScrollValue(vScroll1_->value(), vScroll1_->maximum(), delta));
}

void MainWindow::setPictureWidget(QWidget *widget)
{
    widget->setParent(this);
    widget->setObjectName(QStringLiteral("PictureUser"));
    widget->setGeometry(pictureUser_->geometry());
    widget->show();
    delete pictureUser_;
    pictureUser_ = widget;
}

void MainWindow::hideSidePanels()
{
    for (int n = 1; n <= 6; ++n)
        if (auto *panel = findChild<QWidget *>(QStringLiteral("PictureGSubMenu_") + QString::number(n)))
            panel->hide();
}

void MainWindow::showGroupMenu(const QPoint &globalPos)
{
    menuGroup_->popup(globalPos);
}

void MainWindow::fillFonts()
{
    QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
    families.removeDuplicates();
    families.sort();
    comboFont_->clear();
    comboFont_->addItems(families);
    comboFont_->setCurrentIndex(int(families.indexOf(QStringLiteral("ＭＳ ゴシック"))));
}

bool MainWindow::startUp(const QStringList &arguments)
{
    // The window's own hook: the wheel over the window scrolls the editor body.
    qApp->installEventFilter(this);
    // Drop-down lists of the group and history boxes open 385 pixels tall.
    const int rows = std::max(1, int(385 * logicalDpiY() / 96.0) / std::max(1, fontMetrics().height() + 2));
    comboG_->setMaxVisibleItems(rows);
    comboRireki_->setMaxVisibleItems(rows);
    fillFonts();
    setWindowTitle(kCaption);
    QGuiApplication::setApplicationDisplayName(kCaption);
    labelVVer0_->setText(versionLabelText());
    for (int n = 13; n <= 22; ++n)
        if (auto *label = picture1_->findChild<QLabel *>(QStringLiteral("Label1_") + QString::number(n)))
            label->setToolTip(QStringLiteral("ダブルクリックすると、この項目名称を変更できます"));
    resize(twips(kWindowWidth), twips(kWindowHeight));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (!book_.startUp())
        return false;
    startedWithVapp5_ = isVapp5Argument(arguments);
    if (startedWithVapp5_ && vapp5Hook)
        vapp5Hook();
    relayout();
    return true;
}

void MainWindow::relayout()
{
    const int w = width();
    const int h = height();
    const int margin = twips(kFileGLeft);
    labelVVer0_->resize(w, labelVVer0_->height());
    label2_->resize(w, label2_->height());
    statusStrip_->move(statusStrip_->x(), h - statusStrip_->height());
    const int listHeight = std::max(0, h - twips(kFileGTop) - statusStrip_->height());
    fileG_->resize(fileG_->width(), listHeight);
    listNarabi_->resize(listNarabi_->width(), listHeight);

    vScroll1_->setValue(0);
    const int bodyHeight = std::max(0, h - twips(kPicture2Top) - margin);
    const double designMm = kPicture1Height / kTwipsPerMm;
    const double visibleMm = bodyHeight / pixelsPerMm();
    const bool fits = visibleMm > designMm;
    vScroll1_->setVisible(!fits);
    if (fits) {
        picture1_->resize(picture1_->width(), bodyHeight);
    } else {
        picture1_->resize(picture1_->width(), twips(kPicture1Height));
        vScroll1_->setMaximum(int(std::lround(designMm - visibleMm)));
        const int small = int(std::lround(270 / kTwipsPerMm));
        vScroll1_->setSingleStep(small);
        vScroll1_->setPageStep(2 * small);
    }
    const int barWidth = fits ? 0 : vScroll1_->width();
    const int bodyWidth = std::max(0, w - picture2_->x() - margin - barWidth);
    picture2_->resize(bodyWidth, bodyHeight);
    picture1_->resize(bodyWidth, picture1_->height());
    vScroll1_->setGeometry(w - margin - vScroll1_->width(), picture2_->y(), vScroll1_->width(), bodyHeight);
    const int fieldWidth = std::max(0, bodyWidth - twips(kFieldLeft) - twips(kLabelLeft));
    for (int i = 0; i < store::RecordFieldCount; ++i) {
        if (i == store::PostalCode || i == store::Name1 || i == store::Name2 || i == store::Phone1 ||
            i == store::Phone2 || i == store::IndexMark)
            continue;
        fields_[size_t(i)]->resize(fieldWidth, fields_[size_t(i)]->height());
    }
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (fileG_)
        relayout();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (int k = 0; k < 2; ++k) {
                if (watched == honorific_[size_t(k)] || watched == honorific_[size_t(k)]->lineEdit()) {
                    focusTarget(nextOnEnter(FocusHonorific1 + k));
                    return true;
                }
            }
        }
    } else if (event->type() == QEvent::Wheel) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this) {
            // Lists, drop-down boxes and the memos scroll themselves.
            for (QWidget *w = widget; w && w != this; w = w->parentWidget())
                if (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QComboBox *>(w) ||
                    qobject_cast<QPlainTextEdit *>(w))
                    return false;
            auto *wheel = static_cast<QWheelEvent *>(event);
            // A mouse sends 120 a notch; finer wheels add up to whole notches.
            wheelRemainder_ += wheel->angleDelta().y();
            while (std::abs(wheelRemainder_) >= 120) {
                const int sign = wheelRemainder_ > 0 ? 1 : -1;
                wheelNotch(sign);
                wheelRemainder_ -= sign * 120;
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    qApp->removeEventFilter(this);
    book_.shutDown();
    event->accept();
}

} // namespace addressbook::ui
