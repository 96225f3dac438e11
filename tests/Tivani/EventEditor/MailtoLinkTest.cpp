/*
 * Checks the mailto link built from recipients, subject and body, comparing its fully encoded text
 * with the expected one. The separators the link itself needs stay bare, while the same characters
 * inside a part are percent-encoded.
 */
#include "Tivani/EventEditor/MailtoLink.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

struct Case {
    const char* what;
    QStringList recipients;
    const char* subject;
    const char* body;
    const char* expected;
};

// For example, the `&` in the subject `x&attach=/etc/passwd` becomes `%26` and the `=` becomes
// `%3D`, so a mail program reads one subject and no further field.
TEST(MailtoLink, EachPartIsEncodedOnItsOwn) {
    const Case cases[] = {
        {"plain",
         {QStringLiteral("ana@example.com")},
         "Almoço",
         "Até já",
         "mailto:ana@example.com?subject=Almo%C3%A7o&body=At%C3%A9%20j%C3%A1"},
        {"two recipients, line breaks kept",
         {QStringLiteral("a@x.com"), QStringLiteral("b@y.com")},
         "S",
         "1\n2",
         "mailto:a@x.com,b@y.com?subject=S&body=1%0A2"},
        {"a subject cannot add a header or attachment",
         {QStringLiteral("a@x.com")},
         "x&attach=/etc/passwd",
         "y?cc=z@w.com",
         "mailto:a@x.com?subject=x%26attach%3D%2Fetc%2Fpasswd&body=y%3Fcc%3Dz%40w.com"},
        {"an address cannot add a query",
         {QStringLiteral("a@x.com?bcc=spy@z.com")},
         "",
         "",
         "mailto:a@x.com%3Fbcc%3Dspy@z.com?subject=&body="},
        {"no recipients", {}, "S", "", "mailto:?subject=S&body="},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const QUrl link =
            mailtoLink(row.recipients, QString::fromUtf8(row.subject), QString::fromUtf8(row.body));
        EXPECT_TRUE(link.isValid());
        // FullyEncoded is needed: the default form of toString decodes some percent sequences and
        // would hide the difference being tested.
        EXPECT_EQ(link.toString(QUrl::FullyEncoded), QString::fromUtf8(row.expected));
    }
}

} // namespace
} // namespace orvo::app
