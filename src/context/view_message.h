// A message for the panel's view, in the `htmlContent` envelope:
//
//     ViewMessage message("ShowHeaderBar");
//     message.data().add("headerText", text);
//     message.send();
#pragma once

#include <string>

#include "utils/xml_builder.h"

namespace RoriZazurOZ {

class ViewMessage {
public:
    explicit ViewMessage(std::string name);

    // The `htmlData` element, which becomes the body that the view receives.
    TavikUtils::XMLElement data() { return m_body.root(); }

    // The whole envelope as text.
    std::string envelope() const;
    // Sends asynchronously, from any thread. Dropped silently while the view has quit.
    void send() const;
    // The same for a message that carries a secret, which the host is asked not to log.
    void sendWithSecret() const;
    // The same for notifications that the view is to draw, which are logged as well.
    void render() const;

private:
    std::string m_name;
    TavikUtils::XMLBuilder m_body;
};

}  // namespace RoriZazurOZ
