/*
 * Checks that the browser launcher passes an https address to the desktop exactly as given and
 * turns down other input. Each test registers a recording handler with QDesktopServices for the
 * schemes it cares about, calls the launcher, then compares the handler's list with what should
 * have got through.
 */
#include "Tivani/Services/DesktopBrowserLauncher.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace {

// Stands in for the desktop's opener: Qt hands it what it would otherwise give the desktop.
class DesktopOpener : public QObject {
    Q_OBJECT

public:
    explicit DesktopOpener(const QString& scheme) : scheme_(scheme) {
        // Qt finds the handler method by its name at run time, so open has to stay a slot with
        // exactly this spelling.
        QDesktopServices::setUrlHandler(scheme_, this, "open");
    }
    // Qt's table of handlers belongs to the whole process, so the scheme is given back before
    // another test claims it.
    ~DesktopOpener() override { QDesktopServices::unsetUrlHandler(scheme_); }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }

private:
    QString scheme_;
};

TEST(DesktopBrowserLauncher, HandsHttpsAddressesToTheDesktopUnchanged) {
    const DesktopOpener https(QStringLiteral("https"));
    orvo::app::DesktopBrowserLauncher browser;
    const QUrl page(QStringLiteral("https://login.microsoftonline.com/organizations/oauth2/v2.0/"
                                   "authorize?client_id=c&scope=openid%20profile&state=S"));
    EXPECT_TRUE(browser.openUrl(page));
    EXPECT_EQ(https.opened, QList<QUrl>{page});
}

TEST(DesktopBrowserLauncher, OpensNothingButHttps) {
    const DesktopOpener https(QStringLiteral("https"));
    const DesktopOpener http(QStringLiteral("http"));
    const DesktopOpener file(QStringLiteral("file"));
    const DesktopOpener custom(QStringLiteral("x-terminal"));
    orvo::app::DesktopBrowserLauncher browser;
    // Three addresses have a scheme with a recorder, so a wrong hand-over would show up in a list;
    // the other two have https without a host, and no scheme.
    const char* refused[] = {
        "http://login.microsoftonline.com/authorize",
        "file:///etc/passwd",
        "x-terminal://run?cmd=ls",
        "https:no-host",
        "not a url at all",
    };
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(browser.openUrl(QUrl(QString::fromLatin1(address))));
    }
    EXPECT_TRUE(https.opened.isEmpty());
    EXPECT_TRUE(http.opened.isEmpty());
    EXPECT_TRUE(file.opened.isEmpty());
    EXPECT_TRUE(custom.opened.isEmpty());
}

} // namespace

#include "DesktopBrowserLauncherTest.moc"
