#pragma once

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Auth/WebAuthenticating.h"
#include "platform/async/RunAfterCurrentWork.h"

#include <QUrlQuery>

#include <functional>
#include <memory>
#include <vector>

namespace orvo::test {

// A sign-in window that answers after the current work with a scripted redirect. By default
// the redirect carries code "the-code" and the state that was sent.
class FakeWebAuthenticator : public core::WebAuthenticating {
public:
    struct Shown {
        QUrl url;
        QString state;
        QString redirectURI;
        QUrlQuery query() const { return QUrlQuery(url); }
    };

    // Given what was shown, the redirect to hand back; it may throw to fail the window.
    using Answer = std::function<QUrl(const Shown&)>;

    static QUrl redirectWith(const Shown& shown, const QString& query) {
        return QUrl(shown.redirectURI + u'?' + query);
    }
    static QUrl codeRedirect(const Shown& shown) {
        return redirectWith(shown, QStringLiteral("code=the-code&state=") + shown.state);
    }

    std::unique_ptr<core::WebAuthenticationSession> startSession() override {
        return std::make_unique<Session>(this);
    }

    Answer answer = &codeRedirect;
    std::vector<Shown> shown;
    QString redirectURI = QStringLiteral("http://127.0.0.1:49152/auth");

private:
    class Session : public core::WebAuthenticationSession {
    public:
        explicit Session(FakeWebAuthenticator* owner) : owner_(owner) {}
        QString redirectURI() const override { return owner_->redirectURI; }
        QCoro::Task<QUrl> authenticate(QUrl url, QString expectedState,
                                       platform::CancellationToken cancel) override {
            owner_->shown.push_back({url, expectedState, owner_->redirectURI});
            const Shown shownNow = owner_->shown.back();
            co_await platform::afterCurrentWork();
            if (cancel.isCancelled())
                throw core::MicrosoftAuthError::cancelled();
            co_return owner_->answer(shownNow);
        }

    private:
        FakeWebAuthenticator* owner_;
    };
};

} // namespace orvo::test
