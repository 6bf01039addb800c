#pragma once

#include <map>
#include <string>

namespace TavikUtils {

// Turns texts that name folders by tokens, such as "[Library]/Fonts", into paths. Names are case-sensitive, and a token
// without a value stays in the text. One thread at a time may use a resolver.
class TokenResolver {
public:
    // The built-in values refer to one another in square brackets whatever is chosen here.
    explicit TokenResolver(char open = '[', char close = ']') : m_open(open), m_close(close) {}

    // Also resolves the tokens within inserted values. Gives up, with what it has so far, on a text of very many
    // tokens or one whose values keep producing them.
    std::string ResolveToken(const std::string& text);

    // The first look-up of a built-in name gives the value with its tokens still in it; later ones give it resolved.
    bool GetTokenValue(const std::string& name, std::string& value);
    // Resolves `value` and stores it. A reference to `name` itself reads the earlier value, empty for a new name.
    void AddTokenValue(const std::string& name, const std::string& value);
    // The built-in value. Empty and false for any other name.
    static bool ComputeTokenValue(const std::string& name, std::string& value);

private:
    std::map<std::string, std::string> m_cache;
    char m_open;
    char m_close;
};

namespace FileUtils {

// Resolves tokens in square brackets. False if the result is empty.
bool ResolveToken(const std::string& text, std::string& result);

}  // namespace FileUtils
}  // namespace TavikUtils
