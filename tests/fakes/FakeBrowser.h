#pragma once

#include "platform/async/RunAfterCurrentWork.h"
#include "platform/websignin/BrowserLauncher.h"
#include "tests/platform/websignin/RawHttp.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>
#include <QUrlQuery>

#include <vector>

namespace orvo::test {

// A browser that, once it is shown a sign-in page, does what the identity platform's pages end
// with: it comes back to the redirect address named in the page's "redirect_uri", after the
// current work, with the query the test chose ("%state" stands for the page's state).
class FakeBrowser : public platform::BrowserLauncher {
public:
    bool openUrl(const QUrl& url) override {
        opened.append(url);
        if (!opens)
            return false;
        if (comeBackWith.isEmpty())
            return true;
        const QUrlQuery query(url);
        const QUrl redirect(
            query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        QString back = comeBackWith;
        back.replace(QStringLiteral("%state"), query.queryItemValue(QStringLiteral("state")));
        const QByteArray request = "GET " + redirect.path().toUtf8() + '?' + back.toUtf8() +
                                   " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        platform::runAfterCurrentWork([this, port = redirect.port(), request] {
            pages.push_back(sendRawHttp(static_cast<quint16>(port), request));
        });
        return true;
    }

    bool opens = true;
    QString comeBackWith;
    QList<QUrl> opened;
    // What the redirect listener answered, one per redirect.
    std::vector<QCoro::Task<QByteArray>> pages;
};

} // namespace orvo::test
