/*
 * Runs the address printer's window and draws its preview of one card. The settings are read from
 * the postcard settings file before any widget exists, and settings_ stays the only source of
 * truth: loadControls pushes settings_ into the widgets, takeControls pulls the widgets back into
 * settings_, and refresh rebuilds the job and the current card from settings_ and passes them to
 * the preview. The loading_ flag keeps the signals that loadControls fires from writing
 * half-loaded widgets back into settings_. Settings are saved at each print and when the dialog
 * closes.
 */
#include "print/ui/postcarddialog.h"

#include "platform/prompter.h"
#include "print/qtprinters.h"
#include "print/textshaper.h"
#include "store/datafolder.h"
#include "store/groupnames.h"
#include "store/recordnames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace print::ui {

namespace {

// Used as the window title and as the caption of every prompter message.
const QString kTitle = QStringLiteral("各種はがき・封筒への宛名書き");
// Colour of the postal code boxes in the preview.
const QColor kBoxRed(0xE0, 0x30, 0x30);

// Offset spin box: -20 to +20 mm in 0.1 mm steps with one decimal, named so the control can be
// found by object name.
QDoubleSpinBox *millimetres(const QString &name, const QString &tip)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setRange(-20, 20);
    box->setSingleStep(0.1);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    box->setToolTip(tip);
    return box;
}

} // namespace

PostcardPreview::PostcardPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicturePreview"));
    setMinimumSize(240, 300);
}

// Only stores copies and schedules a repaint; the drawing happens later in paintEvent.
void PostcardPreview::setCard(const PostcardOptions &options, const CardLayout &card)
{
    options_ = options;
    card_ = card;
    update();
}

// k is pixels per millimetre, and everything is drawn from the painter's current origin: a white
// page with a grey border, then the stock's boxes, then the card.
void PostcardPreview::paintCard(QPainter &painter, double k) const
{
    const PostcardFormSpec &spec = postcardFormSpec(options_.form);
    const QSizeF page = spec.pageMm();
    painter.fillRect(QRectF(0, 0, page.width() * k, page.height() * k), Qt::white);
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawRect(QRectF(0, 0, page.width() * k, page.height() * k));
    // The red boxes are printed on the stock, not by us: drawn where the paper has them, without
    // the adjustments, so a misplaced card shows against them.
    painter.setPen(QPen(kBoxRed, std::max(1.0, 0.3 * k)));
    // Either row of boxes may be absent, and an absent row is skipped.
    for (const auto &row : {spec.recipientBoxes, spec.senderBoxes})
        if (row)
            for (const QRectF &box : *row)
                painter.drawRect(QRectF(box.topLeft() * k, box.size() * k));
    // The dash between the third and fourth recipient boxes, so a form with recipient boxes must
    // have at least four. It is drawn at the third box's vertical centre, 0.4 mm in from each box:
    // with k = 2 and third.right() = 30, it starts at x = 60.8.
    if (spec.recipientBoxes) {
        const QRectF third = (*spec.recipientBoxes)[2], fourth = (*spec.recipientBoxes)[3];
        const double y = third.center().y() * k;
        painter.drawLine(QPointF((third.right() + 0.4) * k, y), QPointF((fourth.left() - 0.4) * k, y));
    }
    // Card text and lines go through a printer on this same painter at the same scale, so they
    // land on the same millimetre grid as the boxes.
    PaintedPrinter printer(painter, k);
    // Sets the printable size for the form before drawCard lays anything out.
    printer.beginDocument(postcardPageSetup(options_.form));
    drawCard(card_, printer);
}

// The scale comes from the width alone: width 300 on a 100 × 148 mm page gives k = 3 and an image
// 444 pixels high, rounded up so the page bottom is never cut.
QImage PostcardPreview::render(int width) const
{
    const QSizeF page = postcardFormSpec(options_.form).pageMm();
    const double k = width / page.width();
    QImage image(width, int(std::ceil(page.height() * k)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCard(painter, k);
    return image;
}

void PostcardPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QSizeF page = postcardFormSpec(options_.form).pageMm();
    // Keeps 4 pixels of margin on every side and takes the smaller scale so the whole page fits: a
    // 328 × 428 widget with a 100 × 148 mm page gives min(3.2, 2.84) ≈ 2.84.
    const double k = std::min((width() - 8) / page.width(), (height() - 8) / page.height());
    // Centres the page, so the spare width in the example above, (328 − 284) / 2 = 22 pixels, goes
    // to each side.
    painter.translate((width() - page.width() * k) / 2, (height() - page.height() * k) / 2);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCard(painter, k);
}

// The order matters: buildControls creates the widgets, loadControls fills them from settings_,
// and refresh can only then lay out the first card.
PostcardDialog::PostcardDialog(const QStringList &recordPaths, const QString &dataRoot, const QString &exchangeFolder,
                               platform::Prompter &prompter, QWidget *parent)
    : QDialog(parent), paths_(recordPaths), dataRoot_(dataRoot), exchangeFolder_(exchangeFolder),
      printerName_(rememberedPrinterName(exchangeFolder)), prompter_(prompter),
      settings_(readPostcardSettings(PostcardSettingsPath(exchangeFolder)))
{
    setObjectName(QStringLiteral("FormAtena"));
    setWindowTitle(kTitle);
    buildControls();
    loadControls();
    refresh();
}

void PostcardDialog::buildControls()
{
    preview_ = new PostcardPreview;
    previous_ = new QPushButton(QStringLiteral("◀"));
    previous_->setObjectName(QStringLiteral("CommandPrev"));
    next_ = new QPushButton(QStringLiteral("▶"));
    next_->setObjectName(QStringLiteral("CommandNext"));
    position_ = new QLabel;
    position_->setObjectName(QStringLiteral("LabelPosition"));
    notes_ = new QLabel;
    notes_->setObjectName(QStringLiteral("LabelNotes"));
    notes_->setWordWrap(true);
    notes_->setStyleSheet(QStringLiteral("color: #c00000;"));

    auto *nav = new QHBoxLayout;
    nav->addWidget(previous_);
    nav->addWidget(position_, 1);
    nav->addWidget(next_);
    auto *left = new QVBoxLayout;
    left->addWidget(preview_, 1);
    left->addLayout(nav);
    left->addWidget(notes_);

    form_ = new QComboBox;
    form_->setObjectName(QStringLiteral("ComboForm"));
    // One entry per form index, with the form key as item data. loadControls selects by int(form),
    // so the list order must match the form numbering.
    for (int f = 0; f < kPostcardFormCount; ++f) {
        const PostcardFormSpec &spec = postcardFormSpec(PostcardForm(f));
        form_->addItem(QStringLiteral("%1（%2×%3mm）%4")
                           .arg(spec.name)
                           .arg(spec.paperMm.width())
                           .arg(spec.paperMm.height())
                           .arg(spec.vertical ? QStringLiteral("縦書き") : QStringLiteral("横書き")),
                       QString::fromLatin1(spec.key));
    }
    font_ = new QComboBox;
    font_->setObjectName(QStringLiteral("ComboAtenaFont"));
    // The default family comes first with empty data, so an empty fontFamily setting selects it.
    // Families starting with '@' are left out.
    const QString defaultFamily = TextShaper::defaultFamily();
    font_->addItem(defaultFamily, QString());
    for (const QString &family : QFontDatabase::families(QFontDatabase::Japanese))
        if (family != defaultFamily && !family.startsWith(u'@'))
            font_->addItem(family, family);
    kanji_ = new QCheckBox(QStringLiteral("番地の数字を漢数字にする"));
    kanji_->setObjectName(QStringLiteral("CheckKanji"));

    auto *paper = new QGroupBox(QStringLiteral("■用紙・文字"));
    auto *paperLayout = new QFormLayout(paper);
    paperLayout->addRow(QStringLiteral("用紙"), form_);
    paperLayout->addRow(QStringLiteral("フォント"), font_);
    paperLayout->addRow(kanji_);

    printSender_ = new QCheckBox(QStringLiteral("差出人を印刷する"));
    printSender_->setObjectName(QStringLiteral("CheckSender"));
    senderGroup_ = new QComboBox;
    senderGroup_->setObjectName(QStringLiteral("ComboSenderGroup"));
    // Item data is the group's position in the list, and the senderGroup setting stores that
    // position.
    const QStringList groups = store::loadGroupList(dataRoot_).groups.names;
    for (int g = 0; g < groups.size(); ++g)
        senderGroup_->addItem(groups[g], g);
    sender_ = new QComboBox;
    sender_->setObjectName(QStringLiteral("ComboSender"));
    auto *senderBox = new QGroupBox(QStringLiteral("■差出人"));
    auto *senderLayout = new QFormLayout(senderBox);
    senderLayout->addRow(printSender_);
    senderLayout->addRow(QStringLiteral("グループ"), senderGroup_);
    senderLayout->addRow(QStringLiteral("データ"), sender_);

    formX_ = millimetres(QStringLiteral("SpinFormX"), QStringLiteral("左へ(-)右へ(+)"));
    formY_ = millimetres(QStringLiteral("SpinFormY"), QStringLiteral("上へ(-)下へ(+)"));
    feedX_ = millimetres(QStringLiteral("SpinFeedX"), QStringLiteral("左へ(-)右へ(+)"));
    feedY_ = millimetres(QStringLiteral("SpinFeedY"), QStringLiteral("上へ(-)下へ(+)"));
    // Feed offsets are kept per printer name, so without a remembered printer the feed boxes are
    // disabled and nothing is stored for them.
    printer_ = new QLabel(printerName_.isEmpty() ? QStringLiteral("（プリンタ未選択）") : printerName_);
    printer_->setObjectName(QStringLiteral("LabelPrinter"));
    auto *adjust = new QGroupBox(QStringLiteral("■印刷位置調節(mm)"));
    auto *adjustLayout = new QFormLayout(adjust);
    // Builds one row that holds a horizontal and a vertical spin box with their labels.
    auto pair = [](QWidget *a, QWidget *b) {
        auto *w = new QWidget;
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(QStringLiteral("横")));
        l->addWidget(a);
        l->addWidget(new QLabel(QStringLiteral("縦")));
        l->addWidget(b);
        return w;
    };
    adjustLayout->addRow(QStringLiteral("この用紙"), pair(formX_, formY_));
    adjustLayout->addRow(QStringLiteral("プリンタ"), printer_);
    adjustLayout->addRow(QStringLiteral("送り補正"), pair(feedX_, feedY_));
    feedX_->setEnabled(!printerName_.isEmpty());
    feedY_->setEnabled(!printerName_.isEmpty());

    print_ = new QPushButton(QStringLiteral("印刷"));
    print_->setObjectName(QStringLiteral("CommandPrint"));
    print_->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("閉じる"));
    close->setObjectName(QStringLiteral("CommandClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(print_);
    buttons->addWidget(close);

    auto *right = new QVBoxLayout;
    right->addWidget(paper);
    right->addWidget(senderBox);
    right->addWidget(adjust);
    right->addStretch(1);
    right->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    connect(previous_, &QPushButton::clicked, this, [this] { showEntry(current_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showEntry(current_ + 1); });
    // A new form has its own offset and its own kanji flag, so every control is reloaded from
    // settings_ rather than read back from the widgets.
    connect(form_, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        // Each form brings its own offset and its own kanji choice.
        settings_.formKey = form_->currentData().toString();
        loadControls();
        refresh();
    });
    // The sender list depends on the group, so it is refilled before the choice is taken.
    connect(senderGroup_, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        fillSenderEntries();
        takeControls();
        refresh();
    });
    // During loadControls, takeControls returns early, but refresh still runs; that is harmless
    // because refresh only reads settings_.
    for (QComboBox *box : {font_, sender_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            takeControls();
            refresh();
        });
    for (QCheckBox *box : {kanji_, printSender_})
        connect(box, &QCheckBox::toggled, this, [this] {
            takeControls();
            refresh();
        });
    for (QDoubleSpinBox *box : {formX_, formY_, feedX_, feedY_})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            takeControls();
            refresh();
        });
    connect(print_, &QPushButton::clicked, this, &PostcardDialog::printClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// An unknown form key falls back to Hagaki. A missing offset reads as (0, 0), and an unknown font
// or group selects the first entry.
void PostcardDialog::loadControls()
{
    loading_ = true;
    const PostcardForm form = postcardFormFromKey(settings_.formKey).value_or(PostcardForm::Hagaki);
    const PostcardFormSpec &spec = postcardFormSpec(form);
    form_->setCurrentIndex(int(form));
    const int fontIndex = font_->findData(settings_.fontFamily);
    font_->setCurrentIndex(fontIndex < 0 ? 0 : fontIndex);
    // Vertical and horizontal forms each remember their own kanji flag.
    kanji_->setChecked(spec.vertical ? settings_.kanjiVertical : settings_.kanjiHorizontal);
    printSender_->setChecked(settings_.printSender);
    const int group = senderGroup_->findData(settings_.senderGroup);
    senderGroup_->setCurrentIndex(group < 0 ? 0 : group);
    fillSenderEntries();
    const QPointF formOffset = settings_.formOffsets.value(QString::fromLatin1(spec.key));
    formX_->setValue(formOffset.x());
    formY_->setValue(formOffset.y());
    const QPointF feed = settings_.feedOffsets.value(printerName_);
    feedX_->setValue(feed.x());
    feedY_->setValue(feed.y());
    loading_ = false;
}

// Keeps the caller's loading_ state and forces it on, so clearing the list cannot make
// takeControls store an empty sender name.
void PostcardDialog::fillSenderEntries()
{
    const bool wasLoading = loading_;
    loading_ = true;
    sender_->clear();
    const int group = senderGroup_->currentData().toInt();
    for (const QString &entry : store::ListGroupFolder(store::GroupFolderPath(dataRoot_, group)))
        sender_->addItem(store::namePart(entry));
    // A name not found in this group gives index -1, which leaves nothing selected; the next
    // takeControls then stores an empty name.
    const int found = sender_->findText(settings_.senderName);
    sender_->setCurrentIndex(found);
    loading_ = wasLoading;
}

// The reverse of loadControls. It also enables the sender controls only when the sender is
// printed.
void PostcardDialog::takeControls()
{
    if (loading_)
        return;
    const PostcardFormSpec &spec =
        postcardFormSpec(postcardFormFromKey(settings_.formKey).value_or(PostcardForm::Hagaki));
    settings_.fontFamily = font_->currentData().toString();
    (spec.vertical ? settings_.kanjiVertical : settings_.kanjiHorizontal) = kanji_->isChecked();
    settings_.printSender = printSender_->isChecked();
    settings_.senderGroup = senderGroup_->currentData().toInt();
    settings_.senderName = sender_->currentText();
    settings_.formOffsets.insert(QString::fromLatin1(spec.key), QPointF(formX_->value(), formY_->value()));
    if (!printerName_.isEmpty())
        settings_.feedOffsets.insert(printerName_, QPointF(feedX_->value(), feedY_->value()));
    senderGroup_->setEnabled(settings_.printSender);
    sender_->setEnabled(settings_.printSender);
}

// Built from settings_ alone, not from the widgets, so widget changes show up only after
// takeControls.
PostcardJob PostcardDialog::job() const
{
    PostcardJob job;
    const PostcardForm form = postcardFormFromKey(settings_.formKey).value_or(PostcardForm::Hagaki);
    job.options.form = form;
    job.options.fontFamily = settings_.fontFamily;
    job.options.kanjiNumerals = postcardFormSpec(form).vertical ? settings_.kanjiVertical : settings_.kanjiHorizontal;
    job.options.formOffsetMm = settings_.formOffsets.value(QString::fromLatin1(postcardFormSpec(form).key));
    job.options.feedOffsetMm = settings_.feedOffsets.value(printerName_);
    job.recordPaths = paths_;
    // When no entry matches the saved group and name, job.sender stays empty, and refresh adds a
    // note about it.
    if (settings_.printSender) {
        const QString path = findEntryPath(dataRoot_, settings_.senderGroup, settings_.senderName);
        if (!path.isEmpty())
            job.sender = store::ReadRecordFile(path);
    }
    return job;
}

void PostcardDialog::showEntry(int index)
{
    // Clamps to the list: with 5 paths, 7 becomes 4 and -1 becomes 0. An empty list gives 0.
    current_ = std::clamp(index, 0, std::max(0, int(paths_.size()) - 1));
    refresh();
}

void PostcardDialog::refresh()
{
    senderGroup_->setEnabled(settings_.printSender);
    sender_->setEnabled(settings_.printSender);
    // One job is built and used for the sender, the options and the preview.
    const PostcardJob j = job();
    previous_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < paths_.size());
    print_->setEnabled(!paths_.isEmpty());
    QStringList notes;
    if (paths_.isEmpty()) {
        card_ = CardLayout();
        position_->setText(QStringLiteral("印刷するデータがありません"));
    } else {
        const store::AddressRecord record = store::ReadRecordFile(paths_[current_]);
        // The sender pointer is null when no sender record was read.
        card_ = layoutCard(record, j.sender ? &*j.sender : nullptr, j.options);
        position_->setText(
            QStringLiteral("%1 / %2 件　%3").arg(current_ + 1).arg(paths_.size()).arg(record[store::Name1]));
        notes = card_.notes;
    }
    // This note is added even when there is nothing to print.
    if (settings_.printSender && !j.sender)
        notes << QStringLiteral("差出人のデータが選ばれていません");
    notes_->setText(notes.join(u'\n'));
    preview_->setCard(j.options, card_);
}

// Warns only on the first of a run of failures. A success clears saveFailureTold_, so the sequence
// fail, fail, succeed, fail warns on the first and the fourth save.
void PostcardDialog::saveSettings()
{
    const store::WriteResult written = writePostcardSettings(PostcardSettingsPath(exchangeFolder_), settings_);
    // Saved at each print and at the close: a folder that refuses it is told once.
    const bool failed = written.status == store::WriteResult::Status::Failed;
    if (failed && !saveFailureTold_)
        prompter_.warn(kTitle, written.error);
    saveFailureTold_ = failed;
}

void PostcardDialog::printClicked()
{
    if (paths_.isEmpty())
        return;
    const PostcardJob j = job();
    const QString missing = missingCharactersOfJob(j);
    if (!missing.isEmpty()) {
        QString listed;
        // Lists the missing characters separated by "、".
        for (QChar c : missing)
            listed += (listed.isEmpty() ? QString() : QStringLiteral("、")) + c;
        const QString text = QStringLiteral("次の文字はフォント「%1」にないため印刷されません。\n%2\n\n印刷しますか？")
                                 .arg(font_->currentText(), listed);
        // Answering no returns without saving or printing.
        if (!prompter_.askYesNo(kTitle, text, platform::Prompter::Icon::Warning))
            return;
    }
    // The settings are saved before the handler runs, and the handler's return value is not used.
    saveSettings();
    if (printHandler_)
        printHandler_(j);
}

// Runs on every close, including the close button's reject. The controls are taken first so the
// latest values are what gets saved.
void PostcardDialog::done(int result)
{
    takeControls();
    saveSettings();
    QDialog::done(result);
}

// The dialog lives on the stack, and exec blocks until it is closed.
void OpenPostcardDialog(const QStringList &recordPaths, const QString &dataRoot, const QString &exchangeFolder,
                        platform::Prompter &prompter, PostcardPrintHandler printHandler, QWidget *parent)
{
    PostcardDialog dialog(recordPaths, dataRoot, exchangeFolder, prompter, parent);
    dialog.setPrintHandler(std::move(printHandler));
    dialog.exec();
}

} // namespace print::ui
