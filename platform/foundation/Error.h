#pragma once

#include <QString>

#include <exception>
#include <string>

namespace orvo {

// The one base of every failure the system throws. The message is meant for the user and
// is already in the language the text was chosen in.
class Error : public std::exception {
public:
    explicit Error(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

} // namespace orvo
