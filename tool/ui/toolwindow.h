#pragma once
// The tool's one window: the group list, its file list and summary, the four picture buttons
// with their hover highlight, the progress bar and the export panel. The operations themselves
// are the tool library's; this class renders their state and forwards the events.
#include "tool/exporter.h"
#include "tool/importer.h"
#include "tool/progress.h"
#include "tool/toolsession.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QMimeData;
class QPushButton;
class QRadioButton;
class QCheckBox;

namespace platform {
class Prompter;
class Desktop;
class ReleaseButton;
} // namespace platform

namespace tool::ui {

// The hover highlight: a light-yellow rectangle combined with what lies under it by AND, so
// the picture shows through tinted.
class MaskShape : public QWidget
{
public:
    explicit MaskShape(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class ToolWindow : public QWidget, public ProgressSink
{
    Q_OBJECT
public:
    ToolWindow(const ToolPlaces &places, platform::Prompter &prompter, platform::Desktop &desktop,
               QWidget *parent = nullptr);

    ToolSession &session() { return session_; }
    ExportMode exportMode() const { return mode_; }

    // ProgressSink
    void showProgress(bool visible) override;
    void setProgress(double fraction) override;
    void entryWritten(const GroupEntries &entries, const QString &name, bool added) override;

    void pictureClicked(int index);
    void importDropped(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // The import options the panel shows.
    ImportOptions importOptions() const;
    void buildControls();
    void load();
    void groupSelected(int index);
    void showEntries();
    void showExportPanel();
    void exportCommand(int index);
    void hoverOver(QWidget *button);
    void repaintThrottled(bool force = false);

    ToolSession session_;
    platform::Prompter &prompter_;
    platform::Desktop &desktop_;
    ExportMode mode_ = ExportMode::All;
    QElapsedTimer lastRepaint_;

    QLabel *banner_ = nullptr;
    QLabel *version_ = nullptr;
    QComboBox *combo_ = nullptr;
    QListWidget *files_ = nullptr;
    QLabel *info_ = nullptr;
    // The picture buttons Image1(0) to Image1(3): a raised white panel with the picture, acting
    // when the left button is released over it; the import button also takes dropped files.
    QList<platform::ReleaseButton *> buttons_;
    QList<QLabel *> captions_;
    QLabel *exportPlace_ = nullptr;
    QFrame *exportPanel_ = nullptr;
    QLineEdit *csvTitle_ = nullptr;
    QRadioButton *options_[2] = {};
    QCheckBox *utf8_ = nullptr;
    QPushButton *commands_[2] = {};
    QFrame *bar_ = nullptr;
    QFrame *barFill_ = nullptr;
    MaskShape *mask_ = nullptr;
    QCheckBox *fillPostal_ = nullptr; // CheckFillPostal: the import fills addresses from postal codes
};

} // namespace tool::ui
