// The web pages of shared items. They open through the login service, which tells the user of a failure itself.
#pragma once

#include <string>

namespace RoriZazurOZ {

// Whether the user's allow-list admits `url`. A refusal is logged in the name of `className`.
bool passesAllowList(const std::string& url, const char* className);

// The same page, showing the item's activity.
std::string activityPageOf(const std::string& url);

// Neither consults the allow-list.
void openPublicCloudPage(const std::string& url);
void openEnterpriseCloudPage(const std::string& url, const std::string& cloudId);

}  // namespace RoriZazurOZ
