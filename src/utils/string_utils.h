// The whole of StringUtils. Text is UTF-8 throughout. Nothing here keeps state, so any thread may call.
#pragma once

#include "utils/package_version.h"
#include "utils/regular_expression.h"
#include "utils/string_conversions.h"
#include "utils/string_encodings.h"
#include "utils/text_operations.h"
#include "utils/utf8.h"
