#pragma once
#include <memory>

#include <unicode/timezone.h>

namespace morvu::test {

// Sets ICU's default time zone (the user's zone, as dates are shown) for one scope and puts the
// old one back. CTest pins TZ to Los Angeles; this pins ICU whatever the process started with.
class UserZone {
public:
    explicit UserZone(const char* id) : saved_(icu::TimeZone::createDefault()) {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(id));
    }
    ~UserZone() { icu::TimeZone::adoptDefault(saved_.release()); }
    UserZone(const UserZone&) = delete;
    UserZone& operator=(const UserZone&) = delete;

private:
    std::unique_ptr<icu::TimeZone> saved_;
};

} // namespace morvu::test
