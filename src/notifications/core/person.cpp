#include "notifications/core/person.h"

#include "strings/display_data.h"

namespace RoriZazurOZ {

void Person::addFields(JsonFields& fields) {
    fields.push_back({".user.firstName", &firstName.raw});
    fields.push_back({".user.lastName", &lastName.raw});
    fields.push_back({".user.avatar", &avatar});
    fields.push_back({".user.url", &profileUrl});
}

std::string Person::plainName() const {
    return localized(DisplayText::FullName, {firstName.raw, lastName.raw});
}

std::string Person::htmlName() const {
    return localized(DisplayText::FullName, {firstName.html(), lastName.html()});
}

}  // namespace RoriZazurOZ
