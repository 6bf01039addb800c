#include "download/http_communicator_input_params.h"

#include "context/dovrel_utils.h"
#include "utils/string_encodings.h"

namespace RoriZazurOZ {

void HttpCommmunicatorInputParams::Buffer::set(Bytes newBytes, std::uint64_t newSize) {
    if (newBytes && newSize > 0) {
        bytes = std::move(newBytes);
        size = newSize;
    }
}

std::uint64_t HttpCommmunicatorInputParams::getResponseData(const std::byte*& data) const {
    if (m_responseData.bytes) {
        data = m_responseData.bytes.get();
    }
    return m_responseData.size;
}

bool createGetRequest(HttpCommmunicatorInputParams& params, const std::string& url) {
    if (!DovrelUtils::addServiceCredentials(params.headers)) {
        return false;
    }
    params.method = HttpCommmunicatorInputParams::Method::Get;
    params.url = url;
    params.headers.try_emplace("X-Request-Id", StringUtils::GUIDString());
    params.headers.try_emplace("Accept",
                               "image/png, image/jpeg, image/jpg, application/pdf, text/html, text/plain, */*;q=0.1");
    return true;
}

}  // namespace RoriZazurOZ
