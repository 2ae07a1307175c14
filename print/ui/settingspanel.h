#pragma once
// The settings panel PictureLPO: a full-window panel with its title band LabelVVer_2 and the inner
// frame PictureLPO2 holding the label sheet geometry, label font and size, print position
// adjustment, extra label line, data printing margins and frame lines, the auto-save switch, the
// shortcut boxes and the import/export and back buttons.
#include "print/settings.h"

#include <QToolButton>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace platform {
class Prompter;
class ReleaseButton;
} // namespace platform

namespace print::ui {

// The picture of a label sheet (ImageYoushi): a page divided into the given columns and rows,
// with the first label marked. Counts are read from the typed texts as whole numbers.
class LabelSheetPicture : public QWidget
{
    Q_OBJECT
public:
    explicit LabelSheetPicture(QWidget *parent = nullptr);
    void setCounts(int columns, int rows);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Largest count drawn as separate labels; larger counts are drawn as this many.
    static constexpr int kMaxDrawn = 20;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int columns_ = 2;
    int rows_ = 6;
};

class SettingsPanel : public QWidget
{
    Q_OBJECT
public:
    // `caption` is the window caption, the title of the auto-save notice.
    SettingsPanel(platform::Prompter &prompter, const QString &caption, QWidget *parent = nullptr);

    // The panel's values into a record (the values kept elsewhere are left as they are), and back.
    // setRecord shows no notice; a font that is not in the list is not selected.
    void fillRecord(SettingsRecord &record) const;
    SettingsRecord record() const;
    void setRecord(const SettingsRecord &record);

    // ComboFont: the sorted font list. The design font "ＭＳ ゴシック" is always offered (it stands
    // for an installed Japanese Gothic font). japaneseFontNames() is what start-up fills it with.
    static QStringList japaneseFontNames();
    void setFontNames(const QStringList &names);
    QStringList fontNames() const;
    bool hasFont(const QString &name) const;
    // A choice in ComboFont as if the user made it: emits fontChosen.
    void chooseFont(const QString &name);
    QString fontName() const;

    // ComboD: the entries and the position to select (from BuildExtraLineList).
    void setExtraLineEntries(const QStringList &entries, int selected);
    int extraLine() const;
    int extraLineCount() const;
    void selectExtraLine(int index);

    // Values read at the moment of use.
    QString text(SettingsControls::Text which) const;
    void setText(SettingsControls::Text which, const QString &text);
    bool autoSaveOff() const;
    // Setting the box by code counts as a change: when the value differs, the notice shows.
    void setAutoSaveOff(bool ticked);
    bool noFrameLines() const;
    void setNoFrameLines(bool ticked);

    // Buttons CommandOp(3) and CommandOp(4); the main window sets their pictures.
    QComboBox *fontCombo() const { return comboFont_; }
    platform::ReleaseButton *commandOp(int index) const;
    QWidget *frame() const { return frame_; }   // PictureLPO2
    QLabel *titleBand() const { return band_; } // LabelVVer_2
    LabelSheetPicture *sheetPicture() const { return sheet_; }

    // Places the inner frame; by default the panel centres it itself on every resize.
    void placeFrame(const QPoint &topLeft);

Q_SIGNALS:
    void fontChosen(const QString &name); // set the label font (LabelName2)
    void autoSaveOffChanged(bool off);
    void importExportRequested();                 // CommandOp(3)
    void backRequested();                         // CommandOp(4)
    void shortcutToggled(int which, bool ticked); // CheckSC(0) desktop, CheckSC(1) quick launch

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *edit(SettingsControls::Text which) const;
    void updateSheet();

    platform::Prompter &prompter_;
    QString caption_;
    QLabel *band_ = nullptr;
    QWidget *frame_ = nullptr;
    LabelSheetPicture *sheet_ = nullptr;
    QLabel *title_ = nullptr; // in bold; the captions are sized when the panel first shows
    QComboBox *comboFont_ = nullptr;
    QComboBox *textLFS_ = nullptr;
    QLineEdit *naga_[2] = {};
    QLineEdit *suu_[2] = {};
    QLineEdit *ichi_[4] = {};
    QComboBox *comboD_ = nullptr;
    QCheckBox *checkDPOp_ = nullptr;
    QCheckBox *checkAutoSave_ = nullptr;
    QCheckBox *checkSC_[2] = {};
    platform::ReleaseButton *commandOp3_ = nullptr;
    platform::ReleaseButton *commandOp4_ = nullptr;
    bool quiet_ = false; // no notice while setRecord fills the panel
};

// The settings controls of LoadSettings over the panel; what lives outside the panel (item names,
// honorific lists, sort state) goes to the callbacks, which may be left empty.
class PanelSettingsControls : public SettingsControls
{
public:
    struct Outside
    {
        std::function<void(int field, const QString &name)> setItemName;
        std::function<void()> buildExtraLineList;
        std::function<void(const QStringList &entries)> setHonorifics;
        std::function<void(int kind)> selectSortKind;
        std::function<void(std::optional<int> item)> restoreSortedView;
    };
    PanelSettingsControls(SettingsPanel &panel, Outside outside);

    void setText(Text which, const QString &text) override;
    int extraLineCount() const override;
    void selectExtraLine(int index) override;
    void setItemName(int field, const QString &name) override;
    void buildExtraLineList() override;
    void setAutoSaveOff(bool ticked) override;
    void setNoFrameLines(bool ticked) override;
    void setHonorifics(const QStringList &entries) override;
    bool hasFont(const QString &name) const override;
    void selectFont(const QString &name) override;
    void selectSortKind(int kind) override;
    void restoreSortedView(std::optional<int> item) override;

private:
    SettingsPanel &panel_;
    Outside outside_;
};

} // namespace print::ui
