#pragma once

#include <string_view>

namespace RoriZazurOZ {

// Whether one entry of the user's allow-list admits `url`. Letter case matters.
//
// An entry is a prefix, such as "https://a.com/files", or a pattern in which the label "xx." stands for any sub-domain
// or none, such as "https://xx.a.com". An admitted page opens with a login code, so a host that merely resembles the
// entry's is refused, and so is any address with user information.
bool allowListEntryAdmits(std::string_view entry, std::string_view url);

}  // namespace RoriZazurOZ
