// The outward links: the web page rule, the install offers, the shortcut boxes and the postal
// code answer of the postal code search.
#include "links/inbound.h"
#include "links/shortcuts.h"
#include "links/siblings.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace links;
using platform::Prompter;

TEST(Links, WebPageRule)
{
    const struct
    {
        QString url;
        bool opensField;
    } cases[] = {
        {QStringLiteral("http://example.jp/"), true},
        {QStringLiteral("https://example.jp/"), true},
        {QStringLiteral(""), false},
        {QStringLiteral("HTTP://EXAMPLE.JP"), false},
        {QStringLiteral("www.example.jp"), false},
        {QStringLiteral("ftp://example.jp"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("/usr/bin/xterm"), false},
        {QStringLiteral(" http://example.jp"), false},
    };
    // The expected value is either the URL itself or kHomePage, so a rejected URL must never come
    // back unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(webPageTarget(c.url), c.opensField ? c.url : kHomePage) << c.url.toStdString();
}

// toolInstallOffer puts the given name in the title, fixed install question text in the body, and
// no icon. offerInstall asks once, opens kHomePage only on Yes, and returns whether it opened it.
TEST(Links, InstallOfferOpensTheHomePageOnYesOnly)
{
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    const InstallOffer offer = toolInstallOffer(QStringLiteral("Marbello[Wendaloomアプリ]"));
    EXPECT_EQ(offer.text, QStringLiteral("Travik をインストールする必要があります。\r\nインストールしますか？"));
    EXPECT_EQ(offer.icon, Prompter::Icon::None);
    EXPECT_EQ(offer.title, QStringLiteral("Marbello[Wendaloomアプリ]"));
    prompter.answer(Prompter::Answer::No);
    EXPECT_FALSE(offerInstall(prompter, desktop, offer));
    EXPECT_TRUE(desktop.opened.empty());
    prompter.answer(Prompter::Answer::Yes);
    EXPECT_TRUE(offerInstall(prompter, desktop, offer));
    EXPECT_EQ(desktop.opened, std::vector<QString>{kHomePage});
    // The question is asked with Yes/No buttons. last() is the most recent prompt the scripted
    // prompter recorded.
    EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::YesNo);
}

// shortcutToolArgument gives the box index plus one, negated when the box is cleared, then the
// name Marbello and the program path. Box 0 ticked gives 1, box 0 cleared gives -1, and box 1
// cleared gives -2.
TEST(Links, ShortcutBoxesUseTheToolWhenPresentElseWriteDesktopEntries)
{
    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    const QString program = dir.path(QStringLiteral("opt/marbello"));
    const QString tivr = program + QStringLiteral("/tivr");
    const ShortcutFolders folders{dir.path(QStringLiteral("share/applications")), dir.path(QStringLiteral("Desktop"))};
    EXPECT_EQ(shortcutToolArgument(0, true, tivr), QStringLiteral("1,Marbello,") + tivr);
    EXPECT_EQ(shortcutToolArgument(0, false, tivr), QStringLiteral("-1,Marbello,") + tivr);
    EXPECT_EQ(shortcutToolArgument(1, false, tivr), QStringLiteral("-2,Marbello,") + tivr);

    // Without the shortcut tool: box 0 on the desktop, box 1 among the applications.
    const QString onDesktop = folders.desktop + QStringLiteral("/marbello-tivr.desktop");
    const QString inMenu = folders.applications + QStringLiteral("/marbello-tivr.desktop");
    // No qzsc exists in the program folder yet, so the click writes marbello-tivr.desktop itself.
    // It goes in the desktop folder for box 0 and the applications folder for box 1, and the file
    // is made executable.
    ShortcutBoxClicked(0, true, program, tivr, desktop, prompter, QStringLiteral("c"), folders);
    ASSERT_TRUE(QFileInfo(onDesktop).isFile());
    EXPECT_TRUE(QFileInfo(onDesktop).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(inMenu));
    const QByteArray text = dir.readBytes(QStringLiteral("Desktop/marbello-tivr.desktop"));
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n"));
    // The Exec value is the program path in double quotes, on a line of its own.
    EXPECT_TRUE(text.contains(QByteArray("\nExec=\"" + tivr.toUtf8() + "\"\n")));
    ShortcutBoxClicked(1, true, program, tivr, desktop, prompter, QStringLiteral("c"), folders);
    EXPECT_TRUE(QFileInfo(inMenu).isFile());
    // Clearing box 0 deletes only the desktop-folder file. Box 1's entry among the applications is
    // left alone.
    ShortcutBoxClicked(0, false, program, tivr, desktop, prompter, QStringLiteral("c"), folders);
    EXPECT_FALSE(QFileInfo::exists(onDesktop));
    EXPECT_TRUE(QFileInfo(inMenu).isFile());
    // A file of that name that is not ours stays.
    dir.writeBytes(QStringLiteral("Desktop/marbello-tivr.desktop"), "[Desktop Entry]\nName=other\n");
    ShortcutBoxClicked(0, false, program, tivr, desktop, prompter, QStringLiteral("c"), folders);
    EXPECT_TRUE(QFileInfo::exists(onDesktop));
    // Without the tool, no click so far has asked a question or started a process.
    EXPECT_TRUE(prompter.calls().empty());
    EXPECT_TRUE(desktop.started.empty());

    // Quotes and dollars in the path are escaped for the Exec key.
    EXPECT_TRUE(desktopEntryText(QStringLiteral("/a b/$x\"y/tivr"))
                    .contains(QStringLiteral("Exec=\"/a b/\\\\$x\\\\\"y/tivr\"\n")));

    // A folder that cannot be made is told.
    dir.writeBytes(QStringLiteral("blocked"), "file");
    // The applications folder would lie under "blocked", which is a regular file, so the folder
    // cannot be created. The click shows one Warning whose text starts with the fixed failure
    // line.
    ShortcutBoxClicked(1, true, program, tivr, desktop, prompter, QStringLiteral("c"),
                       {dir.path(QStringLiteral("blocked/apps")), folders.desktop});
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("ショートカットを作成できませんでした。\r\n")));
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);

    // With the family's shortcut tool: ticking and clearing start it twice, 1 then -1.
    dir.writeBytes(QStringLiteral("opt/marbello/qzsc"), "#!/bin/sh\n");
    // An owner-executable qzsc in the program folder changes the behaviour: clicks now start it
    // with shortcutToolArgument instead of writing desktop entries.
    QFile::setPermissions(program + QStringLiteral("/qzsc"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ShortcutBoxClicked(0, true, program, tivr, desktop, prompter, QStringLiteral("c"), folders);
    ShortcutBoxClicked(0, false, program, tivr, desktop, prompter, QStringLiteral("c"), folders);
    // desktop.started records each start as the program path, a space, then the argument.
    EXPECT_EQ(desktop.started, (std::vector<QString>{program + QStringLiteral("/qzsc 1,Marbello,") + tivr,
                                                     program + QStringLiteral("/qzsc -1,Marbello,") + tivr}));
}

// PostalCodeFromSearch reads snpC.sys from the folder: the first line is the postal code and the
// second is the address. In these cases it asks only when the current address begins with the
// found one and is longer. An unrelated, empty or identical address is replaced without a
// question.
TEST(Links, PostalCodeFromTheSearchProgram)
{
    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    const QString found = QStringLiteral("東京都千代田区丸の内");
    dir.writeLines(QStringLiteral("snpC.sys"), {QStringLiteral("100-0005"), found});
    struct Case
    {
        QString current;
        std::optional<Prompter::Answer> asked;
        bool setAddress;
    };
    const Case cases[] = {
        {QStringLiteral("東京都千代田区丸の内1-1"), Prompter::Answer::Yes, true},
        {QStringLiteral("東京都千代田区丸の内1-1"), Prompter::Answer::No, false},
        {QStringLiteral("大阪府大阪市"), std::nullopt, true},
        {QString(), std::nullopt, true},
        {found, std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current.toStdString());
        // The prompter is cleared between cases so that the call count checks only this case's
        // questions.
        prompter.clear();
        if (c.asked)
            prompter.answer(*c.asked);
        const auto fill = PostalCodeFromSearch(dir.path(QString()), c.current, prompter);
        ASSERT_TRUE(fill.has_value());
        EXPECT_EQ(fill->postalCode, QStringLiteral("100-0005"));
        // On No, the address is still returned with the postal code, but setAddress is false.
        EXPECT_EQ(fill->setAddress, c.setAddress);
        EXPECT_EQ(fill->address, found);
        EXPECT_EQ(prompter.calls().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            // The question quotes the current address, then the found one. Its buttons default to
            // No.
            EXPECT_EQ(prompter.last().text, QStringLiteral("すでに住所が入力されています\r\n\r\n") + c.current +
                                                QStringLiteral("\r\n を\r\n") + found +
                                                QStringLiteral("\r\n に置き換えますか？"));
            EXPECT_EQ(prompter.last().title, QStringLiteral("Sarvonne-住所自動入力機能"));
            EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::YesNoDefaultNo);
            EXPECT_EQ(prompter.last().icon, Prompter::Icon::None);
        }
    }
    // An empty postal code and a missing file do nothing; a lone postal code leaves the address.
    dir.writeLines(QStringLiteral("snpC.sys"), {QString(), found});
    // An empty first line gives no fill. A missing file also gives no fill. A file with only a
    // postal code gives a fill whose address is not set.
    EXPECT_FALSE(PostalCodeFromSearch(dir.path(QString()), QString(), prompter).has_value());
    QFile::remove(dir.path(QStringLiteral("snpC.sys")));
    EXPECT_FALSE(PostalCodeFromSearch(dir.path(QString()), QString(), prompter).has_value());
    dir.writeLines(QStringLiteral("snpC.sys"), {QStringLiteral("100-0005")});
    const auto fill = PostalCodeFromSearch(dir.path(QString()), QStringLiteral("x"), prompter);
    ASSERT_TRUE(fill.has_value());
    EXPECT_FALSE(fill->setAddress);
}
