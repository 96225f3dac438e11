#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace orvo::test {

// Makes Portuguese or English the user's first language for the life of the scope.
class LanguageScope {
public:
    explicit LanguageScope(bool portuguese)
        : saved_(qgetenv("LC_ALL")), wasSet_(qEnvironmentVariableIsSet("LC_ALL")) {
        qputenv("LC_ALL", portuguese ? "pt_BR.UTF-8" : "en_US.UTF-8");
    }
    ~LanguageScope() {
        if (wasSet_)
            qputenv("LC_ALL", saved_);
        else
            qunsetenv("LC_ALL");
    }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    QByteArray saved_;
    bool wasSet_;
};

} // namespace orvo::test
