// Makes a locale the default for one test and puts the previous default back afterwards.
#pragma once

#include <QLocale>
#include <gtest/gtest.h>

class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(saved_); }
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

private:
    QLocale saved_;
};

// A fixture for tables written with "." as decimal separator and English month and day names.
class EnglishLocaleTest : public testing::Test {
protected:
    LocaleGuard englishLocale_{QLocale(QLocale::English, QLocale::UnitedStates)};
};
