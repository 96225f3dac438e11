#pragma once

#include "Tivani/Preferences/LocalStorage.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::app {

// How a preference of one value type is read and written. A missing value, or one of
// another type, reads as the family's empty value (false, 0, 0.0, "", nothing, the empty
// list or dictionary); the user-defaults coercions still apply (a number read as a Boolean,
// a numeric string as a number).
template <typename T> struct PreferenceFamily;

template <> struct PreferenceFamily<bool> {
    static bool read(const LocalStorage& storage, const QString& key);
    static void write(LocalStorage& storage, const QString& key, const bool& value);
};

// Kept within the range of int.
template <> struct PreferenceFamily<int> {
    static int read(const LocalStorage& storage, const QString& key);
    static void write(LocalStorage& storage, const QString& key, const int& value);
};

// A negative stored number reads as 0.
template <> struct PreferenceFamily<unsigned> {
    static unsigned read(const LocalStorage& storage, const QString& key);
    static void write(LocalStorage& storage, const QString& key, const unsigned& value);
};

template <> struct PreferenceFamily<double> {
    static double read(const LocalStorage& storage, const QString& key);
    static void write(LocalStorage& storage, const QString& key, const double& value);
};

template <> struct PreferenceFamily<QString> {
    static QString read(const LocalStorage& storage, const QString& key);
    static void write(LocalStorage& storage, const QString& key, const QString& value);
};

// Writing nothing removes the key.
template <> struct PreferenceFamily<std::optional<QString>> {
    static std::optional<QString> read(const LocalStorage& storage, const QString& key);
    static void write(LocalStorage& storage, const QString& key,
                      const std::optional<QString>& value);
};

// Only when every element is a string.
template <> struct PreferenceFamily<QStringList> {
    static QStringList read(const LocalStorage& storage, const QString& key);
    static void write(LocalStorage& storage, const QString& key, const QStringList& value);
};

// The empty list when any one element is not a whole number within the range of int.
template <> struct PreferenceFamily<QList<int>> {
    static QList<int> read(const LocalStorage& storage, const QString& key);
    static void write(LocalStorage& storage, const QString& key, const QList<int>& value);
};

// The empty dictionary when any one value is not a string.
using StringDictionary = QMap<QString, QString>;
template <> struct PreferenceFamily<StringDictionary> {
    static StringDictionary read(const LocalStorage& storage, const QString& key);
    static void write(LocalStorage& storage, const QString& key, const StringDictionary& value);
};

// Writing nothing removes the key.
template <> struct PreferenceFamily<std::optional<QByteArray>> {
    static std::optional<QByteArray> read(const LocalStorage& storage, const QString& key);
    static void write(LocalStorage& storage, const QString& key,
                      const std::optional<QByteArray>& value);
};

} // namespace orvo::app
