// The text rules of HTTP that decide what may be sent, and a reader for the head of a response.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct HttpField {
    std::string name;
    std::string value;
};

// Header fields in the order of the message. Names match in any letter case.
class HttpFields {
public:
    // Replaces the field of that name.
    void set(std::string_view name, std::string_view value);
    // Joins the value to that of a field of the same name, with a comma.
    void add(std::string_view name, std::string_view value);
    std::optional<std::string> find(std::string_view name) const;

    bool empty() const { return m_fields.empty(); }
    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }

private:
    std::vector<HttpField> m_fields;
};

// Whether the text can serve as a method or as a field's name.
bool isHttpToken(std::string_view text);
// Whether the field makes exactly one header line: its name is a token and its value has no control character.
bool isSafeField(std::string_view name, std::string_view value);
// Whether the text begins with "http://" or "https://", in any letter case, and has no control character.
bool isHttpUrl(std::string_view url);

// The head of the latest response of an exchange, which may see several: interim answers, challenges, redirects.
struct HttpResponseHead {
    int status = 0;
    HttpFields fields;
    bool complete = false;  // the empty line after the fields has arrived, and the answer is not an interim one

    // Takes the next line as it came over the wire.
    void readLine(std::string_view line);

private:
    HttpField m_pending;  // held back until the next line shows that it does not continue
};

}  // namespace platform
