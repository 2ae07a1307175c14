#pragma once
// The real main window with the list operations wired in, on a fresh data folder, and the
// helpers the window tests drive it with.
#include "addressbook/addressbook.h"
#include "addressbook/listactions.h"
#include "addressbook/ui/entrylist.h"
#include "addressbook/ui/listwiring.h"
#include "addressbook/ui/mainwindow.h"
#include "listops/history.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <memory>

using namespace addressbook;
using addressbook::ui::EntryListView;
using addressbook::ui::ListWiring;
using addressbook::ui::MainWindow;
using platform::Prompter;

namespace listopswindow {

// The doubles' hooks look at the window's state at the moment a message shows or the beep sounds.
using WatchingPrompter = platform::testing::ScriptedPrompter;
using WatchingDesktop = platform::testing::RecordingDesktop;

inline QString on(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}
inline QString off(const QString &name)
{
    return QString(store::kUnchecked) + store::kNameGap + name;
}

inline void typeText(QWidget *w, const QString &text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

class ListOpsWindowTest : public ::testing::Test
{
protected:
    ListOpsWindowTest() : book(prompter, desktop), actions(book)
    {
        book.setDataRoot(dir.path(QStringLiteral("data")) + QLatin1Char('/'));
        book.setExchangeFolder(dir.path(QStringLiteral("exchange")));
        QDir().mkpath(book.exchangeFolder());
        QDir().mkpath(book.dataRoot());
        store::EnsureDataLayout(book.dataRoot());
    }
    void open()
    {
        window = std::make_unique<MainWindow>(book);
        wiring = std::make_unique<ListWiring>(*window, actions);
        ASSERT_TRUE(window->startUp({}));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        prompter.clear();
    }
    QString entryPath(const QString &entry, int group = 0) const
    {
        return store::GroupFolderPath(book.dataRoot(), group) + QLatin1Char('/') + entry;
    }
    void storeEntry(const QString &entry, const QString &address1, int group = 0)
    {
        store::AddressRecord r;
        r[store::Name1] = entry.mid(3);
        r[store::Address1] = address1;
        ASSERT_TRUE(store::WriteRecordFile(entryPath(entry, group), r).ok());
    }
    template <class T = QWidget> T *child(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString text(const QString &lineEdit) const { return child<QLineEdit>(lineEdit)->text(); }
    QRect rowRect(EntryListView *view, int row) const { return view->visualRect(view->model()->index(row, 0)); }
    void clickRow(EntryListView *view, int row)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowRect(view, row).center());
    }
    // What the window system sends for a double click: press, release, press, double click,
    // release (QTest's double click on a widget sends the double click event alone).
    void doubleClickRow(EntryListView *view, int row)
    {
        const QPoint at = rowRect(view, row).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    }
    void release(const QString &button, Qt::MouseButton which = Qt::LeftButton)
    {
        QWidget *b = child(button);
        ASSERT_NE(b, nullptr);
        QTest::mousePress(b, which, {}, b->rect().center());
        QTest::mouseRelease(b, which, {}, b->rect().center());
    }
    void click(const QString &name) { QTest::mouseClick(child(name), Qt::LeftButton); }
    // An option button takes clicks on its circle and caption only: click the circle.
    void choose(const QString &option)
    {
        QWidget *b = child(option);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        ASSERT_TRUE(static_cast<QRadioButton *>(b)->isChecked()) << option.toStdString();
    }
    void trigger(QMenu *menu, const QString &item)
    {
        QAction *a = menu->findChild<QAction *>(item);
        ASSERT_NE(a, nullptr) << item.toStdString();
        a->trigger();
    }
    // The side panels PictureGSubMenu_1 to _6 are boxes of one size (that of `common`), centred
    // over the record list as it stood at start-up, before the first layout stretched it, each
    // holding its own controls.
    void expectSidePanelsArranged(const QWidget *common) const
    {
        const QRect list(window->fileList()->x(), window->twips(1920), window->fileList()->width(),
                         window->twips(4710));
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE(n);
            QWidget *panel = child(QStringLiteral("PictureGSubMenu_") + QString::number(n));
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->size(), common->size());
            EXPECT_LE(std::abs(panel->geometry().center().x() - list.center().x()), 1);
            EXPECT_LE(std::abs(panel->geometry().center().y() - list.center().y()), 1);
            EXPECT_GE(panel->x(), 0);
            EXPECT_LE(panel->minimumSizeHint().width(), panel->width());
            EXPECT_LE(panel->minimumSizeHint().height(), panel->height());
        }
    }
    bool panelShown(int n) const
    {
        auto *panel = window->findChild<QWidget *>(QStringLiteral("PictureGSubMenu_") + QString::number(n));
        return panel && panel->isVisible();
    }
    // Opens the sort panel with button 16 and sorts by the item at `position`.
    void sortBy(int position)
    {
        release(QStringLiteral("CommandOp_16"));
        ASSERT_TRUE(panelShown(4));
        child<QComboBox>(QStringLiteral("ComboNarabi"))->setCurrentIndex(position);
        click(QStringLiteral("CommandNarabi_0"));
    }
    QString line(const QString &entry, int group = 0) const
    {
        return listops::HistoryEntry(entry, group, book.groups().names.value(group));
    }
    QStringList historyLines() const
    {
        auto *box = child<QComboBox>(QStringLiteral("ComboRireki"));
        QStringList lines;
        for (int i = 0; i < box->count(); ++i)
            lines << box->itemText(i);
        return lines;
    }
    QColor labelInfoColour() const
    {
        return child<QLabel>(QStringLiteral("LabelInfo"))->palette().color(QPalette::WindowText);
    }

    testsupport::TempDir dir;
    WatchingPrompter prompter;
    WatchingDesktop desktop;
    AddressBook book;
    ListActions actions;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ListWiring> wiring;
};

} // namespace listopswindow
