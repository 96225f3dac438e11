/*
 * Checks the about information and the about view built from it. The first tests call
 * OrvoAboutInfo directly, passing the language as an argument, and compare titles, addresses and
 * lines. The fixture tests then build an OrvoAboutView over in-memory fakes, act on its child
 * widgets and read the effect back from the widgets or from the recorded URLs. Both halves take
 * their input from info() and most expected addresses from site().
 */
#include "OrvoKit/About/OrvoAboutInfo.h"
#include "OrvoKit/About/OrvoAboutView.h"
#include "OrvoKit/About/OrvoLinkRow.h"
#include "OrvoKit/Family/OrvoFamilyRow.h"
#include "OrvoKit/Family/OrvoSecretIcon.h"
#include "OrvoKit/Foundation/OrvoSite.h"
#include "OrvoKit/Settings/OrvoButtonStyle.h"
#include "OrvoKit/Settings/OrvoSection.h"
#include "OrvoKit/Texts/OrvoKitText.h"

#include "tests/OrvoKit/fakes/FakeApplicationDirectory.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace orvo::kit;
using orvo::test::FakeApplicationDirectory;
using orvo::test::InMemoryPreferences;

namespace {

// The values are given by position and are all strings, so swapping two of them, or two members of
// OrvoAboutInfo, would still compile. The slug is the one a test can vary, because the first link
// is derived from it.
OrvoAboutInfo info(const QString& slug = QStringLiteral("agenda")) {
    return {QStringLiteral("Orvo Calendar"), QStringLiteral("Your days at a glance."),
            QStringLiteral("1.4"),           slug,
            QStringLiteral("Tinyplan"),      QStringLiteral("2012"),
            QStringLiteral("Jane Doe")};
}

// The path is appended as it stands, so it has to bring its own leading slash.
QUrl site(const char* path) {
    return QUrl(OrvoSite::baseAddress() + QString::fromLatin1(path));
}

// The titles change with the language but the paths do not: the English "Support" link still leads
// to "/suporte".
TEST(OrvoAboutInfo, LinksInEachLanguageWithTheSamePaths) {
    struct Case {
        OrvoLanguage language;
        QStringList titles;
    } cases[] = {
        {OrvoLanguage::pt,
         {QStringLiteral("Site"), QStringLiteral("Suporte"), QStringLiteral("Privacidade"),
          QStringLiteral("Termos de uso")}},
        {OrvoLanguage::en,
         {QStringLiteral("Website"), QStringLiteral("Support"), QStringLiteral("Privacy"),
          QStringLiteral("Terms of Use")}},
        {OrvoLanguage::es,
         {QStringLiteral("Sitio web"), QStringLiteral("Soporte"), QStringLiteral("Privacidad"),
          QString::fromUtf16(u"Términos de uso")}},
    };
    for (const Case& c : cases) {
        const auto links = info().links(c.language);
        // The indexing below reaches links[3], so a wrong count has to end the test here.
        ASSERT_EQ(links.size(), 4u);
        QStringList titles;
        for (const auto& link : links)
            titles << link.title;
        EXPECT_EQ(titles, c.titles);
        // The first link is compared whole: title, symbol and address. The titles of the others
        // are already covered by the list above, so one more field of each is enough.
        EXPECT_EQ(links[0],
                  (OrvoAboutInfo::Link{c.titles[0], QStringLiteral("globe"), site("/agenda")}));
        EXPECT_EQ(links[1].url, site("/suporte"));
        EXPECT_EQ(links[2].systemImage, QStringLiteral("hand.raised"));
        EXPECT_EQ(links[3].url, site("/termos"));
    }
}

// A slug with a space and angle brackets is left out altogether, not escaped: the first link
// becomes the bare base address. The support link does not depend on the slug and stays as it was.
TEST(OrvoAboutInfo, AnInvalidSlugLinksTheSiteItself) {
    const auto links = info(QStringLiteral("a b<c>")).links(OrvoLanguage::en);
    EXPECT_EQ(links[0].url, QUrl(OrvoSite::baseAddress()));
    EXPECT_EQ(links[1].url, site("/suporte"));
    EXPECT_EQ(OrvoAboutInfo::url(QStringLiteral("/agenda")).host(), OrvoSite::host());
    EXPECT_EQ(OrvoAboutInfo::url(QStringLiteral("/agenda")).scheme(), QStringLiteral("https"));
}

TEST(OrvoAboutInfo, LinesInTheLanguageGiven) {
    EXPECT_EQ(info().versionLine(OrvoLanguage::en), QString::fromUtf16(u"Version 1.4 · free"));
    EXPECT_EQ(info().versionLine(OrvoLanguage::es), QString::fromUtf16(u"Versión 1.4 · gratis"));
    EXPECT_EQ(info().creditLine(OrvoLanguage::pt),
              QString::fromUtf16(u"Baseado em Tinyplan, © 2012 Jane Doe, sob a licença MIT."));
    // Compared with the text table instead of a literal, so this checks which text is used and in
    // which language, not its wording.
    EXPECT_EQ(OrvoAboutInfo::signatureLine(OrvoLanguage::es),
              text(OrvoKitText::signature, OrvoLanguage::es));
}

TEST(OrvoAboutInfo, BundleVersionOrAnEmDash) {
    // The application version belongs to the whole process, so it is put back at the end for the
    // tests that run later. The checks in between are EXPECTs, which do not return early and skip
    // that.
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(OrvoAboutInfo::bundleVersion(), QString(QChar(0x2014)));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));
    EXPECT_EQ(OrvoAboutInfo::bundleVersion(), QStringLiteral("2.0"));
    QCoreApplication::setApplicationVersion(before);
}

class AboutViewTest : public ::testing::Test {
protected:
    InMemoryPreferences preferences;
    FakeApplicationDirectory applications;
    std::vector<QUrl> opened;
    // Declared last because it holds the addresses of the two fakes and a callback that writes to
    // `opened`; members are built in order of declaration and destroyed in reverse.
    OrvoKitEnvironment environment{&preferences, &applications,
                                   [this](const QUrl& url) { opened.push_back(url); }};
};

TEST_F(AboutViewTest, WithoutAnUpdateActionThereIsNoUpdatesRow) {
    OrvoAboutView view(info(), OrvoLanguage::en, environment);
    EXPECT_EQ(view.checkForUpdatesButton(), nullptr);
    // A missing button alone could leave the row's title behind, so the labels are searched too.
    for (const QLabel* label : view.findChildren<QLabel*>())
        EXPECT_NE(label->text(), QStringLiteral("Updates"));
}

TEST_F(AboutViewTest, UpdateButtonFollowsWhetherACheckMayStart) {
    int checks = 0;
    // Made without a parent. The last check of this test shows that the view has taken it into its
    // widget tree, and so deletes it.
    auto* extra = new QLabel(QStringLiteral("Automatic updates"));
    OrvoAboutView view(
        info(), OrvoLanguage::pt, environment, [&] { ++checks; }, false, extra);
    QPushButton* button = view.checkForUpdatesButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf16(u"Procurar atualizações"));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(OrvoButtonStyle::isStyled(button));
    // click() does nothing on a disabled button, so the count can reach 1 only once the view has
    // enabled it.
    view.setCanCheckForUpdates(true);
    button->click();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(view.isAncestorOf(extra));
}

TEST_F(AboutViewTest, LinksOpenTheMakersPagesAndReadInTheLanguage) {
    OrvoAboutView view(info(), OrvoLanguage::es, environment);
    // findChildren follows the order of the children, so rows[0] to rows[3] match the order of the
    // links.
    const auto rows = view.findChildren<OrvoLinkRow*>();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0]->text(), QStringLiteral("Sitio web"));
    EXPECT_EQ(rows[0]->accessibleDescription(), site("/agenda").toString());
    // The click goes through the environment's callback into `opened`, so no browser is started.
    rows[3]->click();
    EXPECT_EQ(opened, std::vector<QUrl>{site("/termos")});
    bool header = false;
    for (const QLabel* label : view.findChildren<QLabel*>())
        header = header || label->text() == QStringLiteral("Enlaces");
    EXPECT_TRUE(header);
}

TEST_F(AboutViewTest, OnlyTheVersionLineIsSelectableAndAllTextIsPlain) {
    OrvoAboutView view(info(), OrvoLanguage::en, environment);
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        // A QLabel guesses by default whether its text is rich text, so a label whose format was
        // never set fails here.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        const bool selectable = label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        // Comparing the two truths checks both directions: the version line has to be selectable,
        // and a label with another name must not be.
        EXPECT_EQ(selectable, label->objectName() == QStringLiteral("orvoVersionLine"))
            << label->text().toStdString();
    }
}

TEST_F(AboutViewTest, TheIconsSurpriseMakesTheFamilyRowGreet) {
    applications.install(QStringLiteral("com.mavelin.orvo.velkar"), QStringLiteral("Velkar"));
    OrvoAboutView view(info(), OrvoLanguage::en, environment);
    view.show();
    // Set on the icon and read from the view and the family row, so the state has to travel
    // between them. Switching it off below has to travel the same way.
    view.icon()->setCelebrating(true);
    EXPECT_TRUE(view.isCelebrating());
    EXPECT_TRUE(view.familyRow()->isCelebrating());
    view.icon()->setCelebrating(false);
    EXPECT_FALSE(view.familyRow()->isCelebrating());
}

} // namespace
