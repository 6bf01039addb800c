#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace RoriZazurOZ {

// A request for HttpServiceCommunicator, which uses the URL and the headers and always performs a GET.
class HttpCommmunicatorInputParams {
public:
    enum class Method : std::int32_t { Get = 1 };
    using Bytes = std::unique_ptr<std::byte[]>;

    // A null or empty buffer is ignored, and the one held stays.
    void setRequestData(Bytes data, std::uint64_t size) { m_requestData.set(std::move(data), size); }
    void setResponseData(Bytes data, std::uint64_t size) { m_responseData.set(std::move(data), size); }
    void clearRequestData() { m_requestData = {}; }
    void clearResponseData() { m_responseData = {}; }
    // Returns the size. `data` is set only if there is a buffer, which this object goes on owning.
    std::uint64_t getResponseData(const std::byte*& data) const;

    std::string url;
    std::map<std::string, std::string> headers;
    Method method = Method::Get;

private:
    struct Buffer {
        Bytes bytes;
        std::uint64_t size = 0;

        void set(Bytes newBytes, std::uint64_t newSize);
    };

    Buffer m_requestData;
    Buffer m_responseData;
};

// Makes `params` a GET of `url` in the user's name, keeping the headers that it has.
// False, with nothing changed, when there is no access token.
bool createGetRequest(HttpCommmunicatorInputParams& params, const std::string& url);

}  // namespace RoriZazurOZ
